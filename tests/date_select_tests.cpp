// The date-selection windows 5, 7 and 8: their frame, the calendar panel, navigation with its
// clamping, and the view button with the view window's way back.
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "history/DateNavigation.h"
#include "dates/DateSelectWindow.h"
#include "history/DrawHistory.h"
#include "platform/Font.h"
#include "resources/Colours.h"
#include "shell/Primitives.h"
#include "history/Format.h"
#include "tests/support/Fixtures.h"

namespace tk {
namespace {

using testing::ProgramTest;

// Meant for windows 5, 7 and 8 alone; any other value is treated as 8.
int buttonOf(int window) { return window == 5 ? 1004 : window == 7 ? 1006 : 1007; }

// Rows count from 1 to 6 and columns from 1 to 7, with the texts stored row by row: (5, 3) is
// element 30. The result refers into the panel, which must outlive it.
const std::string& cell(const CalendarPanel& p, int r, int c) { return p.cellTexts[static_cast<std::size_t>(7 * (r - 1) + c - 1)]; }

// The one marked cell as (row, column).
std::pair<int, int> markedCell(const CalendarPanel& p) {
    // Stays (0, 0), which is no cell, if nothing is marked. With several marks the last is
    // returned, and the count check reports both cases.
    std::pair<int, int> found{0, 0};
    int marks = 0;
    for (int i = 0; i < 42; ++i)
        if (p.marked[static_cast<std::size_t>(i)]) {
            found = {i / 7 + 1, i % 7 + 1};
            ++marks;
        }
    EXPECT_EQ(marks, 1);
    return found;
}

// The months cover the awkward grids: December 1992 ends in row 5, January 1993 and May 1993 spill
// into row 6, and February 1996 has a 29th. Weeks start on Sunday, so 1 January 1993, a Friday,
// stands in column 6. Cells without a day hold blanks, not an empty text.
TEST(CalendarPanel, MonthGridsPlaceTheDaysAndMarkTheSelectedOne) {
    struct Case {
        int index;
        const char* title;
        std::pair<int, int> mark;
        std::vector<std::tuple<int, int, const char*>> cells; // row, column, text
    };
    const Case cases[] = {
        {80, "December  1992", {5, 3}, {{1, 2, "     "}, {1, 3, "  1 "}, {5, 3, " 29 "}, {5, 5, " 31 "}, {5, 6, "     "}}},
        {81, "January  1993", {1, 6}, {{1, 5, "     "}, {1, 6, "  1 "}, {6, 1, " 31 "}, {6, 2, "     "}}},
        {123, "May  1993", {5, 6}, {{1, 6, "     "}, {1, 7, "  1 "}, {5, 6, " 28 "}, {6, 1, " 30 "}, {6, 2, " 31 "}}},
        {740, "February  1996", {5, 5}, {{1, 4, "     "}, {1, 5, "  1 "}, {5, 5, " 29 "}, {5, 6, "     "}, {6, 1, "     "}}},
    };
    for (const Case& c : cases) {
        // The index counts draws from 0 and byNumber() from 1, hence the + 1.
        const CalendarPanel panel = MakeCalendarPanel(c.index, History.byNumber(c.index + 1));
        EXPECT_EQ(panel.monthTitle, Widened(c.title, 30)) << c.index;
        EXPECT_EQ(markedCell(panel), c.mark) << c.index;
        for (const auto& [r, col, text] : c.cells) EXPECT_EQ(cell(panel, r, col), text) << c.index << " " << r << "," << col;
    }
}

TEST(CalendarPanel, DateLineAndNumbers) {
    const CalendarPanel panel = MakeCalendarPanel(999, History.byNumber(1000));
    EXPECT_EQ(panel.dateText, "Wednesday February 26, 1997");
    EXPECT_EQ(panel.dateLine.size(), 51u); // 27 + 2 x 12 blanks
    EXPECT_EQ(panel.dateLine.find("Wednesday"), 12u);
    EXPECT_EQ(panel.numberTexts, (std::array<std::string, 5>{" 13 ", " 16 ", " 18 ", " 19 ", " 23 "}));
    // Index 1000 is one past the newest draw. It has a date but no numbers yet, and its empty
    // slots read as 0.
    const CalendarPanel empty = MakeCalendarPanel(1000, Draw{});
    EXPECT_EQ(empty.numberTexts[0], "  0 ");
}

class DateWindows : public ProgramTest {
protected:
    // Opens the window from its main-window button, so the main window has to be in front: each
    // case calls exitDate() before the next one opens.
    DateSelectWindow& openDate(int window) {
        open(buttonOf(window));
        auto* w = dynamic_cast<DateSelectWindow*>(CurrentAnalysisWindow());
        EXPECT_NE(w, nullptr);
        return *w;
    }
    void exitDate() {
        front().command(Cmd::Exit);
        settle();
    }
    // The Go Back items are 301 to 304 and the Go Forward items 401 to 404. Windows 5 and 8 have
    // them; window 7 has just the Help menu.
    static constexpr std::array kGoItems{301, 302, 303, 304, 401, 402, 403, 404};
};

TEST_F(DateWindows, OpenWithTheirTitlesButtonsMenusAndFirstSelection) {
    struct Case {
        int window;
        const char* title;
        const char* viewText;
        std::vector<int> buttons;
        std::vector<std::string> menu;
        int selected, entryRow;
        const char* date;
    };
    const Case cases[] = {
        {5, "Frequency Chart - Select Date", "View Chart", {1020, 1013, 1021, 1023, 1025, 1022, 1024, 1026},
         {"Go Back", "Go Forward", "Help"}, 999, 0, "Wednesday February 26, 1997"},
        {7, "Enter New or Change Old Data - Select Date", "Enter/Change Data", {1020, 1013, 1021, 1023, 1022, 1024, 1026},
         {"Help"}, 999, 260, "Wednesday February 26, 1997"},
        {8, "Archives - Trend Graph Select Date", "View Graph", {1020, 1013, 1021, 1023, 1025, 1022, 1024, 1026},
         {"Go Back", "Go Forward", "Help"}, 0, 0, "Friday March 20, 1992"},
    };
    for (const Case& c : cases) {
        // Clears what an earlier case left, so that the value seen afterwards comes from this
        // opening: window 7 must set row 260, while 5 and 8 must leave the 0 alone.
        EntryRow = 0;
        DateSelectWindow& w = openDate(c.window);
        EXPECT_EQ(ViewState, c.window);
        EXPECT_EQ(w.title(), c.title);
        EXPECT_EQ(platform::WindowSystem::topLevelTitle(), c.title);
        EXPECT_EQ(w.buttonText(Cmd::ViewButton), c.viewText);
        EXPECT_EQ(w.buttonIds(), c.buttons);
        EXPECT_EQ(w.menuBarTexts(), c.menu);
        EXPECT_EQ(SelectedDraw, c.selected);
        EXPECT_EQ(EntryRow, c.entryRow);
        if (c.window != 7) {
            EXPECT_EQ(DrawLimit, 1000);
        }
        EXPECT_EQ(DateText, c.date);
        EXPECT_EQ(w.buttonRect(Cmd::ViewButton), (Rect{318, 310, 628, 370}));
        // Window 7 has no button 1025, so its Last button takes the full width from 10 to 310; in
        // the other two it starts at 160.
        EXPECT_EQ(w.buttonRect(Cmd::Last), c.window == 7 ? (Rect{10, 390, 310, 430}) : (Rect{160, 390, 310, 430}));
        exitDate();
        EXPECT_EQ(ViewState, 0);
    }
}

TEST_F(DateWindows, TheInstructionLineStaysInsideTheRightPanel) {
    // The panel's magenta frame covers x = 312..314 and 631..633 all along the line's box.
    for (int window : {5, 7, 8}) {
        openDate(window);
        int ink = 0;
        for (int y = 276; y < 276 + platform::kLineHeight; ++y) {
            for (int x : {312, 313, 314, 631, 632, 633}) EXPECT_EQ(pixels().pixel(x, y), Magenta) << window << " at " << x << "," << y;
            // Counts the text's pixels between the two sides of the frame. Without this, a line
            // that was not drawn at all would pass the frame check.
            for (int x = 315; x < 631; ++x) ink += pixels().pixel(x, y) == DarkBlue;
        }
        EXPECT_GT(ink, 300) << window;
        exitDate();
    }
}

// The panel is redrawn over its old content, so each text must cover the one before it. Every
// selection is drawn straight after the previous one, in an order that goes from longer texts to
// shorter ones, and the result is compared with a paint from scratch.
TEST_F(DateWindows, AShorterDateOrNumberLeavesNothingOfTheLongerOneBefore) {
    struct Case {
        int window;
        std::vector<int> selections; // draw indexes drawn one after another
    };
    const Case cases[] = {
        {8, {420, 320}},       // "Tuesday December 6, 1994" after Go Back 100 from 420
        {5, {884, 133}},       // a shorter month title and date line
        {8, {999, 0, 80, 81}}, // December 29 to January 1: the day texts of two grids
        {7, {999, 1000}},      // five zeros after the numbers of the newest draw
    };
    for (const Case& c : cases) {
        openDate(c.window);
        for (int index : c.selections) {
            SelectedDraw = static_cast<std::int16_t>(index);
            // Window 7 keeps a table row beside the draw index and both must name the same draw:
            // with 1000 draws, index 999 is row 260 and index 1000 is row 261.
            if (c.window == 7) EntryRow = static_cast<std::int16_t>(index - History.TotalDraws + 261);
            platform::WindowSystem::sendCommand(InternalCommand::RedrawCalendar);
            EXPECT_EQ(pixelsOffAFreshPaint(), 0) << "window " << c.window << " at " << index;
        }
        exitDate();
    }
    // And through the menu: Go Back 100 from index 420.
    openDate(8);
    SelectedDraw = 420;
    platform::WindowSystem::sendCommand(InternalCommand::RedrawCalendar);
    front().chooseMenuItem(Cmd::GoBackFirst);
    EXPECT_EQ(SelectedDraw, 320);
    EXPECT_EQ(pixelsOffAFreshPaint(), 0);
}

// The date window's surface is filled with green while the view covers it. Exit must therefore
// repaint the whole client area; a part it skipped would still be green and count as a difference.
TEST_F(DateWindows, AViewsExitUncoversTheDateWindowAsAFreshPaintShowsIt) {
    DateSelectWindow& w = openDate(5);
    w.clickButton(Cmd::ViewButton);
    settle();
    ASSERT_EQ(ViewState, 11);
    // Whatever the date window's pixels held while it was covered...
    DrawFilledBox(w.clientSurface(), 0, 0, 640, 440, 5, Green);
    front().clickButton(Cmd::ExitView);
    settle();
    ASSERT_EQ(&front(), &w);
    // ...is gone once it is uncovered.
    EXPECT_EQ(pixelsOffAFreshPaint(), 0);
    exitDate();
}

// Walks from the opening selection through each command until no new draw turns up, then compares
// the set found with the range SelectableDraws() gives. A change to the clamping in Navigate() has
// to be matched in SelectableDraws() and SelectDraw(), or this fails.
TEST(DateNavigation, TheSelectableDrawsAreExactlyThoseTheNavigationReaches) {
    std::vector<int> commands{Cmd::OneBack, Cmd::OneAhead, Cmd::EightBack, Cmd::EightAhead, Cmd::First, Cmd::Last};
    for (int id = Cmd::GoBackFirst; id <= Cmd::GoBackLast; ++id) commands.push_back(id);
    for (int id = Cmd::GoForwardFirst; id <= Cmd::GoForwardLast; ++id) commands.push_back(id);
    // 32767 is the largest value a std::int16_t can hold, the type that draw indexes are cast to
    // in these tests, so stepping near the end must not overflow.
    for (const int total : {1000, 1300, 32767})
        for (const int window : {DateWindow::FrequencyChart, DateWindow::EnterChange, DateWindow::Archives}) {
            // Every selection any sequence of steps reaches from the one the window opens with.
            const DateSelection start = InitialSelection(window, total);
            std::map<int, DateSelection> reached{{start.selectedDraw, start}};
            for (std::vector<DateSelection> next{start}; !next.empty();) {
                const DateSelection s = next.back();
                next.pop_back();
                for (const int id : commands) {
                    const DateSelection t = Navigate(window, s, id);
                    // The insertion succeeds just once for each draw index, so each draw is
                    // expanded once and the loop ends even though the steps lead back and forth.
                    if (reached.emplace(t.selectedDraw, t).second) next.push_back(t);
                }
            }
            const DrawRange range = SelectableDraws(window, start);
            ASSERT_EQ(reached.begin()->first, range.first) << window << " of " << total;
            ASSERT_EQ(reached.rbegin()->first, range.last) << window << " of " << total;
            // The keys are distinct, so the right first key, last key and count together prove
            // that there is no gap between them.
            ASSERT_EQ(static_cast<int>(reached.size()), range.last - range.first + 1) << window << " of " << total;
            // A draw selected directly is selected as the steps that reach it select it.
            for (const auto& [d, s] : reached) ASSERT_EQ(SelectDraw(window, start, d), s) << window << ": " << d;
            // A draw one outside either end is refused, and the selection comes back unchanged
            // instead of being clamped to the nearest draw.
            EXPECT_EQ(SelectDraw(window, start, range.first - 1), start);
            EXPECT_EQ(SelectDraw(window, start, range.last + 1), start);
        }
    // Window 7 over the built-in history: its rows hold draws 741 to 1000 and the next one.
    const DrawRange rows = SelectableDraws(DateWindow::EnterChange, InitialSelection(DateWindow::EnterChange, 1000));
    // Row 1 is index 740 and row 261 is index 1000, so an index is its row plus 739.
    EXPECT_EQ(rows.first, 740);
    EXPECT_EQ(rows.last, 1000);
}

TEST_F(DateWindows, NavigationClampsToTheSelectableRange) {
    struct Case {
        int window;
        int start; // draw index (windows 5, 8) or year-table row (window 7)
        int command;
        int selected;
        int row; // window 7 only
    };
    // Pairs of cases sit on both sides of each limit. In window 8, eight back from 9 gives 1, but
    // from 8 it gives 0. In window 5, eight ahead from 990 gives 998, but from 991 it stops at
    // 999. Window 7 may go one further, to the next draw in row 261, yet its Last button selects
    // the newest stored draw in row 260. Commands 1025 and 301 are not offered there and leave row
    // 100 as it is.
    const Case cases[] = {
        {8, 0, 1021, 0, 0},     {8, 500, 1021, 499, 0}, {8, 5, 1023, 0, 0},     {8, 8, 1023, 0, 0},
        {8, 9, 1023, 1, 0},     {8, 999, 304, 0, 0},    {8, 100, 301, 0, 0},    {8, 101, 301, 1, 0},
        {8, 600, 303, 100, 0},  {8, 500, 1025, 0, 0},   {8, 0, 1026, 999, 0},   {8, 998, 1022, 999, 0},
        {5, 999, 1022, 999, 0}, {5, 991, 1024, 999, 0}, {5, 990, 1024, 998, 0}, {5, 0, 404, 999, 0},
        {5, 0, 403, 500, 0},    {5, 899, 401, 999, 0},  {5, 898, 401, 998, 0},  {5, 799, 402, 999, 0},
        {7, 260, 1022, 1000, 261}, {7, 261, 1022, 1000, 261}, {7, 253, 1024, 1000, 261}, {7, 252, 1024, 999, 260},
        {7, 8, 1023, 740, 1},      {7, 9, 1023, 740, 1},      {7, 10, 1023, 741, 2},     {7, 1, 1021, 740, 1},
        {7, 2, 1021, 740, 1},      {7, 261, 1026, 999, 260},  {7, 100, 1025, 839, 100},  {7, 100, 301, 839, 100},
    };
    for (const Case& c : cases) {
        openDate(c.window);
        if (c.window == 7) {
            EntryRow = static_cast<std::int16_t>(c.start);
            // Sets the index that belongs to the row, 1000 - 261 + row: row 260 gives 999 and row
            // 1 gives 740. Setting one without the other would start the step from a selection
            // that cannot occur.
            SelectedDraw = static_cast<std::int16_t>(History.TotalDraws - 261 + c.start);
        } else {
            SelectedDraw = static_cast<std::int16_t>(c.start);
        }
        // The command is sent straight to the window, so the cases can also use ones for which
        // window 7 has no button or menu item.
        front().command(c.command);
        EXPECT_EQ(SelectedDraw, c.selected) << c.window << " from " << c.start << " by " << c.command;
        if (c.window == 7) {
            EXPECT_EQ(EntryRow, c.row) << "from row " << c.start << " by " << c.command;
        }
        exitDate();
    }
}

TEST_F(DateWindows, NavigationRedrawsThePanelAtOnce) {
    openDate(8);
    // March 20, 1992 is in row 3, column 6; March 24 in row 4, column 3. The left side of a
    // cell's frame is at x = 40c - 15.
    auto frameLeft = [&](int r, int c) { return pixels().pixel(40 * c - 15, 36 * r + 68); };
    EXPECT_EQ(frameLeft(3, 6), Red);
    EXPECT_EQ(frameLeft(4, 3), LightGrey);
    front().clickButton(Cmd::OneAhead);
    // The panel is already drawn when the click returns, so nothing waits for a repaint. The old
    // cell's frame must be gone as well as the new one drawn.
    EXPECT_TRUE(front().pendingInvalidation().empty());
    EXPECT_EQ(frameLeft(3, 6), LightGrey);
    EXPECT_EQ(frameLeft(4, 3), Red);
    EXPECT_EQ(DateText, "Tuesday March 24, 1992");
    // The second draw of the archive is selected, so the count up to and including it is 2.
    EXPECT_EQ(DateCountText, "Tuesday March 24, 1992        (2 Draws)");
    // The panel frame and a grid line.
    EXPECT_EQ(pixels().pixel(1, 200), Red);
    EXPECT_EQ(pixels().pixel(313, 200), Magenta);
    EXPECT_EQ(pixels().pixel(20, 200), Blue);
}

TEST_F(DateWindows, TheViewButtonLocksTheWindowUntilTheViewExits) {
    struct Case {
        int window, view, help;
    };
    for (const Case& c : {Case{5, 11, 1131}, Case{7, 13, 1151}, Case{8, 12, 1161}}) {
        DateSelectWindow& w = openDate(c.window);
        // Moves off the opening selection where that is possible: window 7 goes to 1000 and window
        // 8 to 1, while window 5 already stands on the newest draw. The view must hand back this
        // selection and not a fresh one.
        w.clickButton(Cmd::OneAhead);
        const int selected = SelectedDraw;
        w.clickButton(Cmd::ViewButton);
        settle();
        EXPECT_EQ(ViewState, c.view);
        ASSERT_NE(CurrentViewWindow(), nullptr);
        EXPECT_EQ(&front(), CurrentViewWindow());
        EXPECT_FALSE(w.menuItemEnabled(c.help));
        if (c.window != 7) {
            for (int id : kGoItems) EXPECT_FALSE(w.menuItemEnabled(id)) << id;
        }

        // Commands that reach the covered window do nothing.
        w.command(Cmd::OneBack);
        w.command(Cmd::ViewButton);
        w.command(Cmd::Exit);
        EXPECT_EQ(SelectedDraw, selected);
        EXPECT_EQ(ViewState, c.view);

        front().clickButton(Cmd::ExitView);
        settle();
        EXPECT_EQ(ViewState, c.window);
        // The very same window must come back to the front, not a new one, with its menu items
        // enabled again.
        EXPECT_EQ(&front(), &w);
        EXPECT_EQ(CurrentViewWindow(), nullptr);
        EXPECT_EQ(SelectedDraw, selected);
        EXPECT_TRUE(w.menuItemEnabled(c.help));
        if (c.window != 7) {
            for (int id : kGoItems) EXPECT_TRUE(w.menuItemEnabled(id)) << id;
        }
        exitDate();
    }
}

} // namespace
} // namespace tk
