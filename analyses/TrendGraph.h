#pragma once
// The trend graph's arithmetic: a random walk of one number's drawings over up to 600 draws from
// a start draw, with its count and date texts. Plain C++ without UI includes.
#include <string>
#include <vector>

#include "history/DrawHistory.h"

namespace tk {

inline constexpr double TrendStartLevel = 220.0;
inline constexpr double HitStep = -6.8; // screen y grows downward: a hit lifts the line
inline constexpr double MissStep = 1.0;

struct TrendPoint {
    int x = 0, y = 0;
    friend bool operator==(const TrendPoint&, const TrendPoint&) = default;
};

struct TrendGraph {
    std::string countText;   // "600  Draws", "1 Draw", "2  Draws"
    std::string endDateText; // date of the last plotted draw
    std::string numberText;  // the tested number in 2 characters
    // The line's start (7, 220) and one point per plotted draw.
    std::vector<TrendPoint> line;
};

// The date of draw index d with two blanks after the weekday: "Wednesday  February 26, 1997".
std::string EndDateText(int d);

// The graph of draws start .. min(start + 599, limit - 1) for tested.
TrendGraph ComputeTrendGraph(const DrawHistory& history, int start, int limit, int tested);

} // namespace tk
