#pragma once
// One draw's five numbers. Plain data, no UI.
#include <array>
#include <cstdint>
#include <cstring>

namespace tk {

// Five lottery numbers 1..39 in stored order (not necessarily ascending). All five zero is an
// empty entry: a draw whose result the history lacks, which matches no number.
struct Draw {
    std::array<std::uint8_t, 5> n{};

    bool empty() const { return n[0] == 0 && n[1] == 0 && n[2] == 0 && n[3] == 0 && n[4] == 0; }
    // Without a branch per number: which draws hold a number follows no pattern the processor
    // could predict, and the trend graph and the skip counts ask it of every draw. The first four
    // are tested together as the bytes of one word: the word xor the number in every byte has a
    // zero byte where they are equal, and (x - 0x01..) & ~x & 0x80.. is not zero exactly when x has one.
    bool contains(int number) const {
        if (number <= 0 || number > 255) return false;
        std::uint32_t four;
        std::memcpy(&four, n.data(), sizeof four);
        const std::uint32_t x = four ^ (0x01010101u * static_cast<std::uint32_t>(number));
        const bool inFour = ((x - 0x01010101u) & ~x & 0x80808080u) != 0;
        return inFour | (n[4] == number);
    }
    // Five distinct numbers 1..39, or the empty entry.
    bool wellFormed() const;
    friend bool operator==(const Draw&, const Draw&) = default;
};

} // namespace tk
