#pragma once
// The frequency chart's arithmetic: counts of every number from the first draw up to an end
// draw, the count scale, the axis walk and the bar tops. Plain C++ without UI includes.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "analyses/NumberCounts.h"
#include "history/DrawHistory.h"

namespace tk {

struct FrequencyChart {
    NumberCounts counts; // index 0 collects the empty entries, never shown
    std::int16_t countMax = 1;
    std::int16_t countMin = 32000;
    double pixelsPerCount = 0.0;
    std::int16_t labelStep = 1;

    // One level of the count axis that is drawn: h pixels above the foot, with a long tick and
    // its count label when labelled.
    struct AxisLevel {
        int h = 0;
        bool labelled = false;
        std::string label; // right-aligned in 4 characters
    };
    std::vector<AxisLevel> axis;
    std::string footLabel; // countMin in 4 characters

    // Bars of numbers 1..39 (index 0 unused): top of the bar, whether a level line joins it to
    // the count axis, and the row of that line. The floor of 0.1 pixels per count lets a spread
    // above 3,310 counts reach past the window: such a bar stops at the frame and its level line
    // at the top of the axis.
    struct Bar {
        int x = 0;
        int top = 0;
        bool levelLine = false;
        int levelY = 0;
    };
    std::array<Bar, 40> bars{};
};

// The chart of draws 1..endIndex + 1 of history.
FrequencyChart ComputeFrequencyChart(const DrawHistory& history, int endIndex);

} // namespace tk
