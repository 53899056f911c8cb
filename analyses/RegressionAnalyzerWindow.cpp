#include "analyses/RegressionAnalyzerWindow.h"

#include <array>
#include <span>

#include "analyses/RegressionAnalysis.h"
#include "history/Format.h"
#include "shell/Primitives.h"

namespace tk {

namespace {
namespace layout {
constexpr Rect kFrame{1, 1, 637, 439};
// The lines are drawn unclipped and may leave the chart, onto the frame and under the buttons.
// The framed box, filled and with its 3-pixel pen, paints x 0..637, y 0..439, which holds
// everything they can reach: a number change repaints all of it, so that the redraw leaves
// nothing of the previous number's lines and equals a fresh paint.
constexpr Rect kLineReach{0, 0, 638, 440};
int rowX(int r) { return RegressionRowX(r); }
constexpr int kTickTop = 368, kTickBottom = 371;
constexpr int kChartBottom = 365, kChartTop = 95;
int rowY(int p) { return 15 * p + 3; }
constexpr int kNameX = 10, kFactorLabelX = 130, kFactorX = 205, kCorLabelX = 280, kCorX = 310;
constexpr int kPercentX = 370, kFreqLabelX = 470, kFreqX = 510, kExpectedX = 570;
constexpr int kExpectedChars = 8;

// The colour of each period's name and line.
constexpr Rgb kPeriodColours[] = {Black, Blue, DarkGreen, Grey, Red, Magenta};
} // namespace layout
} // namespace

RegressionAnalyzerWindow::RegressionAnalyzerWindow(platform::Window* owner)
    : AnalysisWindow(owner, 2) {
    addButtons({{Cmd::NumberDown, "Number DOWN", 7, 395, 208, 40},
                {Cmd::NumberUp, "Number UP", 215, 395, 208, 40},
                {Cmd::Exit, "Exit", 423, 395, 209, 40}});
    TimePeriod = 1;
    setChartArea(layout::kLineReach);
}

void RegressionAnalyzerWindow::paint(platform::Surface& s) {
    using namespace layout;
    const RegressionAnalysis a = ComputeRegressionAnalysis(History, TestedNumber);

    // A tick under every draw, and a column from the chart's foot up to (not onto) its top row
    // for each draw that holds the number, drawn with the frame's box: the texts keep to other rows.
    std::array<int, kRingSlots> ticks{};
    std::array<platform::ColumnRun, kRingSlots> drawn;
    std::size_t drawnCount = 0;
    for (int r = 1; r <= kRingSlots; ++r) {
        ticks[static_cast<std::size_t>(r - 1)] = rowX(r);
        if (a.drawnFlags[static_cast<std::size_t>(r)]) drawn[drawnCount++] = {rowX(r), rowX(r) + 1, kChartTop + 1, kChartBottom + 1, Purple};
    }
    s.setBackgroundColour(LightGrey);
    DrawFilledBox(s, kFrame, 3, Red, std::span(drawn).first(drawnCount));
    DrawColumns(s, ticks, kTickTop, kTickBottom, DarkBlue);
    DrawText(s, DarkRed, 230, 375, "Frequency and Regression Chart");
    DrawText(s, DarkBlue, 10, 3, "Time-Period");
    DrawText(s, 59, 375, "<-Year Back");
    DrawText(s, 518, 375, "Present->");
    DrawText(s, 500, 3, "Tested Number:");
    DrawText(s, Yellow, 610, 3, RightAligned(TestedNumber, 2));

    for (int p = 1; p <= 5; ++p) {
        const PeriodLine& l = a.lines[static_cast<std::size_t>(p)];
        const int y = rowY(p);
        DrawText(s, kPeriodColours[p], kNameX, y, PeriodName[static_cast<std::size_t>(p)]);
        DrawText(s, kCorLabelX, y, "Cor=");
        DrawText(s, kCorX, y, l.corText, kCorChars);
        DrawText(s, kPercentX, y, l.percentText, kPercentChars);
        DrawText(s, kFactorLabelX, y, "Reg.Factor=");
        DrawText(s, kFactorX, y, l.factorText, kFactorChars);
        DrawText(s, kFreqLabelX, y, "Freq=");
        DrawText(s, kFreqX, y, l.freqText, kFreqChars);
        DrawText(s, kExpectedX, y, "{12.82%}", kExpectedChars);
        DrawLine(s, l.x1, l.y1, l.x2, l.y2, PenStyle::Solid, 3, kPeriodColours[p]);
    }
}

} // namespace tk
