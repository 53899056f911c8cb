#include "analyses/OverdueChart.h"

#include <cmath>

#include "analyses/NumberCounts.h"
#include "shell/BarGeometry.h"

namespace tk {

OverdueRatings RateNumbers(const DrawHistory& history) {
    OverdueRatings rating{};
    // Segment p is rows PeriodStart[p] .. PeriodStart[p+1]-1; the divisor is HalfPeriod[p]
    // rather than the segment's length, and the newest segment weighs five times the oldest.
    for (int p = 1; p <= 5; ++p) {
        NumberCounts counts;
        counts.addYearRows(history, PeriodStart[static_cast<std::size_t>(p)], PeriodStart[static_cast<std::size_t>(p) + 1] - 1);
        const double half = HalfPeriod[static_cast<std::size_t>(p)];
        for (int n = 1; n <= 39; ++n) {
            double& r = rating[static_cast<std::size_t>(n)];
            r = r - p * (counts[n] / half - kOverdueA);
        }
    }
    return rating;
}

OverdueChart ScaleOverdueRatings(const OverdueRatings& ratings) {
    OverdueChart c;
    c.ratings = ratings;
    double lo = 0.0, hi = -200.0;
    for (int n = 1; n <= 39; ++n) {
        const double r = c.ratings[static_cast<std::size_t>(n)];
        if (r < lo) lo = r;
        if (r > hi) hi = r;
    }
    if (lo < 0.0) {
        for (int n = 1; n <= 39; ++n) c.ratings[static_cast<std::size_t>(n)] -= lo;
        hi -= lo;
        lo = 0.0;
    }
    c.lo = lo;
    c.hi = hi;

    // Equal ratings leave no spread: a unit of 1 then draws every bar as the stub. A spread so
    // small that its unit would not fit 16 bits gets the largest unit that does; the tallest bar
    // still stays within the scale.
    const double spread = hi - lo;
    const double unit = spread > 0.0 ? std::trunc(331.0 / spread) : 0.0;
    c.unit = unit >= 32767.0 ? 32767 : unit < 1.0 ? 1 : static_cast<int>(unit);

    for (int n = 1; n <= 39; ++n) {
        OverdueChart::Bar& bar = c.bars[static_cast<std::size_t>(n)];
        bar.x = BarX(n);
        bar.height = 4 * static_cast<int>(std::trunc(c.ratings[static_cast<std::size_t>(n)] * c.unit / 4));
        bar.top = BarTop(bar.height);
        bar.levelLine = bar.top < kBarFoot;
    }
    return c;
}

} // namespace tk
