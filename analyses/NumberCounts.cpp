#include "analyses/NumberCounts.h"

#include <algorithm>

namespace tk {

// Four sets of counters, each draw to the next set in turn. A number that comes up in draws close
// together then lands in different counters, and its increments need not wait for each other's
// stores; one set makes every repeat a chain through memory.
void NumberCounts::addRun(const Draw* draws, int count) {
    std::array<std::array<std::int16_t, 40>, 4> sets{};
    int i = 0;
    for (; i + 4 <= count; i += 4)
        for (std::size_t k = 0; k < 4; ++k) {
            const Draw& d = draws[i + static_cast<int>(k)];
            ++sets[k][d.n[0]];
            ++sets[k][d.n[1]];
            ++sets[k][d.n[2]];
            ++sets[k][d.n[3]];
            ++sets[k][d.n[4]];
        }
    for (; i < count; ++i) add(draws[i]);
    for (std::size_t n = 0; n < counts_.size(); ++n)
        counts_[n] = static_cast<std::int16_t>(counts_[n] + sets[0][n] + sets[1][n] + sets[2][n] + sets[3][n]);
}

NumberCounts::Range NumberCounts::range(int skip) const {
    Range r;
    for (int n = 1; n <= 39; ++n) {
        if (n == skip) continue;
        r.max = std::max(r.max, (*this)[n]);
        r.min = std::min(r.min, (*this)[n]);
    }
    return r;
}

} // namespace tk
