#pragma once
// Selection rules of the three date-selection windows and the contents of their calendar panel.
// Plain C++ without UI includes; the windows apply these and draw the result. A navigation step
// is named by the command id of its button or menu item.
#include <array>
#include <cstdint>
#include <string>

#include "history/Draw.h"
#include "resources/CommandIds.h"

namespace tk {

namespace DateWindow {
inline constexpr int FrequencyChart = 5; // picks the end draw of the frequency chart
inline constexpr int EnterChange = 7;    // picks a year-table row to change, or the next draw
inline constexpr int Archives = 8;       // picks the start draw of the trend graph
} // namespace DateWindow

// What a date window has selected. totalDraws is the window's own copy of TotalDraws, taken
// when it opens (window 7 steps through year-table rows relative to it).
struct DateSelection {
    std::int16_t selectedDraw = 0;
    std::int16_t drawLimit = 0;
    std::int16_t entryRow = 0;
    std::int16_t totalDraws = 0;
    friend bool operator==(const DateSelection&, const DateSelection&) = default;
};

// The selection a window starts with. Windows 5 and 8 range over every draw entered so far
// (drawLimit = totalDraws); window 5 opens on the newest draw, window 8 on the first, window 7
// on the newest draw as year-table row 260.
DateSelection InitialSelection(int window, int totalDraws);

// True for the commands that move the selection in this window (window 7 has neither "First
// Entered Draw" nor the Go Back / Go Forward menus).
bool IsNavigationCommand(int window, int command);

// The selection after a navigation command, clamped to draws 0..drawLimit - 1 (windows 5, 8)
// or to rows 1..261 (window 7). A command that cannot move leaves it unchanged.
DateSelection Navigate(int window, DateSelection s, int command);

// The draw indexes the window's navigation can reach, first..last: every draw entered so far in
// windows 5 and 8, and in window 7 the draws of its 261 year-table rows, the next draw last.
struct DrawRange {
    int first = 0, last = 0;
    bool holds(int d) const { return d >= first && d <= last; }
};
DrawRange SelectableDraws(int window, const DateSelection& s);

// The selection with draw index d chosen as navigation would choose it (window 7 moves to the
// row that holds it); unchanged for a draw outside SelectableDraws.
DateSelection SelectDraw(int window, DateSelection s, int d);

// Window 7 after the next draw was entered from it: the new draw is the newest, row 260.
DateSelection AfterNewDrawEntered(DateSelection s, int totalDraws);

// The texts of the calendar panel for one selected draw.
struct CalendarPanel {
    std::string dateText;  // FormatDrawDate of the selected draw
    std::string dateLine;  // dateText widened to 50 characters
    std::string monthTitle; // "February  1997" widened to 30 characters
    // Week rows 1..6 by columns Sunday..Saturday, row-major: the text drawn in each cell (four
    // characters for a day, five for an empty cell) and whether it carries the red mark.
    std::array<std::string, 42> cellTexts;
    std::array<bool, 42> marked{};
    std::array<std::string, 5> numberTexts; // " 13 " etc.
};

CalendarPanel MakeCalendarPanel(int selectedDraw, const Draw& numbers);

} // namespace tk
