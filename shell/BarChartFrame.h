#pragma once
// The frame that the four bar-chart windows (frequencies, conjunctions, 'OVERDUE', frequency
// chart) share: the red frame filled light grey, the green axes and the numbers 1..39 read
// downwards under their bars. Drawn in this order: frame, horizontal axis, labels, vertical axis.
#include "shell/BarGeometry.h"
#include "shell/Primitives.h"

namespace tk {

// labelColour(n) gives the colour of number n's label.
template <typename LabelColour>
void DrawBarChartFrame(Surface& s, LabelColour labelColour);

void DrawBarChartFrameWithLabels(Surface& s, const Rgb (&labelColours)[40]);

template <typename LabelColour>
void DrawBarChartFrame(Surface& s, LabelColour labelColour) {
    Rgb colours[40]{};
    for (int n = 1; n <= 39; ++n) colours[n] = labelColour(n);
    DrawBarChartFrameWithLabels(s, colours);
}

} // namespace tk
