// libFuzzer target: the history tool's CSV import, parsing and validating against the built-in
// history. Whatever the bytes, it must return a verdict without crashing; an accepted file must
// describe only well-formed draws continuing the history, and its summary count every row once;
// a refusal says why in printable text only, whatever the file held.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "history/DrawCsv.h"
#include "history/DrawHistory.h"
#include "store/DrawStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const tk::DrawHistory builtin = tk::DrawHistory::builtin();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<tk::StoredDraw> rows;
    std::string error;
    if (tk::ParseDrawCsv(text, builtin, &rows, &error)) {
        int expectedNext = builtin.TotalDraws + 1;
        for (const auto& row : rows) {
            if (!row.draw.wellFormed() || row.number < 1 || row.number > tk::kMaxDraws) std::abort();
            if (row.number > builtin.TotalDraws) {
                if (row.number != expectedNext) std::abort();
                ++expectedNext;
            }
        }
    } else if (error.empty()) {
        std::abort(); // a refusal always says why
    }
    for (const char c : error)
        if (c < 0x20 || c > 0x7e) std::abort();

    tk::DrawCsv csv;
    tk::CsvProblem problem;
    tk::ImportPlan plan;
    if (tk::ReadDrawCsvText(text, &csv, &problem) && tk::PlanImport(csv, builtin, &plan, &problem)) {
        if (plan.appended.size() + plan.changed.size() + static_cast<std::size_t>(plan.identical) != csv.rows.size() ||
            plan.totalDraws != builtin.TotalDraws + static_cast<int>(plan.appended.size()))
            std::abort();
        for (const char c : tk::ImportSummary(csv.format, plan, true))
            if ((c < 0x20 || c > 0x7e) && c != '\n') std::abort();
    }
    return 0;
}
