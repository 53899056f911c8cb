// The trend graph: its count and date texts, the random walk of the tested number, and the line
// as the window draws it.
#include <cmath>

#include <gtest/gtest.h>

#include "analyses/TrendGraph.h"
#include "resources/Colours.h"
#include "tests/support/Fixtures.h"

namespace tk {
namespace {

using testing::ProgramTest;

TEST(TrendGraph, CountAndEndDateTexts) {
    struct Case {
        int start, limit;
        const char* count;
        int endIndex;
    };
    for (const Case& c : {Case{0, 1000, "600  Draws", 599}, Case{399, 1000, "600  Draws", 998}, Case{400, 1000, "600  Draws", 999},
                          Case{401, 1000, "599  Draws", 999}, Case{998, 1000, "2  Draws", 999}, Case{999, 1000, "1 Draw", 999}}) {
        const TrendGraph g = ComputeTrendGraph(History, c.start, c.limit, 1);
        EXPECT_EQ(g.countText, c.count) << c.start;
        EXPECT_EQ(g.endDateText, EndDateText(c.endIndex)) << c.start;
        EXPECT_EQ(g.line.size(), std::min(600, c.limit - c.start) + 1u) << c.start;
        EXPECT_EQ(g.line.back().x, 7 + std::min(600, c.limit - c.start)) << c.start;
    }
    EXPECT_EQ(EndDateText(599), "Tuesday  August 15, 1995");
    EXPECT_EQ(EndDateText(999), "Wednesday  February 26, 1997");
    EXPECT_EQ(EndDateText(399), "Tuesday  November  8, 1994");
}

TEST(TrendGraph, AHitLiftsTheLineAndAMissLowersIt) {
    // Draw 1000 is {13, 16, 18, 19, 23}.
    EXPECT_EQ(ComputeTrendGraph(History, 999, 1000, 13).line, (std::vector<TrendPoint>{{7, 220}, {8, 213}}));
    EXPECT_EQ(ComputeTrendGraph(History, 999, 1000, 1).line, (std::vector<TrendPoint>{{7, 220}, {8, 221}}));
    EXPECT_EQ(ComputeTrendGraph(History, 999, 1000, 39).numberText, "39");
    EXPECT_EQ(ComputeTrendGraph(History, 999, 1000, 7).numberText, " 7");
}

TEST(TrendGraph, FiveHitsInThirtyNineDrawsKeepTheLineLevel) {
    std::vector<Draw> draws(39, Draw{{2, 3, 4, 5, 6}});
    for (int i : {0, 8, 16, 24, 38}) draws[static_cast<std::size_t>(i)] = Draw{{1, 3, 4, 5, 6}};
    draws[20] = Draw{}; // an empty entry is a miss
    const TrendGraph g = ComputeTrendGraph(DrawHistory(draws), 0, 39, 1);
    ASSERT_EQ(g.line.size(), 40u);
    EXPECT_EQ(g.line[1].y, 213);
    EXPECT_TRUE(g.line.back().y == 219 || g.line.back().y == 220) << g.line.back().y;
    EXPECT_EQ(g.countText, "39  Draws");
}

// The walk step by step, each point its level truncated, for any start and limit, a limit at or
// before the start included.
TEST(TrendGraph, TheLineIsTheWalkOfEveryPlottedDraw) {
    struct Case {
        int start, limit, tested;
    };
    for (const Case& c : {Case{0, 1000, 15}, Case{0, 599, 2}, Case{400, 1000, 27}, Case{401, 1000, 39}, Case{998, 1000, 16},
                          Case{500, 500, 5}, Case{600, 400, 5}}) {
        std::vector<TrendPoint> walk{{7, 220}};
        double level = TrendStartLevel;
        for (int d = c.start; d < std::min(c.start + 600, c.limit); ++d) {
            level += History.byNumber(d + 1).contains(c.tested) ? HitStep : MissStep;
            walk.push_back({walk.back().x + 1, static_cast<int>(std::trunc(level))});
        }
        EXPECT_EQ(ComputeTrendGraph(History, c.start, c.limit, c.tested).line, walk) << c.start << ".." << c.limit;
    }
}

class TrendGraphView : public ProgramTest {
protected:
    void expectLine(const TrendGraph& g) {
        // Each point but the last starts the next segment, so it is drawn.
        for (std::size_t i = 0; i + 1 < g.line.size(); i += 37) EXPECT_EQ(pixels().pixel(g.line[i].x, g.line[i].y), Red) << i;
    }
};

TEST_F(TrendGraphView, ShowsTheTestedNumbersWalkFromTheStartDraw) {
    open(1007);
    front().clickButton(Cmd::EightAhead);
    front().clickButton(Cmd::ViewButton);
    settle();
    ASSERT_EQ(ViewState, 12);
    EXPECT_EQ(front().buttonIds(), (std::vector<int>{1015, 1016, 1017}));
    EXPECT_EQ(front().buttonRect(Cmd::ExitView), (Rect{423, 395, 632, 435}));
    EXPECT_EQ(SelectedDraw, 8);
    EXPECT_EQ(DateText, "Friday April 17, 1992");
    EXPECT_EQ(pixels().pixel(300, 220), Blue);   // zero level
    EXPECT_EQ(pixels().pixel(9, 220 - 18 * 9), Yellow); // first dot of the top grid line
    expectLine(ComputeTrendGraph(History, 8, 1000, 1));

    front().clickButton(Cmd::NumberUp);
    settle();
    EXPECT_EQ(TestedNumber, 2);
    expectLine(ComputeTrendGraph(History, 8, 1000, 2));
    front().clickButton(Cmd::NumberDown);
    front().clickButton(Cmd::NumberDown);
    settle();
    EXPECT_EQ(TestedNumber, 39);
    expectLine(ComputeTrendGraph(History, 8, 1000, 39));

    front().clickButton(Cmd::ExitView);
    settle();
    EXPECT_EQ(ViewState, 8);
    EXPECT_EQ(SelectedDraw, 8);
}

// The walk is not clipped: it runs over the frame and under the buttons wherever the number
// runs far ahead or behind. The redraw after a number change must come out as a fresh paint of
// the new number would, with nothing of the previous number's line left.
TEST_F(TrendGraphView, ANumberChangeRedrawsAsAFreshPaint) {
    struct Case {
        int steps;  // One Ahead presses before View Graph
        int tested; // the number the graph opens with
        int command; // a button, or 0 for the number menu, every number in turn
    };
    for (const Case& c : {Case{5, 27, Cmd::NumberUp}, Case{5, 28, Cmd::NumberDown}, Case{0, 1, Cmd::NumberDown},
                          Case{400, 24, Cmd::NumberUp}, Case{5, 27, 0}}) {
        TestedNumber = static_cast<std::int16_t>(c.tested);
        open(1007);
        for (int i = 0; i < c.steps; ++i) front().clickButton(Cmd::OneAhead);
        front().clickButton(Cmd::ViewButton);
        settle();
        ASSERT_EQ(ViewState, 12);
        for (int k = 0; k < 39; ++k) {
            const int before = TestedNumber;
            if (c.command)
                front().clickButton(c.command);
            else
                front().chooseMenuItem(Cmd::NumberFirst + k);
            EXPECT_EQ(pixelsOffAFreshPaint(), 0) << "from draw " << c.steps << ", " << before << " -> " << TestedNumber;
        }
        front().clickButton(Cmd::ExitView);
        front().clickButton(Cmd::Exit);
        settle();
    }
}

} // namespace
} // namespace tk
