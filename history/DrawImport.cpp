// What importing a read file does to the current history: the draws appended and changed, the
// rows it holds already, and the summary that tells it.
#include "history/DrawCsv.h"

#include <algorithm>
#include <array>

#include "history/CsvReading.h"
#include "history/DrawCalendar.h"

namespace tk {

namespace {

// Sorts copies of both draws before comparing, so the order of the numbers does not count: 5, 1,
// 9, 30, 12 equals 1, 5, 9, 12, 30. PlanImport relies on this to count a reordered row as
// identical rather than as a change.
bool sameNumbers(const Draw& a, const Draw& b) {
    std::array<std::uint8_t, 5> x = a.n, y = b.n;
    std::sort(x.begin(), x.end());
    std::sort(y.begin(), y.end());
    return x == y;
}

// Appended draws continue the history: in draw order they follow on from TotalDraws.
bool checkContinuation(const DrawCsv& csv, const DrawHistory& current, std::vector<const CsvRow*>* sorted, CsvProblem* problem) {
    // The pointers lead into csv.rows, so csv must outlive the sorted list and its rows must not
    // be added to or moved meanwhile.
    sorted->clear();
    sorted->reserve(csv.rows.size());
    for (const CsvRow& r : csv.rows) sorted->push_back(&r);
    std::sort(sorted->begin(), sorted->end(), [](const CsvRow* a, const CsvRow* b) { return a->number < b->number; });
    int next = current.TotalDraws + 1;
    for (const CsvRow* r : *sorted) {
        // Draws the history already holds cannot leave a gap; they may be sparse and are left for
        // the caller to compare.
        if (r->number < next) continue;
        // With TotalDraws 100, rows 102, 99, 101 sort to 99, 101, 102 and pass. Rows 101 and 103
        // fail at 103, when next is 102, and the message names 101 as the end because it counts
        // the file's own appended rows.
        if (r->number != next) {
            *problem = CsvProblem{r->line, "draw " + std::to_string(r->number) + " leaves a gap: the history ends at draw " +
                                               std::to_string(next - 1)};
            return false;
        }
        ++next;
    }
    return true;
}

} // namespace

namespace csv {

std::string DrawText(const Draw& d) {
    if (d.empty()) return "no result";
    std::string s;
    for (std::size_t i = 0; i < d.n.size(); ++i) {
        if (i) s += ", ";
        s += std::to_string(d.n[i]);
    }
    return s;
}

// Draw numbers start at 1 but the calendar is asked by an index from 0, hence the subtraction.
std::string DrawAndDate(int number) { return "draw " + std::to_string(number) + " (" + DateTextOf(number - 1) + ")"; }

} // namespace csv

std::string CsvFormat::columnsRead() const {
    std::string out;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const CsvColumn& c = columns[i];
        std::string how;
        switch (c.kind) {
        case CsvColumn::Number: how = nameOf(c); break;
        case CsvColumn::Numbers: how = "n1 to n5, all five in one field"; break;
        case CsvColumn::Draw: how = "the draw number"; break;
        case CsvColumn::Date:
            // Without any date in the file no form was settled, so this case must be told apart
            // before DateFormName is asked for one.
            if (date == DateForm::None)
                how = "the date, in the form of its first date (the file holds none)";
            else
                how = std::string("the date, written ") + csv::DateFormName(date) +
                      (dateFromValues ? " (told from its values)" : " (as its name says)");
            break;
        case CsvColumn::Ignored: how = "ignored"; break;
        }
        out += "  column " + std::to_string(i + 1) + ", '" + c.name + "': " + how + "\n";
    }
    return out;
}

// Returns an empty string when no column is ignored, which FormatSummary takes as the sign to
// leave the line out.
std::string CsvFormat::ignored() const {
    std::string out;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].kind != CsvColumn::Ignored) continue;
        // The position counts from 1, as in columnsRead, so both texts point to the same column.
        const std::string name = columns[i].name.empty() ? "(column " + std::to_string(i + 1) + ", unnamed)" : columns[i].name;
        out += (out.empty() ? "" : ", ") + name;
    }
    return out;
}

