/*
 * Shows the pattern field and lets a click choose the highlighted number. A click is only stored
 * in PatternClickY and a command sent; redrawPatterns then turns the stored row into TestedNumber,
 * rebuilds the picture and draws the marks. The full paint draws frame, ticks and captions first
 * and ends in the same redrawPatterns, so both paths show the same state.
 */
#include "analyses/PatternsWindow.h"

#include "analyses/Patterns.h"
#include "platform/Font.h"
#include "shell/Primitives.h"

namespace tk {

namespace {
namespace layout {
constexpr Rect kFrame{1, 1, 636, 438};
constexpr int kTickTop = 351, kTickBottom = 357;
constexpr int kScaleTextY = 367;
constexpr int kYearBackX = 58, kPresentX = 516, kPeriodX = 245;
constexpr int kIndicatedLabelX = 440, kIndicatedValueX = 563, kIndicatedY = 10;
// Cleared before the number is drawn: " 5 " is narrower than "15 ".
constexpr Rect kIndicatedValueBox{kIndicatedValueX, kIndicatedY, kIndicatedValueX + 24, kIndicatedY + platform::kLineHeight};
} // namespace layout
} // namespace

PatternsWindow::PatternsWindow(platform::Window* owner) : AnalysisWindow(owner, 6) {
    addButtons({{Cmd::Exit, "Exit", 7, 395, 625, 40}});
    TimePeriod = 1;
    // Draws through a context of its own instead of calling paint, so a click leaves the frame,
    // ticks and captions alone.
    addCommand(InternalCommand::RedrawPatterns, [this](int) {
        platform::DrawingContext dc(*this);
        redrawPatterns(dc);
    });
}

void PatternsWindow::leftButtonDown(int, int y) {
    // Only the row matters: a click anywhere across the width selects that row's number.
    if (PatternNumberAtY(y) == 0) return;
    PatternClickY = static_cast<std::int16_t>(y);
    SendInternalCommand(InternalCommand::RedrawPatterns);
}

void PatternsWindow::paint(platform::Surface& s) {
    using namespace layout;
    s.setBackgroundColour(LightGrey);
    DrawBoxFrame(s, kFrame, 3, Violet);
    for (int r = 1; r <= kRingSlots; ++r)
        DrawLine(s, PatternColumnX(r), kTickTop, PatternColumnX(r), kTickBottom, PenStyle::Solid, 1, DarkRed);
    DrawText(s, DarkBlue, kYearBackX, kScaleTextY, "<-Year Back");
    DrawText(s, kPresentX, kScaleTextY, "Present->");
    DrawText(s, Blue, kPeriodX, kScaleTextY, PeriodTitle(1));
    DrawText(s, DarkRed, kIndicatedLabelX, kIndicatedY, "Indicated Number:");
    redrawPatterns(s);
}

void PatternsWindow::redrawPatterns(platform::Surface& s) {
    using namespace layout;
    // Set again because the command reaches this point without going through paint.
    s.setBackgroundColour(LightGrey);
    // leftButtonDown has already refused rows outside the field, so a stored click gives 1..39; y
    // = 100, for instance, gives 66 / 8 + 1 = 9.
    if (PatternClickY >= kPatternClickTop) {
        TestedNumber = static_cast<std::int16_t>(PatternNumberAtY(PatternClickY));
        // A click is used up once, so later paints keep TestedNumber as it stands.
        PatternClickY = -1;
    }
    const PatternsPicture picture = ComputePatterns(History, TestedNumber);
    ClearTextBox(s, kIndicatedValueBox);
    DrawText(s, Yellow, kIndicatedValueX, kIndicatedY, picture.indicatedText, 3);
    // Every mark is drawn again, so the previously indicated number's marks turn purple.
    for (int i = 0; i < picture.count; ++i) {
        const PatternMark& m = picture.marks[static_cast<std::size_t>(i)];
        DrawLine(s, m.x, m.top, m.x, m.bottom, PenStyle::Solid, 1, m.indicated ? Yellow : Purple);
    }
}

} // namespace tk
