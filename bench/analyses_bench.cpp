// Figures for the four recent-period analyses: one full paint of each window, counting and
// scaling included, against the floor of clearing one client surface with memset.
#include <cstring>

#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"

#include "analyses/ConjunctionAnalyzerWindow.h"
#include "analyses/FrequencyAnalyzerWindow.h"
#include "analyses/OverdueChartWindow.h"
#include "analyses/FrequencyAnalysis.h"
#include "analyses/RegressionAnalysis.h"
#include "analyses/RegressionAnalyzerWindow.h"
#include "history/DrawHistory.h"
#include "shell/SharedState.h"

namespace {

using namespace tk;

template <typename W>
void paintLoop(benchmark::State& state) {
    ResetSharedState();
    W w(nullptr);
    bench::PaintLoop(state, w);
}

// The year: the most counts and the most ticks.
void PaintFrequencyAnalyzer(benchmark::State& state) { paintLoop<FrequencyAnalyzerWindow>(state); }
TK_PAINT_BENCHMARK(PaintFrequencyAnalyzer);

void PaintRegressionAnalyzer(benchmark::State& state) { paintLoop<RegressionAnalyzerWindow>(state); }
TK_PAINT_BENCHMARK(PaintRegressionAnalyzer);

void PaintConjunctionAnalyzer(benchmark::State& state) { paintLoop<ConjunctionAnalyzerWindow>(state); }
TK_PAINT_BENCHMARK(PaintConjunctionAnalyzer);

void PaintOverdueChart(benchmark::State& state) { paintLoop<OverdueChartWindow>(state); }
TK_PAINT_BENCHMARK(PaintOverdueChart);

// The arithmetic alone of the two paints that compute the most, to tell it from the drawing.
void ComputeRegression(benchmark::State& state) {
    ResetSharedState();
    for (auto _ : state) benchmark::DoNotOptimize(ComputeRegressionAnalysis(History, 1));
}
BENCHMARK(ComputeRegression);

void ComputeFrequency(benchmark::State& state) {
    ResetSharedState();
    for (auto _ : state) benchmark::DoNotOptimize(ComputeFrequencyAnalysis(History, 1));
}
BENCHMARK(ComputeFrequency);

} // namespace
