#pragma once
// Dates as a user types them: "1997-02-26" read into a calendar date, and the draw held on a date
// found by the draw calendar. Plain C++ without UI includes.
#include <optional>
#include <string>
#include <string_view>

#include "history/DrawCalendar.h"

namespace tk {

// "YYYY-MM-DD" naming a real day (Gregorian leap years); nothing for any other text. The weekday
// of the result is left at 0: the calendar, not the text, gives a draw's weekday.
std::optional<CalendarDate> ParseIsoDate(std::string_view text);

// "1997-02-26".
std::string IsoDate(const CalendarDate& date);

// Where a date falls among draw indexes 0..count-1: the draw on it, or the draws either side
// (-1 where there is none, before the first draw or after the last).
struct DrawOnDate {
    int index = -1;
    int before = -1, after = -1;
};
DrawOnDate FindDrawOnDate(const CalendarDate& date, int count);

} // namespace tk
