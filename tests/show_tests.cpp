// The show command answered in-process: every figure read from the result the window paints from,
// the figures of the built-in history that the help texts quote, a history with entered draws, and
// command lines that cannot be answered.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "analyses/ConjunctionAnalysis.h"
#include "analyses/FrequencyAnalysis.h"
#include "analyses/FrequencyChart.h"
#include "analyses/OverdueChart.h"
#include "analyses/RandomDisplay.h"
#include "analyses/RandomSet.h"
#include "analyses/RegressionAnalysis.h"
#include "analyses/SkipTable.h"
#include "analyses/TrendGraph.h"
#include "history/DrawCsv.h"
#include "history/DrawHistory.h"
#include "tools/Show.h"

namespace {

using namespace tk;
using Args = std::vector<std::string>;

// Every Show call here is given this clock. The random case also asks for --time 12:00:00.00 and
// sets RandomClock to the same value, so the command and the window side draw from one time.
const TimeOfDay kNoon{12, 0, 0, 0};

// For commands that must succeed. A nonzero status is recorded with its message, but the output is
// still returned and the calling test goes on, because the fatal ASSERT forms cannot stand in a
// function that returns a value. Tests that expect a refusal call Show directly.
std::string show(const DrawHistory& h, Args args) {
    const ShowOutcome o = Show(h, args, kNoon);
    EXPECT_EQ(o.status, 0) << o.message;
    return o.out;
}

// The CSV the command prints as a header and rows; no figure of ours holds a comma.
struct Table {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
    // Looks a column up by its header, so tests do not depend on where a column stands among the
    // leading fields. Row counts from 0. An unknown column records a failure and gives an empty
    // text, while a row that is missing or too short throws from at().
    std::string cell(std::size_t row, const std::string& column) const {
        for (std::size_t c = 0; c < header.size(); ++c)
            if (header[c] == column) return rows.at(row).at(c);
        ADD_FAILURE() << "no column " << column;
        return {};
    }
};

// Takes the first line as the header and each later line as a row. It splits at every comma and
// knows nothing of quotes; csvCells below does.
Table csvTable(const std::string& csv) {
    Table t;
    std::istringstream lines(csv);
    std::string line;
    for (bool first = true; std::getline(lines, line); first = false) {
        std::vector<std::string> cells;
        std::istringstream items(line);
        std::string item;
        while (std::getline(items, item, ',')) cells.push_back(item);
        // getline yields nothing after a final comma: "12,7," would give two cells. The third,
        // empty one is added here, so that a row ending in a blank figure stays as long as its
        // header.
        if (!line.empty() && line.back() == ',') cells.emplace_back();
        (first ? t.header : t.rows.emplace_back()) = cells;
    }
    return t;
}

// One line of CSV as a spreadsheet writes it: cells in double quotes where they hold a blank.
std::vector<std::string> csvCells(const std::string& line) {
    // One cell is open from the start and each separating comma opens the next, so a trailing
    // comma leaves its empty last cell without special handling.
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char ch = line[i];
        // Inside quotes a doubled quote stands for one quote character, and the second of the pair
        // is skipped. This must be tested before the plain quote below, or the pair would close
        // and reopen the cell and its character would be lost. For example, "a ""b""" within its
        // outer quotes reads as a "b".
        if (ch == '"' && quoted && i + 1 < line.size() && line[i + 1] == '"') {
            cells.back() += '"';
            ++i;
        } else if (ch == '"') {
            // A single quote only switches the state and is not part of the cell. While the state
            // is on, a comma falls through to the last branch and is kept as text.
            quoted = !quoted;
        } else if (ch == ',' && !quoted) {
            cells.emplace_back();
        } else {
            cells.back() += ch;
        }
    }
    return cells;
}

