#pragma once
// The counters behind every bar chart: how often each number 1..39 occurs in a run of draws.
// Plain C++ without UI includes. Each paint fills a fresh set, so nothing carries over from one
// paint to the next.
#include <array>
#include <cstdint>

#include "history/DrawHistory.h"

namespace tk {

class NumberCounts {
public:
    // Index 0 collects the numbers of empty entries and is never shown.
    std::int16_t& operator[](int n) { return counts_[static_cast<std::size_t>(n)]; }
    std::int16_t operator[](int n) const { return counts_[static_cast<std::size_t>(n)]; }

    void clear() { counts_.fill(0); }
    // One more for each of the draw's five numbers.
    void add(const Draw& draw) {
        for (std::uint8_t v : draw.n) ++counts_[v];
    }
    // Every draw of a run that lies in memory one after the other (count 0 or less adds none).
    void addRun(const Draw* draws, int count);
    // Year-table rows first..last inclusive.
    void addYearRows(const DrawHistory& history, int first, int last) {
        if (first <= last) addRun(&history.year(first), last - first + 1);
    }

    // The largest count, never below 1, and the smallest count of numbers 1..39, leaving out
    // the number skip (0 leaves out none).
    struct Range {
        std::int16_t max = 1;
        std::int16_t min = 32000;
    };
    Range range(int skip = 0) const;

private:
    std::array<std::int16_t, 40> counts_{};
};

} // namespace tk
