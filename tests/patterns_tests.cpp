// Patterns: which row a click selects, the indicated-number text, and the field of marks as the
// window draws it, yellow exactly where the indicated number was drawn.
#include <gtest/gtest.h>

#include "analyses/Patterns.h"
#include "history/DrawHistory.h"
#include "resources/Colours.h"
#include "shell/Primitives.h"
#include "shell/SharedState.h"
#include "tests/support/Fixtures.h"

namespace tk {
namespace {

using testing::ProgramTest;

// The cases sit on both sides of the band edges. Each number owns eight pixel rows from y 34, so
// 41 still gives 1 while 42 gives 2, and 39 ends at 345. Everything above or below, a negative y
// included, gives 0.
TEST(Patterns, ClickRowsSelectTheirNumberAndTheRestSelectNone) {
    const struct {
        int y, number;
    } cases[] = {{33, 0}, {34, 1}, {41, 1}, {42, 2}, {49, 2}, {50, 3}, {337, 38}, {338, 39}, {345, 39}, {346, 0}, {400, 0}, {-1, 0}};
    for (const auto& c : cases) EXPECT_EQ(PatternNumberAtY(c.y), c.number) << "y = " << c.y;
}

TEST(Patterns, IndicatedTextIsAlwaysThreeCharacters) {
    EXPECT_EQ(IndicatedNumberText(1), " 1 ");
    EXPECT_EQ(IndicatedNumberText(9), " 9 ");
    // Two-digit numbers fill the first two places and a single digit sits in the middle one, so
    // the length stays at three.
    EXPECT_EQ(IndicatedNumberText(10), "10 ");
    EXPECT_EQ(IndicatedNumberText(39), "39 ");
}

TEST(Patterns, OneMarkPerDrawnNumberAndNoneForEmptyEntries) {
    const PatternsPicture full = ComputePatterns(History, 13);
    // 260 rows of five numbers each give 1300 marks, ordered by row. Index 1295 is 5 * 259, the
    // first mark of row 260.
    EXPECT_EQ(full.count, 1300);
    EXPECT_EQ(full.marks[0].x, 59);
    // Rows are two pixels apart: 59 + 2 * 259 = 577.
    EXPECT_EQ(full.marks[1299].x, 577);
    // The newest draw is {13, 16, 18, 19, 23}: its first mark is the indicated 13.
    EXPECT_TRUE(full.marks[1295].indicated);
    // For 13 the mark runs from 132 up to, but not including, 138, inside the click band 130 to
    // 137 of the same number.
    EXPECT_EQ(full.marks[1295].top, 8 * 13 + 28);
    EXPECT_EQ(full.marks[1295].bottom, 8 * 13 + 34);
    EXPECT_FALSE(full.marks[1296].indicated);

    // Three draws: the year table's first 257 rows are empty entries.
    const DrawHistory small({Draw{{1, 2, 3, 4, 5}}, Draw{}, Draw{{35, 36, 37, 38, 39}}});
    // The three draws land in rows 258 to 260. The empty middle one adds no marks, so marks 0 to 4
    // belong to row 258 and mark 5 already to row 260.
    const PatternsPicture picture = ComputePatterns(small, 39);
    ASSERT_EQ(picture.count, 10);
    EXPECT_EQ(picture.marks[0].x, PatternColumnX(258));
    EXPECT_EQ(picture.marks[5].x, PatternColumnX(260));
    EXPECT_EQ(picture.marks[9].top, PatternMarkTop(39));
    EXPECT_TRUE(picture.marks[9].indicated);
    int indicated = 0;
    for (int i = 0; i < picture.count; ++i) indicated += picture.marks[static_cast<std::size_t>(i)].indicated;
    EXPECT_EQ(indicated, 1);
}

class PatternsView : public ProgramTest {
protected:
    // Every mark pixel of the field is yellow exactly where number was drawn, purple for the
    // other drawn numbers, and nothing else in the field is yellow.
    void expectFieldShows(int number) {
        const platform::Surface& p = pixels();
        int yellow = 0;
        // The scan runs from the top of number 1's mark, 8 + 28 = 36, to the last pixel row of
        // 39's, 345.
        for (int x = 59; x <= 577; ++x)
            for (int y = 36; y < 346; ++y) yellow += p.pixel(x, y) == Yellow;
        int expected = 0;
        for (int r = 1; r <= 260; ++r)
            for (std::uint8_t v : History.year(r).n) {
                if (v == 0) continue;
                const int x = PatternColumnX(r);
                const Rgb colour = v == number ? Yellow : Purple;
                EXPECT_EQ(p.pixel(x, PatternMarkTop(v)), colour) << "row " << r << " number " << int(v);
                EXPECT_EQ(p.pixel(x, PatternMarkBottom(v) - 1), colour) << "row " << r << " number " << int(v);
                // The bottom is exclusive: the pixel row at it must stay background, which keeps
                // the marks of neighbouring numbers apart.
                EXPECT_EQ(p.pixel(x, PatternMarkBottom(v)), LightGrey) << "row " << r << " number " << int(v);
                // A mark is one pixel wide and six tall. Comparing totals also catches yellow left
                // behind by an earlier number, which the probes at the mark ends could miss.
                expected += v == number ? 6 : 0;
            }
        EXPECT_EQ(yellow, expected);
        expectIndicatedText(number);
    }

