#pragma once
// The Patterns picture's arithmetic: which number a click row selects, the indicated-number text
// and one mark per drawn number of the last 260 draws. Plain C++ without UI includes.
#include <array>
#include <cstdint>
#include <string>

#include "history/DrawHistory.h"

namespace tk {

// Clicks with y in this range select a number by row; any other click is ignored.
inline constexpr int kPatternClickTop = 34;
inline constexpr int kPatternClickBottom = 345; // inclusive

// The number whose row band holds client row y, or 0 when y lies outside the field.
int PatternNumberAtY(int y);

// Three characters, so that a one-digit number wipes out the second digit of a two-digit one.
std::string IndicatedNumberText(int number);

// One short vertical line: from (x, top) down to bottom, which is left out.
struct PatternMark {
    std::int16_t x = 0, top = 0, bottom = 0;
    bool indicated = false; // yellow for the indicated number, purple for the rest
};

struct PatternsPicture {
    std::string indicatedText;
    // Year-table rows in time order, each row's numbers in stored order; empty entries give no
    // mark, so count may be below 1300.
    std::array<PatternMark, kRingSlots * 5> marks{};
    int count = 0;
};

PatternsPicture ComputePatterns(const DrawHistory& history, int indicatedNumber);

// Column of year-table row r = 1..260 and the vertical extent of number v's marks.
constexpr int PatternColumnX(int row) { return 2 * row + 57; }
constexpr int PatternMarkTop(int number) { return 8 * number + 28; }
constexpr int PatternMarkBottom(int number) { return 8 * number + 34; }

} // namespace tk
