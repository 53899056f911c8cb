// Figures for the date windows and their views: a full paint of each, one calendar redraw, and
// the dates of every draw, against the floor of clearing one client surface with memset.
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "analyses/FrequencyChartWindow.h"
#include "analyses/TrendGraphWindow.h"
#include "entry/DataEntryWindow.h"
#include "history/DateSelectWindow.h"
#include "history/DrawCalendar.h"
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
void paintLoop(benchmark::State& state, W& window) {
    platform::Surface& s = window.clientSurface();
    for (auto _ : state) {
        s.resetState();
        window.paint(s);
        benchmark::DoNotOptimize(s.data());
        benchmark::ClobberMemory();
    }
}

void PaintDateWindow(benchmark::State& state) {
    ResetSharedState();
    DateSelectWindow w(nullptr, static_cast<int>(state.range(0)));
    paintLoop(state, w);
}
BENCHMARK(PaintDateWindow)->Arg(5)->Arg(7)->Arg(8);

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
    paintLoop(state, w);
}
BENCHMARK(PaintFrequencyChart);

void PaintTrendGraph(benchmark::State& state) {
    ResetSharedState();
    DateSelectWindow owner(nullptr, 8); // 600 draws from the first
    TrendGraphWindow w(&owner);
    paintLoop(state, w);
}
BENCHMARK(PaintTrendGraph);

void PaintDataEntry(benchmark::State& state) {
    ResetSharedState();
    DateSelectWindow owner(nullptr, 7); // the newest draw, five marks
    DataEntryWindow w(&owner);
    paintLoop(state, w);
}
BENCHMARK(PaintDataEntry);

void DrawDateOfEveryDraw(benchmark::State& state) {
    for (auto _ : state)
        for (int d = 0; d <= 1000; ++d) benchmark::DoNotOptimize(DrawDate(d));
    state.SetItemsProcessed(state.iterations() * 1001);
}
BENCHMARK(DrawDateOfEveryDraw);

} // namespace
