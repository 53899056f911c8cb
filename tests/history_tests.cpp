// The built-in history, its ring and year table, and the two store operations.
#include <gtest/gtest.h>

#include "history/BuiltinDraws.h"
#include "history/DrawHistory.h"
#include "tests/support/Files.h"

namespace tk {
namespace {

using tk::testing::d;

// A history of n draws where draw k holds k mod 39 + 1 and four fixed numbers around it.
std::vector<Draw> synthetic(int n) {
    std::vector<Draw> draws;
    for (int k = 1; k <= n; ++k) {
        const int a = k % 35 + 1;
        draws.push_back(d(a, a + 1, a + 2, a + 3, a + 4));
    }
    return draws;
}

TEST(BuiltinHistory, CountersRowsAndEntriesAsRecorded) {
    const DrawHistory h = DrawHistory::builtin();
    EXPECT_EQ(h.TotalDraws, 1000);
    EXPECT_EQ(h.LastRingSlot, 220);
    EXPECT_EQ(h.RingCycles, 3);
    struct Row { int row, slot; Draw numbers; };
    for (const Row& r : {Row{1, 221, d(9, 15, 18, 32, 37)}, Row{40, 260, d(6, 7, 32, 34, 39)},
                         Row{41, 1, d(3, 15, 20, 22, 27)}, Row{260, 220, d(13, 16, 18, 19, 23)}}) {
        EXPECT_EQ(h.year(r.row), r.numbers) << r.row;
        EXPECT_EQ(h.RecentRing[static_cast<std::size_t>(r.slot)], r.numbers) << r.slot;
    }
    EXPECT_TRUE(h.year(NewDrawRow).empty());
    EXPECT_EQ(h.byNumber(1), d(3, 4, 20, 22, 34));
    EXPECT_EQ(h.byNumber(2), d(1, 7, 12, 25, 27));
    EXPECT_EQ(h.byNumber(94), d(16, 11, 20, 19, 33)); // stored unsorted, kept as stored
    EXPECT_EQ(h.byNumber(704), d(4, 7, 27, 13, 34));
    for (int n = 1; n <= 1000; ++n)
        EXPECT_EQ(h.byNumber(n).empty(), n == 578 || n == 607 || n == 641) << n;
    EXPECT_TRUE(h.invariantsHold());
}

TEST(BuiltinHistory, EveryDrawIsFiveDistinctNumbersOrEmpty) {
    for (const Draw& draw : kBuiltinDraws) EXPECT_TRUE(draw.wellFormed());
    EXPECT_FALSE(d(1, 1, 2, 3, 4).wellFormed());
    EXPECT_FALSE(d(0, 1, 2, 3, 4).wellFormed());
    EXPECT_FALSE(d(40, 1, 2, 3, 4).wellFormed());
}

// contains tests four numbers at once as the bytes of a word: any byte, in any place, and any
// number (out of range ones included) must give what comparing the five one by one gives.
TEST(DrawContains, EqualsComparingTheFiveOneByOne) {
    std::uint32_t state = 2463534242u;
    const auto next = [&] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    for (int k = 0; k < 4000; ++k) {
        Draw draw;
        // Mostly lottery numbers and zeros, sometimes any byte: the borrow between bytes matters
        // next to a zero and next to 0x80 and above.
        for (std::uint8_t& v : draw.n) v = static_cast<std::uint8_t>(k % 4 == 0 ? next() : next() % 41);
        for (int number = -2; number <= 258; ++number) {
            bool expected = false;
            if (number > 0)
                for (const std::uint8_t v : draw.n) expected = expected || v == number;
            ASSERT_EQ(draw.contains(number), expected) << "number " << number << " in " << int{draw.n[0]} << ' '
                                                       << int{draw.n[1]} << ' ' << int{draw.n[2]} << ' '
                                                       << int{draw.n[3]} << ' ' << int{draw.n[4]};
        }
    }
}

TEST(BuiltinHistory, PeriodBlocksCoverTheYearTableOnce) {
    int covered = 0;
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(PeriodStart[static_cast<std::size_t>(k)], 261 - PeriodSize[static_cast<std::size_t>(k)]);
        EXPECT_EQ(HalfPeriod[static_cast<std::size_t>(k)], PeriodSize[static_cast<std::size_t>(k)] / 2);
        covered += PeriodStart[static_cast<std::size_t>(k + 1)] - PeriodStart[static_cast<std::size_t>(k)];
    }
    EXPECT_EQ(covered, 260);
}

TEST(YearTable, FollowsTheRingFromTheSlotAfterTheNewest) {
    for (int total : {260, 261, 520}) { // LastRingSlot 260, 1 and 260 again
        DrawHistory h(synthetic(total));
        EXPECT_EQ(h.year(1), h.byNumber(total - 259)) << total;
        EXPECT_EQ(h.year(260), h.byNumber(total)) << total;
        EXPECT_TRUE(h.invariantsHold()) << total;
    }
    DrawHistory h(synthetic(261));
    EXPECT_EQ(h.LastRingSlot, 1);
    EXPECT_EQ(h.year(1), h.RecentRing[2]);
    EXPECT_EQ(h.year(260), h.RecentRing[1]);
}

TEST(StoreOperations, ChangingAnOldDrawWritesAllThreeTables) {
    DrawHistory h = DrawHistory::builtin();
    h.ChangeOldDraw(41, d(1, 2, 3, 4, 5));
    EXPECT_EQ(h.byNumber(781), d(1, 2, 3, 4, 5));
    EXPECT_EQ(h.RecentRing[1], d(1, 2, 3, 4, 5));
    EXPECT_EQ(h.year(41), d(1, 2, 3, 4, 5));
    EXPECT_EQ(h.TotalDraws, 1000);
    EXPECT_TRUE(h.invariantsHold());
}

TEST(StoreOperations, EnteringTheNextDrawMovesItToRow260) {
    DrawHistory h = DrawHistory::builtin();
    const Draw oldest = h.year(1);
    ASSERT_TRUE(h.EnterNextDraw(d(2, 4, 6, 8, 10)));
    EXPECT_EQ(h.TotalDraws, 1001);
    EXPECT_EQ(h.LastRingSlot, 221);
    EXPECT_EQ(h.byNumber(1001), d(2, 4, 6, 8, 10));
    EXPECT_EQ(h.year(260), d(2, 4, 6, 8, 10));
    EXPECT_NE(h.year(1), oldest);
    EXPECT_EQ(h.year(1), h.byNumber(742));
    EXPECT_TRUE(h.year(NewDrawRow).empty());
    EXPECT_TRUE(h.invariantsHold());
}

TEST(StoreOperations, TheRingWrapsFrom260To1AndCountsACycle) {
    DrawHistory h(synthetic(1040)); // slot 260 of cycle 3
    ASSERT_EQ(h.LastRingSlot, 260);
    ASSERT_EQ(h.RingCycles, 3);
    ASSERT_TRUE(h.EnterNextDraw(d(5, 6, 7, 8, 9)));
    EXPECT_EQ(h.LastRingSlot, 1);
    EXPECT_EQ(h.RingCycles, 4);
    EXPECT_EQ(h.TotalDraws, 1041);
    EXPECT_EQ(h.RecentRing[1], d(5, 6, 7, 8, 9));
    EXPECT_TRUE(h.invariantsHold());
    // Through slots 256..260, which a byte-wide slot could not hold.
    for (int i = 0; i < 260; ++i) ASSERT_TRUE(h.EnterNextDraw(d(1, 2, 3, 4, 5 + i % 30)));
    EXPECT_EQ(h.LastRingSlot, 1);
    EXPECT_TRUE(h.invariantsHold());
}

TEST(StoreOperations, AppendingStopsAtTheSixteenBitLimit) {
    DrawHistory h(synthetic(kMaxDraws));
    EXPECT_FALSE(h.EnterNextDraw(d(1, 2, 3, 4, 5)));
    EXPECT_EQ(h.TotalDraws, kMaxDraws);
    EXPECT_TRUE(h.invariantsHold());
}

} // namespace
} // namespace tk
