// The 'OVERDUE' chart: the weighted ratings, their shift and scale, the bar heights in steps of
// four pixels, and the window's paint.
#include <algorithm>

#include <gtest/gtest.h>

#include "analyses/OverdueChart.h"
#include "resources/Colours.h"
#include "tests/support/Fixtures.h"

namespace tk {
namespace {

using testing::ProgramTest;

TEST(OverdueChart, RatingsOfTheBuiltInHistory) {
    const OverdueRatings raw = RateNumbers(History);
    // Slot 0 belongs to no number, so the search starts at slot 1.
    const auto [lo, hi] = std::minmax_element(raw.begin() + 1, raw.end());
    EXPECT_NEAR(*lo, -2.457, 0.001);
    EXPECT_NEAR(*hi, 2.011, 0.001);

    const OverdueChart c = ScaleOverdueRatings(raw);
    EXPECT_EQ(c.lo, 0.0);
    // The shift takes the lowest rating from each one: 2.011 + 2.457 = 4.468, and the lowest
    // becomes 0.
    EXPECT_NEAR(c.hi, 4.468, 0.001);
    EXPECT_EQ(c.unit, 74);
    for (int n = 1; n <= 39; ++n) {
        const auto& bar = c.bars[static_cast<std::size_t>(n)];
        EXPECT_EQ(bar.height % 4, 0) << n;
        EXPECT_GE(c.ratings[static_cast<std::size_t>(n)], 0.0) << n;
        EXPECT_EQ(bar.levelLine, bar.height > 0) << n;
    }
    EXPECT_EQ(c.bars[4].height, 0);
    EXPECT_EQ(c.bars[4].top, 356);
    EXPECT_FALSE(c.bars[4].levelLine);
    for (int n : {30, 35}) {
        // The highest rating times the unit is 4.468 * 74, about 330.6, and 328 is the nearest
        // multiple of four below it.
        EXPECT_EQ(c.bars[static_cast<std::size_t>(n)].height, 328) << n;
        EXPECT_EQ(c.bars[static_cast<std::size_t>(n)].top, 27) << n;
    }
}

TEST(OverdueChart, ANumberNeverDrawnRatesFifteenTimesA) {
    std::vector<Draw> draws(260, Draw{{2, 3, 4, 5, 6}});
    EXPECT_NEAR(RateNumbers(DrawHistory(draws))[39], 15 * kOverdueA, 1e-12);
    // Pins the constant itself, at about 0.1923. The line above uses kOverdueA for its expected
    // value and would not notice a changed one.
    EXPECT_NEAR(15 * kOverdueA, 2.88461538, 1e-8);
}

TEST(OverdueChart, EqualRatingsWithoutSpreadDrawEveryBarAsTheStub) {
    for (double value : {0.0, -1.5}) {
        OverdueRatings ratings{};
        // Slot 0 stays 0. If it were taken for a rating, the -1.5 case would show a spread of 1.5
        // and hi would not be 0.
        std::fill(ratings.begin() + 1, ratings.end(), value);
        const OverdueChart c = ScaleOverdueRatings(ratings);
        EXPECT_EQ(c.hi, 0.0) << value;
        EXPECT_EQ(c.unit, 1) << value;
        for (int n = 1; n <= 39; ++n) {
            EXPECT_EQ(c.bars[static_cast<std::size_t>(n)].top, 356) << n;
            EXPECT_FALSE(c.bars[static_cast<std::size_t>(n)].levelLine) << n;
        }
    }
}

class OverdueChartView : public ProgramTest {};

TEST_F(OverdueChartView, OpensWithOneExitButton) {
    open(1003);
    EXPECT_EQ(ViewState, 4);
    EXPECT_EQ(TimePeriod, 1);
    EXPECT_EQ(front().buttonIds(), (std::vector<int>{1013}));
    EXPECT_EQ(front().buttonRect(Cmd::Exit), (platform::Rect{7, 395, 632, 435}));
}

TEST_F(OverdueChartView, PaintsTheScaleAndTheBars) {
    open(1003);
    const platform::Surface& s = pixels();
    EXPECT_EQ(s.pixel(1, 1), Red);
    EXPECT_EQ(s.pixel(40, 5), DarkGreen);
    // Ticks of the fixed scale every 33 pixels, x 36..38.
    for (int k = 1; k <= 10; ++k) {
        // The ticks lie on rows 322, 289 and so on up to 25; the row under each must still be
        // background.
        EXPECT_EQ(s.pixel(36, 355 - 33 * k), Blue) << k;
        EXPECT_EQ(s.pixel(36, 356 - 33 * k), LightGrey) << k;
    }
    // Number 30 (x 489) reaches 328 pixels; its dotted level line runs one row above its top.
    EXPECT_EQ(s.pixel(489, 355), DarkRed);
    EXPECT_EQ(s.pixel(489, 28), DarkRed);
    // The row given as the bar's top is itself left unpainted: rows 28 to 355 make the 328 pixels.
    // In the same way the stub, with top 356, paints row 355 alone.
    EXPECT_EQ(s.pixel(489, 27), LightGrey);
    // Row 26 is the bar's top, 27, less one. The level line starts at x 45, so the pixel to its
    // left keeps the background.
    EXPECT_EQ(s.pixel(45, 26), Magenta);
    EXPECT_EQ(s.pixel(44, 26), LightGrey);
    // Number 4 (x 99) is the one-pixel stub.
    EXPECT_EQ(s.pixel(99, 355), DarkRed);
    // Bars stand 15 pixels apart at x = 39 + 15 * n, which gives 99 for number 4 and 489 for
    // number 30.
    EXPECT_EQ(s.pixel(99, 354), LightGrey);
}

} // namespace
} // namespace tk
