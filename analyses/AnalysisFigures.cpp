/*
 * Turns the results of the analyses into tables: a command name, single named values, column names
 * and rows. Each function computes or reads its figures, sets the fields, names the columns and
 * pushes rows whose cells must stand in the order of those columns. Where a tested number can be
 * chosen, kAllNumbers takes a separate, wider layout with one row per number and returns early.
 * RandomFiguresAt differs in that it runs the generator on its global state, restores that state
 * and only then builds the table.
 */
#include "analyses/AnalysisFigures.h"

#include <cstdio>
#include <string>

#include "analyses/ConjunctionAnalysis.h"
#include "analyses/FrequencyAnalysis.h"
#include "analyses/FrequencyChart.h"
#include "analyses/OverdueChart.h"
#include "analyses/RandomDisplay.h"
#include "analyses/RegressionAnalysis.h"
#include "analyses/SkipTable.h"
#include "analyses/TrendGraph.h"
#include "history/DrawCalendar.h"
#include "history/DrawDateLookup.h"

namespace tk {

namespace {

// A bar's height above the foot; the one-pixel stub below the foot counts as 0.
int barHeight(int top) { return top > 355 ? 0 : 355 - top; }

// For an empty or all-blank text both searches return npos. That case is tested before substr,
// which would throw on such a start position. Otherwise the length counts both ends: "  7 " has
// first and last at 2, so one character is kept.
std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    const std::size_t last = text.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// A text field as the window draws it: cut to its characters, without the padding blanks.
std::string drawn(const std::string& text, int chars) { return trimmed(text.substr(0, static_cast<std::size_t>(chars))); }

// Draw number of year-table row r.
int drawOfRow(const DrawHistory& history, int r) { return history.TotalDraws - kRingSlots + r; }

// Takes the index counted from 0, not the draw number counted from 1; callers that hold a draw
// number subtract 1 first.
std::string dateOf(int index) { return IsoDate(DrawDate(index)); }

// Adds a pair of fields for one draw: index 0 is reported as draw 1, while the date is looked up
// with the index itself.
void fieldsOfDraw(Figures& f, const std::string& name, int index) {
    f.field(name + "_draw", index + 1);
    f.field(name + "_date", dateOf(index));
}

// The short names of the five periods, for column names.
constexpr const char* kPeriodKeys[] = {"", "year", "6_months", "3_months", "6_weeks", "3_weeks"};

// The order must match the arrays returned by regressionTexts and regressionValues. Column names
// are built from this list and the cells are pushed by position, so a reordering in one place
// would put figures under the wrong heading.
const char* regressionParts[] = {"factor", "cor", "percent", "freq"};

// Each text is cut to its window width before it is trimmed, so leading blanks count towards that
// width.
std::array<std::string, 4> regressionTexts(const PeriodLine& l) {
    return {drawn(l.factorText, kFactorChars), drawn(l.corText, kCorChars), drawn(l.percentText, kPercentChars),
            drawn(l.freqText, kFreqChars)};
}

// The same figures as numbers, after the texts so that the texts' keys keep their places: at
// full precision in JSON, to six decimals in text and CSV, nothing where the window shows
// --.---.
std::array<FigureValue, 4> regressionValues(const PeriodLine& l) {
    return {FigureValue(l.factor, 6), FigureValue(l.cor, 6), FigureValue(l.percent, 6), FigureValue(l.freq, 6)};
}

} // namespace

// The heights measure from the least count, not from zero. With counts from 20 to 47 the scale is
// 331 / 27, cut to 12 pixels, so a count of 23 is 36 pixels high and a count of 20 has height 0.
Figures FrequencyFigures(const DrawHistory& history, int period) {
    const FrequencyAnalysis a = ComputeFrequencyAnalysis(history, period);
    Figures f;
    f.command = "frequency";
    f.field("period", period);
    f.field("title", PeriodTitle(period));
    f.field("least", a.countMin);
    f.field("greatest", a.countMax);
    f.field("pixels_per_count", a.pixelsPerCount);
    f.field("label_step", a.labelStep);
    f.columns = {"number", "count", "height"};
    for (int n = 1; n <= 39; ++n) f.rows.push_back({n, a.counts[n], barHeight(a.bars[static_cast<std::size_t>(n)].top)});
    return f;
}

Figures RegressionFigures(const DrawHistory& history, int number) {
    Figures f;
    f.command = "regression";
    if (number == kAllNumbers) {
        f.field("number", "all");
        f.columns = {"number"};
        // The index starts at 1 because entry 0 of kPeriodKeys is an empty filler. Five periods of
        // four parts give 20 text columns, such as year_factor; then come drawn and the same 20
        // names with _value. With the leading number a row has 42 cells, pushed below in this same
        // sequence.
        for (int p = 1; p <= 5; ++p)
            for (const char* part : regressionParts) f.columns.push_back(std::string(kPeriodKeys[p]) + "_" + part);
        f.columns.push_back("drawn");
        for (int p = 1; p <= 5; ++p)
            for (const char* part : regressionParts) f.columns.push_back(std::string(kPeriodKeys[p]) + "_" + part + "_value");
        for (int n = 1; n <= 39; ++n) {
            const RegressionAnalysis a = ComputeRegressionAnalysis(history, n);
            // The reference is good only until another row is added, so the row is filled
            // completely within this pass.
            std::vector<FigureValue>& row = f.rows.emplace_back();
            row.push_back(n);
            for (int p = 1; p <= 5; ++p)
                for (const std::string& text : regressionTexts(a.lines[static_cast<std::size_t>(p)])) row.push_back(text);
            int drawnCount = 0;
            // The flags are added up, so this layout gives one total where the single-number
            // layout lists the draws themselves.
            for (int r = 1; r <= kRingSlots; ++r) drawnCount += a.drawnFlags[static_cast<std::size_t>(r)];
            row.push_back(drawnCount);
            for (int p = 1; p <= 5; ++p)
                for (const FigureValue& v : regressionValues(a.lines[static_cast<std::size_t>(p)])) row.push_back(v);
        }
        return f;
    }
    const RegressionAnalysis a = ComputeRegressionAnalysis(history, number);
    std::vector<long long> drawnIn;
    // Rows run from the oldest to the newest, so the draw numbers come out ascending. With 1000
    // draws and 260 rows, row 1 is draw 741 and row 260 is draw 1000.
    for (int r = 1; r <= kRingSlots; ++r)
        if (a.drawnFlags[static_cast<std::size_t>(r)]) drawnIn.push_back(drawOfRow(history, r));
    f.field("number", number);
    f.field("drawn_in", std::move(drawnIn));
    f.columns = {"period", "title", "factor", "cor", "percent", "freq", "factor_value", "cor_value", "percent_value", "freq_value"};
    for (int p = 1; p <= 5; ++p) {
        const PeriodLine& l = a.lines[static_cast<std::size_t>(p)];
        const std::array<std::string, 4> texts = regressionTexts(l);
        const std::array<FigureValue, 4> values = regressionValues(l);
        f.rows.push_back({p, PeriodTitle(p), texts[0], texts[1], texts[2], texts[3], values[0], values[1], values[2], values[3]});
    }
    return f;
}

Figures ConjunctionFigures(const DrawHistory& history, int number, int period) {
    Figures f;
    f.command = "conjunction";
    f.field("period", period);
    f.field("title", PeriodTitle(period));
    if (number == kAllNumbers) {
        f.field("number", "all");
        f.columns = {"number", "drawn"};
        for (int m = 1; m <= 39; ++m) f.columns.push_back(std::to_string(m));
        for (int n = 1; n <= 39; ++n) {
            const ConjunctionAnalysis a = ComputeConjunctionAnalysis(history, period, n);
            std::vector<FigureValue>& row = f.rows.emplace_back();
            row.push_back(n);
            row.push_back(a.drawnWithCount);
            // The number's own column stays empty. ComputeConjunctionAnalysis clears that count,
            // and a 0 here would read as if the number had not been drawn; its real total is in
            // the drawn column.
            for (int m = 1; m <= 39; ++m) row.push_back(m == n ? FigureValue() : FigureValue(a.counts[m]));
        }
        return f;
    }
    const ConjunctionAnalysis a = ComputeConjunctionAnalysis(history, period, number);
    f.field("number", number);
    f.field("drawn", a.drawnWithCount);
    f.field("least", a.countMin);
    f.field("greatest", a.countMax);
    f.field("pixels_per_count", a.pixelsPerCount);
    f.columns = {"number", "count", "height"};
    for (int m = 1; m <= 39; ++m) {
        // The tested number gets no bar from the analysis, so its top keeps the initial 0, which
        // barHeight would turn into a height of 355. Its count is cleared as well, so both cells
        // are left empty.
        if (m == number)
            f.rows.push_back({m, FigureValue(), FigureValue()});
        else
            f.rows.push_back({m, a.counts[m], barHeight(a.bars[static_cast<std::size_t>(m)].top)});
    }
    return f;
}

Figures OverdueFigures(const DrawHistory& history) {
    // The unscaled ratings are kept because the table shows them beside the scaled ones; the
    // chart's bars come from the second step.
    const OverdueRatings raw = RateNumbers(history);
    const OverdueChart c = ScaleOverdueRatings(raw);
    Figures f;
    f.command = "overdue";
    f.field("hi", FigureValue(c.hi, 3));
    f.field("unit", c.unit);
    f.columns = {"number", "raw", "rating", "height", "scale"};
    for (int n = 1; n <= 39; ++n) {
        // Dividing by 33.0 and not 33 keeps the fraction: a bar of 100 pixels reads 3.03 on the
        // scale, not 3.
        const std::size_t i = static_cast<std::size_t>(n);
        // The chart's printed scale runs 0..10 at 33 pixels a step.
        f.rows.push_back({n, FigureValue(raw[i], 3), FigureValue(c.ratings[i], 3), c.bars[i].height,
                          FigureValue(c.bars[i].height / 33.0, 2)});
    }
    return f;
}

// The range includes endIndex and starts at the first draw, so an endIndex of 99 covers draws 1 to
// 100.
Figures ChartFigures(const DrawHistory& history, int endIndex) {
    const FrequencyChart chart = ComputeFrequencyChart(history, endIndex);
    Figures f;
    f.command = "chart";
    fieldsOfDraw(f, "from", 0);
    fieldsOfDraw(f, "to", endIndex);
    f.field("least", chart.countMin);
    f.field("greatest", chart.countMax);
    // This scale is fractional, unlike those of the period analyses. A spread of 500 counts gives
    // 331 / 500 = 0.662 pixels, which an integer would turn into 0.
    f.field("pixels_per_count", FigureValue(chart.pixelsPerCount, 4));
    f.field("label_step", chart.labelStep);
    f.columns = {"number", "count", "height"};
    for (int n = 1; n <= 39; ++n) f.rows.push_back({n, chart.counts[n], barHeight(chart.bars[static_cast<std::size_t>(n)].top)});
    return f;
}

Figures TrendFigures(const DrawHistory& history, int start, int limit, int number) {
    // The same draws for every number: the line has one point per plotted draw after its start.
    const TrendGraph first = ComputeTrendGraph(history, start, limit, number == kAllNumbers ? 1 : number);
    // Entry 0 of the line is its starting point and belongs to no draw, hence the 1 taken off.
    // With start 100 and 31 points, 30 draws are plotted, from draw 101 to draw 130.
    const int plotted = static_cast<int>(first.line.size()) - 1;
    Figures f;
    f.command = "trend";
    fieldsOfDraw(f, "from", start);
    fieldsOfDraw(f, "to", start + plotted - 1);
    f.field("draws", plotted);
    if (number == kAllNumbers) {
        f.field("number", "all");
        f.columns = {"number"};
        for (int k = 0; k < plotted; ++k) f.columns.push_back(std::to_string(start + k + 1));
        for (int n = 1; n <= 39; ++n) {
            // Every line is read up to the point count taken from the first graph, so start and
            // limit must be the same in each call. Point k + 1 falls under the column that was
            // named for k.
            const TrendGraph graph = ComputeTrendGraph(history, start, limit, n);
            std::vector<FigureValue>& row = f.rows.emplace_back();
            row.push_back(n);
            for (int k = 1; k <= plotted; ++k) row.push_back(graph.line[static_cast<std::size_t>(k)].y);
        }
        return f;
    }
    f.field("number", number);
    f.columns = {"draw", "date", "hit", "y"};
    for (int k = 1; k <= plotted; ++k) {
        // Point 1 belongs to the draw at index start, so the index is one behind the point.
        // byNumber and the draw column count from 1 and therefore use d + 1.
        const int d = start + k - 1;
        const int y = first.line[static_cast<std::size_t>(k)].y;
        f.rows.push_back({d + 1, dateOf(d), history.byNumber(d + 1).contains(number) ? 1 : 0, y});
    }
    return f;
}

Figures PatternsFigures(const DrawHistory& history) {
    Figures f;
    f.command = "patterns";
    f.columns = {"draw", "date", "weekday", "n1", "n2", "n3", "n4", "n5"};
    for (int r = 1; r <= kRingSlots; ++r) {
        // With only 100 draws and 260 rows, row 1 works out as draw -159 and row 161 as draw 1, so
        // the table then has 100 rows.
        const int draw = drawOfRow(history, r);
        if (draw < 1) continue; // a short history pads the oldest rows with no draw
        const CalendarDate date = DrawDate(draw - 1);
        std::vector<FigureValue>& row = f.rows.emplace_back();
        row.push_back(draw);
        row.push_back(IsoDate(date));
        row.push_back(std::string(date.weekdayName()));
        // In stored order, as the window marks them; an empty entry has no marks and no numbers.
        for (std::uint8_t v : history.year(r).n) row.push_back(v == 0 ? FigureValue() : FigureValue(v));
    }
    return f;
}

Figures SkipFigures(const DrawHistory& history, int number, int timePeriod) {
    Figures f;
    f.command = "skips";
    f.field("period", timePeriod);
    f.field("draws", SkipWindow(timePeriod, history.TotalDraws));
    if (number == kAllNumbers) {
        f.field("number", "all");
        f.columns = {"number"};
        // These 100 names pair by position with the entries of table.counts, which are pushed
        // below without an index.
        for (int k = 0; k <= 99; ++k) f.columns.push_back(std::to_string(k));
        for (int n = 1; n <= 39; ++n) {
            const SkipTable table = ComputeSkipTable(history, n, timePeriod);
            std::vector<FigureValue>& row = f.rows.emplace_back();
            row.push_back(n);
            for (std::int16_t c : table.counts) row.push_back(c);
        }
        return f;
    }
    const SkipTable table = ComputeSkipTable(history, number, timePeriod);
    f.field("number", number);
    f.field("title", trimmed(table.periodTitle));
    // Row q holds the skips of 10q .. 10q + 9 draws, the last cell those of 99 or more.
    // A spreadsheet reads "+4" as the number 4, so the CSV names the column "skips+4".
    f.columns = {"skips"};
    // csvColumns must stay as long as columns and in the same order, since both head the same
    // cells.
    f.csvColumns = {"skips"};
    for (int c = 0; c <= 9; ++c) {
        f.columns.push_back("+" + std::to_string(c));
        f.csvColumns.push_back("skips+" + std::to_string(c));
    }
    for (int q = 0; q <= 9; ++q) {
        std::vector<FigureValue>& row = f.rows.emplace_back();
        row.push_back(10 * q);
        // The row gives the tens and the column the units: a skip of 37 draws is counted in the
        // row that starts with 30, under +7.
        for (int c = 0; c <= 9; ++c) row.push_back(table.counts[static_cast<std::size_t>(10 * q + c)]);
    }
    return f;
}

Figures RandomFigures(const std::array<std::uint8_t, 5>& drawn, const TimeOfDay& drawnAt) {
    // Sorting works on a copy, because the drawn_order field still needs the sequence in which the
    // numbers came.
    std::array<std::uint8_t, 5> shown = drawn;
    SortRandomSet(shown);
    Figures f;
    f.command = "random";
    char time[32];
    // Each part is padded to two digits, so 9:5:3.7 is written 09:05:03.07, the form that the
    // --time option takes.
    std::snprintf(time, sizeof time, "%02d:%02d:%02d.%02d", drawnAt.hour, drawnAt.minute, drawnAt.second, drawnAt.hundredths);
    f.field("time", time);
    // The seed is worked out again from the reading and not taken from RandomSeed, which
    // RandomFiguresAt has already put back by this time.
    f.field("seed", static_cast<long long>(SeedFromTime(drawnAt)));
    f.field("drawn_order", std::vector<long long>(drawn.begin(), drawn.end()));
    f.columns = {"slot", "number"};
    for (std::size_t k = 0; k < shown.size(); ++k) f.rows.push_back({static_cast<int>(k) + 1, shown[k]});
    return f;
}

Figures RandomFiguresAt(const TimeOfDay& t) {
    // The generator's state is the program's; a tool run draws with it as the program would and
    // puts it back.
    const auto savedClock = RandomClock;
    const auto savedSet = RandomSet;
    const auto savedSeed = RandomSeed;
    const auto savedTime = RandomTime;
    // The lambda holds its own copy of t, so every reading during the draw is the same and the
    // same t gives the same set.
    RandomClock = [t] { return t; };
    GenerateRandomSet();
    // The set has to be copied out before RandomSet is restored, or the table would show the
    // earlier set.
    const std::array<std::uint8_t, 5> drawnSet = RandomSet;
    RandomClock = savedClock;
    RandomSet = savedSet;
    RandomSeed = savedSeed;
    RandomTime = savedTime;
    return RandomFigures(drawnSet, t);
}

} // namespace tk
