/*
 * Draws the frequency chart afresh from History and TimePeriod on each paint, keeping no result in
 * between. The bars are collected first because the frame needs their runs, but they are drawn
 * last, over the frame and ticks.
 */
#include "analyses/FrequencyAnalyzerWindow.h"

#include "analyses/FrequencyAnalysis.h"
#include "shell/BarChartFrame.h"
#include "shell/Primitives.h"

namespace tk {

namespace {
namespace layout {
constexpr int kTitleX = 450, kTitleY = 5;
constexpr int kTickLabelX = 8;
int tickLabelY(int h) { return 347 - h; }
constexpr int kLongTickLeft = 35, kShortTickLeft = 37, kTickRight = 39;
constexpr int kBarFootLabelY = 350;
constexpr int kGuideLeft = 41;
} // namespace layout
} // namespace

FrequencyAnalyzerWindow::FrequencyAnalyzerWindow(platform::Window* owner)
    : AnalysisWindow(owner, 1) {
    addPeriodButtons();
    // The window opens on the longest period, so the first paint already has a valid one.
    TimePeriod = 1;
}

void FrequencyAnalyzerWindow::paint(platform::Surface& s) {
    using namespace layout;
    const FrequencyAnalysis a = ComputeFrequencyAnalysis(History, TimePeriod);

    // Right to left, so that each bar lies over the guides of the higher numbers.
    ChartBars bars(Purple, kGuideLeft);
    for (int n = 39; n >= 1; --n) {
        const FrequencyAnalysis::Bar& bar = a.bars[static_cast<std::size_t>(n)];
        // A bar at the least count gets no guide, as its level is the foot itself.
        bars.add(bar.x, bar.top, bar.guide ? std::optional(bar.top) : std::nullopt);
    }
    DrawBarChartFrame(s, [](int) { return Yellow; }, bars.runs());
    DrawText(s, DarkRed, kTitleX, kTitleY, PeriodTitle(TimePeriod));

    // The tick and foot labels below pass no colour, so it is set here, after the title has used
    // its own.
    s.setTextColour(DarkBlue);
    for (const FrequencyAnalysis::Tick& tick : a.ticks) {
        const int y = kBarFoot - tick.h;
        if (tick.labelled) {
            DrawText(s, kTickLabelX, tickLabelY(tick.h), tick.label, 3);
            DrawLine(s, kLongTickLeft, y, kTickRight, y, PenStyle::Solid, 1, Purple);
        } else {
            DrawLine(s, kShortTickLeft, y, kTickRight, y, PenStyle::Solid, 1, Purple);
        }
    }
    DrawText(s, kTickLabelX, kBarFootLabelY, a.footLabel, 3);

    bars.draw(s);
}

} // namespace tk
