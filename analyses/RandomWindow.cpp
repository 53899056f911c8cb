#include "analyses/RandomWindow.h"

#include "analyses/DigitGlyphs.h"
#include "analyses/RandomDisplay.h"
#include "analyses/RandomSet.h"
#include "shell/Primitives.h"

namespace tk {

namespace {
namespace layout {
constexpr Rect kFrame{1, 1, 636, 438};
Rect slotBox(int k, int rowOffset) { return {18 + 120 * k, 10 + rowOffset, 140 + 120 * k, 180 + rowOffset}; }
int tensX0(int k) { return 120 * k + 47; }
int unitsX0(int k) { return 120 * k + 90; }
// A lit cell is ten strokes m = -3..6 about its column, each from the row's top to its bottom
// (left out): a block 10 wide and 20 high, rows 19 apart.
int cellX(int x0, int c) { return x0 + 10 * c; }
constexpr int kStrokeFirst = -3, kStrokeLast = 6;
int strokeTop(int r, int rowOffset) { return 19 * r + 28 + rowOffset; }
int strokeBottom(int r, int rowOffset) { return 19 * r + 48 + rowOffset; }
} // namespace layout

void drawDigit(platform::Surface& s, int digit, int x0, int rowOffset) {
    using namespace layout;
    for (int r = 0; r <= 6; ++r)
        for (int c = 0; c <= 2; ++c) {
            if (!GlyphCellLit(digit, r, c)) continue;
            for (int m = kStrokeFirst; m <= kStrokeLast; ++m) {
                s.moveTo(cellX(x0, c) + m, strokeTop(r, rowOffset));
                s.lineTo(cellX(x0, c) + m, strokeBottom(r, rowOffset));
            }
        }
}
} // namespace

RandomWindow::RandomWindow(platform::Window* owner) : AnalysisWindow(owner, 10) {
    addButtons({{Cmd::GenerateRandom, "Generate New Random Numbers", 7, 386, 410, 50}, {Cmd::Exit, "Exit", 417, 386, 215, 50}});
    // The repaint only runs after the handler returns, so it shows the set drawn here.
    addCommand(Cmd::GenerateRandom, [this](int) {
        RepaintChartArea();
        GenerateRandomSet();
    });
}

void RandomWindow::paint(platform::Surface& s) {
    using namespace layout;
    DrawBoxFrame(s, kFrame, 3, Magenta);
    // The paint sorts the shared set in place: GenerateRandomSet leaves it in the order drawn, and
    // the boxes show it ascending.
    SortRandomSet(RandomSet);
    const std::array<RandomSlot, 5> slots = RandomSlots(RandomSet);
    for (int k = 0; k < 5; ++k) {
        const RandomSlot& slot = slots[static_cast<std::size_t>(k)];
        const Rect box = slotBox(k, slot.rowOffset);
        DrawFilledBox(s, box.left, box.top, box.right, box.bottom, 5, slot.boxColour);
        platform::ScopedPen pen(s, {PenStyle::Solid, 1, slot.digitColour});
        if (slot.tens > 0) drawDigit(s, slot.tens, tensX0(k), slot.rowOffset);
        drawDigit(s, slot.units, unitsX0(k), slot.rowOffset);
    }
}

} // namespace tk
