// The frequency chart: counts from the first draw to the end draw, the count scale, the axis walk
// and the bars as the window draws them.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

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

// The counts are taken four draws at a time into separate counters, and from 512 draws on two
// numbers at a time: every end draw, whether or not its count of draws is a multiple of four or
// its count of numbers even, must give the tally of its draws one by one.
TEST(FrequencyChart, CountsOfEveryEndDrawAreTheTallyOfItsDraws) {
    std::array<int, 40> tally{};
    for (int end = 0; end < History.TotalDraws; ++end) {
        for (const std::uint8_t v : History.byNumber(end + 1).n) ++tally[v];
        const FrequencyChart chart = ComputeFrequencyChart(History, end);
        for (int n = 0; n <= 39; ++n) ASSERT_EQ(chart.counts[n], tally[static_cast<std::size_t>(n)]) << "end " << end << ", number " << n;
    }
}

// Runs of random draws, a few of them empty, from lengths either side of where the counting
// changes its way up to the largest archive, some starting part way into it, each added in two
// parts to the counts: every count must be the tally one by one. The last 12,000 draws are one
// draw over and over, so that a single pair's counter runs far past a byte.
TEST(NumberCounts, EveryRunAddsTheTallyOfItsDrawsOneByOne) {
    std::uint32_t seed = 88172645u;
    const auto next = [&](int n) {
        seed ^= seed << 13, seed ^= seed >> 17, seed ^= seed << 5;
        return static_cast<int>(seed % static_cast<std::uint32_t>(n));
    };
    std::vector<Draw> draws(kMaxDraws);
    for (std::size_t i = 0; i < draws.size(); ++i) {
        if (i >= draws.size() - 12000) {
            draws[i].n = {3, 17, 22, 30, 39};
            continue;
        }
        if (next(40) == 0) continue; // an empty entry counts five times for index 0
        std::uint64_t seen = 0;
        for (std::uint8_t& v : draws[i].n) {
            int x = 0;
            do x = next(39) + 1;
            while (seen >> x & 1);
            seen |= std::uint64_t{1} << x;
            v = static_cast<std::uint8_t>(x);
        }
    }
    struct Run {
        int start, length, split;
    };
    for (const Run run : {Run{0, 0, 0}, Run{0, 1, 0}, Run{5, 511, 511}, Run{0, 512, 0}, Run{1, 513, 513}, Run{3, 514, 1},
                          Run{0, 1001, 500}, Run{7, 4099, 2048}, Run{0, kMaxDraws, 600}, Run{1, kMaxDraws - 1, kMaxDraws - 600}}) {
        std::array<int, 40> tally{};
        for (int i = run.start; i < run.start + run.length; ++i)
            for (const std::uint8_t v : draws[static_cast<std::size_t>(i)].n) ++tally[v];
        NumberCounts counts;
        counts.addRun(&draws[static_cast<std::size_t>(run.start)], run.split);
        counts.addRun(&draws[static_cast<std::size_t>(run.start + run.split)], run.length - run.split);
        for (int n = 0; n <= 39; ++n)
            EXPECT_EQ(counts[n], static_cast<std::int16_t>(tally[static_cast<std::size_t>(n)]))
                << "start " << run.start << ", " << run.length << " draws, number " << n;
    }
}

// A long run with damaged draws, numbers up to 255, stays inside the counting's memory (the
// sanitizer build tells), and leaves nothing behind: the next clean run counts as before.
TEST(NumberCounts, DamagedDrawsInALongRunLeaveTheNextRunsCountsAlone) {
    std::vector<Draw> damaged(1000);
    for (std::size_t i = 0; i < damaged.size(); ++i)
        for (std::size_t k = 0; k < 5; ++k) damaged[i].n[k] = static_cast<std::uint8_t>(255 - (i * 7 + k * 51) % 216);
    NumberCounts ignored;
    ignored.addRun(damaged.data(), static_cast<int>(damaged.size()));
    std::vector<Draw> clean(600, Draw{{1, 2, 3, 38, 39}});
    NumberCounts counts;
    counts.addRun(clean.data(), static_cast<int>(clean.size()));
    for (int n = 0; n <= 39; ++n) EXPECT_EQ(counts[n], n == 1 || n == 2 || n == 3 || n == 38 || n == 39 ? 600 : 0) << n;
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

// 4,000 draws, each with number 1 and four of 2..38; number 39 is never drawn. The spread of
// 4,000 counts is beyond the floor of 0.1 pixels per count.
DrawHistory WideSpreadHistory() {
    std::vector<Draw> draws;
    for (int i = 0; i < 4000; ++i) {
        Draw d{{1, 0, 0, 0, 0}};
        for (int k = 1; k < 5; ++k) d.n[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>((4 * i + k - 1) % 37 + 2);
        draws.push_back(d);
    }
    return DrawHistory(draws);
}

TEST(FrequencyChart, ASpreadBeyondTheScaleFloorStopsBarsAtTheFrameAndLevelLinesAtTheAxis) {
    const FrequencyChart chart = ComputeFrequencyChart(WideSpreadHistory(), 3999);
    EXPECT_EQ(chart.countMax, 4000);
    EXPECT_EQ(chart.countMin, 0);
    EXPECT_DOUBLE_EQ(chart.pixelsPerCount, 0.1);
    EXPECT_EQ(chart.bars[1].top, 2);    // 400 pixels high: clamped
    EXPECT_EQ(chart.bars[1].levelY, 5);
    const auto& mid = chart.bars[2];   // about 432 counts: 43 pixels, inside the chart
    EXPECT_EQ(mid.top, 355 - static_cast<int>(chart.counts[2] * 0.1));
    EXPECT_EQ(mid.levelY, mid.top);
    EXPECT_EQ(chart.bars[39].top, 356);
}

TEST_F(FrequencyChartView, BarsOfAWideSpreadStayInsideTheWindow) {
    History = WideSpreadHistory();
    open(1004);
    front().clickButton(1020);
    settle();
    ASSERT_EQ(ViewState, 11);
    const auto& p = pixels();
    // Bar 1 at x = 54 reaches the first row inside the frame; the frame is untouched.
    EXPECT_EQ(p.pixel(54, 3), Purple);
    for (int y = 0; y < 3; ++y) EXPECT_EQ(p.pixel(54, y), Red) << y;
    int magentaAbove = 0, magentaAtAxisTop = 0;
    for (int x = 41; x < 54; ++x) {
        for (int y = 0; y < 5; ++y) magentaAbove += p.pixel(x, y) == Magenta;
        magentaAtAxisTop += p.pixel(x, 5) == Magenta;
    }
    EXPECT_EQ(magentaAbove, 0);
    EXPECT_GT(magentaAtAxisTop, 0);
}

} // namespace
} // namespace tk
