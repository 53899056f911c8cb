// The Conjunction Analyzer: counts of the numbers drawn together with the tested number, the
// scale and its labels, the click that picks a number, and the window's paint.
#include <gtest/gtest.h>

#include "analyses/ConjunctionAnalysis.h"
#include "analyses/ConjunctionAnalyzerWindow.h"
#include "shell/AnalysisWindow.h"
#include "resources/Colours.h"
#include "tests/support/Fixtures.h"

namespace tk {
namespace {

using testing::ProgramTest;

// The counts run from 0 to 8 and the expected step is 317 / 8 = 39 whole pixels, so the last label
// stands 8 * 39 = 312 above the base line.
TEST(ConjunctionAnalysis, NumberOneOverTheYear) {
    const ConjunctionAnalysis a = ComputeConjunctionAnalysis(History, 1, 1);
    EXPECT_EQ(a.drawnWithCount, 37);
    EXPECT_EQ(a.countMax, 8);
    EXPECT_EQ(a.countMin, 0);
    EXPECT_EQ(a.pixelsPerCount, 39);
    EXPECT_EQ(a.labelStep, 1);
    // The tested number is in all 37 draws, but must not count as drawn together with itself.
    EXPECT_EQ(a.counts[1], 0);
    int together = 0;
    for (int n = 2; n <= 39; ++n) together += a.counts[n];
    // Each of the 37 draws holds four numbers besides 1, so the counts of 2 to 39 must add up to
    // 148. A draw missed or counted twice breaks the sum.
    EXPECT_EQ(together, 4 * 37);
    // Every value 1..8 labelled, 39 pixels apart; 9 would stand at 351, beyond 340.
    ASSERT_EQ(a.labels.size(), 8u);
    EXPECT_EQ(a.labels.front().h, 39);
    EXPECT_EQ(a.labels.back().h, 312);
    EXPECT_EQ(a.labels.back().text, "  8");
    EXPECT_EQ(a.numberText, " 1");
    EXPECT_EQ(a.drawnText, " 37");
    EXPECT_STREQ(a.timesText, "Times");
}

// With no draw to count, countMax is still 1, so the scale keeps a range of one and a step of 317
// / 1 = 317. Each bar then has its top at 356, one pixel below the base line at 355, and gets no
// level line.
TEST(ConjunctionAnalysis, ATestedNumberNotInThePeriodShowsOnlyStubs) {
    const ConjunctionAnalysis a = ComputeConjunctionAnalysis(History, 5, 1);
    EXPECT_EQ(a.drawnWithCount, 0);
    EXPECT_STREQ(a.timesText, "Times");
    EXPECT_EQ(a.countMax, 1);
    EXPECT_EQ(a.countMin, 0);
    EXPECT_EQ(a.pixelsPerCount, 317);
    EXPECT_EQ(a.labelStep, 1);
    ASSERT_EQ(a.labels.size(), 1u);
    EXPECT_EQ(a.labels[0].h, 317); // the label at (8, 30), its tick at y 38
    EXPECT_EQ(a.labels[0].text, "  1");
    EXPECT_EQ(a.footLabel, "  0");
    for (int n = 2; n <= 39; ++n) {
        EXPECT_EQ(a.bars[static_cast<std::size_t>(n)].top, 356) << n;
        EXPECT_FALSE(a.bars[static_cast<std::size_t>(n)].levelLine) << n;
    }
}

// Draws of {2,3,4,5,6} with the tested number 1 in place of 2 in the first `withOne` of them.
DrawHistory OneDrawnIn(int withOne) {
    std::vector<Draw> draws(260, Draw{{2, 3, 4, 5, 6}});
    // Works back from the end of the vector: withOne 2 changes elements 259 and 258, and elements
    // 0 to 257 keep their 2.
    for (int i = 0; i < withOne; ++i) draws[static_cast<std::size_t>(259 - i)] = Draw{{1, 3, 4, 5, 6}};
    return DrawHistory(draws);
}

// The cases stand on both sides of the singular: 0 and 2 read "Times", and 1 alone reads "Time".
TEST(ConjunctionAnalysis, OneDrawReadsTimeAndAnyOtherCountTimes) {
    for (auto [withOne, times] : {std::pair{0, "Times"}, {1, "Time"}, {2, "Times"}}) {
        const ConjunctionAnalysis a = ComputeConjunctionAnalysis(OneDrawnIn(withOne), 1, 1);
        EXPECT_EQ(a.drawnWithCount, withOne);
        EXPECT_STREQ(a.timesText, times) << withOne;
    }
}

TEST(ConjunctionAnalysis, EqualCountsOfAllOtherNumbersDrawEveryBarAsTheStub) {
    // 19 draws with 1, in which each of 2..39 comes up twice.
    std::vector<Draw> draws;
    for (int i = 0; i < 19; ++i) {
        Draw d{{1, 0, 0, 0, 0}};
        // 4 * i + k runs through 0 to 75, which is twice round the 38 numbers 2 to 39. Draw 0 gets
        // 2, 3, 4, 5; draw 9 wraps round and gets 38, 39, 2, 3, so its slots are not in ascending
        // order.
        for (int k = 0; k < 4; ++k) d.n[static_cast<std::size_t>(k + 1)] = static_cast<std::uint8_t>((4 * i + k) % 38 + 2);
        draws.push_back(d);
    }
    const ConjunctionAnalysis a = ComputeConjunctionAnalysis(DrawHistory(draws), 1, 1);
    EXPECT_EQ(a.drawnWithCount, 19);
    EXPECT_EQ(a.countMin, 2);
    EXPECT_EQ(a.countMax, 2);
    // Maximum and minimum are both 2, a range of zero. The step must come out as 317, as for a
    // range of one, and not fail on a division by zero.
    EXPECT_EQ(a.pixelsPerCount, 317);
    for (int n = 2; n <= 39; ++n) {
        EXPECT_EQ(a.bars[static_cast<std::size_t>(n)].top, 356) << n;
        EXPECT_FALSE(a.bars[static_cast<std::size_t>(n)].levelLine) << n;
    }
}

class ConjunctionAnalyzerView : public ProgramTest {
protected:
    // The cast to a reference throws if another window is in front, so call this after open(1002)
    // has brought the analyzer up.
    ConjunctionAnalyzerWindow& window() { return dynamic_cast<ConjunctionAnalyzerWindow&>(front()); }
};

// Both globals are set away from what the window might choose itself: opening must put the period
// back to 1 and leave the tested number at 17.
TEST_F(ConjunctionAnalyzerView, OpensOnTheYearKeepingTheTestedNumber) {
    TestedNumber = 17;
    TimePeriod = 4;
    open(1002);
    EXPECT_EQ(ViewState, 3);
    EXPECT_EQ(TimePeriod, 1);
    EXPECT_EQ(TestedNumber, 17);
    EXPECT_EQ(window().clickX(), kNoConjunctionClick);
    EXPECT_EQ(front().buttonIds(), (std::vector<int>{717, 718, 719, 720, 721, 1013}));
}

TEST_F(ConjunctionAnalyzerView, AClickOnTheChartPicksTheNumberOfItsColumn) {
    open(1002);
    struct Case {
        int x, y;
        int number; // 0: ignored
    };
    // A column is 15 pixels wide and that of 1 starts at x 47, so the number is (x - 47) / 15 + 1:
    // 61 gives 1, 62 gives 2, 300 gives 17. Columns end at 631, and y counts from 31 to 392. The
    // last four cases lie one pixel outside each edge.
    for (const Case& c : {Case{47, 200, 1}, Case{61, 200, 1}, Case{62, 200, 2}, Case{631, 200, 39}, Case{300, 31, 17},
                          Case{300, 392, 17}, Case{632, 200, 0}, Case{46, 200, 0}, Case{300, 393, 0}, Case{300, 30, 0}}) {
        TestedNumber = 5;
        // Lets the paint left by the previous case run. The ignored clicks expect no stored click
        // and nothing to repaint, which would fail on leftovers from an accepted one.
        settle();
        front().pressLeftButton(c.x, c.y);
        if (c.number) {
            EXPECT_EQ(TestedNumber, c.number) << c.x << "," << c.y;
            EXPECT_EQ(window().clickX(), c.x);
            EXPECT_EQ(front().pendingInvalidation(), ChartArea);
        } else {
            EXPECT_EQ(TestedNumber, 5) << c.x << "," << c.y;
            EXPECT_EQ(window().clickX(), kNoConjunctionClick);
            EXPECT_TRUE(front().pendingInvalidation().empty());
        }
    }
}

TEST_F(ConjunctionAnalyzerView, APeriodButtonAfterAClickKeepsTheNumber) {
    open(1002);
    front().pressLeftButton(62, 100);
    settle();
    // The paint for the new period must not take the number from the earlier click again or fall
    // back to another one, so 2 has to survive both the button and the repaint.
    front().clickButton(721);
    EXPECT_EQ(TimePeriod, 5);
    settle();
    EXPECT_EQ(TestedNumber, 2);
    // The label of 2 stands in yellow, that of 1 in dark red: units digits at (15n + 35, 376).
    auto hasColour = [&](int x0, Rgb colour) {
        // Searches the whole 8 by 16 pixel box of the digit, so the test does not depend on the
        // shape of the glyph.
        for (int y = 376; y < 392; ++y)
            for (int x = x0; x < x0 + 8; ++x)
                if (pixels().pixel(x, y) == colour) return true;
        return false;
    };
    EXPECT_TRUE(hasColour(65, Yellow));
    EXPECT_FALSE(hasColour(65, DarkRed));
    EXPECT_TRUE(hasColour(50, DarkRed));
}

TEST_F(ConjunctionAnalyzerView, PaintsTheBarsOfNumberOne) {
    open(1002);
    const ConjunctionAnalysis a = ComputeConjunctionAnalysis(History, 1, 1);
    const platform::Surface& s = pixels();
    EXPECT_EQ(s.pixel(1, 1), Red);
    EXPECT_EQ(s.pixel(36, 355 - 39), Purple); // the tick of the value 1
    EXPECT_EQ(s.pixel(36, 355 - 40), LightGrey);
    for (int n = 2; n <= 39; ++n) {
        const auto& bar = a.bars[static_cast<std::size_t>(n)];
        EXPECT_EQ(s.pixel(bar.x, 355), DarkBlue) << n;
        // Eight is the maximum, so these bars reach 355 - 312 = 43. The level line is expected on
        // that same row, so the bar's colour is tested one row below its top and one row above.
        if (a.counts[n] == 8) {
            EXPECT_EQ(bar.top, 355 - 8 * 39);
            EXPECT_EQ(s.pixel(bar.x, bar.top + 1), DarkBlue) << n;
            EXPECT_NE(s.pixel(bar.x, bar.top - 1), DarkBlue) << n;
        }
    }
    // The level line of the tallest bars starts at x 44.
    EXPECT_EQ(s.pixel(44, 355 - 8 * 39), Magenta);
    EXPECT_EQ(s.pixel(43, 355 - 8 * 39), LightGrey);
}

} // namespace
} // namespace tk
