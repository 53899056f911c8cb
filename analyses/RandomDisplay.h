#pragma once
// What the Random Numbers Generator window shows of the random set: the set in ascending order
// and, for each of the five slots, its row, colours and digits. Plain C++ without UI includes.
#include <array>
#include <cstdint>

#include "platform/Surface.h"

namespace tk {

// Ascending, in place: once shown, the shared set stays sorted.
void SortRandomSet(std::array<std::uint8_t, 5>& set);

struct RandomSlot {
    int value = 0;
    int rowOffset = 0;  // 0 for the upper row, 198 for the lower
    platform::Rgb boxColour = 0, digitColour = 0;
    int tens = 0;       // drawn only when not zero
    int units = 0;      // always drawn, 0 included
};

std::array<RandomSlot, 5> RandomSlots(const std::array<std::uint8_t, 5>& sortedSet);

} // namespace tk
