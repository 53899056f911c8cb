#include "dates/DateSelectWindow.h"

#include "history/DrawCalendar.h"
#include "history/DrawHistory.h"
#include "platform/Font.h"
#include "shell/Primitives.h"

namespace tk {

namespace {

// What differs between the three date windows inside the window; title, menu, help and view are
// their catalogue rows'.
struct DateWindowKind {
    const char* viewButton;
    const char* instruction;
    int instructionX;
};

const DateWindowKind& kindOf(int window) {
    static const DateWindowKind frequency{"View Chart", "Select End-Date for the Chart using Calendar", 330};
    static const DateWindowKind entry{"Enter/Change Data", "Please use Calendar to Select the Date", 350};
    // In our font this line is 311 pixels wide: from x = 324 it would run over the right frame at
    // 631, so it starts where it ends in the same column as window 5's line.
    static const DateWindowKind archives{"View Graph", "Select Start-Date for the Graph using Calendar", 317};
    return window == DateWindow::FrequencyChart ? frequency : window == DateWindow::EnterChange ? entry : archives;
}

// Pixel positions of the panel.
namespace layout {
constexpr Rect kOuterFrame{1, 1, 636, 438};
constexpr Rect kLeftFrame{5, 5, 313, 434};
constexpr Rect kRightFrame{313, 5, 632, 434};
constexpr int kHeadingX = 350, kHeadingY = 60;
constexpr int kInstructionY = 276;
constexpr int kDateLineX = 320, kDateLineY = 96;
constexpr int kMonthTitleX = 82, kMonthTitleY = 24;
constexpr int kGridLeft = 20, kColumn = 40, kGridRight = 300, kRowHeight = 36;
constexpr int kGridTop = 14, kBandsBottom = 50, kOuterLinesBottom = 301, kInnerLinesBottom = 300;
constexpr int kNumberY = 168;

int weekdayHeaderX(int i) { return 40 * i + 27; }
// Number box j = 1..5 and the number inside it.
Rect numberBox(int j) { return {55 * j + 290, 158, 55 * j + 325, 194}; }
int numberX(int j) { return 55 * j + 296; }
// Day cell of week row r = 1..6, column c = 1..7.
Rect dayCell(int r, int c) { return {40 * c - 15, 36 * r + 55, 40 * c + 14, 36 * r + 80}; }
int dayTextX(int c) { return 40 * c - 12; }
int dayTextY(int r) { return 36 * r + 60; }
// The boxes each changing text may fill, cleared before it is drawn: the date line up to the
// panel's frame (the longest is 304 pixels), the month title up to the grid line (176), a day
// " 29 " and a number " 39 " (24 each).
constexpr Rect kDateLineBox{kDateLineX, kDateLineY, 631, kDateLineY + platform::kLineHeight};
constexpr Rect kMonthTitleBox{kMonthTitleX, kMonthTitleY, 299, kMonthTitleY + platform::kLineHeight};
Rect dayTextBox(int r, int c) { return {dayTextX(c), dayTextY(r), dayTextX(c) + 24, dayTextY(r) + platform::kLineHeight}; }
Rect numberTextBox(int j) { return {numberX(j), kNumberY, numberX(j) + 24, kNumberY + platform::kLineHeight}; }
} // namespace layout

} // namespace

DateSelectWindow::DateSelectWindow(platform::Window* owner, int window)
    : AnalysisWindow(owner, window), window_(window),
      totalDraws_(History.TotalDraws) {
    const DateWindowKind& kind = kindOf(window);
    addButtons({{Cmd::ViewButton, kind.viewButton, 318, 310, 310, 60}, {Cmd::Exit, "Exit", 318, 370, 310, 60},
                {Cmd::OneBack, "1 Draw Back", 10, 310, 150, 40}, {Cmd::EightBack, "8 Draws Back", 10, 350, 150, 40}});
    if (window != DateWindow::EnterChange) addButtons({{Cmd::First, "First Entered Draw", 10, 390, 150, 40}});
    addButtons({{Cmd::OneAhead, "1 Draw Ahead", 160, 310, 150, 40}, {Cmd::EightAhead, "8 Draws Ahead", 160, 350, 150, 40}});
    if (window == DateWindow::EnterChange)
        addButtons({{Cmd::Last, "Last Entered Draw", 10, 390, 300, 40}});
    else
        addButtons({{Cmd::Last, "Last Entered Draw", 160, 390, 150, 40}});
    setSelection(InitialSelection(window, totalDraws_));

    const Handler navigation = [this](int id) { navigate(id); };
    addCommands(Cmd::OneBack, Cmd::Last, navigation);
    addCommands(Cmd::GoBackFirst, Cmd::GoBackLast, navigation);
    addCommands(Cmd::GoForwardFirst, Cmd::GoForwardLast, navigation);
    addCommand(Cmd::ViewButton, [this](int) { openView(); });
    addCommand(InternalCommand::FollowNewDraw, [this](int) { followNewDraw(); });
    addCommand(InternalCommand::RedrawCalendar, [this](int) {
        platform::DrawingContext dc(*this);
        redrawCalendar(dc);
    });
}

DateSelection DateSelectWindow::selection() const { return {SelectedDraw, DrawLimit, EntryRow, totalDraws_}; }

void DateSelectWindow::setSelection(const DateSelection& s) {
    SelectedDraw = s.selectedDraw;
    totalDraws_ = s.totalDraws;
    if (window_ == DateWindow::EnterChange)
        EntryRow = s.entryRow;
    else
        DrawLimit = s.drawLimit;
}

void DateSelectWindow::followNewDraw() {
    if (window_ == DateWindow::EnterChange) setSelection(AfterNewDrawEntered(selection(), History.TotalDraws));
}

void DateSelectWindow::navigate(int command) {
    if (CurrentViewWindow()) return;
    setSelection(Navigate(window_, selection(), command));
    SendInternalCommand(InternalCommand::RedrawCalendar);
}

bool DateSelectWindow::selectDraw(int d) {
    if (CurrentViewWindow() || !selectableDraws().holds(d)) return false;
    setSelection(SelectDraw(window_, selection(), d));
    SendInternalCommand(InternalCommand::RedrawCalendar);
    return true;
}

void DateSelectWindow::openView() {
    if (CurrentViewWindow()) return;
    if (const WindowSpec* view = ViewOpenedFrom(window_)) OpenWindow(view->viewState, *this);
}

void DateSelectWindow::paint(platform::Surface& s) {
    using namespace layout;
    s.setBackgroundColour(LightGrey);
    DrawBoxFrame(s, kOuterFrame, 3, Red);
    DrawBoxFrame(s, kLeftFrame, 3, Magenta);
    DrawBoxFrame(s, kRightFrame, 3, Magenta);
    DrawText(s, DarkBlue, kHeadingX, kHeadingY, "Tarnwick Numbers Drawn on:");
    DrawText(s, kindOf(window_).instructionX, kInstructionY, kindOf(window_).instruction);

    for (int i = -1; i <= 7; ++i) {
        if (i >= 0) {
            const int x = kGridLeft + kColumn * i;
            if (i == 0 || i == 7)
                DrawLine(s, x, kGridTop, x, kOuterLinesBottom, PenStyle::Solid, 2, Blue);
            else
                DrawLine(s, x, kBandsBottom, x, kInnerLinesBottom, PenStyle::Solid, 2, Blue);
        }
        if (i >= 1 && i <= 5) DrawBoxFrame(s, numberBox(i), 3, Magenta);
        const int y = kBandsBottom + kRowHeight * i;
        DrawLine(s, kGridLeft + 1, y, kGridRight, y, PenStyle::Solid, 2, Blue);
    }
    s.setTextColour(Yellow);
    for (int i = 0; i <= 6; ++i) DrawText(s, weekdayHeaderX(i), kHeadingY, WeekdayNames[static_cast<std::size_t>(i)], 3);
    redrawCalendar(s);
}

void DateSelectWindow::redrawCalendar(platform::Surface& s) {
    using namespace layout;
    const Draw& numbers = window_ == DateWindow::EnterChange ? History.year(EntryRow) : History.byNumber(SelectedDraw + 1);
    const CalendarPanel panel = MakeCalendarPanel(SelectedDraw, numbers);
    // The calendar's redraw is where the shared date texts change: the views opened from this
    // window print the date of the draw last drawn here.
    DateText = panel.dateText;
    DateCountText = DateCountTextOf(SelectedDraw);

    s.setBackgroundColour(LightGrey);
    ClearTextBox(s, kDateLineBox);
    DrawText(s, Yellow, kDateLineX, kDateLineY, panel.dateLine);
    ClearTextBox(s, kMonthTitleBox);
    DrawText(s, Black, kMonthTitleX, kMonthTitleY, panel.monthTitle);
    for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 7; ++c) {
            const auto cell = static_cast<std::size_t>(7 * (r - 1) + c - 1);
            DrawBoxFrame(s, dayCell(r, c), 3, panel.marked[cell] ? Red : LightGrey);
            ClearTextBox(s, dayTextBox(r, c));
            DrawText(s, Black, dayTextX(c), dayTextY(r), panel.cellTexts[cell]);
        }
    s.setTextColour(Blue);
    for (int j = 1; j <= 5; ++j) {
        ClearTextBox(s, numberTextBox(j));
        DrawText(s, numberX(j), kNumberY, panel.numberTexts[static_cast<std::size_t>(j - 1)]);
    }
}

} // namespace tk
