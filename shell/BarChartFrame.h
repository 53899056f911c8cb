#pragma once
// The frame that the four bar-chart windows (frequencies, conjunctions, 'OVERDUE', frequency
// chart) share: the red frame filled light grey, the green axes and the numbers 1..39 read
// downwards under their bars. Drawn in this order: frame, horizontal axis, labels, vertical axis.
#include <array>
#include <cstddef>
#include <optional>
#include <span>

#include "shell/BarGeometry.h"
#include "shell/Primitives.h"

namespace tk {

// A chart's bars, added from number 39 down to 1, each with the dotted level line that may run
// from the axis to it on a row of its own. They are drawn in that order, right to left: each bar
// over the level lines of the bars to its right, each level line over the bars it reaches (its
// own and those to its right) and under the bars to its left.
//
// The bars are the largest drawing of the chart after the frame's fill, and drawn after it they
// find its rows gone to the slower caches. When every bar lies in the chart's open area, below
// the headers and above the axis, where nothing else of the chart is drawn, and no level line
// crosses its own bar, they go into the frame's fill (the frame takes runs()) and draw() adds the
// level lines, then the bars again where lines to their right passed under them: the same pixels
// as drawing each bar and its line in turn after the rest.
class ChartBars {
public:
    ChartBars(Rgb colour, int levelLeft) : colour_(colour), levelLeft_(levelLeft) {}
    // The bar drawn from the foot up to top (the end point left out), with its level line on row
    // levelY when levelY is set.
    void add(int x, int top, std::optional<int> levelY = std::nullopt);
    // The bars as runs for the frame's fill; none when they are left to draw().
    std::span<const platform::ColumnRun> runs() const;
    // Draws, after everything else of the chart, what the frame's fill did not.
    void draw(Surface& s) const;

private:
    struct Bar {
        int x, top, levelY;
        bool level;
    };
    Rgb colour_;
    int levelLeft_;
    std::array<Bar, 39> bars_{};
    std::array<platform::ColumnRun, 39> runs_{};
    std::size_t count_ = 0;
    bool withTheFill_ = true; // whether the bars so far can go into the frame's fill
};

// labelColour(n) gives the colour of number n's label; bars are the runs the frame's fill draws
// with it (ChartBars::runs).
template <typename LabelColour>
void DrawBarChartFrame(Surface& s, LabelColour labelColour, std::span<const platform::ColumnRun> bars = {});

void DrawBarChartFrameWithLabels(Surface& s, const Rgb (&labelColours)[40], std::span<const platform::ColumnRun> bars = {});

template <typename LabelColour>
void DrawBarChartFrame(Surface& s, LabelColour labelColour, std::span<const platform::ColumnRun> bars) {
    Rgb colours[40]{};
    for (int n = 1; n <= 39; ++n) colours[n] = labelColour(n);
    DrawBarChartFrameWithLabels(s, colours, bars);
}

} // namespace tk
