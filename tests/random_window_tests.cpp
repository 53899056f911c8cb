// The random set and its window: the seed from the clock, five distinct numbers, the same set for
// the same hundredth, and the five sorted digit boxes as drawn.
#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "analyses/DigitGlyphs.h"
#include "analyses/RandomDisplay.h"
#include "analyses/RandomSet.h"
#include "resources/Colours.h"
#include "shell/SharedState.h"
#include "tests/support/Fixtures.h"

namespace tk {
namespace {

using testing::ProgramTest;
using Set = std::array<std::uint8_t, 5>;

Set generateAt(TimeOfDay t) {
    RandomClock = [t] { return t; };
    GenerateRandomSet();
    return RandomSet;
}

TEST(RandomSet, SeedPacksSecondAndHundredthsAboveHourAndMinute) {
    EXPECT_EQ(SeedFromTime({0, 0, 0, 0}), 0u);
    EXPECT_EQ(SeedFromTime({10, 20, 30, 40}), 505940500u);
    EXPECT_EQ(SeedFromTime({23, 59, 59, 99}), (59u * 256u + 99u) * 65536u + 23u * 256u + 59u);
    EXPECT_EQ(SeedFromTime({12, 0, 0, 2}), 134144u);
}

TEST(RandomSet, SetsOfKnownTimes) {
    const struct {
        TimeOfDay time;
        Set set;
    } cases[] = {
        {{10, 20, 30, 40}, {7, 31, 24, 32, 10}},
        {{0, 0, 0, 0}, {1, 2, 34, 8, 11}},
        {{23, 59, 59, 99}, {33, 14, 19, 37, 38}},
        // The fifth candidate repeats the fourth, 37, and is drawn again.
        {{12, 0, 0, 2}, {17, 4, 16, 37, 31}},
    };
    for (const auto& c : cases) EXPECT_EQ(generateAt(c.time), c.set) << c.time.hour << ":" << c.time.minute;
}

TEST(RandomSet, EverySetHoldsFiveDistinctNumbersFrom1To39) {
    for (int second = 0; second < 60; ++second)
        for (int hundredths = 0; hundredths < 100; ++hundredths) {
            const Set set = generateAt({13, 37, second, hundredths});
            const std::set<int> distinct(set.begin(), set.end());
            ASSERT_EQ(distinct.size(), 5u) << second << "." << hundredths;
            ASSERT_GE(*distinct.begin(), 1);
            ASSERT_LE(*distinct.rbegin(), 39);
        }
}

TEST(RandomSet, TheSameHundredthGivesTheSameSet) {
    const Set first = generateAt({8, 15, 42, 7});
    EXPECT_EQ(generateAt({8, 15, 42, 7}), first);
    EXPECT_NE(generateAt({8, 15, 42, 8}), first);
}

TEST(RandomDisplay, SortedSlotsAlternateRowsInTheirColours) {
    Set set{30, 7, 10, 25, 3};
    SortRandomSet(set);
    EXPECT_EQ(set, (Set{3, 7, 10, 25, 30}));
    const auto slots = RandomSlots(set);
    const Rgb boxes[] = {Yellow, Green, Cyan, Magenta, Red};
    const Rgb digits[] = {Blue, Orange, Magenta, Yellow, Green};
    for (std::size_t k = 0; k < 5; ++k) {
        EXPECT_EQ(slots[k].rowOffset, k % 2 == 0 ? 0 : 198);
        EXPECT_EQ(slots[k].boxColour, boxes[k]);
        EXPECT_EQ(slots[k].digitColour, digits[k]);
    }
    EXPECT_EQ(slots[2].tens, 1);
    EXPECT_EQ(slots[2].units, 0);
    EXPECT_EQ(slots[0].tens, 0);
    EXPECT_EQ(slots[0].units, 3);
}

class RandomView : public ProgramTest {
protected:
    // Probes the middle of every cell of the digit at x0: lit cells in colour, the rest grey.
    void expectDigit(int digit, int x0, int rowOffset, Rgb colour) {
        for (int r = 0; r <= 6; ++r)
            for (int c = 0; c <= 2; ++c) {
                const int x = x0 + 10 * c + 1, y = 19 * r + 38 + rowOffset;
                const bool lit = digit >= 0 && GlyphCellLit(digit, r, c);
                EXPECT_EQ(pixels().pixel(x, y), lit ? colour : LightGrey) << "digit " << digit << " row " << r << " cell " << c;
            }
    }
    void expectShows(const Set& sorted) {
        const Rgb boxes[] = {Yellow, Green, Cyan, Magenta, Red};
        const Rgb digits[] = {Blue, Orange, Magenta, Yellow, Green};
        for (int k = 0; k < 5; ++k) {
            const int v = sorted[static_cast<std::size_t>(k)], d = k % 2 == 0 ? 0 : 198;
            const Rgb colour = digits[k];
            EXPECT_EQ(pixels().pixel(18 + 120 * k, 100 + d), boxes[k]) << k;
            EXPECT_EQ(pixels().pixel(139 + 120 * k, 100 + d), boxes[k]) << k;
            EXPECT_EQ(pixels().pixel(80 + 120 * k, 10 + d), boxes[k]) << k;
            // The box of the other row is empty.
            EXPECT_EQ(pixels().pixel(80 + 120 * k, 198 - d + 100), LightGrey) << k;
            expectDigit(v >= 10 ? v / 10 : -1, 120 * k + 47, d, colour);
            expectDigit(v % 10, 120 * k + 90, d, colour);
        }
    }
};

TEST_F(RandomView, ShowsTheStartUpSetSortedWithOneDigitAndRoundValues) {
    // The fixture's clock drew {7, 31, 24, 32, 10} at start-up.
    open(1009);
    ASSERT_EQ(ViewState, 10);
    EXPECT_EQ(front().buttonIds(), (std::vector<int>{1019, 1013}));
    EXPECT_EQ(front().buttonRect(Cmd::GenerateRandom), (Rect{7, 386, 417, 436}));
    EXPECT_EQ(front().buttonRect(Cmd::Exit), (Rect{417, 386, 632, 436}));
    EXPECT_EQ(front().menuBarTexts(), std::vector<std::string>{"Help"});
    EXPECT_EQ(pixels().pixel(1, 300), Magenta);
    EXPECT_EQ(RandomSet, (Set{7, 10, 24, 31, 32}));
    expectShows(RandomSet);
    // A lit cell is a solid block x0 - 3 .. x0 + 6 wide, 20 rows from its top.
    EXPECT_EQ(pixels().pixel(90 - 3, 28), Blue);   // the 7's top row, slot 0
    EXPECT_EQ(pixels().pixel(90 - 4, 28), LightGrey);
    EXPECT_EQ(pixels().pixel(110 + 6, 47), Blue);
    EXPECT_EQ(pixels().pixel(110 + 7, 47), LightGrey);
}

TEST_F(RandomView, GenerateRepaintsWithTheNewSetWhichOutlivesTheWindow) {
    open(1009);
    RandomClock = [] { return TimeOfDay{12, 0, 0, 2}; };
    front().clickButton(Cmd::GenerateRandom);
    EXPECT_EQ(front().pendingInvalidation(), ChartArea);
    settle();
    EXPECT_EQ(RandomSet, (Set{4, 16, 17, 31, 37}));
    expectShows(RandomSet);

    // One-digit values and round tens, as the window finds them when it is uncovered.
    RandomSet = Set{30, 9, 20, 1, 39};
    front().invalidateAll();
    settle();
    EXPECT_EQ(RandomSet, (Set{1, 9, 20, 30, 39}));
    expectShows(RandomSet);

    front().clickButton(Cmd::Exit);
    settle();
    open(1009);
    EXPECT_EQ(RandomSet, (Set{1, 9, 20, 30, 39}));
}

} // namespace
} // namespace tk
