/*
 * Turns a table row into a draw number, offers the draw to the durable writer if one is set, then
 * changes the in-memory history.
 */
#include "history/SaveDraw.h"

#include "history/DrawHistory.h"

namespace tk {

std::function<bool(int, const Draw&, std::string*)> DurableDrawWriter;

bool SaveEntryDraw(int row, const Draw& draw, std::string* error) {
    int number = 0;
    if (row >= 1 && row <= kRingSlots) {
        // The last row is the newest draw: with 300 draws and 260 slots, row 1 is draw 41 and row
        // 260 draw 300.
        number = History.TotalDraws - kRingSlots + row;
        if (number < 1) return false;
    } else if (row == NewDrawRow) {
        if (History.TotalDraws >= kMaxDraws) {
            if (error) *error = "The history already holds " + std::to_string(kMaxDraws) + " draws, the most it can hold.";
            return false;
        }
        number = History.TotalDraws + 1;
    } else {
        return false;
    }
    if (DurableDrawWriter && !DurableDrawWriter(number, draw, error)) return false;
    if (row == NewDrawRow)
        History.EnterNextDraw(draw);
    else
        History.ChangeOldDraw(row, draw);
    return true;
}

} // namespace tk