    // The text at (563,10) as the window's own text routine draws it.
    void expectIndicatedText(int number) {
        // The whole 40 by 16 block is compared, background included, so remains of a previously
        // indicated number would count as differences.
        platform::Surface reference(80, 16, LightGrey);
        reference.setBackgroundColour(LightGrey);
        DrawText(reference, Yellow, 0, 0, IndicatedNumberText(number), 3);
        const platform::Surface& p = pixels();
        int differing = 0;
        for (int x = 0; x < 40; ++x)
            for (int y = 0; y < 16; ++y) differing += p.pixel(563 + x, 10 + y) != reference.pixel(x, y);
        EXPECT_EQ(differing, 0) << "indicated " << number;
    }
};

TEST_F(PatternsView, OpensWithTheFrameTheScaleAndTheCurrentNumber) {
    TestedNumber = 13;
    open(1005);
    ASSERT_EQ(ViewState, 6);
    EXPECT_EQ(TimePeriod, 1);
    EXPECT_EQ(front().buttonIds(), std::vector<int>{1013});
    EXPECT_EQ(front().buttonRect(Cmd::Exit), (Rect{7, 395, 632, 435}));
    EXPECT_EQ(front().menuBarTexts(), std::vector<std::string>{"Help"});
    const platform::Surface& p = pixels();
    EXPECT_EQ(p.pixel(1, 200), Violet);
    EXPECT_EQ(p.pixel(636, 200), Violet);
    // The ticks stand at the columns of rows 1, 2 and 260, and the pixel between the first two
    // stays grey.
    for (int x : {59, 61, 577}) {
        EXPECT_EQ(p.pixel(x, 351), DarkRed);
        EXPECT_EQ(p.pixel(x, 356), DarkRed);
        EXPECT_EQ(p.pixel(x, 357), LightGrey);
    }
    EXPECT_EQ(p.pixel(60, 353), LightGrey);
    expectFieldShows(13);
}

TEST_F(PatternsView, AClickOnARowIndicatesItsNumberWhereverAcrossTheWidth) {
    open(1005);
    const struct {
        int x, y, number;
    } clicks[] = {{300, 34, 1}, {2, 42, 2}, {630, 345, 39}, {100, 41, 1}, {577, 150, 15}};
    // The clicks move up and down the field, so each step must also turn the previous number's
    // marks back to purple. For y 150, (150 - 34) / 8 is 14 in whole numbers, which selects 15.
    for (const auto& c : clicks) {
        front().pressLeftButton(c.x, c.y);
        // Redrawn at once, without waiting for a repaint.
        EXPECT_TRUE(front().pendingInvalidation().empty());
        EXPECT_EQ(TestedNumber, c.number);
        expectFieldShows(c.number);
    }
}

TEST_F(PatternsView, ClicksOutsideTheFieldChangeNothingNowOrAtTheNextPaint) {
    TestedNumber = 7;
    open(1005);
    // 33 and 346 are the pixel rows just outside the field.
    for (int y : {33, 346, 360, 390}) {
        front().pressLeftButton(300, y);
        EXPECT_EQ(TestedNumber, 7) << y;
    }
    // A full repaint brings out a missed click that left some state behind without showing it at
    // once.
    front().invalidateAll();
    settle();
    EXPECT_EQ(TestedNumber, 7);
    expectFieldShows(7);
}

TEST_F(PatternsView, ANumberAbsentFromTheYearShowsItsTextAndNoYellow) {
    // 39 is never drawn, and the 257 empty rows draw nothing.
    History = DrawHistory({Draw{{1, 2, 3, 4, 5}}, Draw{{6, 7, 8, 9, 10}}, Draw{{11, 12, 13, 14, 15}}});
    TestedNumber = 12;
    open(1005);
    front().pressLeftButton(300, 345);
    EXPECT_EQ(TestedNumber, 39);
    expectFieldShows(39);
    const platform::Surface& p = pixels();
    for (int y = 36; y < 346; ++y) EXPECT_EQ(p.pixel(PatternColumnX(100), y), LightGrey);
    // 12 was indicated when the window opened, so its mark in the newest row must have lost its
    // yellow.
    EXPECT_EQ(p.pixel(PatternColumnX(260), PatternMarkTop(12)), Purple);

    front().clickButton(Cmd::Exit);
    settle();
    EXPECT_EQ(ViewState, 0);
    // The chosen number outlives the window.
    EXPECT_EQ(TestedNumber, 39);
}

} // namespace
} // namespace tk
