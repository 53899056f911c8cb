#pragma once
// The Frequency Analyzer's arithmetic: how often each number came up in one of the five recent
// periods, the count scale whose foot is the smallest count, its ticks and the bar tops. Plain
// C++ without UI includes; the window only draws what this returns.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "analyses/NumberCounts.h"
#include "history/DrawHistory.h"

namespace tk {


struct FrequencyAnalysis {
    NumberCounts counts;
    std::int16_t countMax = 1;
    std::int16_t countMin = 32000;
    std::int16_t pixelsPerCount = 1;
    std::int16_t labelStep = 1;

    // A tick h pixels above the foot for the count countMin + k; a labelled tick is long and
    // carries its value in 3 characters.
    struct Tick {
        int h = 0;
        bool labelled = false;
        std::string label;
    };
    std::vector<Tick> ticks;
    std::string footLabel; // countMin in 3 characters

    // Bars of numbers 1..39 (index 0 unused).
    struct Bar {
        int x = 0;
        int top = 0;
        bool guide = false; // a dotted line from the vertical axis to the top
    };
    std::array<Bar, 40> bars{};
};

// Counts over year-table rows PeriodStart[period]..260.
FrequencyAnalysis ComputeFrequencyAnalysis(const DrawHistory& history, int period);

} // namespace tk
