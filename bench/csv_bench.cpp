// Reading a draw file for import: every draw up to the limit, in the export format, with a
// date column whose days are looked up in the draw calendar, and as a results site writes it
// (newest first, slashed dates whose form the values tell, the five numbers in one field, two
// columns read past).
#include <benchmark/benchmark.h>

#include "history/DrawCalendar.h"
#include "history/DrawCsv.h"

namespace {

std::string siteFile() {
    std::string text = "Draw Date,Winning Numbers,Bonus Ball,Jackpot\n";
    char line[96];
    for (int n = tk::kMaxDraws; n >= 1001; --n) {
        const int a = n % 35 + 1;
        const tk::CalendarDate day = tk::DrawDate(n - 1);
        std::snprintf(line, sizeof line, "%02d/%02d/%04d,%d-%d-%d-%d-%d,%d,\"1,000,000\"\n", day.day, day.month, day.year, a,
                      a + 1, a + 2, a + 3, a + 4, a % 4 + 1);
        text += line;
    }
    return text;
}

std::string fileOf(bool dates) {
    std::string text = dates ? "date (DD.MM.YYYY);n1;n2;n3;n4;n5\n" : "draw,n1,n2,n3,n4,n5\n";
    char line[64];
    for (int n = 1001; n <= tk::kMaxDraws; ++n) {
        const int a = n % 35 + 1;
        if (dates) {
            const tk::CalendarDate day = tk::DrawDate(n - 1);
            std::snprintf(line, sizeof line, "%02d.%02d.%04d;%d;%d;%d;%d;%d\n", day.day, day.month, day.year, a, a + 1, a + 2, a + 3, a + 4);
        } else {
            std::snprintf(line, sizeof line, "%d,%d,%d,%d,%d,%d\n", n, a, a + 1, a + 2, a + 3, a + 4);
        }
        text += line;
    }
    return text;
}

void readAndPlan(benchmark::State& state, const std::string& text) {
    const tk::DrawHistory builtin = tk::DrawHistory::builtin();
    for (auto _ : state) {
        tk::DrawCsv csv;
        tk::CsvProblem problem;
        tk::ImportPlan plan;
        if (!tk::ReadDrawCsvText(text, &csv, &problem) || !tk::PlanImport(csv, builtin, &plan, &problem))
            state.SkipWithError(problem.text().c_str());
        benchmark::DoNotOptimize(plan.totalDraws);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_Import31767DrawsByNumber(benchmark::State& state) { readAndPlan(state, fileOf(false)); }
void BM_Import31767DrawsByDate(benchmark::State& state) { readAndPlan(state, fileOf(true)); }
void BM_Import31767DrawsFromASiteFile(benchmark::State& state) { readAndPlan(state, siteFile()); }
BENCHMARK(BM_Import31767DrawsByNumber)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Import31767DrawsByDate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Import31767DrawsFromASiteFile)->Unit(benchmark::kMillisecond);

} // namespace
