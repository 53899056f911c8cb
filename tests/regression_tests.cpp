// The Regression Analyzer: the least-squares line of each period, the text fields of its row as
// the window draws them, and the window's paint and repaint.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include <gtest/gtest.h>

#include "analyses/RegressionAnalysis.h"
#include "history/Format.h"
#include "shell/AnalysisWindow.h"
#include "resources/Colours.h"
#include "tests/support/Fixtures.h"

namespace tk {
namespace {

using testing::ProgramTest;

// The first characters of a field, as many as the window draws.
std::string Drawn(const std::string& text, std::size_t count) { return text.substr(0, count); }

// 260 draws of {2,3,4,5,6}; 1 takes the place of 2 in the given year-table rows.
DrawHistory OneDrawnInRows(std::initializer_list<int> rows) {
    std::vector<Draw> draws(260, Draw{{2, 3, 4, 5, 6}});
    for (int r : rows) draws[static_cast<std::size_t>(r - 1)] = Draw{{1, 3, 4, 5, 6}};
    return DrawHistory(draws);
}

TEST(RegressionAnalysis, DrawnInTheEightNewestOfTheLastFifteen) {
    const RegressionAnalysis a = ComputeRegressionAnalysis(OneDrawnInRows({253, 254, 255, 256, 257, 258, 259, 260}), 1);
    EXPECT_EQ(a.drawnFlags[252], 0);
    EXPECT_EQ(a.drawnFlags[253], 1);
    const PeriodLine& l = a.lines[5];
    EXPECT_DOUBLE_EQ(l.xMean, 8.0);
    EXPECT_DOUBLE_EQ(l.yMean, 8.0 / 15.0);
    EXPECT_NEAR(l.sxy, 28.0, 1e-12);
    EXPECT_DOUBLE_EQ(l.sxx, 280.0);
    EXPECT_NEAR(l.b, 0.1, 1e-12);
    EXPECT_NEAR(l.a, -4.0 / 15.0, 1e-12);
    EXPECT_NEAR(l.yEnd, 37.0 / 30.0, 1e-12);
    EXPECT_NEAR(l.r, std::sqrt(0.75), 1e-12);

    EXPECT_EQ(Drawn(l.factorText, 7), " 100.00");
    EXPECT_EQ(Drawn(l.corText, 8), "  0.8660");
    EXPECT_EQ(Drawn(l.percentText, 9), "{75.000%}");
    EXPECT_EQ(Drawn(l.freqText, 6), "53.33%");
    // 270 a and 270 Yend come out just short of -72 and 333 and truncate to -71 and 332, so the
    // left end lies 403 pixels below the level 161, far outside the chart.
    EXPECT_EQ(l.x1, 550);
    EXPECT_EQ(l.y1, 161 + 403);
    EXPECT_EQ(l.x2, 578);
    EXPECT_EQ(l.y2, 161);
}

// The sums of the draw indexes are taken in closed form, the others step by step: every sum,
// and so every figure and text, must equal bit for bit what summing each one step by step gives,
// over random histories in which the number is drawn rarely, often or at random.
TEST(RegressionAnalysis, TheSumsEqualThoseTakenStepByStep) {
    std::uint32_t seed = 362436069u;
    const auto next = [&](std::uint32_t n) {
        seed ^= seed << 13, seed ^= seed >> 17, seed ^= seed << 5;
        return seed % n;
    };
    for (int k = 0; k < 400; ++k) {
        const std::uint32_t odds = 1 + next(10); // drawn in one of `odds` draws
        std::vector<Draw> draws(260, Draw{{2, 3, 4, 5, 6}});
        for (Draw& d : draws)
            if (next(odds) == 0) d = Draw{{1, 3, 4, 5, 6}};
        const RegressionAnalysis a = ComputeRegressionAnalysis(DrawHistory(draws), 1);
        for (int p = 1; p <= 5; ++p) {
            const PeriodLine& l = a.lines[static_cast<std::size_t>(p)];
            double sumX = 0, sumY = 0;
            for (int i = 1; i <= l.n; ++i) {
                sumX += i;
                sumY += a.drawnFlags[static_cast<std::size_t>(l.firstRow + i - 1)];
            }
            const double xMean = sumX / l.n, yMean = sumY / l.n;
            double sxy = 0, sxx = 0, syy = 0;
            for (int i = 1; i <= l.n; ++i) {
                const double dx = i - xMean, dy = a.drawnFlags[static_cast<std::size_t>(l.firstRow + i - 1)] - yMean;
                sxy += dx * dy;
                sxx += dx * dx;
                syy += dy * dy;
            }
            ASSERT_EQ(l.xMean, xMean) << k << " period " << p;
            ASSERT_EQ(l.yMean, yMean) << k << " period " << p;
            ASSERT_EQ(l.sxx, sxx) << k << " period " << p;
            ASSERT_EQ(l.sxy, sxy) << k << " period " << p;
            ASSERT_EQ(l.syy, syy) << k << " period " << p;
        }
    }
}

TEST(RegressionAnalysis, ANumberDrawnInNoneOrAllOfAPeriodHasNoCorrelation) {
    const DrawHistory h = OneDrawnInRows({100});
    struct Case {
        int number;
        const char* freq;
    };
    // 39 is never drawn, 3 in every draw: a frequency of 100 per cent loses its sign.
    for (const Case& c : {Case{39, " 0.00%"}, Case{3, "100.00"}}) {
        const RegressionAnalysis a = ComputeRegressionAnalysis(h, c.number);
        for (int p = 1; p <= 5; ++p) {
            const PeriodLine& l = a.lines[static_cast<std::size_t>(p)];
            EXPECT_FALSE(l.correlated) << c.number << " " << p;
            EXPECT_EQ(Drawn(l.corText, 8), "  --.---");
            EXPECT_EQ(Drawn(l.percentText, 9), "{--.---%}");
            EXPECT_EQ(Drawn(l.factorText, 7), "   0.00");
            EXPECT_EQ(Drawn(l.freqText, 6), c.freq);
            EXPECT_EQ(l.y1, l.y2) << "flat at the period's level";
            EXPECT_EQ(l.y2, 365 - 34 * (p + 1));
        }
        EXPECT_EQ(a.lines[5].x1, 550);
    }
}

// A slope that rounds to zero keeps its sign: drawn once, just before the middle of the year, is
// a slope of about -0.00034 per 1000 draws. Drawn in rows 130 and 131, either side of the middle,
// is a slope of exactly zero, which the floating-point sums leave at about -9e-21: it prints
// without a minus, as does the correlation of that sum.
TEST(RegressionAnalysis, ANegativeValueThatRoundsToZeroKeepsItsSignAndOnlyAZeroSlopeLosesIt) {
    const PeriodLine l = ComputeRegressionAnalysis(OneDrawnInRows({130}), 1).lines[1];
    EXPECT_LT(l.b, 0.0);
    EXPECT_EQ(Drawn(l.factorText, 7), "  -0.00");
    EXPECT_EQ(Drawn(l.corText, 8), " -0.0004");
    EXPECT_EQ(Drawn(l.percentText, 9), "{ 0.000%}");
    EXPECT_EQ(Drawn(l.freqText, 6), " 0.38%");
    EXPECT_NEAR(l.factor, -0.00034, 0.00001);

    const PeriodLine zero = ComputeRegressionAnalysis(OneDrawnInRows({130, 131}), 1).lines[1];
    EXPECT_LT(zero.b, 0.0) << "the sums' rounding, which the window's arithmetic gives";
    EXPECT_GT(zero.b, -1e-15);
    EXPECT_EQ(Drawn(zero.factorText, 7), "   0.00");
    EXPECT_EQ(Drawn(zero.corText, 8), "  0.0000");
    EXPECT_EQ(zero.factor, 0.0);
    EXPECT_EQ(zero.cor, 0.0);
}

TEST(RegressionAnalysis, ThePeriodsOfTheBuiltInHistoryEndAtTheNewestDraw) {
    const RegressionAnalysis a = ComputeRegressionAnalysis(History, 1);
    for (int p = 1; p <= 5; ++p) {
        const PeriodLine& l = a.lines[static_cast<std::size_t>(p)];
        EXPECT_EQ(l.n, PeriodSize[static_cast<std::size_t>(p)]);
        EXPECT_EQ(l.x1, 2 * PeriodStart[static_cast<std::size_t>(p)] + 58);
        EXPECT_EQ(l.x2, 578);
        EXPECT_EQ(l.factorText.size(), 7u);
        EXPECT_EQ(l.corText.size(), 8u);
    }
}

class RegressionAnalyzerView : public ProgramTest {};

TEST_F(RegressionAnalyzerView, OpensWithItsButtonsAndMenu) {
    open(1001);
    EXPECT_EQ(ViewState, 2);
    EXPECT_EQ(TimePeriod, 1);
    EXPECT_EQ(front().buttonIds(), (std::vector<int>{1015, 1016, 1013}));
    EXPECT_EQ(front().buttonText(Cmd::NumberDown), "Number DOWN");
    EXPECT_EQ(front().buttonText(Cmd::NumberUp), "Number UP");
    EXPECT_EQ(front().buttonRect(Cmd::Exit), (platform::Rect{423, 395, 632, 435}));
}

TEST_F(RegressionAnalyzerView, PaintsTheDrawsOfTheTestedNumberAndTheFiveLines) {
    History = OneDrawnInRows({253, 254, 255, 256, 257, 258, 259, 260});
    open(1001);
    const platform::Surface& s = pixels();
    EXPECT_EQ(s.pixel(1, 1), Red);
    EXPECT_EQ(s.pixel(60, 368), DarkBlue); // the tick of the oldest draw
    EXPECT_EQ(s.pixel(578, 370), DarkBlue);
    EXPECT_EQ(s.pixel(578, 371), LightGrey);
    // Drawn in row 253 (x 564), not in 252 (x 562); the line leaves y = 95 out. Above y 161 no
    // rising regression line crosses the chart.
    EXPECT_EQ(s.pixel(564, 120), Purple);
    EXPECT_EQ(s.pixel(564, 96), Purple);
    EXPECT_EQ(s.pixel(564, 95), LightGrey);
    EXPECT_EQ(s.pixel(562, 120), LightGrey);
    // Each period's line passes through the middle of its end points, in the period's colour.
    const RegressionAnalysis a = ComputeRegressionAnalysis(History, 1);
    const Rgb colours[] = {Blue, DarkGreen, Grey, Red, Magenta};
    for (int p = 1; p <= 5; ++p) {
        const PeriodLine& l = a.lines[static_cast<std::size_t>(p)];
        const int mx = (l.x1 + l.x2) / 2, my = (l.y1 + l.y2) / 2;
        int hits = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) hits += s.pixel(mx + dx, my + dy) == colours[p - 1];
        EXPECT_GE(hits, 3) << p;
    }
}

// The lines are not clipped: a steep one (number 1 drawn only in the newest rows) runs down
// over the frame and under the buttons. Whatever the previous number drew, the redraw after a
// change must come out as a fresh paint of the new number would.
TEST_F(RegressionAnalyzerView, ANumberChangeRedrawsAsAFreshPaint) {
    struct Case {
        const char* history;
        DrawHistory draws;
    };
    for (const Case& c : {Case{"one drawn in the 8 newest", OneDrawnInRows({253, 254, 255, 256, 257, 258, 259, 260})},
                          Case{"one drawn in the 30 oldest", OneDrawnInRows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
                                                                             16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30})},
                          Case{"built-in", DrawHistory::builtin()}}) {
        History = c.draws;
        TestedNumber = 39;
        open(1001);
        EXPECT_EQ(pixelsOffAFreshPaint(), 0) << c.history;
        for (int n = 1; n <= 39; ++n) {
            front().clickButton(Cmd::NumberUp); // 39 wraps round to 1
            ASSERT_EQ(TestedNumber, n);
            EXPECT_EQ(pixelsOffAFreshPaint(), 0) << c.history << ", number " << n;
        }
        front().clickButton(Cmd::NumberDown);
        EXPECT_EQ(pixelsOffAFreshPaint(), 0) << c.history << ", number 38";
        front().chooseMenuItem(Cmd::NumberFirst);
        EXPECT_EQ(pixelsOffAFreshPaint(), 0) << c.history << ", number 1 from the menu";
        front().clickButton(Cmd::Exit);
        settle();
    }
}

} // namespace
} // namespace tk

