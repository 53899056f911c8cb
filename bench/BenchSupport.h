#pragma once
// What every figure program shares: the paint loop of one window. BenchMain.cpp registers the
// floor, a memset of the client area, in every program, so each figure can be read against it;
// the paints also take their own floor, between paint and paint (see PaintLoop).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

#include "platform/Window.h"

// A paint's benchmark: its time is the paints' alone, timed by PaintLoop itself.
#define TK_PAINT_BENCHMARK(function) BENCHMARK(function)->UseManualTime()

namespace tk::bench {

// Repaints the window's whole client area on every iteration, each paint followed by a memset
// of the same pixels, timed apart: the figure is the paints' time, the counter floor the memsets'
// and x_floor the ratio of the two sums. Taken turn about, a few microseconds apart, the ratio
// holds while the machine's speed drifts, where a floor measured a second before or after the
// paint moves with it. The memset leaves nothing a paint relies on: every paint draws every pixel.
template <typename W>
void PaintLoop(benchmark::State& state, W& window) {
    using Clock = std::chrono::steady_clock;
    platform::Surface& s = window.clientSurface();
    const std::size_t bytes = sizeof(platform::Rgb) * static_cast<std::size_t>(platform::kClientWidth) *
                              static_cast<std::size_t>(platform::kClientHeight);
    double paints = 0, floors = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        s.resetState();
        window.paint(s);
        benchmark::DoNotOptimize(s.data());
        benchmark::ClobberMemory();
        const auto painted = Clock::now();
        std::memset(s.data(), 0xc0, bytes);
        benchmark::DoNotOptimize(s.data());
        benchmark::ClobberMemory();
        const auto floored = Clock::now();
        const double paint = std::chrono::duration<double>(painted - start).count();
        paints += paint;
        floors += std::chrono::duration<double>(floored - painted).count();
        state.SetIterationTime(paint);
    }
    state.counters["floor"] = benchmark::Counter(floors, benchmark::Counter::kAvgIterations);
    state.counters["x_floor"] = floors > 0 ? paints / floors : 0;
}

} // namespace tk::bench
