// Figures for the date windows and their views: a full paint of each, one calendar redraw, and
// the dates of every draw, against the floor of clearing one client surface with memset.
#include <cstring>

#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"

#include "analyses/FrequencyChart.h"
#include "analyses/FrequencyChartWindow.h"
#include "analyses/TrendGraph.h"
#include "analyses/TrendGraphWindow.h"
#include "entry/DataEntryWindow.h"
#include "dates/DateSelectWindow.h"
#include "history/DrawCalendar.h"
#include "history/DrawHistory.h"
#include "shell/SharedState.h"

namespace {

using namespace tk;

void PaintDateWindow(benchmark::State& state) {
    ResetSharedState();
    DateSelectWindow w(nullptr, static_cast<int>(state.range(0)));
    bench::PaintLoop(state, w);
}
TK_PAINT_BENCHMARK(PaintDateWindow)->Arg(5)->Arg(7)->Arg(8);

void RedrawCalendar(benchmark::State& state) {
    ResetSharedState();
    DateSelectWindow w(nullptr, 8);
    w.paint(w.clientSurface());
    for (auto _ : state) {
        w.command(InternalCommand::RedrawCalendar);
        benchmark::DoNotOptimize(w.clientSurface().data());
    }
}
BENCHMARK(RedrawCalendar);

void PaintFrequencyChart(benchmark::State& state) {
    ResetSharedState();
    DateSelectWindow owner(nullptr, 5); // end draw 1000: every draw counted
    FrequencyChartWindow w(&owner);
    bench::PaintLoop(state, w);
}
TK_PAINT_BENCHMARK(PaintFrequencyChart);

void PaintTrendGraph(benchmark::State& state) {
    ResetSharedState();
    DateSelectWindow owner(nullptr, 8); // 600 draws from the first
    TrendGraphWindow w(&owner);
    bench::PaintLoop(state, w);
}
TK_PAINT_BENCHMARK(PaintTrendGraph);

// The arithmetic alone of the two views, to tell it from the drawing.
void ComputeFrequencyChartAllDraws(benchmark::State& state) {
    ResetSharedState();
    DateSelectWindow owner(nullptr, 5);
    for (auto _ : state) benchmark::DoNotOptimize(ComputeFrequencyChart(History, SelectedDraw));
}
BENCHMARK(ComputeFrequencyChartAllDraws);

void ComputeTrendGraph600Draws(benchmark::State& state) {
    ResetSharedState();
    DateSelectWindow owner(nullptr, 8);
    for (auto _ : state) benchmark::DoNotOptimize(ComputeTrendGraph(History, SelectedDraw, DrawLimit, TestedNumber));
}
BENCHMARK(ComputeTrendGraph600Draws);

void PaintDataEntry(benchmark::State& state) {
    ResetSharedState();
    DateSelectWindow owner(nullptr, 7); // the newest draw, five marks
    DataEntryWindow w(&owner);
    bench::PaintLoop(state, w);
}
TK_PAINT_BENCHMARK(PaintDataEntry);

void DrawDateOfEveryDraw(benchmark::State& state) {
    for (auto _ : state)
        for (int d = 0; d <= 1000; ++d) benchmark::DoNotOptimize(DrawDate(d));
    state.SetItemsProcessed(state.iterations() * 1001);
}
BENCHMARK(DrawDateOfEveryDraw);

} // namespace
