// The drawing surface against the physical floor: a memset of the client area.
#include <benchmark/benchmark.h>

#include <cstring>

#include "platform/Surface.h"
#include "shell/Primitives.h"

namespace {

using namespace tk;

// The busiest paint: fill and frame the client area, then 1300 short lines, a new pen each.
void FillFrameAnd1300Lines(benchmark::State& state) {
    Surface s(637, 439);
    for (auto _ : state) {
        DrawFilledBox(s, 1, 1, 637, 439, 3, Red);
        for (int r = 1; r <= 260; ++r)
            for (int v = 1; v <= 5; ++v) {
                const int n = (r * 7 + v * 11) % 39 + 1;
                DrawLine(s, 2 * r + 57, 8 * n + 28, 2 * r + 57, 8 * n + 34, PenStyle::Solid, 1, Purple);
            }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(FillFrameAnd1300Lines);

void TextLine(benchmark::State& state) {
    Surface s(637, 439);
    s.setBackgroundColour(LightGrey);
    for (auto _ : state) {
        DrawText(s, DarkBlue, 10, 10, "Wednesday February 26, 1997 (1000 Draws)");
        benchmark::ClobberMemory();
    }
}
BENCHMARK(TextLine);

// The same line drawn in two calls, each with a clip of 8 of its 16 rows, as when a paint is drawn
// a band of rows at a time: the two together should cost about as much as the whole line.
void TextLineInTwoBands(benchmark::State& state) {
    Surface s(637, 439);
    s.setBackgroundColour(LightGrey);
    for (auto _ : state) {
        for (int top : {10, 18}) {
            s.setClip({0, top, 637, top + 8});
            DrawText(s, DarkBlue, 10, 10, "Wednesday February 26, 1997 (1000 Draws)");
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(TextLineInTwoBands);

// Short labels and figures, as most texts of the analysis windows are.
void TextLabels(benchmark::State& state) {
    Surface s(637, 439);
    s.setBackgroundColour(LightGrey);
    for (auto _ : state) {
        int y = 40;
        for (const char* text : {"Cor=", "0.1234", "Reg.Factor=", "-0.0123", "Freq=", "17", "{12.82%}", "Present->"}) {
            DrawText(s, Black, 100, y, text);
            y += 20;
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(TextLabels);

} // namespace

namespace {
void FillAndFrameOnly(benchmark::State& state) {
    tk::Surface s(637, 439);
    for (auto _ : state) {
        tk::DrawFilledBox(s, 1, 1, 637, 439, 3, tk::Red);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(FillAndFrameOnly);
} // namespace

namespace {
// The guide lines of a bar chart: 39 dotted rows from the axis to each bar, 15 to 585 pixels long.
void DottedGuides(benchmark::State& state) {
    tk::Surface s(640, 440);
    for (auto _ : state) {
        for (int n = 39; n >= 1; --n)
            tk::DrawLine(s, 41, 20 + 8 * n, 41 + 15 * n, 20 + 8 * n, tk::PenStyle::Dotted, 1, tk::Magenta);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(DottedGuides);
} // namespace
