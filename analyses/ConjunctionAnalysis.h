#pragma once
// The Conjunction Analyzer's arithmetic: how often each other number was drawn together with the
// tested number in one of the five recent periods, the count scale, its labels and the bar tops,
// and which number a click on the chart picks. Plain C++ without UI includes.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "analyses/NumberCounts.h"
#include "history/DrawHistory.h"

namespace tk {

// No click to apply.
inline constexpr std::int16_t kNoConjunctionClick = 1000;

// Whether a left-button press at (x, y) picks a number.
bool ConjunctionClickAccepted(int x, int y);
// The number whose column holds an accepted click's x: number n owns x = 15n+32 .. 15n+46.
int ConjunctionNumberAt(int x);

struct ConjunctionAnalysis {
    int testedNumber = 1;
    NumberCounts counts; // the tested number's own entry is cleared after counting
    std::int16_t drawnWithCount = 0; // draws of the period that hold the tested number
    std::int16_t countMax = 1;
    std::int16_t countMin = 32000;
    std::int16_t pixelsPerCount = 1;
    std::int16_t labelStep = 1;

    std::string numberText; // the tested number in 2 characters
    std::string drawnText;  // drawnWithCount in 3 characters
    const char* timesText = "Times";

    // Labelled levels only: value in 3 characters and a tick, h pixels above the foot.
    struct Label {
        int h = 0;
        std::string text;
    };
    std::vector<Label> labels;
    std::string footLabel; // countMin in 3 characters

    struct Bar {
        int x = 0;
        int top = 0;
        bool levelLine = false;
    };
    std::array<Bar, 40> bars{}; // the tested number's entry is not drawn
};

ConjunctionAnalysis ComputeConjunctionAnalysis(const DrawHistory& history, int period, int testedNumber);

} // namespace tk