// The figures' texts are printf's "%.*f" digits, made faster: the two agree on ties, on values
// next to a rounding boundary, on tiny negatives, on nan and the infinities, and on a value too
// long for the short buffer.
TEST(FixedPoint, GivesPrintfsDigits) {
    std::vector<double> values = {0.125, 0.375, 2.5, -2.5, 0.005, 0.015, 1.005, -0.0004, -1e-300, 1e-320, 12.82, 99.995,
                                  std::nan(""), -std::nan(""), HUGE_VAL, -HUGE_VAL, 1e300, -1e25};
    std::uint64_t seed = 88172645463325252u;
    for (int i = 0; i < 20000; ++i) {
        seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17;
        const double unit = static_cast<double>(seed >> 11) / 9007199254740992.0;
        values.push_back((unit - 0.5) * std::pow(10.0, static_cast<int>(seed % 9) - 4));
        values.push_back(std::nextafter(std::round(values.back() * 1000.0) / 1000.0 + 0.0005, 0.0));
    }
    for (double v : values)
        for (int decimals : {0, 2, 3, 4}) {
            char expected[512];
            std::snprintf(expected, sizeof expected, "%.*f", decimals, v == 0.0 ? 0.0 : v);
            const std::string printed(expected);
            ASSERT_EQ(tk::FixedPoint(v, decimals), printed.size() < 64 ? printed : printed.substr(0, 63)) << v << " to " << decimals;
        }
    EXPECT_EQ(tk::FixedPoint(-0.0, 2), "0.00");
}
