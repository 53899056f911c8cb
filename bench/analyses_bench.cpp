// Figures for the four recent-period analyses: one full paint of each window, counting and
// scaling included, against the floor of clearing one client surface with memset.
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "analyses/ConjunctionAnalyzerWindow.h"
#include "analyses/FrequencyAnalyzerWindow.h"
#include "analyses/OverdueChartWindow.h"
#include "analyses/RegressionAnalyzerWindow.h"
#include "history/DrawHistory.h"
#include "shell/SharedState.h"

namespace {

using namespace tk;

void MemsetFloor(benchmark::State& state) {
    std::vector<platform::Rgb> pixels(static_cast<std::size_t>(platform::kClientWidth * platform::kClientHeight));
    for (auto _ : state) {
        std::memset(pixels.data(), 0xc0, pixels.size() * sizeof pixels[0]);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(MemsetFloor);

template <typename W>
void paintLoop(benchmark::State& state) {
    ResetSharedState();
    W w(nullptr);
    platform::Surface& s = w.clientSurface();
    for (auto _ : state) {
        s.resetState();
        w.paint(s);
        benchmark::DoNotOptimize(s.data());
        benchmark::ClobberMemory();
    }
}

// The year: the most counts and the most ticks.
void PaintFrequencyAnalyzer(benchmark::State& state) { paintLoop<FrequencyAnalyzerWindow>(state); }
BENCHMARK(PaintFrequencyAnalyzer);

void PaintRegressionAnalyzer(benchmark::State& state) { paintLoop<RegressionAnalyzerWindow>(state); }
BENCHMARK(PaintRegressionAnalyzer);

void PaintConjunctionAnalyzer(benchmark::State& state) { paintLoop<ConjunctionAnalyzerWindow>(state); }
BENCHMARK(PaintConjunctionAnalyzer);

void PaintOverdueChart(benchmark::State& state) { paintLoop<OverdueChartWindow>(state); }
BENCHMARK(PaintOverdueChart);

} // namespace
