#pragma once
// The Regression Analyzer's arithmetic: for the tested number, which of the last 260 draws hold
// it, and for each of the five periods the least-squares line through drawn (1) and not drawn
// (0), its correlation, the observed frequency, the text fields of its row and the end points of
// its line. Plain C++ without UI includes.
#include <array>
#include <cstdint>
#include <string>

#include "history/DrawHistory.h"

namespace tk {

// Characters of each text field that the window draws; a longer text is cut at the right.
inline constexpr int kFactorChars = 7, kCorChars = 8, kPercentChars = 9, kFreqChars = 6;
// The chart column of year-table row r: 60 is the oldest of the 260 draws, 578 the newest.
constexpr int RegressionRowX(int row) { return 2 * row + 58; }

struct PeriodLine {
    int n = 0;        // draws in the period
    int firstRow = 0; // its oldest year-table row
    double xMean = 0, yMean = 0;
    double sxy = 0, sxx = 0, syy = 0;
    double b = 0, a = 0, yEnd = 0; // slope, intercept, the fitted value at the newest draw
    bool correlated = false;       // both standard deviations non-zero
    double r = 0;

    // The row's figures as numbers, zero where the text prints a zero without a sign, NaN where
    // it prints --.--- or ---.--.
    double factor = 0, cor = 0, percent = 0, freq = 0;
    // The row's fields, each already padded; the window draws the k*Chars first characters.
    std::string factorText;
    std::string corText;
    std::string percentText; // "{" + 6 + "%}"
    std::string freqText;    // 5 + "%"

    // The regression line, unclipped: from (x1, y1) to (x2, y2).
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct RegressionAnalysis {
    std::array<std::int16_t, 261> drawnFlags{}; // rows 1..260; index 0 unused
    std::array<PeriodLine, 6> lines{};          // periods 1..5; index 0 unused
};

RegressionAnalysis ComputeRegressionAnalysis(const DrawHistory& history, int testedNumber);

} // namespace tk