// Cuts to the field's width first and then drops the leading blanks, since those blanks count
// towards the width: "  12.5xyz" at 6 characters becomes "  12.5", then "12.5". A field of blanks
// alone becomes empty, because erasing up to npos removes everything.
std::string trimmedField(const std::string& text, int chars) {
    std::string cut = text.substr(0, static_cast<std::size_t>(chars));
    cut.erase(0, cut.find_first_not_of(' '));
    return cut;
}

// Rows grow downwards, so a bar's height is its distance above row 355: a top of 300 gives 55. A
// top of 355 or lower on the screen gives 0, never a negative height.
std::string heightOf(int top) { return std::to_string(top > 355 ? 0 : 355 - top); }

// One command line and one column of its answer, paired with a function that computes the same
// column straight from the analysis. Rows count from 0 while lottery numbers, bars and lines count
// from 1, hence the r + 1 in most of the functions.
struct WindowCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores. The spreadsheet test also builds its file names from it.
    const char* name;
    // Holds no output format. The tests append --csv as the last argument and later overwrite that
    // last one with --json.
    Args args;
    std::size_t rows;
    const char* column;
    // What the window's computation holds for the row; the window paints from the same result.
    std::function<std::string(const DrawHistory&, std::size_t row)> windowValue;
};

// The list is a static inside a function, so it is built on first use and is ready whenever the
// test suite below or the spreadsheet test asks for it, whatever the order of initialization.
const std::vector<WindowCase>& windowCases() {
    // The Compute functions for charts and trends take the draw before the one named on the
    // command line: --to 20 pairs with 19, and --to 1995-07-14, which is draw 578, pairs with 577.
    // Where no --period is given, the window side uses period 1.
    static const std::vector<WindowCase> cases{
        {"FrequencyCounts", {"frequency", "--period", "3"}, 39, "count",
         [](const DrawHistory& h, std::size_t r) { return std::to_string(ComputeFrequencyAnalysis(h, 3).counts[int(r) + 1]); }},
        {"FrequencyBarHeights", {"frequency", "--period", "5"}, 39, "height",
         [](const DrawHistory& h, std::size_t r) { return heightOf(ComputeFrequencyAnalysis(h, 5).bars[r + 1].top); }},
        {"RegressionCorrelationTexts", {"regression", "--number", "7"}, 5, "cor",
         [](const DrawHistory& h, std::size_t r) { return trimmedField(ComputeRegressionAnalysis(h, 7).lines[r + 1].corText, kCorChars); }},
        {"RegressionFactorTexts", {"regression", "--number", "30"}, 5, "factor",
         [](const DrawHistory& h, std::size_t r) {
             return trimmedField(ComputeRegressionAnalysis(h, 30).lines[r + 1].factorText, kFactorChars);
         }},
        {"RegressionOfAllNumbers", {"regression", "--number", "all"}, 39, "3_weeks_freq",
         [](const DrawHistory& h, std::size_t r) {
             return trimmedField(ComputeRegressionAnalysis(h, int(r) + 1).lines[5].freqText, kFreqChars);
         }},
        {"ConjunctionCounts", {"conjunction", "--number", "12", "--period", "2"}, 39, "count",
         [](const DrawHistory& h, std::size_t r) {
             // A number is not counted against itself, so the row of 12 must be blank rather than
             // 0.
             return r + 1 == 12 ? std::string() : std::to_string(ComputeConjunctionAnalysis(h, 2, 12).counts[int(r) + 1]);
         }},
        {"ConjunctionOfAllNumbers", {"conjunction", "--number", "all"}, 39, "5",
         [](const DrawHistory& h, std::size_t r) {
             // Here each row is the tested number and the column is the number drawn with it, so
             // the blank falls where row and column meet, at 5.
             return r + 1 == 5 ? std::string() : std::to_string(ComputeConjunctionAnalysis(h, 1, int(r) + 1).counts[5]);
         }},
        {"OverdueBarHeights", {"overdue"}, 39, "height",
         [](const DrawHistory& h, std::size_t r) { return std::to_string(ComputeOverdueChart(h).bars[r + 1].height); }},
        {"ChartCountsToADate", {"chart", "--to", "1995-07-14"}, 39, "count",
         [](const DrawHistory& h, std::size_t r) { return std::to_string(ComputeFrequencyChart(h, 577).counts[int(r) + 1]); }},
        {"ChartBarHeights", {"chart", "--to", "20"}, 39, "height",
         [](const DrawHistory& h, std::size_t r) { return heightOf(ComputeFrequencyChart(h, 19).bars[r + 1].top); }},
        {"TrendLevels", {"trend", "--from", "401", "--number", "5"}, 600, "y",
         [](const DrawHistory& h, std::size_t r) { return std::to_string(ComputeTrendGraph(h, 400, h.TotalDraws, 5).line[r + 1].y); }},
        {"TrendOfAllNumbers", {"trend", "--from", "990", "--number", "all"}, 39, "995",
         [](const DrawHistory& h, std::size_t r) {
             // The line's first point belongs to the --from draw: with 990 at index 1, the column
             // of draw 995 is index 6.
             return std::to_string(ComputeTrendGraph(h, 989, h.TotalDraws, int(r) + 1).line[6].y);
         }},
        {"PatternsRows", {"patterns"}, 260, "n3",
         [](const DrawHistory& h, std::size_t r) { return std::to_string(h.year(int(r) + 1).n[2]); }},
        {"SkipTableCells", {"skips", "--number", "13", "--period", "5"}, 10, "skips+4",
         [](const DrawHistory& h, std::size_t r) { return std::to_string(ComputeSkipTable(h, 13, 5).counts[10 * r + 4]); }},
        {"SkipsOfAllNumbers", {"skips", "--number", "all", "--period", "6"}, 39, "99",
         [](const DrawHistory& h, std::size_t r) { return std::to_string(ComputeSkipTable(h, int(r) + 1, 6).counts[99]); }},
        {"RandomSetAsShown", {"random", "--time", "12:00:00.00"}, 5, "number",
         [](const DrawHistory&, std::size_t r) {
             // This runs once per row, so the set is generated again each time. The rows belong
             // together only because the fixed clock gives the same set on every call.
             RandomClock = [] { return kNoon; };
             GenerateRandomSet();
             // Sorting works on a copy, which leaves the shared RandomSet in the order it was
             // generated. The command lists the numbers in ascending order, as the copy does.
             std::array<std::uint8_t, 5> set = RandomSet;
             SortRandomSet(set);
             return std::to_string(set[r]);
         }},
    };
    return cases;
}

