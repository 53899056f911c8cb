/*
 * Reads a typed date strictly and finds where it falls in the draw calendar. ParseIsoDate lets
 * through only real days, and FindDrawOnDate searches the first count draw indexes for such a
 * date. Dates are compared by year, month and day alone, so a weekday left unset does not matter.
 */
#include "history/DrawDateLookup.h"

#include <charconv>
#include <cstdio>
#include <tuple>

namespace tk {

namespace {

bool readDigits(std::string_view text, int* value) {
    // from_chars alone would accept a leading '-' and stop at the first other character, reading
    // "1x" as 1.
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return std::from_chars(text.data(), text.data() + text.size(), *value).ec == std::errc();
}

int daysInMonth(int month, int year) {
    static constexpr int days[] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month];
}

auto key(const CalendarDate& d) { return std::tuple(d.year, d.month, d.day); }

} // namespace

std::optional<CalendarDate> ParseIsoDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    CalendarDate date;
    if (!readDigits(text.substr(0, 4), &date.year) || !readDigits(text.substr(5, 2), &date.month) ||
        !readDigits(text.substr(8, 2), &date.day))
        return std::nullopt;
    // The month is checked before daysInMonth uses it as an index into its table.
    if (date.year < 1 || date.month < 1 || date.month > 12 || date.day < 1 || date.day > daysInMonth(date.month, date.year))
        return std::nullopt;
    return date;
}

std::string IsoDate(const CalendarDate& date) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", date.year, date.month, date.day);
    return buffer;
}

DrawOnDate FindDrawOnDate(const CalendarDate& date, int count) {
    // Dates rise strictly with the draw index, so the first draw not before the date is found by
    // halving.
    int lo = 0, hi = count;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (key(DrawDate(mid)) < key(date))
            lo = mid + 1;
        else
            hi = mid;
    }
    // lo is now 0..count; a date after the last of 10 draws gives lo 10, hence before 9 and after
    // -1.
    DrawOnDate found;
    if (lo < count && key(DrawDate(lo)) == key(date)) {
        found.index = lo;
        return found;
    }
    found.before = lo - 1;
    found.after = lo < count ? lo : -1;
    return found;
}

} // namespace tk
