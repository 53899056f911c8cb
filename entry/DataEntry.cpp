/*
 * Turns a press in the number grid into a changed entry and the texts that describe it. A press
 * that passes InsideEntryGrid goes through NumberAt to a number, ToggleEntryNumber applies that
 * number to the caller's entry, and DescribeEntry then reports the result. No state is kept here.
 */
#include "entry/DataEntry.h"

#include <utility>

namespace tk {

GridCell CellOfNumber(int n) { return {(n - 1) / 7, (n - 1) % 7}; }

bool InsideEntryGrid(int x, int y) { return x > 53 && x < 300 && y > 142 && y < 411; }

int NumberAt(int x, int y) {
    // Callers pass presses inside the grid area (or the paint's off-grid position), so both
    // offsets are positive and integer division truncates like the real quotient.
    if (x < 53 || y < 140) return 0;
    // The grid fills column by column, seven numbers each: a press at (100, 200) gives c = 47 / 41
    // = 1 and r = 60 / 39 = 1, hence number 9.
    const int c = (x - 53) / 41;
    const int r = (y - 140) / 39;
    // The last column ends at row 3 with number 39; the cells below it are no numbers.
    if (c > 5 || r > 6 || 7 * c + r >= 39) return 0;
    return 7 * c + r + 1;
}

std::vector<int> ToggleEntryNumber(EntryDraw& entry, int n) {
    std::vector<int> removed;
    bool usedUp = false;
    for (auto& slot : entry)
        if (slot == n) {
            removed.push_back(n);
            slot = 0;
            usedUp = true;
        }
    if (!usedUp)
        for (auto& slot : entry)
            if (slot == 0) {
                slot = static_cast<std::uint8_t>(n);
                break;
            }
    // Sorting moves the zeros to the front: adding 8 to 0 0 3 12 20 gives 0 3 8 12 20.
    for (std::size_t i = 0; i < 4; ++i)
        for (std::size_t k = i + 1; k < 5; ++k)
            if (entry[i] > entry[k]) std::swap(entry[i], entry[k]);
    return removed;
}

EntryStateTexts DescribeEntry(const EntryDraw& entry) {
    EntryStateTexts texts;
    texts.invalid = false;
    for (std::size_t j = 0; j < 5; ++j) {
        const std::string digits = std::to_string(entry[j]);
        texts.slotTexts[j] = (digits.size() == 2 ? " " : "  ") + digits + " ";
        if (entry[j] == 0) texts.invalid = true;
    }
    if (texts.invalid) {
        texts.validity = "Data is INVALID and CAN'T be Saved";
        texts.validityX = 57;
    } else {
        texts.validity = "    Data is VALID and CAN be Saved   ";
        texts.validityX = 54;
    }
    return texts;
}

Draw ToDraw(const EntryDraw& entry) { return Draw{entry}; }

} // namespace tk
