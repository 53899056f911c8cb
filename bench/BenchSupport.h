#pragma once
// What every figure program shares: the paint loop of one window. BenchMain.cpp registers the
// floor, a memset of the client area, in every program, so each paint is read against it.
#include <benchmark/benchmark.h>

#include "platform/Window.h"

namespace tk::bench {

// Repaints the window's whole client area on every iteration.
template <typename W>
void PaintLoop(benchmark::State& state, W& window) {
    platform::Surface& s = window.clientSurface();
    for (auto _ : state) {
        s.resetState();
        window.paint(s);
        benchmark::DoNotOptimize(s.data());
        benchmark::ClobberMemory();
    }
}

} // namespace tk::bench
