// The frequency chart: counts from the first draw to the end draw, the count scale, the axis walk
// and the bars as the window draws them.
#include <algorithm>

#include <gtest/gtest.h>

#include "analyses/FrequencyChart.h"
#include "resources/Colours.h"
#include "tests/support/Fixtures.h"

namespace tk {
namespace {

using testing::ProgramTest;

TEST(FrequencyChart, EndDrawOneScalesTheFirstDrawToFullHeight) {
    const FrequencyChart chart = ComputeFrequencyChart(History, 0);
    EXPECT_EQ(chart.countMax, 1);
    EXPECT_EQ(chart.countMin, 0);
    EXPECT_DOUBLE_EQ(chart.pixelsPerCount, 331.0);
    EXPECT_EQ(chart.labelStep, 1);
    ASSERT_EQ(chart.axis.size(), 1u);
    EXPECT_EQ(chart.axis[0].h, 331);
    EXPECT_TRUE(chart.axis[0].labelled);
    EXPECT_EQ(chart.axis[0].label, "   1");
    EXPECT_EQ(chart.footLabel, "   0");
    int tall = 0, stubs = 0;
    for (int n = 1; n <= 39; ++n) {
        const auto& bar = chart.bars[static_cast<std::size_t>(n)];
        EXPECT_EQ(bar.x, 15 * n + 39);
        const bool drawn = n == 3 || n == 4 || n == 20 || n == 22 || n == 34;
        EXPECT_EQ(bar.top, drawn ? 24 : 356) << n;
        EXPECT_EQ(bar.levelLine, drawn) << n;
        (drawn ? tall : stubs)++;
    }
    EXPECT_EQ(tall, 5);
    EXPECT_EQ(stubs, 34);
}

TEST(FrequencyChart, TheWholeHistoryFromItsSmallestToItsLargestCount) {
    const FrequencyChart chart = ComputeFrequencyChart(History, 999);
    EXPECT_EQ(chart.countMax, 156);
    EXPECT_EQ(chart.counts[15], 156);
    EXPECT_EQ(chart.countMin, 108);
    EXPECT_EQ(chart.counts[2], 108);
    EXPECT_EQ(chart.counts[27], 108);
    EXPECT_EQ(chart.counts[0], 15); // the three empty draws count for no number
    int sum = 0;
    for (int n = 1; n <= 39; ++n) sum += chart.counts[n];
    EXPECT_EQ(sum, 5 * 997);
    EXPECT_DOUBLE_EQ(chart.pixelsPerCount, 331.0 / 48.0);
    EXPECT_EQ(chart.labelStep, 3);

    // Every count from 109 to 156 gets a level below 335 pixels; labels at multiples of 3.
    ASSERT_EQ(chart.axis.size(), 48u);
    EXPECT_EQ(chart.axis.front().h, 6);
    EXPECT_GE(chart.axis.back().h, 330);
    EXPECT_LT(chart.axis.back().h, 335);
    EXPECT_EQ(std::count_if(chart.axis.begin(), chart.axis.end(), [](const auto& l) { return l.labelled; }), 16);
    EXPECT_FALSE(chart.axis[0].labelled);
    EXPECT_EQ(chart.axis[2].label, " 111");
    EXPECT_EQ(chart.axis[47].label, " 156");
    EXPECT_EQ(chart.footLabel, " 108");
    EXPECT_EQ(chart.bars[2].top, 356);
    EXPECT_FALSE(chart.bars[2].levelLine);
    EXPECT_LE(chart.bars[15].top, 25);
}

TEST(FrequencyChart, EqualCountsForEveryNumberStillGiveAFiniteScale) {
    // 39 draws in which every number comes up exactly five times.
    std::vector<Draw> draws;
    for (int i = 0; i < 39; ++i) {
        Draw d;
        for (int k = 0; k < 5; ++k) d.n[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>((5 * i + k) % 39 + 1);
        draws.push_back(d);
    }
    const FrequencyChart chart = ComputeFrequencyChart(DrawHistory(draws), 38);
    EXPECT_EQ(chart.countMin, 5);
    EXPECT_EQ(chart.countMax, 5);
    EXPECT_DOUBLE_EQ(chart.pixelsPerCount, 331.0);
    ASSERT_EQ(chart.axis.size(), 1u);
    EXPECT_EQ(chart.axis[0].label, "   6");
    EXPECT_EQ(chart.footLabel, "   5");
    for (int n = 1; n <= 39; ++n) EXPECT_EQ(chart.bars[static_cast<std::size_t>(n)].top, 356);
}

class FrequencyChartView : public ProgramTest {};

TEST_F(FrequencyChartView, DrawsTheBarsAxesAndTextsOfTheChosenEndDraw) {
    open(1004);
    front().clickButton(Cmd::OneBack); // end draw 999, index 998
    front().clickButton(Cmd::ViewButton);
    settle();
    ASSERT_EQ(ViewState, 11);
    EXPECT_EQ(front().buttonRect(Cmd::ExitView), (Rect{403, 396, 633, 436}));
    EXPECT_EQ(front().menuBarTexts(), std::vector<std::string>{"Help"});
    EXPECT_EQ(DateCountText, "Tuesday February 25, 1997     (999 Draws)");

    const FrequencyChart chart = ComputeFrequencyChart(History, 998);
    const auto& p = pixels();
    EXPECT_EQ(p.pixel(1, 200), Red);
    EXPECT_EQ(p.pixel(300, 357), DarkGreen);
    EXPECT_EQ(p.pixel(40, 200), DarkGreen);
    for (int n : {1, 15, 39}) {
        const auto& bar = chart.bars[static_cast<std::size_t>(n)];
        EXPECT_EQ(p.pixel(bar.x, 354), Purple) << n;
        // The line to the top leaves its end point out.
        EXPECT_EQ(p.pixel(bar.x, bar.top + 1), Purple) << n;
        EXPECT_NE(p.pixel(bar.x, bar.top), Purple) << n;
    }
    // The foot of the scale is a stub of one pixel.
    int foot = 1;
    while (chart.counts[foot] != chart.countMin) ++foot;
    EXPECT_EQ(p.pixel(15 * foot + 39, 355), Purple);
    EXPECT_EQ(p.pixel(15 * foot + 39, 354), LightGrey);
    // A long tick beside the first labelled level.
    for (const auto& level : chart.axis)
        if (level.labelled) {
            EXPECT_EQ(p.pixel(35, 355 - level.h), Purple);
            break;
        }

    front().clickButton(Cmd::ExitView);
    settle();
    EXPECT_EQ(ViewState, 5);
    EXPECT_EQ(SelectedDraw, 998);
}

} // namespace
} // namespace tk
