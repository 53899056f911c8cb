#include "analyses/TrendGraphWindow.h"

#include "analyses/TrendGraph.h"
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
constexpr int kZeroY = 220, kZeroLeft = 10, kRight = 610, kGridLeft = 8;
constexpr int kGridStep = 18;
constexpr int kPlusLabelX = 613, kMinusLabelX = 616;
} // namespace layout
} // namespace

TrendGraphWindow::TrendGraphWindow(platform::Window* owner) : AnalysisWindow(owner, 12) {
    addButtons({{Cmd::NumberDown, "Number DN", 7, 395, 208, 40},
                {Cmd::NumberUp, "Number UP", 215, 395, 208, 40},
                {Cmd::ExitView, "Exit", 423, 395, 209, 40}});
    setChartArea(layout::kLineReach);
}

void TrendGraphWindow::paint(platform::Surface& s) {
    using namespace layout;
    const TrendGraph graph = ComputeTrendGraph(History, SelectedDraw, DrawLimit, TestedNumber);

    s.setBackgroundColour(LightGrey);
    DrawFilledBox(s, kFrame, 3, Red);
    DrawText(s, DarkBlue, 500, 5, "Tested Number:");
    DrawText(s, 94, 5, "From:");
    DrawText(s, 111, 20, "To:");
    DrawText(s, Purple, 10, 5, graph.countText);
    DrawText(s, 140, 5, DateText);
    DrawText(s, 140, 20, graph.endDateText);
    DrawText(s, Blue, 610, 5, graph.numberText);

    DrawLine(s, kZeroLeft, kZeroY, kRight, kZeroY, PenStyle::Solid, 1, Blue);
    DrawText(s, 624, 212, "0");
    for (int k = 1; k <= 9; ++k) {
        DrawLine(s, kGridLeft, kZeroY + kGridStep * k, kRight, kZeroY + kGridStep * k, PenStyle::Dotted, 1, Yellow);
        DrawLine(s, kGridLeft, kZeroY - kGridStep * k, kRight, kZeroY - kGridStep * k, PenStyle::Dotted, 1, Yellow);
        const std::string level = RightAligned(k, 2);
        DrawText(s, kPlusLabelX, 212 - kGridStep * k, "+" + level);
        DrawText(s, kMinusLabelX, 212 + kGridStep * k, "-" + level);
    }

    DrawPolyline(s, graph.line, 4, Red);
}

} // namespace tk
