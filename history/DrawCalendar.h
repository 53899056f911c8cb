#pragma once
// The draw calendar: the date of every draw from the fixed draw schedule, date texts, and the
// month arithmetic of the calendar panel. Plain C++ without UI includes.
#include <array>
#include <string>
#include <string_view>

namespace tk {

// Sunday first; the panel's weekday headers are their first three characters.
inline constexpr std::array<std::string_view, 7> WeekdayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                              "Thursday", "Friday", "Saturday"};
// Indexed 1..12; entry 0 is unused.
inline constexpr std::array<std::string_view, 13> MonthNames{
    "", "January", "February", "March", "April", "May", "June", "July", "August", "September", "October", "November", "December"};

struct CalendarDate {
    int weekday = 0; // index into WeekdayNames, taken from the schedule, not computed from the date
    int day = 1;     // 1..31
    int month = 1;   // 1..12
    int year = 1992;
    std::string_view weekdayName() const { return WeekdayNames[static_cast<std::size_t>(weekday)]; }
    friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

// The date of draw index d >= 0 (draw number d + 1); d = TotalDraws dates the next draw.
CalendarDate DrawDate(int d);

// "Friday March 20, 1992"; a one-digit day gets a blank before it ("January  1, 1993").
std::string FormatDrawDate(const CalendarDate& date);

// The shared date texts for draw index selected: DateText is the formatted date; DateCountText
// pads it to 29 characters and adds the draw count, " (1000 Draws)" or " (1 Draw)".
std::string DateTextOf(int selected);
std::string DateCountTextOf(int selected);

// Column 1..7 (Sunday..Saturday) of the first day of month/year; true from March 1900 to
// December 2399.
int FirstWeekdayOfMonth(int month, int year);

// Days of a month as the calendar grid shows it (February 29 in 2000 and in the years divisible
// by 4 but not by 100).
int GridMonthLength(int month, int year);

} // namespace tk
