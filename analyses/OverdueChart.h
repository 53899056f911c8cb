#pragma once
// The 'OVERDUE' chart's arithmetic: a rating of every number from its frequencies in five
// segments of the last 260 draws, the newest weighted most, shifted so that the hottest number
// rates 0, and the bar heights in whole multiples of 4 pixels. Plain C++ without UI includes.
#include <array>
#include <cstdint>

#include "history/DrawHistory.h"

namespace tk {

// The expected share of a number per draw, stored with this value rather than as 5/26.
inline constexpr double kOverdueA = 0.192307692;

// Ratings of numbers 1..39 (index 0 unused), before any shift.
using OverdueRatings = std::array<double, 40>;
OverdueRatings RateNumbers(const DrawHistory& history);

struct OverdueChart {
    OverdueRatings ratings{}; // shifted so that none is negative
    double lo = 0, hi = 0;
    int unit = 1; // pixels per rating unit

    struct Bar {
        int x = 0;
        int height = 0; // a multiple of 4
        int top = 0;
        bool levelLine = false;
    };
    std::array<Bar, 40> bars{};
};

// Normalises the ratings and scales them into bars.
OverdueChart ScaleOverdueRatings(const OverdueRatings& ratings);
inline OverdueChart ComputeOverdueChart(const DrawHistory& history) { return ScaleOverdueRatings(RateNumbers(history)); }

} // namespace tk
