/*
 * Counts how often each number shares a draw with the tested number and turns the counts into
 * scale, labels and bars for the window. Only draws that hold the tested number are added up, so
 * its own count equals the number of such draws; it is saved and cleared before the range is
 * taken.
 */
#include "analyses/ConjunctionAnalysis.h"

#include "history/Format.h"
#include "shell/BarGeometry.h"

namespace tk {

bool ConjunctionClickAccepted(int x, int y) { return x >= 47 && x <= 631 && y >= 31 && y <= 392; }

// Needs an x that ConjunctionClickAccepted has passed: division rounds towards zero, so an x of 40
// would also give 1.
int ConjunctionNumberAt(int x) { return (x - 47) / 15 + 1; }

ConjunctionAnalysis ComputeConjunctionAnalysis(const DrawHistory& history, int period, int testedNumber) {
    ConjunctionAnalysis a;
    a.testedNumber = testedNumber;
    for (int r = PeriodStart[static_cast<std::size_t>(period)]; r <= kRingSlots; ++r)
        if (history.year(r).contains(testedNumber)) a.counts.add(history.year(r));
    a.drawnWithCount = a.counts[testedNumber];
    a.counts[testedNumber] = 0;

    a.numberText = RightAligned(testedNumber, 2);
    a.drawnText = RightAligned(a.drawnWithCount, 3);
    a.timesText = a.drawnWithCount == 1 ? "Time" : "Times";

    const NumberCounts::Range range = a.counts.range(testedNumber);
    a.countMax = range.max;
    a.countMin = range.min;
    // When the 38 other numbers all have the same count there is no spread to scale. A spread
    // of one count keeps the division defined, and every bar stands at the foot as the stub.
    const int spread = a.countMax > a.countMin ? a.countMax - a.countMin : 1;
    a.pixelsPerCount = static_cast<std::int16_t>(317 / spread);
    if (a.pixelsPerCount == 0) a.pixelsPerCount = 1;
    // Makes labels stand more than 16 pixels apart: at 10 pixels a count the step is 2, so they
    // are 20 pixels apart.
    a.labelStep = static_cast<std::int16_t>(16 / a.pixelsPerCount + 1);

    for (int k = 1; k * a.pixelsPerCount < 360; ++k) {
        const int h = k * a.pixelsPerCount;
        const int value = a.countMin + k;
        if (value % a.labelStep == 0 && h < 340) a.labels.push_back({h, RightAligned(value, 3)});
    }
    a.footLabel = RightAligned(a.countMin, 3);

    for (int n = 1; n <= 39; ++n) {
        if (n == testedNumber) continue;
        ConjunctionAnalysis::Bar& bar = a.bars[static_cast<std::size_t>(n)];
        const int h = (a.counts[n] - a.countMin) * a.pixelsPerCount;
        bar.x = BarX(n);
        bar.top = BarTop(h);
        bar.levelLine = a.counts[n] != a.countMin;
    }
    return a;
}

} // namespace tk
