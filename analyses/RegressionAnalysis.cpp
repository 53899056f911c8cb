#include "analyses/RegressionAnalysis.h"

#include <cmath>
#include <cstdint>

#include "history/Format.h"

namespace tk {

namespace {

// 270 pixels of the chart stand for a probability of 1.
constexpr double kPixelsPerProbability = 270.0;
constexpr int kNewestX = RegressionRowX(kRingSlots);

int lineLevel(int p) { return 365 - 34 * (p + 1); }

PeriodLine fitPeriod(const std::array<std::int16_t, 261>& flags, int p) {
    PeriodLine l;
    l.n = PeriodSize[static_cast<std::size_t>(p)];
    l.firstRow = PeriodStart[static_cast<std::size_t>(p)];
    const double n = l.n;

    // The draw indexes 1..n, their mean (n + 1) / 2 and the squares of their distances from it
    // are whole numbers or halves and quarters, and so are all their sums: the floating-point sums
    // taken step by step are exact and equal these closed forms. The count of draws that hold the
    // number is exact too. Only the sums over y - yMean round as they go, and keep their order.
    const auto count = static_cast<std::int64_t>(l.n);
    int drawn = 0;
    for (int k = 1; k <= l.n; ++k) drawn += flags[static_cast<std::size_t>(l.firstRow + k - 1)];
    l.xMean = static_cast<double>(count * (count + 1) / 2) / n;
    l.yMean = static_cast<double>(drawn) / n;
    l.sxx = static_cast<double>(count * (count * count - 1)) / 12.0;
    // y is 0 or 1, so y - yMean and its square take one of two values each, worked out once; and
    // k - xMean, a whole number or a half, steps by exactly one.
    const double dyOf[2] = {0.0 - l.yMean, 1.0 - l.yMean};
    const double dySquared[2] = {dyOf[0] * dyOf[0], dyOf[1] * dyOf[1]};
    double dx = 1.0 - l.xMean;
    for (int k = 1; k <= l.n; ++k) {
        const std::size_t drawnHere = flags[static_cast<std::size_t>(l.firstRow + k - 1)] != 0;
        l.sxy += dx * dyOf[drawnHere];
        l.syy += dySquared[drawnHere];
        dx += 1.0;
    }
    l.b = l.sxy / l.sxx;
    l.a = l.yMean - l.b * l.xMean;
    l.yEnd = l.a + l.b * n;

    const double covariance = l.sxy / n;
    const double sdX = std::sqrt(l.sxx / n);
    const double sdY = std::sqrt(l.syy / n);
    l.correlated = sdX != 0.0 && sdY != 0.0;
    // Worked exactly, sxy is the sum of (k - xMean) over the draws that hold the number, a
    // multiple of one half, since xMean is (n + 1) / 2. What the floating-point sum adds is the
    // rounding of yMean, some 1e-14; so a sxy within a quarter of zero is a slope of exactly
    // zero, and the slope, the factor and the correlation are printed as 0 without a sign.
    // Any other value keeps the sign the arithmetic gives it, however small.
    const bool flat = std::fabs(l.sxy) < 0.25;
    if (l.correlated) {
        l.r = (covariance / sdX) / sdY;
        l.cor = flat ? 0.0 : l.r;
        l.percent = flat ? 0.0 : 100.0 * l.r * l.r;
        l.corText = PadLeft(FixedPoint(l.cor, 4), 8);
        l.percentText = "{" + PadLeft(FixedPoint(l.percent, 3), 6) + "%}";
    } else {
        // Drawn in none or in all of the period's draws: no correlation to speak of.
        l.cor = l.percent = std::nan("");
        l.corText = PadLeft("--.---", 8);
        l.percentText = "{--.---%}";
    }

    const bool factorShown = std::fabs(l.yEnd - l.a) / n < 10.0;
    l.factor = !factorShown ? std::nan("") : flat ? 0.0 : 1000.0 * (l.yEnd - l.a) / n;
    l.factorText = PadLeft(factorShown ? FixedPoint(l.factor, 2) : " ---.--", 7);
    l.freq = 100.0 * l.yMean;
    l.freqText = PadLeft(FixedPoint(l.freq, 2), 5) + "%";

    // Each end is truncated on its own; the line keeps its right end on the period's level.
    const int yStart = static_cast<int>(std::trunc(kPixelsPerProbability * l.a));
    const int yEndPx = static_cast<int>(std::trunc(kPixelsPerProbability * l.yEnd));
    l.x1 = RegressionRowX(l.firstRow);
    l.y1 = lineLevel(p) + yEndPx - yStart;
    l.x2 = kNewestX;
    l.y2 = lineLevel(p);
    return l;
}

} // namespace

RegressionAnalysis ComputeRegressionAnalysis(const DrawHistory& history, int testedNumber) {
    RegressionAnalysis r;
    for (int row = 1; row <= kRingSlots; ++row)
        if (history.year(row).contains(testedNumber)) r.drawnFlags[static_cast<std::size_t>(row)] = 1;
    for (int p = 1; p <= 5; ++p) r.lines[static_cast<std::size_t>(p)] = fitPeriod(r.drawnFlags, p);
    return r;
}

} // namespace tk
