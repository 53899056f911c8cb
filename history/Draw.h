#pragma once
// One draw's five numbers. Plain data, no UI.
#include <array>
#include <cstdint>

namespace tk {

// Five lottery numbers 1..39 in stored order (not necessarily ascending). All five zero is an
// empty entry: a draw whose result the history lacks, which matches no number.
struct Draw {
    std::array<std::uint8_t, 5> n{};

    bool empty() const { return n[0] == 0 && n[1] == 0 && n[2] == 0 && n[3] == 0 && n[4] == 0; }
    // Without a branch per number: which draws hold a number follows no pattern the processor
    // could predict, and the trend graph and the skip counts ask it of every draw.
    bool contains(int number) const {
        if (number <= 0) return false;
        return (int{n[0] == number} + int{n[1] == number} + int{n[2] == number} + int{n[3] == number} + int{n[4] == number}) != 0;
    }
    // Five distinct numbers 1..39, or the empty entry.
    bool wellFormed() const;
    friend bool operator==(const Draw&, const Draw&) = default;
};

} // namespace tk
