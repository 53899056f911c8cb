#include "analyses/FrequencyAnalysis.h"

#include <cmath>

#include "history/Format.h"
#include "shell/BarGeometry.h"

namespace tk {

FrequencyAnalysis ComputeFrequencyAnalysis(const DrawHistory& history, int period) {
    FrequencyAnalysis a;
    a.counts.addYearRows(history, PeriodStart[static_cast<std::size_t>(period)], kRingSlots);
    const NumberCounts::Range range = a.counts.range();
    a.countMax = range.max;
    a.countMin = range.min;

    // When every number has the same count there is no spread to scale. A spread of one count
    // then keeps the division defined, and every bar stands at the foot as the stub.
    const int spread = a.countMax > a.countMin ? a.countMax - a.countMin : 1;
    a.pixelsPerCount = static_cast<std::int16_t>(std::trunc(331.0 / spread));
    if (a.pixelsPerCount == 0) a.pixelsPerCount = 1;
    a.labelStep = static_cast<std::int16_t>(static_cast<int>(std::trunc(16.0 / a.pixelsPerCount)) + 1);

    // Heights 335..349 are walked but left undrawn, so no label crowds the top of the axis.
    a.ticks.reserve(static_cast<std::size_t>(334 / a.pixelsPerCount));
    for (int k = 1; k * a.pixelsPerCount < 350; ++k) {
        const int h = k * a.pixelsPerCount;
        if (h >= 335) continue;
        const int value = a.countMin + k;
        const bool labelled = value % a.labelStep == 0;
        a.ticks.push_back({h, labelled, labelled ? RightAligned(value, 3) : std::string()});
    }
    a.footLabel = RightAligned(a.countMin, 3);

    for (int n = 1; n <= 39; ++n) {
        FrequencyAnalysis::Bar& bar = a.bars[static_cast<std::size_t>(n)];
        const int height = (a.counts[n] - a.countMin) * a.pixelsPerCount;
        bar.x = BarX(n);
        bar.top = BarTop(height);
        bar.guide = a.counts[n] != a.countMin;
    }
    return a;
}

} // namespace tk
