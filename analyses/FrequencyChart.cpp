#include "analyses/FrequencyChart.h"

#include <algorithm>
#include <cmath>

#include "history/Format.h"
#include "shell/BarGeometry.h"

namespace tk {

FrequencyChart ComputeFrequencyChart(const DrawHistory& history, int endIndex) {
    FrequencyChart chart;
    chart.counts.clear();
    if (endIndex >= 0) chart.counts.addRun(&history.byNumber(1), endIndex + 1);
    const NumberCounts::Range range = chart.counts.range();
    chart.countMax = range.max;
    chart.countMin = range.min;
    // Equal counts for every number leave no spread to scale; a spread of one count keeps the
    // axis walk finite and shows every bar at the foot.
    const int spread = std::max(1, chart.countMax - chart.countMin);
    chart.pixelsPerCount = 331.0 / spread;
    if (chart.pixelsPerCount < 0.1) chart.pixelsPerCount = 0.1;
    chart.labelStep = static_cast<std::int16_t>(static_cast<int>(std::trunc(16.0 / chart.pixelsPerCount)) + 1);

    // A level every pixelsPerCount pixels up to row 335 of the axis.
    chart.axis.reserve(static_cast<std::size_t>(335.0 / chart.pixelsPerCount) + 2);
    int h = 0;
    double accumulated = 0.0;
    int value = chart.countMin;
    while (!(h + chart.pixelsPerCount >= 350.0)) {
        accumulated = accumulated + chart.pixelsPerCount;
        h = static_cast<std::int16_t>(std::trunc(accumulated));
        ++value;
        if (h < 335) {
            const bool labelled = value % chart.labelStep == 0;
            chart.axis.push_back({h, labelled, labelled ? RightAligned(value, 4) : std::string()});
        }
    }
    chart.footLabel = RightAligned(chart.countMin, 4);

    for (int n = 1; n <= 39; ++n) {
        FrequencyChart::Bar& bar = chart.bars[static_cast<std::size_t>(n)];
        const int count = chart.counts[n];
        const int height = static_cast<int>(std::trunc((count - chart.countMin) * chart.pixelsPerCount));
        bar.x = BarX(n);
        // The bar line leaves out its end point, so a top at row 2 lights rows from 3, the first
        // inside the frame; the axis begins at row 5.
        bar.top = std::max(2, BarTop(height));
        bar.levelLine = count != chart.countMin;
        bar.levelY = std::max(5, bar.top);
    }
    return chart;
}

} // namespace tk
