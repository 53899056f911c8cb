/*
 * Walks the whole history once, measuring the gap before each appearance of a number, then turns
 * the non-zero counts into table texts. The period limits which gaps are counted, not where the
 * walk starts.
 */
#include "analyses/SkipTable.h"

#include "history/Format.h"

namespace tk {

namespace {
// Lengths 99 and 140 both land in slot 99; a negative length would index outside the array.
void tally(SkipCounts& counts, int length) { ++counts[static_cast<std::size_t>(length < 99 ? length : 99)]; }

constexpr std::array<const char*, 7> kPeriodTitles{
    "",
    "       Past Year - 260 Draws      ",
    "      Past 6 Months - 130 Draws",
    "      Past 3 Months - 65 Draws  ",
    "      Past 6 Weeks - 30 Draws   ",
    "       Past 3 Weeks - 15 Draws  ",
    "  Draws since March 20, 1992    ",
};
} // namespace

int SkipWindow(int timePeriod, int totalDraws) {
    if (timePeriod >= 1 && timePeriod <= 5) return PeriodSize[static_cast<std::size_t>(timePeriod)];
    return totalDraws;
}

SkipCounts TallySkips(const DrawHistory& history, int number, int timePeriod) {
    SkipCounts counts{};
    const int total = history.TotalDraws;
    // With 1000 draws and period 1 this is 741; a history shorter than the period gives 1 or less,
    // so every appearance counts.
    const int firstTallied = total - SkipWindow(timePeriod, total) + 1;
    int previous = 0;
    for (int i = 1; i <= total; ++i) {
        // A draw holds a number at most once; testing the draw as a whole keeps a damaged entry
        // with a repeated number from giving a negative length.
        if (!history.archive(i).contains(number)) continue;
        // Appearances at draws 10 and 14 give 3, adjacent ones 0; a first appearance at draw 5
        // gives 4.
        const int length = i - previous - 1;
        previous = i;
        if (i >= firstTallied) tally(counts, length);
    }
    // If the newest draw holds the number, no skip is running and no zero is tallied.
    if (previous < total) tally(counts, total - previous);
    return counts;
}

SkipTable ComputeSkipTable(const DrawHistory& history, int number, int timePeriod) {
    SkipTable table;
    table.counts = TallySkips(history, number, timePeriod);
    table.testedText = RightAligned(number, 2) + "  ";
    for (std::size_t k = 0; k < table.counts.size(); ++k)
        if (table.counts[k] > 0) table.cells[k] = RightAligned(table.counts[k], 3);
    const bool allDraws = timePeriod == 6;
    table.periodTitle = kPeriodTitles[static_cast<std::size_t>(timePeriod >= 1 && timePeriod <= 6 ? timePeriod : 1)];
    if (allDraws) table.drawCount = std::to_string(history.TotalDraws);
    return table;
}

} // namespace tk
