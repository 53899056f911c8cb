// The draw calendar: dates of the schedule eras and their skipped slots, the date texts and the
// month arithmetic of the calendar panel.
#include <algorithm>
#include <array>
#include <chrono>
#include <utility>

#include <gtest/gtest.h>

#include "history/DateNavigation.h"
#include "history/DrawCalendar.h"

namespace tk {
namespace {

namespace chr = std::chrono;

// One expected date; index counts draws from 0, as DrawDate takes it.
struct DatedDraw {
    int index;
    const char* weekday;
    int day, month, year;
};

TEST(DrawCalendar, DatesOfTheScheduleErasTheirBordersAndSkippedSlots) {
    // Rows sit on both sides of each change of schedule (141 and 142, 180 and 181, 372 and 373)
    // and of each skipped slot. Between 79 and 80 Friday, December 25, 1992 is passed over, and
    // between 692 and 693 Monday, December 25, 1995.
    const DatedDraw cases[] = {
        {0, "Friday", 20, 3, 1992},     {1, "Tuesday", 24, 3, 1992},     {79, "Tuesday", 22, 12, 1992},
        {80, "Tuesday", 29, 12, 1992},  {81, "Friday", 1, 1, 1993},      {99, "Friday", 5, 3, 1993},
        {141, "Friday", 30, 7, 1993},   {142, "Monday", 2, 8, 1993},     {155, "Wednesday", 1, 9, 1993},
        {180, "Friday", 29, 10, 1993},  {181, "Monday", 1, 11, 1993},    {372, "Friday", 30, 9, 1994},
        {373, "Monday", 3, 10, 1994},   {399, "Tuesday", 8, 11, 1994},   {577, "Friday", 14, 7, 1995},
        {599, "Tuesday", 15, 8, 1995},  {606, "Thursday", 24, 8, 1995},  {640, "Wednesday", 11, 10, 1995},
        {692, "Friday", 22, 12, 1995},  {693, "Tuesday", 26, 12, 1995},  {740, "Thursday", 29, 2, 1996},
        {999, "Wednesday", 26, 2, 1997}, {1000, "Thursday", 27, 2, 1997},
    };
    for (const DatedDraw& c : cases) {
        const CalendarDate date = DrawDate(c.index);
        EXPECT_EQ(date.weekdayName(), c.weekday) << c.index;
        // The outer parentheses are needed: the preprocessor would otherwise split the macro's
        // arguments at the commas inside the braces.
        EXPECT_EQ((std::array{date.day, date.month, date.year}), (std::array{c.day, c.month, c.year})) << c.index;
    }
}

TEST(DrawCalendar, EveryDrawFallsOnItsScheduledWeekdayAndDatesIncrease) {
    chr::sys_days previous{};
    for (int d = 0; d <= 1000; ++d) {
        const CalendarDate date = DrawDate(d);
        const chr::year_month_day ymd{chr::year{date.year}, chr::month{static_cast<unsigned>(date.month)},
                                      chr::day{static_cast<unsigned>(date.day)}};
        // Checked before the conversion below, which would quietly turn a day past the month's
        // end, such as February 30, into a day in March.
        ASSERT_TRUE(ymd.ok()) << d;
        const chr::sys_days day{ymd};
        // c_encoding counts from Sunday as 0 to Saturday as 6, so this also fixes the numbering of
        // date.weekday.
        EXPECT_EQ(chr::weekday{day}.c_encoding(), static_cast<unsigned>(date.weekday)) << d;
        if (d > 0) {
            EXPECT_GT(day, previous) << d;
        }
        previous = day;
    }
}

// The dates the calendar gave before it knew the century rule: the same eras, stepped month by
// month from each era's base day with every fourth year a leap year.
std::array<int, 3> fourYearRuleDate(int d) {
    // offsets are days after the era's base day, and only the first drawsPerWeek entries are read.
    // skippedSlot counts slots from the start of the era; -1 means that none is skipped.
    struct Era {
        int firstIndex, drawsPerWeek, month, year, day;
        std::array<int, 5> offsets;
        int skippedSlot;
    };
    // Must stay in ascending order of firstIndex, since the loop below keeps the last era that has
    // begun.
    static constexpr Era eras[] = {{0, 2, 3, 1992, 20, {0, 4}, 80},
                                   {142, 3, 8, 1993, 2, {0, 2, 4}, -1},
                                   {181, 4, 11, 1993, 1, {0, 1, 3, 4}, -1},
                                   {373, 5, 10, 1994, 3, {0, 1, 2, 3, 4}, 320}};
    const Era* era = &eras[0];
    for (const Era& e : eras)
        if (d >= e.firstIndex) era = &e;
    int t = d - era->firstIndex;
    // From the skipped slot on, every draw moves one slot later. Index 80 has t = 80, which
    // becomes 81: week 40, second draw of the week.
    if (era->skippedSlot >= 0 && t >= era->skippedSlot) ++t;
    // c is a day number counted from the first of the era's base month and may run far past its
    // end. For index 80 it is 20 + 7 * 40 + 4 = 304.
    int c = era->day + 7 * (t / era->drawsPerWeek) + era->offsets[static_cast<std::size_t>(t % era->drawsPerWeek)];
    int month = era->month, year = era->year;
    static constexpr int days[] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Takes off whole months until c fits in the current one. From 304, March to November 1992
    // remove 275 days, which leaves December 29.
    for (;;) {
        // The plain four-year rule is intended, as it makes 2100 a leap year; with the century
        // rule here, the comparison after February 2100 would fail.
        const int length = month == 2 && year % 4 == 0 ? 29 : days[month];
        if (c <= length) break;
        c -= length;
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    return {year, month, c};
}

// Gives year, month, day in the order of fourYearRuleDate, so that the two arrays compare
// directly. The inner casts are there because chrono's month and day convert explicitly to
// unsigned.
std::array<int, 3> yearMonthDay(chr::sys_days day) {
    const chr::year_month_day ymd{day};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

TEST(DrawCalendar, EveryIndexBeforeMarch2100KeepsItsDateAndLaterOnesFollowTheCenturyRule) {
    const chr::sys_days march2100{chr::year{2100} / 3 / 1};
    int unchanged = 0;
    for (int d = 0; d <= 32767; ++d) {
        const CalendarDate date = DrawDate(d);
        const chr::year_month_day ymd{chr::year{date.year}, chr::month{static_cast<unsigned>(date.month)},
                                      chr::day{static_cast<unsigned>(date.day)}};
        ASSERT_TRUE(ymd.ok()) << d;
        const chr::sys_days day{ymd};
        ASSERT_EQ(chr::weekday{day}.c_encoding(), static_cast<unsigned>(date.weekday)) << d;
        // Up to here both rules agree, so the dates must be identical; from March 1, 2100 they
        // differ by one day.
        if (day < march2100) {
            ASSERT_EQ(yearMonthDay(day), fourYearRuleDate(d)) << d;
            ++unchanged;
        } else {
            // The old rule called March 1, 2100 February 29 and every later day by the name of
            // the day before.
            const std::array<int, 3> old = day == march2100 ? std::array{2100, 2, 29} : yearMonthDay(day - chr::days{1});
            // Index 27872 falls on March 1, 2100, which the old rule calls February 29. That day
            // needs its own case because stepping back one Gregorian day would give February 28.
            // Index 27873, March 2, is simply compared with March 1.
            ASSERT_EQ(old, fourYearRuleDate(d)) << d;
        }
    }
    // Also pins where the branches part: indices 0 to 27871 take the first, and the remaining
    // 4,896 the second.
    EXPECT_EQ(unchanged, 27872); // draws 1 to 27,872: up to Friday February 26, 2100
}

TEST(DrawCalendar, DrawsAroundMarch2100FallOnGregorianDays) {
    // These are draw numbers counted from 1, hence the draw - 1 in the calls below. Days under 10
    // are padded with a space, so "March  1" has two.
    const std::pair<int, const char*> cases[] = {
        {27870, "Wednesday February 24, 2100"}, {27871, "Thursday February 25, 2100"}, {27872, "Friday February 26, 2100"},
        {27873, "Monday March  1, 2100"},       {27874, "Tuesday March  2, 2100"},     {27875, "Wednesday March  3, 2100"},
        {27876, "Thursday March  4, 2100"},     {27877, "Friday March  5, 2100"},      {27878, "Monday March  8, 2100"},
        {27879, "Tuesday March  9, 2100"},      {27880, "Wednesday March 10, 2100"},
    };
    for (const auto& [draw, text] : cases) {
        const CalendarDate date = DrawDate(draw - 1);
        EXPECT_EQ(FormatDrawDate(date), text) << draw;
        const chr::sys_days day{chr::year{date.year} / date.month / date.day};
        EXPECT_EQ(WeekdayNames[chr::weekday{day}.c_encoding()], date.weekdayName()) << draw;
        // The month grid has the day to mark.
        const CalendarPanel panel = MakeCalendarPanel(draw - 1, Draw{});
        // Exactly one marked cell: none would mean the draw's day is lost from the grid, two that
        // another day is marked as well.
        EXPECT_EQ(std::count(panel.marked.begin(), panel.marked.end(), true), 1) << draw;
    }
}

TEST(DrawCalendar, DateTexts) {
    EXPECT_EQ(DateTextOf(0), "Friday March 20, 1992");
    EXPECT_EQ(DateTextOf(81), "Friday January  1, 1993");
    EXPECT_EQ(DateTextOf(99), "Friday March  5, 1993");
    EXPECT_EQ(DateTextOf(155), "Wednesday September  1, 1993");
    // The longest text has a nine-letter weekday and a nine-letter month: "Wednesday September  1,
    // 1993" is 9 + 1 + 9 + 1 + 2 + 2 + 4 = 28 characters.
    std::size_t longest = 0;
    for (int d = 0; d <= 1000; ++d) longest = std::max(longest, DateTextOf(d).size());
    EXPECT_EQ(longest, 28u);

    // The date is padded to 30 characters so that the counts line up: 21 characters and 9 spaces
    // here, 28 and 2 in the last case. The count is the index plus one, with the singular for one
    // draw.
    EXPECT_EQ(DateCountTextOf(0), "Friday March 20, 1992         (1 Draw)");
    EXPECT_EQ(DateCountTextOf(1), "Tuesday March 24, 1992        (2 Draws)");
    EXPECT_EQ(DateCountTextOf(999), "Wednesday February 26, 1997   (1000 Draws)");
    EXPECT_EQ(DateCountTextOf(155), "Wednesday September  1, 1993  (156 Draws)");
}

TEST(DrawCalendar, FirstWeekdayOfEveryMonthFrom1900To2399) {
    // Weekdays run from 1 for Sunday to 7 for Saturday: March 1, 1992 was a Sunday and February 1,
    // 1997 a Saturday.
    EXPECT_EQ(FirstWeekdayOfMonth(3, 1992), 1);
    EXPECT_EQ(FirstWeekdayOfMonth(2, 1997), 7);
    EXPECT_EQ(FirstWeekdayOfMonth(1, 1993), 6);
    // The range takes in 2000, a leap year, and 2100, 2200 and 2300, which are not. January and
    // February 1900 are left out, so nothing here fixes their result.
    for (int year = 1900; year <= 2399; ++year)
        for (int month = year == 1900 ? 3 : 1; month <= 12; ++month) {
            const chr::sys_days first{chr::year{year} / chr::month{static_cast<unsigned>(month)} / 1};
            // The + 1 turns chrono's Sunday of 0 into the 1 that FirstWeekdayOfMonth uses.
            ASSERT_EQ(FirstWeekdayOfMonth(month, year), static_cast<int>(chr::weekday{first}.c_encoding()) + 1)
                << month << "/" << year;
        }
}

TEST(DrawCalendar, GridMonthLengths) {
    // The February cases cover each branch of the Gregorian rule: 1996 divides by 4, 2000 by 400,
    // 1997 by neither, and 2100 by 100 but not by 400.
    EXPECT_EQ(GridMonthLength(2, 1996), 29);
    EXPECT_EQ(GridMonthLength(2, 2000), 29);
    EXPECT_EQ(GridMonthLength(2, 1997), 28);
    EXPECT_EQ(GridMonthLength(2, 2100), 28);
    EXPECT_EQ(GridMonthLength(12, 1992), 31);
    EXPECT_EQ(GridMonthLength(4, 1993), 30);
}

} // namespace
} // namespace tk
