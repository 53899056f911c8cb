#include "analyses/OverdueChartWindow.h"

#include "analyses/OverdueChart.h"
#include "history/Format.h"
#include "shell/BarChartFrame.h"
#include "shell/Primitives.h"

namespace tk {

namespace {
namespace layout {
// The printed scale 0..10, one step every 33 pixels.
constexpr int kScaleStep = 33;
constexpr int kScaleLabelX = 18;
int scaleLabelY(int k) { return 347 - kScaleStep * k; }
int scaleTickY(int k) { return kBarFoot - kScaleStep * k; }
constexpr int kTickLeft = 36, kTickRight = 39;
constexpr int kLevelLineLeft = 45;
} // namespace layout
} // namespace

OverdueChartWindow::OverdueChartWindow(platform::Window* owner) : AnalysisWindow(owner, 4) {
    addButtons({{Cmd::Exit, "Exit", 7, 395, 625, 40}});
    TimePeriod = 1;
}

void OverdueChartWindow::paint(platform::Surface& s) {
    using namespace layout;
    const OverdueChart chart = ComputeOverdueChart(History);

    // Right to left: each bar is drawn over the level lines of the bars to its right.
    ChartBars bars(DarkRed, kLevelLineLeft);
    for (int n = 39; n >= 1; --n) {
        const OverdueChart::Bar& bar = chart.bars[static_cast<std::size_t>(n)];
        bars.add(bar.x, bar.top, bar.levelLine ? std::optional(bar.top - 1) : std::nullopt);
    }
    DrawBarChartFrame(s, [](int) { return Yellow; }, bars.runs());

    s.setTextColour(DarkRed);
    for (int k = 0; k <= 10; ++k) {
        DrawText(s, kScaleLabelX, scaleLabelY(k), RightAligned(k, 2), 2);
        if (k >= 1) DrawLine(s, kTickLeft, scaleTickY(k), kTickRight, scaleTickY(k), PenStyle::Solid, 1, Blue);
    }

    bars.draw(s);
}

} // namespace tk
