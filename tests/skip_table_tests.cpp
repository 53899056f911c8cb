// The Skipping Habit Table: the tally of skip lengths on small histories and on the built-in one,
// the texts of its header, and the window redrawing its table at once after every change.
#include <map>
#include <numeric>

#include <gtest/gtest.h>

#include "analyses/SkipTable.h"
#include "history/DrawHistory.h"
#include "resources/Colours.h"
#include "shell/Primitives.h"
#include "shell/SharedState.h"
#include "tests/support/Fixtures.h"

namespace tk {
namespace {

using testing::ProgramTest;

// Two of the tally cases put this number in the newest draw and others leave it out, so both ends
// of a skip are covered by one number.
constexpr int kTested = 39;

// total draws; number 39 drawn in the given draws and in no other.
DrawHistory historyWith(int total, std::initializer_list<int> appearances) {
    std::vector<Draw> draws(static_cast<std::size_t>(total), Draw{{1, 2, 3, 4, 5}});
    for (int i : appearances) draws[static_cast<std::size_t>(i - 1)] = Draw{{2, 3, kTested, 4, 5}};
    return DrawHistory(std::move(draws));
}

// Comparing this map with an expected one also proves that the cells left out of it are zero, so a
// skip counted twice or in a neighbouring cell fails the test.
std::map<int, int> nonZero(const SkipCounts& counts) {
    std::map<int, int> cells;
    for (std::size_t k = 0; k < counts.size(); ++k)
        if (counts[k] != 0) cells[static_cast<int>(k)] = counts[k];
    return cells;
}

// A skip is the number of draws between two appearances, or before the first one. Cell 99 also
// takes the longer ones: 39 first drawn in draw 151 has skipped 150 draws and lands there.
TEST(SkipTally, SkipLengthsLandInTheirCells) {
    // In the window-edge case the last 15 of 100 draws are 86..100. Draw 86 follows 85 with a skip
    // of 0, and the 14 draws after it are the running skip. The skip of 84 that ended in draw 85
    // falls outside and is not tallied.
    const struct {
        const char* what;
        int total;
        std::initializer_list<int> appearances;
        int period;
        std::map<int, int> cells;
    } cases[] = {
        {"consecutive appearances", 6, {5, 6}, 6, {{4, 1}, {0, 1}}},
        {"first appearance in draw 1", 3, {1, 2, 3}, 6, {{0, 3}}},
        {"a skip of 98", 100, {1, 100}, 6, {{0, 1}, {98, 1}}},
        {"a skip of 99", 101, {1, 101}, 6, {{0, 1}, {99, 1}}},
        {"a skip of 150", 151, {151}, 6, {{99, 1}}},
        {"never drawn in 1000 draws", 1000, {}, 6, {{99, 1}}},
        {"drawn in the newest draw: no running skip", 20, {20}, 5, {{19, 1}}},
        {"the running skip counts whatever the period", 300, {10}, 5, {{99, 1}}},
        {"a skip ending in the window keeps its full length", 100, {50, 90}, 5, {{39, 1}, {10, 1}}},
        {"window edge: draw 86 is the first of the last 15", 100, {85, 86}, 5, {{0, 1}, {14, 1}}},
        {"the year tallies the skips ending in draws 741..1000", 1000, {740, 741, 1000}, 1, {{0, 1}, {99, 1}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(nonZero(TallySkips(historyWith(c.total, c.appearances), kTested, c.period)), c.cells) << c.what;
    }
}

// This recounts the appearances straight from the draws, so it holds for whatever the built-in
// history contains and would catch a skip lost or tallied twice at the start of a window.
TEST(SkipTally, CellsSumToTheAppearancesInTheWindowPlusTheRunningSkip) {
    for (int number = 1; number <= 39; ++number)
        for (int period = 1; period <= 6; ++period) {
            const SkipCounts counts = TallySkips(History, number, period);
            const int window = SkipWindow(period, History.TotalDraws);
            int appearances = 0;
            for (int i = History.TotalDraws - window + 1; i <= History.TotalDraws; ++i) appearances += History.byNumber(i).contains(number);
            // A number in the newest draw has no skip still running; otherwise the unfinished one
            // adds exactly one to the sum.
            const int running = History.byNumber(History.TotalDraws).contains(number) ? 0 : 1;
            EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0), appearances + running) << number << " period " << period;
        }
}

TEST(SkipTally, TheLastFifteenBuiltInDraws) {
    EXPECT_EQ(nonZero(TallySkips(History, 1, 5)), (std::map<int, int>{{16, 1}}));
    // Number 13 is in draw 1000. The skip of 11 puts its appearance before that in draw 988, still
    // within 986..1000, and the skip of 14 that ended there began after draw 973, outside the
    // window.
    EXPECT_EQ(nonZero(TallySkips(History, 13, 5)), (std::map<int, int>{{11, 1}, {14, 1}}));
}

TEST(SkipTable, AllDrawsFollowTheHistoryAsItGrows) {
    EXPECT_EQ(SkipWindow(6, History.TotalDraws), 1000);
    EXPECT_EQ(ComputeSkipTable(History, 13, 6).drawCount, "1000");
    // The copy takes the new draw, so History stays at 1000 draws and can serve as the baseline
    // below.
    DrawHistory grown = History;
    ASSERT_TRUE(grown.EnterNextDraw(Draw{{13, 1, 2, 3, 4}}));
    const SkipTable table = ComputeSkipTable(grown, 13, 6);
    EXPECT_EQ(table.drawCount, "1001");
    // Consecutive appearances in draws 1000 and 1001 now, and no running skip.
    EXPECT_EQ(table.counts[0], ComputeSkipTable(History, 13, 6).counts[0] + 1);
    // The draw count is a text of the whole-history period; a fixed period leaves it empty because
    // its title already states the number of draws.
    EXPECT_EQ(ComputeSkipTable(grown, 13, 5).drawCount, "");
}

TEST(SkipTable, TextsOfTheNumberTheCellsAndThePeriods) {
    const SkipTable table = ComputeSkipTable(History, 7, 6);
    // One-digit numbers are padded on the left to line up with two-digit ones. Counts are padded
    // to three characters in the same way, but a zero count gives an empty text rather than a 0.
    EXPECT_EQ(table.testedText, " 7  ");
    EXPECT_EQ(ComputeSkipTable(History, 13, 1).testedText, "13  ");
    EXPECT_EQ(ComputeSkipTable(History, 13, 5).cells[11], "  1");
    EXPECT_EQ(ComputeSkipTable(History, 13, 5).cells[12], "");
    // The blanks are part of what is tested: they paint over what a longer title left behind, so
    // trimming them would leave old letters in the header.
    const char* titles[] = {
        "       Past Year - 260 Draws      ", "      Past 6 Months - 130 Draws", "      Past 3 Months - 65 Draws  ",
        "      Past 6 Weeks - 30 Draws   ", "       Past 3 Weeks - 15 Draws  ", "  Draws since March 20, 1992    ",
    };
    for (int period = 1; period <= 6; ++period)
        EXPECT_EQ(ComputeSkipTable(History, 1, period).periodTitle, titles[period - 1]) << period;
}

class SkipTableView : public ProgramTest {
protected:
    // Purple text pixels inside cell (q, c).
    int inkInCell(int q, int c) {
        // Cells repeat every 40 pixels across and 30 down. The area is 25 by 16 pixels and stays
        // clear of the grid lines: cell (1, 6), a skip of 16, covers x 387..411 and y 100..115.
        int ink = 0;
        for (int x = 147 + 40 * c; x < 172 + 40 * c; ++x)
            for (int y = 70 + 30 * q; y < 86 + 30 * q; ++y) ink += pixels().pixel(x, y) == Purple;
        return ink;
    }
    // The 1 marks a cell with something drawn in it, not its count. Row and column are the tens
    // and units of the skip length.
    std::map<int, int> inkedCells() {
        std::map<int, int> cells;
        for (int k = 0; k < 100; ++k)
            if (inkInCell(k / 10, k % 10) > 0) cells[k] = 1;
        return cells;
    }
    // The header strip from the draw count to the tested-number label.
    std::vector<Rgb> header() {
        std::vector<Rgb> strip;
        for (int x = 200; x < 500; ++x)
            for (int y = 7; y < 23; ++y) strip.push_back(pixels().pixel(x, y));
        return strip;
    }
};

TEST_F(SkipTableView, OpensWithTheGridAndTheYearOfTheTestedNumber) {
    // Set before the window opens, so that its first painting already shows this number.
    TestedNumber = 13;
    open(1008);
    ASSERT_EQ(ViewState, 9);
    EXPECT_EQ(TimePeriod, 1);
    EXPECT_EQ(front().buttonIds(), (std::vector<int>{1015, 1016, 1013}));
    EXPECT_EQ(front().buttonRect(Cmd::NumberUp), (Rect{215, 395, 423, 435}));
    EXPECT_EQ(front().buttonRect(Cmd::Exit), (Rect{423, 395, 632, 435}));
    EXPECT_EQ(front().menuBarTexts(), (std::vector<std::string>{"Number to Test", "Time-Period", "Help"}));
    const platform::Surface& p = pixels();
    EXPECT_EQ(p.pixel(1, 200), Red);
    EXPECT_EQ(p.pixel(300, 32), Red);  // thick lines, width 5
    EXPECT_EQ(p.pixel(300, 30), Red);
    EXPECT_EQ(p.pixel(138, 200), Red);
    EXPECT_EQ(p.pixel(300, 93), Blue); // thin grid, width 2
    EXPECT_EQ(p.pixel(178, 200), Blue);
    EXPECT_EQ(p.pixel(179, 200), Blue);
    EXPECT_EQ(p.pixel(180, 200), LightGrey);
    // The expected cells come from the same computation the window shows, so this checks the
    // drawing; the tally itself is tested above.
    const SkipTable table = ComputeSkipTable(History, 13, 1);
    std::map<int, int> counted;
    for (int k = 0; k < 100; ++k)
        if (table.counts[static_cast<std::size_t>(k)] > 0) counted[k] = 1;
    EXPECT_EQ(inkedCells(), counted);
}

TEST_F(SkipTableView, NumberAndPeriodChangesRedrawTheTableAtOnce) {
    TestedNumber = 2;
    open(1008);
    front().clickButton(Cmd::NumberDown); // 2 -> 1
    front().chooseMenuItem(105);
    // Nothing may be waiting to be repainted here: the change has to be on the surface already,
    // not left for a later paint.
    EXPECT_TRUE(front().pendingInvalidation().empty());
    EXPECT_EQ(TestedNumber, 1);
    EXPECT_EQ(inkedCells(), (std::map<int, int>{{16, 1}}));

    front().chooseMenuItem(613);
    EXPECT_TRUE(front().pendingInvalidation().empty());
    EXPECT_EQ(inkedCells(), (std::map<int, int>{{11, 1}, {14, 1}}));

    front().clickButton(Cmd::NumberDown);
    front().clickButton(Cmd::NumberDown); // 13 -> 11
    front().clickButton(Cmd::NumberUp); // -> 12
    EXPECT_EQ(TestedNumber, 12);
    front().chooseMenuItem(601);
    // Stepping down from 1 wraps round to 39, and stepping up from there returns to 1.
    front().clickButton(Cmd::NumberDown);
    EXPECT_EQ(TestedNumber, 39);
    front().clickButton(Cmd::NumberUp);
    EXPECT_EQ(TestedNumber, 1);
    EXPECT_TRUE(front().pendingInvalidation().empty());
}

TEST_F(SkipTableView, EachPeriodsHeaderWipesOutTheOneBefore) {
    // The header each period shows when the window opens with it...
    std::vector<std::vector<Rgb>> fresh(7);
    for (int period = 1; period <= 6; ++period) {
        open(1008);
        front().chooseMenuItem(100 + period);
        // A full repaint clears whatever the period shown at opening left in the header, so the
        // strip kept is a true reference.
        front().invalidateAll();
        settle();
        fresh[static_cast<std::size_t>(period)] = header();
        front().clickButton(Cmd::Exit);
        settle();
    }
    // ...is what it shows after any other period, since the blanks overwrite longer titles.
    open(1008);
    // The order mixes long and short titles and follows period 6 with others twice, so its draw
    // count must be wiped out as well.
    for (int period : {6, 2, 1, 4, 6, 3, 5, 1}) {
        front().chooseMenuItem(100 + period);
        EXPECT_EQ(header(), fresh[static_cast<std::size_t>(period)]) << "period " << period;
    }

    // All draws: the count in yellow ahead of the title.
    front().chooseMenuItem(106);
    EXPECT_EQ(TimePeriod, 6);
    int yellow = 0;
    for (int x = 200; x < 240; ++x)
        for (int y = 7; y < 23; ++y) yellow += pixels().pixel(x, y) == Yellow;
    EXPECT_GT(yellow, 0);
    // The same text drawn on a plain surface of the same background gives the exact pixels to
    // expect, with no need to know the font.
    platform::Surface reference(80, 16, LightGrey);
    reference.setBackgroundColour(LightGrey);
    DrawText(reference, Yellow, 0, 0, "1000");
    int differing = 0;
    for (int x = 0; x < 30; ++x)
        for (int y = 0; y < 16; ++y) differing += pixels().pixel(200 + x, 7 + y) != reference.pixel(x, y);
    EXPECT_EQ(differing, 0);
}

TEST_F(SkipTableView, AFourDigitCountIsDrawnWholeBetweenTheGridLinesAndWipedOutByAShorterOne) {
    // 1,200 draws that all hold number 1: 1,200 skips of length 0 since the first draw.
    History = DrawHistory(std::vector<Draw>(1200, Draw{{1, 2, 3, 4, 5}}));
    TestedNumber = 1;
    open(1008);
    front().chooseMenuItem(106);
    // Four characters take 32 pixels, so the count spans x 143..174, between the thick line at 140
    // and the thin one at 178.
    platform::Surface reference(32, 16, LightGrey);
    reference.setBackgroundColour(LightGrey);
    DrawText(reference, Purple, 0, 0, "1200");
    int differing = 0;
    for (int x = 0; x < 32; ++x)
        for (int y = 0; y < 16; ++y) differing += pixels().pixel(143 + x, 70 + y) != reference.pixel(x, y);
    EXPECT_EQ(differing, 0);
    for (int y = 70; y < 86; ++y) {
        EXPECT_EQ(pixels().pixel(140, y), Red) << y; // the thick line left of the cells
        EXPECT_EQ(pixels().pixel(178, y), Blue) << y;
    }

    front().chooseMenuItem(105); // 15 skips of length 0 in the last 15 draws
    // These four columns lie left of where a shorter count starts, so clearing just that count's
    // own width would leave part of the old first digit here.
    int leftover = 0;
    for (int x = 143; x < 147; ++x)
        for (int y = 70; y < 86; ++y) leftover += pixels().pixel(x, y) != LightGrey;
    EXPECT_EQ(leftover, 0);
    // Without this, a cell wiped and never redrawn would pass too.
    EXPECT_GT(inkInCell(0, 0), 0);
}

} // namespace
} // namespace tk