class ShowMatchesTheWindow : public ::testing::TestWithParam<WindowCase> {};

// Checks values through the CSV and only the command name and row count through the JSON. The
// field-by-field match of the two formats is left to the other test of this suite.
TEST_P(ShowMatchesTheWindow, EveryRowOfTheColumn) {
    const WindowCase& c = GetParam();
    const DrawHistory h = DrawHistory::builtin();
    Args args = c.args;
    args.push_back("--csv");
    const Table t = csvTable(show(h, args));
    // Fatal, because the loop below reads rows by index and would throw on a short table.
    ASSERT_EQ(t.rows.size(), c.rows);
    for (std::size_t r = 0; r < c.rows; ++r) EXPECT_EQ(t.cell(r, c.column), c.windowValue(h, r)) << "row " << r;

    // The JSON of the same command parses and holds the same rows.
    args.back() = "--json";
    const nlohmann::json j = nlohmann::json::parse(show(h, args));
    EXPECT_EQ(j["command"], c.args[0]);
    EXPECT_EQ(j["rows"].size(), c.rows);
}

// Both parameterized tests run for each case, including the one defined further down, since the
// framework pairs tests with cases only when the program starts running them.
INSTANTIATE_TEST_SUITE_P(AllCommands, ShowMatchesTheWindow, ::testing::ValuesIn(windowCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A table read or pasted on its own says what it holds: every field of the JSON leads each CSV
// row under its own name (the tested number beside a column of numbers as tested_number), with
// the value the JSON gives it.
TEST_P(ShowMatchesTheWindow, TheCsvCarriesEveryFieldOfTheJson) {
    const WindowCase& c = GetParam();
    const DrawHistory h = DrawHistory::builtin();
    Args args = c.args;
    args.push_back("--csv");
    const Table t = csvTable(show(h, args));
    args.back() = "--json";
    const nlohmann::json j = nlohmann::json::parse(show(h, args));
    // Fatal, as the name check below looks into the first row of the JSON.
    ASSERT_FALSE(t.rows.empty());
    EXPECT_EQ(t.header.at(0), "command");
    for (const auto& [key, value] : j.items()) {
        if (key == "rows") continue;
        // A field that each row also carries would give two columns of one name. Such a
        // command-level field gets the prefix, which leaves the plain name to the row's own value.
        const bool clash = j["rows"].at(0).contains(key);
        const std::string column = clash ? "tested_" + key : key;
        std::string text;
        if (value.is_string()) {
            text = value.get<std::string>();
        } else if (value.is_array()) {
            // An array becomes one cell with blanks between its items, so [3, 14] is expected as
            // "3 14". Commas would split the cell.
            for (const auto& x : value) text += (text.empty() ? "" : " ") + x.dump();
        } else {
            text = value.dump();
        }
        for (std::size_t r = 0; r < t.rows.size(); ++r) {
            const std::string cell = t.cell(r, column);
            // Reals are compared as numbers, since the JSON may hold more digits than the CSV
            // prints. The tolerance is half a unit of the third decimal: 4.4676 printed as 4.468
            // differs by 0.0004 and passes.
            if (value.is_number_float())
                EXPECT_NEAR(std::stod(cell), value.get<double>(), 5e-4) << key; // the CSV prints a real to its decimals
            else
                EXPECT_EQ(cell, text) << key << " in row " << r;
        }
    }
}

// Every CSV header read by a spreadsheet as it is written: gnumeric's ssconvert reads the CSV
// as a spreadsheet does (a leading plus makes a number of "+0", a leading zero or an exponent
// changes a name too) and writes back what it holds.
TEST(Show, EveryCsvHeaderSurvivesASpreadsheet) {
    // A machine without the converter fails this test instead of passing it unchecked.
    if (std::system("command -v ssconvert >/dev/null 2>&1") != 0)
        FAIL() << "ssconvert is missing: bash scripts/install-deps.sh test installs gnumeric";
    const DrawHistory h = DrawHistory::builtin();
    const std::string dir = ::testing::TempDir();
    for (const WindowCase& c : windowCases()) {
        Args args = c.args;
        args.push_back("--csv");
        const std::string csv = show(h, args);
        const std::string in = dir + "/show-" + c.name + ".csv", out = dir + "/read-" + c.name + ".csv";
        // The unnamed stream is destroyed at the end of this statement, which writes out and
        // closes the file before the converter opens it. A named stream would need an explicit
        // close here.
        std::ofstream(in) << csv;
        // Both formats are named outright, so the converter does not choose them from the file's
        // name or contents. The single quotes keep a path with blanks as one argument.
        ASSERT_EQ(std::system(("ssconvert --import-type=Gnumeric_stf:stf_csvtab --export-type=Gnumeric_stf:stf_csv '" + in +
                               "' '" + out + "' >/dev/null 2>&1")
                                  .c_str()),
                  0)
            << c.name;
        std::ifstream read(out);
        std::string header;
        std::getline(read, header);
        // Both headers go through csvCells, so quotes that the converter adds around a name do not
        // count as a difference. Only a changed name or a changed number of columns does.
        EXPECT_EQ(csvCells(header), csvCells(csv.substr(0, csv.find('\n')))) << c.name;
    }
}

TEST(Show, QuotedFiguresOfTheBuiltinHistory) {
    const DrawHistory h = DrawHistory::builtin();
    struct Quote {
        Args args;
        std::vector<std::string> lines;
    };
    // The conjunction pair shows the scale following the greatest count: 317 / 8 gives 39 when
    // rounded down, and 317 / 1 gives 317. In the second, the number was not drawn at all, yet
    // greatest is 1 and not 0.
    const Quote quotes[] = {
        {{"frequency"}, {"least: 21", "greatest: 43"}},
        {{"conjunction", "--number", "1"}, {"drawn: 37", "least: 0", "greatest: 8", "pixels_per_count: 39"}},
        {{"conjunction", "--number", "1", "--period", "5"}, {"drawn: 0", "greatest: 1", "pixels_per_count: 317"}},
        {{"overdue"}, {"hi: 4.468", "unit: 74", "     4  -2.457   0.000       0   0.00"}},
        {{"chart"}, {"to_draw: 1000", "to_date: 1997-02-26", "least: 108", "greatest: 156", "label_step: 3"}},
        {{"trend", "--from", "1"}, {"to_draw: 600", "to_date: 1995-08-15", "draws: 600"}},
        {{"skips", "--number", "13", "--period", "5"},
         {"title: Past 3 Weeks - 15 Draws", "   10   0   1   0   0   1   0   0   0   0   0"}},
        {{"skips", "--number", "1", "--period", "5"}, {"   10   0   0   0   0   0   0   1   0   0   0"}},
    };
    for (const Quote& q : quotes) {
        const std::string out = show(h, q.args);
        // The line break is part of the search, so "least: 21" cannot be satisfied by "least:
        // 210". The start is not anchored, so a quoted line may have more text before it.
        for (const std::string& line : q.lines) EXPECT_NE(out.find(line + "\n"), std::string::npos) << q.args[0] << ":\n" << out;
    }
    // The skip table of 13 over 15 draws holds just the two skips.
    const Table skips = csvTable(show(h, {"skips", "--number", "13", "--period", "5", "--csv"}));
    // The quoted row starting at 10 has ones under +1 and +4, which are skips of 11 and 14. A sum
    // of 2 over the whole table proves that every other cell is 0.
    int sum = 0;
    for (std::size_t r = 0; r < skips.rows.size(); ++r)
        for (int c = 0; c <= 9; ++c) sum += std::stoi(skips.cell(r, "skips+" + std::to_string(c)));
    EXPECT_EQ(sum, 2);
}

// Each regression text has its number beside it, after the texts' keys, which keep their order:
// the number rounds to the text, sign and all, and is null where the window shows --.---.
TEST(Show, RegressionTextsHaveTheirNumbersBesideThem) {
    const DrawHistory h = DrawHistory::builtin();
    int blanks = 0;
    for (int n = 1; n <= 39; ++n) {
        // The ordered form keeps keys as the command wrote them. The plain json type sorts them by
        // name, and the check of the key order below would then test nothing.
        const nlohmann::ordered_json j =
            nlohmann::ordered_json::parse(show(h, {"regression", "--number", std::to_string(n), "--json"}));
        for (const auto& row : j["rows"]) {
            std::vector<std::string> keys;
            for (const auto& [key, value] : row.items()) keys.push_back(key);
            EXPECT_EQ(keys, (std::vector<std::string>{"period", "title", "factor", "cor", "percent", "freq", "factor_value",
                                                      "cor_value", "percent_value", "freq_value"}));
            for (const char* part : {"factor", "cor", "percent", "freq"}) {
                std::string text = row[part].get<std::string>();
                // "%}" has to go before "%": taking the percent sign first would leave a stray
                // brace. "{ 12.5%}" loses "{", then "%}", and the blank is dropped after the loop.
                for (const char* wrap : {"{", "%}", "%"})
                    if (const std::size_t at = text.find(wrap); at != std::string::npos) text.erase(at, std::strlen(wrap));
                text.erase(0, text.find_first_not_of(' '));
                const auto& value = row[std::string(part) + "_value"];
                if (text == "--.---") {
                    EXPECT_TRUE(value.is_null()) << n << " " << part;
                    ++blanks;
                    continue;
                }
                ASSERT_TRUE(value.is_number()) << n << " " << part;
                // The precision comes from the text itself, so "12.50" asks for two decimals.
                const int decimals = static_cast<int>(text.size() - text.find('.') - 1);
                char rounded[64];
                // Compares printed text and not numbers, which makes the sign count: -0.0004 at
                // three decimals prints as "-0.000", and the window's text must carry that minus
                // too.
                std::snprintf(rounded, sizeof rounded, "%.*f", decimals, value.get<double>());
                EXPECT_EQ(rounded, text) << n << " " << part;
            }
        }
    }
    // Shows that the null branch above really ran; without a blank text in the history it would go
    // untested.
    EXPECT_GT(blanks, 0) << "some number is drawn in none of a period's draws";
}

TEST(Show, EnteredDrawsChangeTheFigures) {
    DrawHistory h = DrawHistory::builtin();
    const std::string frequency = show(h, {"frequency", "--csv"});
    // The numbers are deliberately out of order, and the patterns row below must give them back in
    // the order entered.
    ASSERT_TRUE(h.EnterNextDraw(Draw{{2, 27, 3, 4, 5}}));

    EXPECT_NE(show(h, {"frequency", "--csv"}), frequency);
    const Table chart = csvTable(show(h, {"chart", "--csv"}));
    // Rows count from 0, so row 1 is number 2, and the new draw raises its 108 to 109.
    EXPECT_EQ(chart.cell(1, "count"), "109"); // number 2 was drawn 108 times in the built-in draws
    EXPECT_NE(show(h, {"chart"}).find("to_draw: 1001\nto_date: 1997-02-27\n"), std::string::npos);
    const Table patterns = csvTable(show(h, {"patterns", "--csv"}));
    EXPECT_EQ(patterns.rows.back(), (std::vector<std::string>{"patterns", "1001", "1997-02-27", "Thursday", "2", "27", "3", "4", "5"}));
    // The same date is refused as past the history when only the built-in draws are there, as the
    // last test checks. Entering a draw is what makes it valid.
    EXPECT_EQ(Show(h, {"chart", "--to", "1997-02-27"}, kNoon).status, 0);
}

TEST(Show, DatesPast2100AreReadBackAsTheDrawsShowDatesThem) {
    DrawHistory h = DrawHistory::builtin();
    // The fifth number runs from 5 to 34, so it never repeats one of the first four and stays
    // within 39. Draw 30000 gets 5, as the last patterns row below expects.
    for (int n = 1001; n <= 30000; ++n) ASSERT_TRUE(h.EnterNextDraw(Draw{{1, 2, 3, 4, static_cast<std::uint8_t>(5 + n % 30)}}));
    EXPECT_NE(show(h, {"chart", "--to", "2100-03-01"}).find("to_draw: 27873\nto_date: 2100-03-01\n"), std::string::npos);
    // 2100 is divisible by 100 but not by 400, so it has no February 29. The answer must be that
    // this is no date at all, not that it is a day without a draw.
    const ShowOutcome noSuchDay = Show(h, {"chart", "--to", "2100-02-29"}, kNoon);
    EXPECT_EQ(noSuchDay.status, 2);
    EXPECT_NE(noSuchDay.message.find("'2100-02-29' is neither a draw number"), std::string::npos) << noSuchDay.message;

    // Every date the patterns print (draws 29,741 to 30,000, in 2107 and 2108) names its own draw
    // to show and to an import by date.
    const Table patterns = csvTable(show(h, {"patterns", "--csv"}));
    ASSERT_EQ(patterns.rows.size(), 260u);
    EXPECT_EQ(patterns.rows.back(), (std::vector<std::string>{"patterns", "30000", "2108-04-25", "Wednesday", "1", "2", "3", "4", "5"}));
    // The imported numbers differ from every entered draw, so a match with the expected list can
    // only come from the CSV text. The list is filled in step with the text because the comparison
    // includes the order.
    std::string csv = "date,n1,n2,n3,n4,n5\n2100-03-01,6,7,8,9,10\n";
    std::vector<StoredDraw> expected{{27873, Draw{{6, 7, 8, 9, 10}}}};
    for (std::size_t r = 0; r < patterns.rows.size(); ++r) {
        const std::string date = patterns.cell(r, "date");
        const int draw = std::stoi(patterns.cell(r, "draw"));
        // The closing line break keeps a draw number from matching as the mere beginning of a
        // longer one.
        EXPECT_NE(show(h, {"chart", "--to", date}).find("to_draw: " + std::to_string(draw) + "\n"), std::string::npos) << date;
        csv += date + ",6,7,8,9,10\n";
        expected.push_back({draw, Draw{{6, 7, 8, 9, 10}}});
    }
    std::vector<StoredDraw> imported;
    std::string error;
    ASSERT_TRUE(ParseDrawCsv(csv, h, &imported, &error)) << error;
    EXPECT_EQ(imported, expected);
}

TEST(Show, CommandLinesThatCannotBeAnsweredNameTheRange) {
    const DrawHistory h = DrawHistory::builtin();
    struct Bad {
        Args args;
        const char* message;
    };
    // Each message is a part of the full text. The date cases tell several refusals apart: a
    // Saturday between two draws, a weekday without a draw, days before the first and after the
    // last draw, a day that does not exist, and 1997-2-26, which means the day of draw 1000 but
    // lacks the two-digit month.
    const Bad cases[] = {
        {{"histogram"}, "no figures called 'histogram'; WHAT is one of frequency, regression,"},
        {{"regression", "--number", "0"}, "--number must be 1..39 or all, not '0'"},
        {{"skips", "--number", "40"}, "--number must be 1..39 or all, not '40'"},
        {{"trend", "--number", "7x"}, "--number must be 1..39 or all, not '7x'"},
        {{"conjunction", "--period", "6"}, "--period must be 1..5, not '6'"},
        {{"skips", "--period", "7"}, "--period must be 1..6, not '7'"},
        {{"chart", "--to", "1001"}, "draw 1001 is past the history, which ends with draw 1000 on Wednesday February 26, 1997"},
        {{"trend", "--from", "0"}, "draw 0 is not in the history, which holds draws 1 to 1000"},
        {{"chart", "--to", "1997-02-22"},
         "1997-02-22 is no draw day; the draws around it are draw 997 on Friday February 21, 1997 and draw 998 on "
         "Monday February 24, 1997"},
        {{"chart", "--to", "1992-12-25"}, "1992-12-25 is no draw day"},
        {{"chart", "--to", "1992-03-19"}, "is before the first draw, draw 1 on Friday March 20, 1992"},
        {{"chart", "--to", "1997-02-27"}, "1997-02-27 is past the history"},
        {{"chart", "--to", "1997-2-26"}, "'1997-2-26' is neither a draw number 1 to 1000 nor a date as YYYY-MM-DD"},
        {{"chart", "--to", "1997-02-29"}, "'1997-02-29' is neither a draw number"},
        {{"random", "--time", "24:00:00.00"}, "--time must be HH:MM:SS.hh"},
        {{"overdue", "--number", "3"}, "unknown option '--number'; it takes no options"},
        {{"frequency", "--period"}, "--period needs a value"},
        {{"chart", "--to", "900", "--to", "1000"}, "--to is given twice"},
        {{"frequency", "--csv", "--json"}, "give one of --csv and --json"},
    };
    for (const Bad& b : cases) {
        const ShowOutcome o = Show(h, b.args, kNoon);
        EXPECT_EQ(o.status, 2) << b.message;
        EXPECT_NE(o.message.find(b.message), std::string::npos) << o.message;
        // A refused command prints no figures at all, so a caller that reads only the output
        // cannot mistake a partial table for an answer.
        EXPECT_EQ(o.out, "");
    }
}

} // namespace
