// The Frequency Analyzer: counts over the five recent periods, the count scale and its ticks, the
// bars, and the window's paint and repaint.
#include <algorithm>

#include <gtest/gtest.h>

#include "analyses/FrequencyAnalysis.h"
#include "shell/AnalysisWindow.h"
#include "resources/Colours.h"
#include "tests/support/Fixtures.h"

namespace tk {
namespace {

using testing::ProgramTest;

TEST(FrequencyAnalysis, ScaleOfEachPeriodOfTheBuiltInHistory) {
    struct Case {
        int period, countMin, countMax, pixelsPerCount, labelStep;
    };
    for (const Case& c : {Case{1, 21, 43, 15, 2}, Case{5, 0, 5, 66, 1}}) {
        const FrequencyAnalysis a = ComputeFrequencyAnalysis(History, c.period);
        EXPECT_EQ(a.countMin, c.countMin) << c.period;
        EXPECT_EQ(a.countMax, c.countMax) << c.period;
        EXPECT_EQ(a.pixelsPerCount, c.pixelsPerCount) << c.period;
        EXPECT_EQ(a.labelStep, c.labelStep) << c.period;
    }
    for (int p = 1; p <= 5; ++p) {
        const FrequencyAnalysis a = ComputeFrequencyAnalysis(History, p);
        int sum = 0;
        for (int n = 1; n <= 39; ++n) sum += a.counts[n];
        EXPECT_EQ(sum, 5 * PeriodSize[static_cast<std::size_t>(p)]) << p;
    }
}

TEST(FrequencyAnalysis, YearTicksEveryCountWithLabelsOnTheEvenOnes) {
    const FrequencyAnalysis a = ComputeFrequencyAnalysis(History, 1);
    // The values 22..43 at 15-pixel steps; 44 would stand at 345, walked but not drawn.
    ASSERT_EQ(a.ticks.size(), 22u);
    for (std::size_t i = 0; i < a.ticks.size(); ++i) {
        const int value = 22 + static_cast<int>(i);
        EXPECT_EQ(a.ticks[i].h, 15 * (value - 21));
        EXPECT_EQ(a.ticks[i].labelled, value % 2 == 0) << value;
        EXPECT_EQ(a.ticks[i].label, value % 2 == 0 ? " " + std::to_string(value) : "") << value;
    }
    EXPECT_EQ(a.footLabel, " 21");
}

TEST(FrequencyAnalysis, NumbersAtTheSmallestCountGetTheStubAndNoGuide) {
    const FrequencyAnalysis a = ComputeFrequencyAnalysis(History, 5);
    ASSERT_EQ(a.ticks.size(), 5u);
    EXPECT_EQ(a.ticks.back().h, 330);
    EXPECT_EQ(a.ticks.back().label, "  5");
    int stubs = 0;
    for (int n = 1; n <= 39; ++n) {
        const auto& bar = a.bars[static_cast<std::size_t>(n)];
        EXPECT_EQ(bar.x, 15 * n + 39);
        if (a.counts[n] == 0) {
            ++stubs;
            EXPECT_EQ(bar.top, 356) << n;
            EXPECT_FALSE(bar.guide) << n;
        } else {
            EXPECT_EQ(bar.top, 355 - 66 * a.counts[n]) << n;
            EXPECT_TRUE(bar.guide) << n;
        }
    }
    EXPECT_GT(stubs, 0);
    EXPECT_FALSE(a.bars[1].guide); // number 1 is not among the last 15 draws
}

// 39 draws in which every number comes up five times, the ring padded with empty draws.
DrawHistory EveryNumberFiveTimes() {
    std::vector<Draw> draws;
    for (int i = 0; i < 39; ++i) {
        Draw d;
        for (int k = 0; k < 5; ++k) d.n[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>((5 * i + k) % 39 + 1);
        draws.push_back(d);
    }
    return DrawHistory(draws);
}

TEST(FrequencyAnalysis, EqualCountsDrawEveryBarAsTheStub) {
    const FrequencyAnalysis a = ComputeFrequencyAnalysis(EveryNumberFiveTimes(), 1);
    EXPECT_EQ(a.countMin, 5);
    EXPECT_EQ(a.countMax, 5);
    EXPECT_EQ(a.pixelsPerCount, 331);
    ASSERT_EQ(a.ticks.size(), 1u);
    EXPECT_EQ(a.ticks[0].h, 331);
    EXPECT_EQ(a.ticks[0].label, "  6");
    for (int n = 1; n <= 39; ++n) {
        EXPECT_EQ(a.bars[static_cast<std::size_t>(n)].top, 356) << n;
        EXPECT_FALSE(a.bars[static_cast<std::size_t>(n)].guide) << n;
    }
}

class FrequencyAnalyzerView : public ProgramTest {};

TEST_F(FrequencyAnalyzerView, OpensOnTheYearWithItsButtons) {
    TimePeriod = 3;
    open(1000);
    EXPECT_EQ(ViewState, 1);
    EXPECT_EQ(TimePeriod, 1);
    EXPECT_EQ(front().buttonIds(), (std::vector<int>{717, 718, 719, 720, 721, 1013}));
    EXPECT_EQ(front().buttonRect(721), (platform::Rect{423, 395, 527, 435}));
    EXPECT_EQ(front().buttonRect(Cmd::Exit), (platform::Rect{527, 395, 632, 435}));
}

TEST_F(FrequencyAnalyzerView, PaintsTheYearChart) {
    open(1000);
    const FrequencyAnalysis a = ComputeFrequencyAnalysis(History, 1);
    const platform::Surface& s = pixels();
    EXPECT_EQ(s.pixel(1, 1), Red);
    EXPECT_EQ(s.pixel(636, 438), Red);
    EXPECT_EQ(s.pixel(40, 5), DarkGreen);
    EXPECT_EQ(s.pixel(629, 358), DarkGreen);
    // Value 22 is labelled: a long tick; 23 a short one.
    EXPECT_EQ(s.pixel(35, 340), Purple);
    EXPECT_EQ(s.pixel(35, 325), LightGrey);
    EXPECT_EQ(s.pixel(37, 325), Purple);
    for (int n = 1; n <= 39; ++n) {
        const auto& bar = a.bars[static_cast<std::size_t>(n)];
        // The line to the top leaves the top itself out; a stub is the one row 355.
        EXPECT_EQ(s.pixel(bar.x, std::min(bar.top + 1, 355)), Purple) << n;
        EXPECT_EQ(s.pixel(bar.x, 355), Purple) << n;
        if (a.counts[n] == 43) {
            EXPECT_EQ(bar.top, 25) << n;
            EXPECT_EQ(s.pixel(bar.x, 24), LightGrey) << n;
        }
        if (a.counts[n] == 21) {
            EXPECT_EQ(bar.top, 356) << n;
            EXPECT_EQ(s.pixel(bar.x, 354), LightGrey) << n;
        }
    }
    // The tallest bars stand 22 counts of 15 pixels above the foot, with a dotted guide.
    EXPECT_EQ(s.pixel(41, 25), Magenta);
    EXPECT_EQ(s.pixel(44, 25), LightGrey);
}

TEST_F(FrequencyAnalyzerView, APeriodButtonRepaintsTheChartAreaWithTheNewPeriod) {
    open(1000);
    front().clickButton(721);
    EXPECT_EQ(TimePeriod, 5);
    EXPECT_EQ(front().pendingInvalidation(), ChartArea);
    settle();
    // 3 Weeks: five counts of 66 pixels, the top tick at 355 - 330.
    EXPECT_EQ(pixels().pixel(35, 25), Purple);
    EXPECT_EQ(pixels().pixel(35, 340), LightGrey);
}

} // namespace
} // namespace tk