std::string FormatSummary(const CsvFormat& format, bool columns) {
    std::string out = "Format: " + format.describe() + "\n";
    // A file whose every column is named as the summary names it needs no line for each.
    const bool plain = !(format.hasDate && format.dateFromValues) &&
                       std::all_of(format.columns.begin(), format.columns.end(),
                                   [&format](const CsvColumn& c) { return csv::Lowered(c.name) == format.nameOf(c); });
    if (columns && !plain) out += "Columns:\n" + format.columnsRead();
    // Ignored columns are named even when the column list is switched off or left out as plain.
    if (const std::string ignored = format.ignored(); !ignored.empty()) out += "Ignored columns: " + ignored + "\n";
    return out;
}

// On a plan filled by PlanImport the result is in ascending draw order: both lists were built from
// sorted rows, and changed numbers lie at or below the old TotalDraws while appended ones lie
// above it.
std::vector<StoredDraw> ImportPlan::toStore() const {
    std::vector<StoredDraw> rows;
    rows.reserve(changed.size() + appended.size());
    for (const DrawChange& c : changed) rows.push_back({c.number, c.after});
    rows.insert(rows.end(), appended.begin(), appended.end());
    return rows;
}

// Only plans; the history is left as it is. On a gap it returns false with the problem set and the
// plan untouched, otherwise any earlier contents of the plan are replaced.
bool PlanImport(const DrawCsv& csv, const DrawHistory& current, ImportPlan* plan, CsvProblem* problem) {
    std::vector<const CsvRow*> sorted;
    if (!checkContinuation(csv, current, &sorted, problem)) return false;
    *plan = ImportPlan{};
    for (const CsvRow* r : sorted) {
        // Tested first, so that the history is never asked for a draw past its end.
        if (r->number > current.TotalDraws) {
            plan->appended.push_back({r->number, r->draw});
        } else if (const Draw& before = current.byNumber(r->number); sameNumbers(before, r->draw)) {
            ++plan->identical;
        } else {
            plan->changed.push_back({r->number, before, r->draw});
        }
    }
    plan->totalDraws = current.TotalDraws + static_cast<int>(plan->appended.size());
    return true;
}

std::string ImportSummary(const CsvFormat& format, const ImportPlan& plan, bool columns) {
    std::string out = FormatSummary(format, columns);
    out += "Draws appended: " + std::to_string(plan.appended.size());
    // First and last number describe the whole range because checkContinuation lets no gap
    // through: one draw gives "(draw 101)", three give "(draws 101 to 103)".
    if (!plan.appended.empty())
        out += plan.appended.size() == 1 ? " (draw " + std::to_string(plan.appended.front().number) + ")"
                                         : " (draws " + std::to_string(plan.appended.front().number) + " to " +
                                               std::to_string(plan.appended.back().number) + ")";
    // The leading line break ends the line on appended draws, which is left open above for its
    // optional range.
    out += "\nDraws changed: " + std::to_string(plan.changed.size()) + "\n";
    for (const DrawChange& c : plan.changed)
        out += "  " + csv::DrawAndDate(c.number) + ": " + csv::DrawText(c.before) + " -> " + csv::DrawText(c.after) + "\n";
    out += "Rows identical to the history: " + std::to_string(plan.identical) + "\n";
    return out;
}

// Unlike PlanImport, this hands over every row in draw order, including those identical to the
// history; only TotalDraws of the current history matters here.
bool ParseDrawCsv(const std::string& text, const DrawHistory& current, std::vector<StoredDraw>* rows, std::string* error) {
    DrawCsv csv;
    CsvProblem problem;
    std::vector<const CsvRow*> sorted;
    // The order matters: continuation is checked only on a file that was read successfully, and
    // whichever step fails first fills problem.
    if (!ReadDrawCsvText(text, &csv, &problem) || !checkContinuation(csv, current, &sorted, &problem)) {
        if (error) *error = problem.text();
        return false;
    }
    // Cleared only after both checks have passed, so a failed call leaves the caller's rows as
    // they were.
    rows->clear();
    for (const CsvRow* r : sorted) rows->push_back({r->number, r->draw});
    return true;
}

} // namespace tk
