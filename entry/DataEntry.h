#pragma once
// The data entry window's rules: the number grid and its hit test, toggling a number in the five
// slots of an entry, and the texts of the entry state. Plain C++ without UI includes.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "history/Draw.h"

namespace tk {

// Five slots, 0 for an empty one; kept ascending after every click, so empty slots come first.
using EntryDraw = std::array<std::uint8_t, 5>;

struct GridCell {
    int column = 0, row = 0; // number n is in column (n - 1) / 7, row (n - 1) % 7
};
GridCell CellOfNumber(int n);

// Presses strictly inside this area are passed to the grid; all others change nothing.
bool InsideEntryGrid(int x, int y);
// The number 1..39 a press at (x, y) toggles, or 0 when it hits no number.
int NumberAt(int x, int y);

// Toggles number n (1..39) in the entry: removes it where it is, otherwise puts it into the
// first empty slot (nothing when all five are taken), then sorts. Returns the numbers removed,
// whose marks the window erases.
std::vector<int> ToggleEntryNumber(EntryDraw& entry, int n);

struct EntryStateTexts {
    std::array<std::string, 5> slotTexts; // "  3 ", " 12 ", "  0 "
    bool invalid = true;                   // some slot is empty
    std::string validity;
    int validityX = 0;
};
EntryStateTexts DescribeEntry(const EntryDraw& entry);

Draw ToDraw(const EntryDraw& entry);

} // namespace tk
