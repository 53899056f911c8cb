#include "analyses/ConjunctionAnalyzerWindow.h"

#include "analyses/FrequencyAnalysis.h"
#include "shell/BarChartFrame.h"
#include "shell/Primitives.h"

namespace tk {

namespace {
namespace layout {
constexpr int kTitleX = 230, kHeaderY = 5;
constexpr int kNumberCaptionX = 420, kNumberX = 480, kDrawnCaptionX = 510, kDrawnX = 558, kTimesX = 590;
constexpr int kLabelX = 8;
int labelY(int h) { return 347 - h; }
constexpr int kTickLeft = 36, kTickRight = 40;
constexpr int kBarFootLabelY = 348;
constexpr int kLevelLineLeft = 44;
} // namespace layout
} // namespace

ConjunctionAnalyzerWindow::ConjunctionAnalyzerWindow(platform::Window* owner)
    : AnalysisWindow(owner, 3) {
    addPeriodButtons();
    TimePeriod = 1;
}

void ConjunctionAnalyzerWindow::leftButtonDown(int x, int y) {
    if (!ConjunctionClickAccepted(x, y)) {
        clickX_ = kNoConjunctionClick;
        return;
    }
    clickX_ = static_cast<std::int16_t>(x);
    // The clicked number is the tested number from now on; every later paint shows it, whatever
    // period is chosen, until another click lands on the chart.
    TestedNumber = static_cast<std::int16_t>(ConjunctionNumberAt(clickX_));
    RepaintChartArea();
}

void ConjunctionAnalyzerWindow::paint(platform::Surface& s) {
    using namespace layout;
    const ConjunctionAnalysis a = ComputeConjunctionAnalysis(History, TimePeriod, TestedNumber);

    // Right to left, so that each level line passes under the bars to its left.
    ChartBars bars(DarkBlue, kLevelLineLeft);
    for (int n = 39; n >= 1; --n) {
        if (n == a.testedNumber) continue;
        const ConjunctionAnalysis::Bar& bar = a.bars[static_cast<std::size_t>(n)];
        bars.add(bar.x, bar.top, bar.levelLine ? std::optional(bar.top) : std::nullopt);
    }
    DrawBarChartFrame(s, [&a](int n) { return n == a.testedNumber ? Yellow : DarkRed; }, bars.runs());
    DrawText(s, DarkRed, kTitleX, kHeaderY, PeriodTitle(TimePeriod));

    DrawText(s, Yellow, kNumberX, kHeaderY, a.numberText, 2);
    DrawText(s, kDrawnX, kHeaderY, a.drawnText, 3);
    DrawText(s, Purple, kNumberCaptionX, kHeaderY, "Number:");
    DrawText(s, kDrawnCaptionX, kHeaderY, "Drawn:");
    DrawText(s, kTimesX, kHeaderY, a.timesText);

    for (const ConjunctionAnalysis::Label& label : a.labels) {
        DrawText(s, kLabelX, labelY(label.h), label.text, 3);
        DrawLine(s, kTickLeft, kBarFoot - label.h, kTickRight, kBarFoot - label.h, PenStyle::Solid, 1, Purple);
    }
    DrawText(s, kLabelX, kBarFootLabelY, a.footLabel, 3);

    bars.draw(s);
}

} // namespace tk
