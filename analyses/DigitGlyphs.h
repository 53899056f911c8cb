#pragma once
// The large digits of the Random Numbers Generator: each digit is seven rows of three cells, and
// each row one of seven patterns of lit cells. Plain data.
#include <array>
#include <cstdint>

namespace tk {

// Three cells left to right, lit where true: ..X .X. .XX X.. X.X XX. XXX (XX. is used by no digit).
inline constexpr std::array<std::array<bool, 3>, 7> GlyphRow{{
    {false, false, true},
    {false, true, false},
    {false, true, true},
    {true, false, false},
    {true, false, true},
    {true, true, false},
    {true, true, true},
}};

// For each digit, the GlyphRow of each of its seven rows, top to bottom.
inline constexpr std::array<std::array<std::uint8_t, 7>, 10> DigitGlyph{{
    {6, 4, 4, 4, 4, 4, 6},
    {1, 1, 1, 1, 1, 1, 1},
    {6, 4, 0, 1, 3, 3, 6},
    {6, 4, 0, 2, 0, 4, 6},
    {3, 4, 4, 6, 0, 0, 0},
    {6, 3, 3, 6, 0, 4, 6},
    {6, 4, 3, 3, 6, 4, 6},
    {6, 0, 0, 1, 1, 3, 3},
    {6, 4, 6, 1, 6, 4, 6},
    {6, 4, 6, 0, 0, 4, 6},
}};

constexpr bool GlyphCellLit(int digit, int row, int cell) {
    return GlyphRow[DigitGlyph[static_cast<std::size_t>(digit)][static_cast<std::size_t>(row)]][static_cast<std::size_t>(cell)];
}

} // namespace tk
