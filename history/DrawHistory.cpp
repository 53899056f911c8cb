/*
 * Holds the same draws in three forms that must agree: Archive has them all, RecentRing the last
 * kRingSlots by slot, and YearTable that window from oldest to newest. The constructor derives the
 * ring, counters and table from the archive. Later edits go through ChangeOldDraw and
 * EnterNextDraw, which update all three, and invariantsHold compares them.
 */
#include "history/DrawHistory.h"

#include <algorithm>

#include "history/BuiltinDraws.h"

namespace tk {

DrawHistory History = DrawHistory::builtin();

bool Draw::wellFormed() const {
    if (empty()) return true;
    // One bit a number: five different numbers from 1 to 39 set five different bits 1..39.
    std::uint64_t seen = 0;
    for (std::uint8_t v : n) {
        // The range test must come first, since shifting a 64-bit value by 64 or more is
        // undefined.
        if (v < 1 || v > 39 || (seen >> v & 1)) return false;
        seen |= std::uint64_t{1} << v;
    }
    return true;
}

namespace {
// Slots count from 1: with 260 slots, draw 260 is in slot 260 and draw 261 in slot 1 again.
int slotOf(int drawNumber) { return (drawNumber - 1) % kRingSlots + 1; }
} // namespace

DrawHistory::DrawHistory(std::vector<Draw> archive) : Archive(std::move(archive)) {
    const int total = static_cast<int>(Archive.size());
    for (int n = std::max(1, total - kRingSlots + 1); n <= total; ++n)
        RecentRing[static_cast<std::size_t>(slotOf(n))] = Archive[static_cast<std::size_t>(n - 1)];
    // With no draw at all the counters still satisfy TotalDraws = cycles x 260 + slot only for
    // slot 260 of cycle -1; such a history is never used, so keep slot 260 and cycle 0 aside.
    LastRingSlot = static_cast<std::uint16_t>(total > 0 ? slotOf(total) : kRingSlots);
    // Subtracting 1 keeps a full ring in its own cycle: 260 draws give cycle 0, slot 260; 261 give
    // cycle 1, slot 1.
    RingCycles = static_cast<std::uint8_t>(total > 0 ? (total - 1) / kRingSlots : 0);
    TotalDraws = static_cast<std::int16_t>(RingCycles * kRingSlots + LastRingSlot);
    if (total == 0) TotalDraws = 0;
    BuildYearTable();
}

DrawHistory DrawHistory::builtin() {
    return DrawHistory(std::vector<Draw>(kBuiltinDraws.begin(), kBuiltinDraws.end()));
}

// Starts at the slot after the newest, which is the oldest once the ring is full: with 300 draws
// the newest is in slot 40, so row 1 takes slot 41 and row 260 slot 40.
void DrawHistory::BuildYearTable() {
    int s = LastRingSlot;
    for (int r = 1; r <= kRingSlots; ++r) {
        ++s;
        if (s > kRingSlots) s = 1;
        YearTable[static_cast<std::size_t>(r)] = RecentRing[static_cast<std::size_t>(s)];
    }
    YearTable[NewDrawRow] = Draw{};
}

void DrawHistory::ChangeOldDraw(int row, const Draw& draw) {
    if (row < 1 || row > kRingSlots) return;
    // The last row is the newest draw; with 300 draws, row 1 is draw 41.
    const int n = TotalDraws - kRingSlots + row;
    if (n < 1) return; // a row older than the first draw holds nothing to change
    Archive[static_cast<std::size_t>(n - 1)] = draw;
    RecentRing[static_cast<std::size_t>(slotOf(n))] = draw;
    YearTable[static_cast<std::size_t>(row)] = draw;
}

bool DrawHistory::EnterNextDraw(const Draw& draw) {
    // Tested before anything changes, so a refused draw leaves the history as it was.
    if (TotalDraws >= kMaxDraws) return false;
    const int n = TotalDraws + 1;
    ++LastRingSlot;
    if (LastRingSlot > kRingSlots) {
        LastRingSlot = 1;
        ++RingCycles;
    }
    RecentRing[LastRingSlot] = draw;
    Archive.push_back(draw);
    TotalDraws = static_cast<std::int16_t>(n);
    // Each draw moves up a row, so the table is rebuilt, after the ring and LastRingSlot it reads
    // are current.
    BuildYearTable();
    return true;
}

bool DrawHistory::invariantsHold() const {
    if (LastRingSlot < 1 || LastRingSlot > kRingSlots) return false;
    if (TotalDraws != RingCycles * kRingSlots + LastRingSlot) return false;
    if (static_cast<int>(Archive.size()) != TotalDraws) return false;
    for (int n = std::max(1, TotalDraws - kRingSlots + 1); n <= TotalDraws; ++n)
        if (!(RecentRing[static_cast<std::size_t>(slotOf(n))] == byNumber(n))) return false;
    for (int r = 1; r <= kRingSlots; ++r) {
        const int n = TotalDraws - kRingSlots + r;
        // In a history shorter than the ring, the leading rows must be empty.
        const Draw expected = n >= 1 ? byNumber(n) : Draw{};
        if (!(YearTable[static_cast<std::size_t>(r)] == expected)) return false;
    }
    return YearTable[NewDrawRow].empty();
}

} // namespace tk
