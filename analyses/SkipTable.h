#pragma once
// The Skipping Habit Table's arithmetic: how many draws the tested number skipped before each of
// its appearances, tallied by length, and the texts of the table. Plain C++ without UI includes.
#include <array>
#include <cstdint>
#include <string>

#include "history/DrawHistory.h"

namespace tk {

// SkipCount[k] counts skips of exactly k draws for k < 99; SkipCount[99] those of 99 or more.
using SkipCounts = std::array<std::int16_t, 100>;

// How many of the newest draws have their appearances tallied: the period's size for periods
// 1..5, every draw of the history for period 6.
int SkipWindow(int timePeriod, int totalDraws);

// Tallies the skips of number that end in one of the last SkipWindow draws, each with its full
// length, plus the skip still running at the newest draw whatever the period.
SkipCounts TallySkips(const DrawHistory& history, int number, int timePeriod);

struct SkipTable {
    SkipCounts counts{};
    std::string testedText;                // the tested number in two characters, two blanks after
    std::array<std::string, 100> cells{};  // at least three characters, right-aligned; empty for zero
    std::string periodTitle;               // with the blanks that wipe out a longer earlier title
    std::string drawCount;                 // the number of draws, for "since the first draw" only
};

SkipTable ComputeSkipTable(const DrawHistory& history, int number, int timePeriod);

} // namespace tk
