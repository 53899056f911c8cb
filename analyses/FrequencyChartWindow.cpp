/*
 * Draws the frequency chart and gives the window its one exit button. Each paint computes the
 * chart afresh from the shared history and SelectedDraw, hands its bars to a ChartBars collector,
 * then puts down the frame, the captions and the count axis before the bars themselves. Axis
 * levels arrive as heights above the foot and become window rows here.
 */
#include "analyses/FrequencyChartWindow.h"

#include "analyses/FrequencyChart.h"
#include "shell/BarChartFrame.h"
#include "shell/Primitives.h"

namespace tk {

namespace {
namespace layout {
constexpr int kLevelLineLeft = 41;
constexpr int kLabelX = 3;
constexpr int kLongTickLeft = 35, kShortTickLeft = 37, kTickRight = 39;
} // namespace layout
} // namespace

FrequencyChartWindow::FrequencyChartWindow(platform::Window* owner) : AnalysisWindow(owner, 11) {
    addButtons({{Cmd::ExitView, "Exit", 403, 396, 230, 40}});
}

void FrequencyChartWindow::paint(platform::Surface& s) {
    using namespace layout;
    const FrequencyChart chart = ComputeFrequencyChart(History, SelectedDraw);

    // Right to left, so that each bar covers the level lines of the bars to its right.
    ChartBars bars(Purple, kLevelLineLeft);
    for (int n = 39; n >= 1; --n) {
        const FrequencyChart::Bar& bar = chart.bars[static_cast<std::size_t>(n)];
        // A bar without a level line passes no row, so its levelY is not used.
        bars.add(bar.x, bar.top, bar.levelLine ? std::optional(bar.levelY) : std::nullopt);
    }
    // The runs are taken from the collector here, so every bar must be added before the frame is
    // drawn.
    DrawBarChartFrame(s, [](int) { return Yellow; }, bars.runs());
    DrawText(s, DarkBlue, 50, 5, "Number of Times Numbers Drawn");
    DrawText(s, 5, 395, "From:");
    DrawText(s, 22, 415, "To:");
    DrawText(s, Blue, 51, 395, "Friday March 20, 1992");
    DrawText(s, 51, 415, DateCountText);

    s.setTextColour(Purple);
    for (const FrequencyChart::AxisLevel& level : chart.axis) {
        const int y = kBarFoot - level.h;
        if (level.labelled) {
            DrawText(s, kLabelX, 347 - level.h, level.label);
            DrawLine(s, kLongTickLeft, y, kTickRight, y, PenStyle::Solid, 1, Purple);
        } else {
            DrawLine(s, kShortTickLeft, y, kTickRight, y, PenStyle::Solid, 1, Purple);
        }
    }
    DrawText(s, kLabelX, kBarFoot, chart.footLabel);

    bars.draw(s);
}

} // namespace tk
