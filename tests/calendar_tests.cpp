// The draw calendar: dates of the schedule eras and their skipped slots, the date texts and the
// month arithmetic of the calendar panel.
#include <chrono>

#include <gtest/gtest.h>

#include "history/DrawCalendar.h"

namespace tk {
namespace {

namespace chr = std::chrono;

struct DatedDraw {
    int index;
    const char* weekday;
    int day, month, year;
};

TEST(DrawCalendar, DatesOfTheScheduleErasTheirBordersAndSkippedSlots) {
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
        EXPECT_EQ((std::array{date.day, date.month, date.year}), (std::array{c.day, c.month, c.year})) << c.index;
    }
}

TEST(DrawCalendar, EveryDrawFallsOnItsScheduledWeekdayAndDatesIncrease) {
    chr::sys_days previous{};
    for (int d = 0; d <= 1000; ++d) {
        const CalendarDate date = DrawDate(d);
        const chr::year_month_day ymd{chr::year{date.year}, chr::month{static_cast<unsigned>(date.month)},
                                      chr::day{static_cast<unsigned>(date.day)}};
        ASSERT_TRUE(ymd.ok()) << d;
        const chr::sys_days day{ymd};
        EXPECT_EQ(chr::weekday{day}.c_encoding(), static_cast<unsigned>(date.weekday)) << d;
        if (d > 0) {
            EXPECT_GT(day, previous) << d;
        }
        previous = day;
    }
}

TEST(DrawCalendar, StepsLeapYearsEveryFourthYearFarBeyondTheHistory) {
    // The date stepping knows no century rule, so 2100 gets a February 29 (the grid does not).
    bool found = false;
    for (int d = 27000; d <= 28000 && !found; ++d) {
        const CalendarDate date = DrawDate(d);
        found = date.year == 2100 && date.month == 2 && date.day == 29;
    }
    EXPECT_TRUE(found);
}

TEST(DrawCalendar, DateTexts) {
    EXPECT_EQ(DateTextOf(0), "Friday March 20, 1992");
    EXPECT_EQ(DateTextOf(81), "Friday January  1, 1993");
    EXPECT_EQ(DateTextOf(99), "Friday March  5, 1993");
    EXPECT_EQ(DateTextOf(155), "Wednesday September  1, 1993");
    std::size_t longest = 0;
    for (int d = 0; d <= 1000; ++d) longest = std::max(longest, DateTextOf(d).size());
    EXPECT_EQ(longest, 28u);

    EXPECT_EQ(DateCountTextOf(0), "Friday March 20, 1992         (1 Draw)");
    EXPECT_EQ(DateCountTextOf(1), "Tuesday March 24, 1992        (2 Draws)");
    EXPECT_EQ(DateCountTextOf(999), "Wednesday February 26, 1997   (1000 Draws)");
    EXPECT_EQ(DateCountTextOf(155), "Wednesday September  1, 1993  (156 Draws)");
}

TEST(DrawCalendar, FirstWeekdayOfEveryMonthFrom1900To2399) {
    EXPECT_EQ(FirstWeekdayOfMonth(3, 1992), 1);
    EXPECT_EQ(FirstWeekdayOfMonth(2, 1997), 7);
    EXPECT_EQ(FirstWeekdayOfMonth(1, 1993), 6);
    for (int year = 1900; year <= 2399; ++year)
        for (int month = year == 1900 ? 3 : 1; month <= 12; ++month) {
            const chr::sys_days first{chr::year{year} / chr::month{static_cast<unsigned>(month)} / 1};
            ASSERT_EQ(FirstWeekdayOfMonth(month, year), static_cast<int>(chr::weekday{first}.c_encoding()) + 1)
                << month << "/" << year;
        }
}

TEST(DrawCalendar, GridMonthLengths) {
    EXPECT_EQ(GridMonthLength(2, 1996), 29);
    EXPECT_EQ(GridMonthLength(2, 2000), 29);
    EXPECT_EQ(GridMonthLength(2, 1997), 28);
    EXPECT_EQ(GridMonthLength(2, 2100), 28);
    EXPECT_EQ(GridMonthLength(12, 1992), 31);
    EXPECT_EQ(GridMonthLength(4, 1993), 30);
}

} // namespace
} // namespace tk
