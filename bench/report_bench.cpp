// Figures for `tarnwick-history report`: the whole report over fair histories of 300, 1,000 and
// 5,000 draws, most of it the 20,000 simulated fair histories the skip and pair tests are judged
// against (on up to eight threads, so the time is wall-clock), and the report alone when a
// reference for that length is handed in.
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "history/FairnessReport.h"

namespace {

using namespace tk;

std::vector<Draw> fairDraws(int n) {
    std::mt19937 random(24);
    std::vector<Draw> draws;
    while (draws.size() < std::size_t(n)) {
        Draw d;
        for (std::size_t k = 0; k < 5;) {
            const auto v = static_cast<std::uint8_t>(random() % 39 + 1);
            if (!d.contains(v)) d.n[k++] = v;
        }
        draws.push_back(d);
    }
    return draws;
}

void WholeReport(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<Draw> draws = fairDraws(n);
    for (auto _ : state) {
        std::string error;
        auto r = BuildFairnessReport(draws, 1, n, error);
        benchmark::DoNotOptimize(FairnessReportText(*r));
    }
}
BENCHMARK(WholeReport)->Arg(300)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

void ReportWithAReference(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<Draw> draws = fairDraws(n);
    const FairReference reference = SimulateFairHistories(n);
    for (auto _ : state) {
        std::string error;
        auto r = BuildFairnessReport(draws, 1, n, error, &reference);
        benchmark::DoNotOptimize(FairnessReportText(*r));
    }
}
BENCHMARK(ReportWithAReference)->Arg(300)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

} // namespace
