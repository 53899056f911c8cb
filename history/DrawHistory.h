#pragma once
// The draw history: the archive of every draw, the ring of the last 260 and the year table
// derived from it. Plain C++ without UI includes; the windows only read it, and only the two
// store operations below change it.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "history/Draw.h"

namespace tk {

constexpr int kRingSlots = 260;
constexpr int NewDrawRow = 261;
// Counts and indices are 16-bit in the windows, so the archive never grows past this.
constexpr int kMaxDraws = 32767;

// Period tables, indexed by the period k = 1..5 (entry 0 unused; PeriodStart[6] is the end mark).
inline constexpr std::array<std::int16_t, 6> PeriodSize{0, 260, 130, 65, 30, 15};
inline constexpr std::array<std::int16_t, 7> PeriodStart{0, 1, 131, 196, 231, 246, 261};
inline constexpr std::array<std::int16_t, 6> HalfPeriod{0, 130, 65, 32, 15, 7};
inline constexpr std::array<const char*, 6> PeriodName{"", "Past Year", "Past 6 Months", "Past 3 Months",
                                                      "Past 6 Weeks", "Past 3 Weeks"};

// "Past Year - 260 Draws" .. "Past 3 Weeks - 15 Draws" for k = 1..5; empty for any other k.
inline std::string PeriodTitle(int k) {
    if (k < 1 || k > 5) return {};
    const auto i = static_cast<std::size_t>(k);
    return std::string(PeriodName[i]) + " - " + std::to_string(PeriodSize[i]) + " Draws";
}

class DrawHistory {
public:
    // Draws 1..n of the archive; the ring and its counters are derived from the newest 260.
    // An archive shorter than 260 draws is padded at the front with empty draws in the ring.
    explicit DrawHistory(std::vector<Draw> archive);
    static DrawHistory builtin();

    // Archive entry of draw number n = 1..TotalDraws.
    const Draw& archive(int n) const { return Archive[static_cast<std::size_t>(n - 1)]; }
    // Year table row r = 1..261.
    const Draw& year(int r) const { return YearTable[static_cast<std::size_t>(r)]; }

    void BuildYearTable();

    // Changes the draw in year-table row 1..260 (draw number TotalDraws - 260 + row).
    void ChangeOldDraw(int row, const Draw& draw);
    // Appends draw number TotalDraws + 1 and rebuilds the year table. Refused (false) once the
    // archive holds kMaxDraws draws.
    bool EnterNextDraw(const Draw& draw);

    // The three invariants that every change must keep.
    bool invariantsHold() const;

    std::vector<Draw> Archive;                     // index 0 is draw 1
    std::array<Draw, kRingSlots + 1> RecentRing{}; // slots 1..260
    std::uint16_t LastRingSlot = 0;                // 1..260: wider than a byte on purpose
    std::uint8_t RingCycles = 0;
    std::int16_t TotalDraws = 0;
    std::array<Draw, NewDrawRow + 1> YearTable{};  // rows 1..261
};

// The history the program runs on, built at start-up.
extern DrawHistory History;

} // namespace tk
