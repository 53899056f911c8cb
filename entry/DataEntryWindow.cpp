#include "entry/DataEntryWindow.h"

#include "history/DrawHistory.h"
#include "history/SaveDraw.h"
#include "history/Format.h"
#include "platform/Font.h"
#include "shell/Primitives.h"

namespace tk {

namespace {
namespace layout {
constexpr Rect kFrame{1, 1, 636, 438};
constexpr Rect kInstructionBox{355, 244, 630, 332};
constexpr int kInstructionX = 373;
constexpr int kValidityY = 114;
constexpr int kSlotY = 77;
Rect numberBox(int j) { return {52 * j, 67, 52 * j + 38, 103}; }
int slotX(int j) { return 52 * j + 6; }
// Cleared before their texts: a number " 13 " (24 pixels) and the longer of the two validity
// lines, which start 3 pixels apart.
Rect slotTextBox(int j) { return {slotX(j), kSlotY, slotX(j) + 24, kSlotY + platform::kLineHeight}; }
constexpr Rect kValidityBox{54, kValidityY, 297, kValidityY + platform::kLineHeight};
Rect cellFrame(GridCell c) { return {41 * c.column + 54, 39 * c.row + 141, 41 * c.column + 91, 39 * c.row + 176}; }
int labelX(GridCell c) { return 41 * c.column + 65; }
int labelY(GridCell c) { return 39 * c.row + 151; }
Rect selectionMark(GridCell c) { return {41 * c.column + 60, 39 * c.row + 146, 41 * c.column + 86, 39 * c.row + 172}; }
} // namespace layout

void mark(Surface& s, int n, Rgb colour) { DrawBoxFrame(s, layout::selectionMark(CellOfNumber(n)), 4, colour); }
} // namespace

DataEntryWindow::DataEntryWindow(platform::Window* owner) : AnalysisWindow(owner, 13) {
    addButtons({{Cmd::SaveEntry, "Save New Data and Exit", 353, 140, 279, 80}, {Cmd::ExitView, "Exit without Saving", 353, 356, 279, 80}});
    entry_ = History.year(EntryRow).n;
    addCommand(Cmd::SaveEntry, [this](int) { save(); });
    addCommand(InternalCommand::EntryGridClick, [this](int) {
        platform::DrawingContext dc(*this);
        entryGridClick(dc);
    });
}

void DataEntryWindow::leftButtonDown(int x, int y) {
    clickX_ = static_cast<std::int16_t>(x);
    clickY_ = static_cast<std::int16_t>(y);
    if (InsideEntryGrid(clickX_, clickY_)) SendInternalCommand(InternalCommand::EntryGridClick);
}

void DataEntryWindow::paint(platform::Surface& s) {
    using namespace layout;
    s.setBackgroundColour(LightGrey);
    DrawBoxFrame(s, kFrame, 3, Red);
    s.setTextColour(DarkBlue);
    DrawFilledBox(s, kInstructionBox, 5, Red);
    // The entry-state pass below must find no cell.
    clickX_ = 1000;
    DrawText(s, kInstructionX, 260, "Use  Left Mouse Button  to  Select  or");
    DrawText(s, kInstructionX, 280, "Deselect  Numbers.    Unwanted  Old");
    DrawText(s, kInstructionX, 300, "Numbers Should be First Deselected.");
    DrawText(s, 41, 7, "Enter New Data for:");
    DrawText(s, Yellow, 80, 33, DateText);
    for (int j = 1; j <= 5; ++j) DrawFilledBox(s, numberBox(j), 3, Red);
    s.setTextColour(DarkBlue);
    for (int r = 0; r <= 6; ++r)
        for (int c = 0; c <= 5; ++c) {
            const int n = 7 * c + r + 1;
            if (n > 39) continue;
            const GridCell cell{c, r};
            DrawBoxFrame(s, cellFrame(cell), 3, DarkBlue);
            DrawText(s, DarkBlue, labelX(cell), labelY(cell), RightAligned(n, 2));
        }
    entryGridClick(s);
}

void DataEntryWindow::entryGridClick(platform::Surface& s) {
    using namespace layout;
    // Also run by paint, which first moves the press off the grid, so only a real press toggles.
    if (const int n = NumberAt(clickX_, clickY_))
        for (int removed : ToggleEntryNumber(entry_, n)) mark(s, removed, LightGrey);

    const EntryStateTexts state = DescribeEntry(entry_);
    s.setBackgroundColour(LightGrey);
    s.setTextColour(Blue);
    for (int j = 1; j <= 5; ++j) {
        ClearTextBox(s, slotTextBox(j));
        DrawText(s, slotX(j), kSlotY, state.slotTexts[static_cast<std::size_t>(j - 1)]);
    }
    for (auto n : entry_)
        if (n > 0) mark(s, n, Red);
    invalid_ = state.invalid; // what "Save New Data and Exit" reads
    ClearTextBox(s, kValidityBox);
    DrawText(s, invalid_ ? Red : Blue, state.validityX, kValidityY, state.validity);
}

void DataEntryWindow::save() {
    if (invalid_) return;
    const int row = EntryRow;
    std::string error;
    if (!SaveEntryDraw(row, ToDraw(entry_), &error)) {
        platform::WindowSystem::messageBox(this, "Enter New Data", error.empty() ? "The draw could not be saved." : error);
        return;
    }
    // Stored, but the disk reported an error making it durable: the history shows the draw, as
    // the store holds it, and the user is told that a power cut could still take it back.
    if (!error.empty()) platform::WindowSystem::messageBox(this, "Enter New Data", error);
    if (row == NewDrawRow && owner()) owner()->command(InternalCommand::FollowNewDraw);
    RunSharedCommand(*this, Cmd::ExitView);
}

} // namespace tk
