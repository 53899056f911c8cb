// Figures for Patterns, the Skipping Habit Table and the Random Numbers Generator: a full paint of
// each, one table redraw over the whole archive, and the tally alone, against the floor of
// clearing one client surface with memset.
#include <cstring>

#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"

#include "analyses/PatternsWindow.h"
#include "analyses/RandomWindow.h"
#include "analyses/SkipTable.h"
#include "analyses/SkipTableWindow.h"
#include "history/DrawHistory.h"
#include "shell/SharedState.h"

namespace {

using namespace tk;

// 1300 marks and 260 ticks, each line with a pen of its own.
void PaintPatterns(benchmark::State& state) {
    ResetSharedState();
    PatternsWindow w(nullptr);
    bench::PaintLoop(state, w);
}
TK_PAINT_BENCHMARK(PaintPatterns);

void PaintSkipTable(benchmark::State& state) {
    ResetSharedState();
    SkipTableWindow w(nullptr);
    bench::PaintLoop(state, w);
}
TK_PAINT_BENCHMARK(PaintSkipTable);

// The redraw behind every number or period change, since the first draw.
void RedrawSkipTableAllDraws(benchmark::State& state) {
    ResetSharedState();
    SkipTableWindow w(nullptr);
    TimePeriod = 6;
    w.paint(w.clientSurface());
    for (auto _ : state) {
        w.command(InternalCommand::RedrawSkipTable);
        benchmark::DoNotOptimize(w.clientSurface().data());
    }
}
BENCHMARK(RedrawSkipTableAllDraws);

void TallySkipsAllDraws(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(TallySkips(History, 13, 6));
    state.SetItemsProcessed(state.iterations() * History.TotalDraws);
}
BENCHMARK(TallySkipsAllDraws);

void PaintRandomWindow(benchmark::State& state) {
    ResetSharedState();
    RandomWindow w(nullptr);
    bench::PaintLoop(state, w);
}
TK_PAINT_BENCHMARK(PaintRandomWindow);

} // namespace
