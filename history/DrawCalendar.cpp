#include "history/DrawCalendar.h"

#include <chrono>
#include <cmath>

#include "history/Format.h"

namespace tk {

namespace {

// One schedule era: its first draw index, k draws a week starting from the base day, the
// weekday and the day offset of each position in the week, and the one slot it skipped.
struct ScheduleEra {
    int firstIndex;
    int drawsPerWeek;
    int baseMonth, baseYear, baseDay;
    std::array<int, 5> weekdays;
    std::array<int, 5> offsets;
    int skippedSlot; // draws from this slot on sit one slot later; -1 when none was skipped
};

constexpr int Mon = 1, Tue = 2, Wed = 3, Thu = 4, Fri = 5;

// Era 1 lost Friday, December 25, 1992 (slot 80) and era 4 Monday, December 25, 1995 (slot 320).
constexpr std::array<ScheduleEra, 4> kEras{{
    {0, 2, 3, 1992, 20, {Fri, Tue}, {0, 4}, 80},
    {142, 3, 8, 1993, 2, {Mon, Wed, Fri}, {0, 2, 4}, -1},
    {181, 4, 11, 1993, 1, {Mon, Tue, Thu, Fri}, {0, 1, 3, 4}, -1},
    {373, 5, 10, 1994, 3, {Mon, Tue, Wed, Thu, Fri}, {0, 1, 2, 3, 4}, 320},
}};

const ScheduleEra& eraOf(int d) {
    for (std::size_t i = kEras.size(); i-- > 1;)
        if (d >= kEras[i].firstIndex) return kEras[i];
    return kEras[0];
}

constexpr std::array<int, 13> kMonthDays{0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

} // namespace

CalendarDate DrawDate(int d) {
    const ScheduleEra& era = eraOf(d);
    int t = d - era.firstIndex;
    if (era.skippedSlot >= 0 && t >= era.skippedSlot) ++t;
    const int w = t / era.drawsPerWeek;
    const auto p = static_cast<std::size_t>(t % era.drawsPerWeek);

    // Days are counted on the Gregorian calendar, so 2100 (a history of 32,767 draws reaches
    // 2119) has no February 29 and each date stays on its scheduled weekday.
    namespace chr = std::chrono;
    const chr::sys_days base{chr::year{era.baseYear} / era.baseMonth / era.baseDay};
    const chr::year_month_day ymd{base + chr::days{7 * w + era.offsets[p]}};
    CalendarDate date;
    date.weekday = era.weekdays[p];
    date.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    date.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    date.year = static_cast<int>(ymd.year());
    return date;
}

std::string FormatDrawDate(const CalendarDate& date) {
    std::string day = std::to_string(date.day);
    if (day.size() == 1) day.insert(0, 1, ' ');
    std::string text(date.weekdayName());
    text += ' ';
    text += MonthNames[static_cast<std::size_t>(date.month)];
    text += ' ';
    text += day;
    text += ", ";
    text += std::to_string(date.year);
    return text;
}

std::string DateTextOf(int selected) { return FormatDrawDate(DrawDate(selected)); }

std::string DateCountTextOf(int selected) {
    return PadRight(DateTextOf(selected), 29) + " (" + std::to_string(selected + 1) + (selected == 0 ? " Draw)" : " Draws)");
}

int FirstWeekdayOfMonth(int month, int year) {
    if (month < 3) {
        month += 12;
        year -= 1;
    }
    const int a = static_cast<int>(std::trunc(2.59 * (month - 2)));
    const int b = year > 2000 ? (year - 2000) / 100 : 0;
    const int c = year + year / 4;
    const int w = c - b + a;
    return w % 7 + 1;
}

int GridMonthLength(int month, int year) {
    if (month != 2) return kMonthDays[static_cast<std::size_t>(month)];
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year == 2000;
    return leap ? 29 : 28;
}

} // namespace tk
