/*
 * Orders the five numbers and splits each into the digits, row and colours of its slot;
 * RandomSlots does not sort, so SortRandomSet has to run first.
 */
#include "analyses/RandomDisplay.h"

#include <utility>

#include "resources/Colours.h"

namespace tk {

void SortRandomSet(std::array<std::uint8_t, 5>& set) {
    for (std::size_t i = 0; i + 1 < set.size(); ++i)
        for (std::size_t j = i + 1; j < set.size(); ++j)
            if (set[i] > set[j]) std::swap(set[i], set[j]);
}

std::array<RandomSlot, 5> RandomSlots(const std::array<std::uint8_t, 5>& sortedSet) {
    // Colours belong to the slot's position, not to the number in it.
    static constexpr std::array<std::pair<Rgb, Rgb>, 5> kColours{{
        {Yellow, Blue}, {Green, Orange}, {Cyan, Magenta}, {Magenta, Yellow}, {Red, Green}}};
    std::array<RandomSlot, 5> slots{};
    for (std::size_t k = 0; k < slots.size(); ++k) {
        RandomSlot& slot = slots[k];
        slot.value = sortedSet[k];
        slot.rowOffset = k % 2 == 0 ? 0 : 198;
        slot.boxColour = kColours[k].first;
        slot.digitColour = kColours[k].second;
        // 30 gives tens 3 and units 0; 7 gives tens 0 and units 7.
        slot.tens = slot.value / 10;
        slot.units = slot.value % 10;
    }
    return slots;
}

} // namespace tk
