#include "analyses/NumberCounts.h"

#include <algorithm>

namespace tk {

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
