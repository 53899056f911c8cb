/*
 * Works out which draw a date window has selected and what its calendar panel shows. A
 * DateSelection is passed in by value and a changed copy comes back, so no state is kept between
 * calls. A window starts from InitialSelection and then passes through Navigate or SelectDraw,
 * which hand a command or draw outside the window's reach back unchanged. The enter-and-change
 * window moves by table row and derives the draw from it, while the others move the draw index
 * directly. MakeCalendarPanel turns the resulting draw into texts.
 */
#include "history/DateNavigation.h"

#include <string_view>

#include "history/DrawCalendar.h"
#include "history/DrawHistory.h"
#include "history/Format.h"

namespace tk {

namespace {

// Indexed by a command's distance from the first id of its menu, so both menus must keep their ids
// in this order, with no more entries than the table has.
constexpr int kStepOf[] = {100, 200, 500, 1000};

std::int16_t i16(int v) { return static_cast<std::int16_t>(v); }

DateSelection navigateDraws(DateSelection s, int command) {
    const int d = s.selectedDraw;
    const int limit = s.drawLimit;
    int next = d;
    switch (command) {
    case Cmd::OneBack: next = d > 0 ? d - 1 : d; break;
    case Cmd::OneAhead: next = d < limit - 1 ? d + 1 : d; break;
    case Cmd::EightBack: next = d > 7 ? d - 8 : 0; break;
    // With 1000 draws, index 991 moves to 999, and 992 or later stops at 999 too.
    case Cmd::EightAhead: next = d < limit - 8 ? d + 8 : limit - 1; break;
    case Cmd::First: next = 0; break;
    case Cmd::Last: next = limit - 1; break;
    default:
        if (Cmd::InRange(command, Cmd::GoBackFirst, Cmd::GoBackLast)) {
            const int n = kStepOf[command - Cmd::GoBackFirst];
            next = d >= n ? d - n : 0;
        } else if (Cmd::InRange(command, Cmd::GoForwardFirst, Cmd::GoForwardLast)) {
            const int n = kStepOf[command - Cmd::GoForwardFirst];
            // With 1000 draws, 200 ahead of 850 would pass the end, so it stops at 999.
            next = d < limit - n ? d + n : limit - 1;
        }
    }
    s.selectedDraw = i16(next);
    return s;
}

// Row r of the year table is draw index totalDraws - 261 + r.
DateSelection atRow(DateSelection s, int row) {
    // Row and draw are set together so that they cannot drift apart. With 1000 draws, row 260 is
    // index 999, the newest, and row 261 is index 1000, the next draw.
    s.entryRow = i16(row);
    s.selectedDraw = i16(s.totalDraws - NewDrawRow + row);
    return s;
}

DateSelection navigateRows(DateSelection s, int command) {
    const int r = s.entryRow;
    switch (command) {
    case Cmd::OneBack: return r > 1 ? atRow(s, r - 1) : s;
    case Cmd::OneAhead: return r < NewDrawRow ? atRow(s, r + 1) : s;
    case Cmd::EightBack: return atRow(s, r > 8 ? r - 8 : 1);
    // From row 253 the step lands exactly on 261; from 254 on it is cut to 261.
    case Cmd::EightAhead: return atRow(s, r < 254 ? r + 8 : NewDrawRow);
    // Last means the newest entered draw, so it stops one row short of the row for the next draw.
    case Cmd::Last: return atRow(s, kRingSlots);
    default: return s;
    }
}

} // namespace

DateSelection InitialSelection(int window, int totalDraws) {
    DateSelection s;
    s.totalDraws = i16(totalDraws);
    s.drawLimit = i16(totalDraws);
    switch (window) {
    case DateWindow::FrequencyChart: s.selectedDraw = i16(totalDraws - 1); break;
    case DateWindow::Archives: s.selectedDraw = 0; break;
    case DateWindow::EnterChange: s = atRow(s, kRingSlots); break;
    default: break;
    }
    return s;
}

bool IsNavigationCommand(int window, int command) {
    // Relies on the button ids from OneBack to Last being consecutive.
    if (command >= Cmd::OneBack && command <= Cmd::Last)
        return window != DateWindow::EnterChange || command != Cmd::First;
    const bool menu = Cmd::InRange(command, Cmd::GoBackFirst, Cmd::GoBackLast) ||
                      Cmd::InRange(command, Cmd::GoForwardFirst, Cmd::GoForwardLast);
    return menu && window != DateWindow::EnterChange;
}

DateSelection Navigate(int window, DateSelection s, int command) {
    if (!IsNavigationCommand(window, command)) return s;
    return window == DateWindow::EnterChange ? navigateRows(s, command) : navigateDraws(s, command);
}

DrawRange SelectableDraws(int window, const DateSelection& s) {
    // With 1000 draws this is 740 to 1000, which is 261 indexes.
    if (window == DateWindow::EnterChange) return {s.totalDraws - NewDrawRow + 1, s.totalDraws};
    // Without any draws this is 0 to -1, a range that holds nothing.
    return {0, s.drawLimit - 1};
}

DateSelection SelectDraw(int window, DateSelection s, int d) {
    if (!SelectableDraws(window, s).holds(d)) return s;
    // The inverse of atRow: with 1000 draws, index 740 gives row 1.
    if (window == DateWindow::EnterChange) return atRow(s, d - s.totalDraws + NewDrawRow);
    s.selectedDraw = i16(d);
    return s;
}

DateSelection AfterNewDrawEntered(DateSelection s, int totalDraws) {
    // The new total has to be in place before atRow, which computes the draw index from it.
    s.totalDraws = i16(totalDraws);
    s.drawLimit = i16(totalDraws);
    return atRow(s, kRingSlots);
}

CalendarPanel MakeCalendarPanel(int selectedDraw, const Draw& numbers) {
    // Two characters a day, so day k starts at 2 * (k - 1): day 10 is at 18.
    static constexpr std::string_view kDayLabels = " 1 2 3 4 5 6 7 8 910111213141516171819202122232425262728293031";
    const CalendarDate date = DrawDate(selectedDraw);

    CalendarPanel panel;
    panel.dateText = FormatDrawDate(date);
    panel.dateLine = Widened(panel.dateText, 50);
    panel.monthTitle = Widened(std::string(MonthNames[static_cast<std::size_t>(date.month)]) + "  " + std::to_string(date.year), 30);

    // Padded like the grid labels, because the marked cell is found by comparing texts; a blank
    // cell never equals it.
    const std::string dayLabel = PadLeft(std::to_string(date.day), 2);
    const int first = FirstWeekdayOfMonth(date.month, date.year);
    const int length = GridMonthLength(date.month, date.year);
    for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 7; ++c) {
            // The day number in this cell, below 1 before the month begins. February 1997 starts
            // on a Saturday, so first is 7 and row 1, column 7 gives 7 - 6 = 1.
            const int k = 7 * (r - 1) + c - (first - 1);
            const std::string label =
                k >= 1 && k <= length ? std::string(kDayLabels.substr(static_cast<std::size_t>(2 * (k - 1)), 2)) : "  ";
            const auto cell = static_cast<std::size_t>(7 * (r - 1) + c - 1);
            panel.marked[cell] = label == dayLabel;
            panel.cellTexts[cell] = " " + (label == "  " ? std::string("   ") : label) + " ";
        }
    for (std::size_t j = 0; j < 5; ++j) panel.numberTexts[j] = " " + RightAligned(numbers.n[j], 2) + " ";
    return panel;
}

} // namespace tk
