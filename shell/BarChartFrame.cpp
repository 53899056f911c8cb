#include "shell/BarChartFrame.h"

#include <string>

#include "history/Format.h"

namespace tk {

namespace {
int labelX(int n) { return BarX(n) - 4; } // under the bar
} // namespace

void DrawBarChartFrameWithLabels(Surface& s, const Rgb (&labelColours)[40]) {
    s.setBackgroundColour(LightGrey);
    DrawFilledBox(s, 1, 1, 637, 439, 3, Red);
    DrawLine(s, 38, 357, 630, 357, PenStyle::Solid, 3, DarkGreen);
    for (int n = 1; n <= 39; ++n) {
        // Two characters read downwards under each bar.
        const std::string label = RightAligned(n, 2);
        s.setTextColour(labelColours[n]);
        DrawText(s, labelX(n), 363, label, 1);
        DrawText(s, labelX(n), 376, std::string_view(label).substr(1), 1);
    }
    DrawLine(s, 40, 5, 40, 356, PenStyle::Solid, 3, DarkGreen);
}

} // namespace tk
