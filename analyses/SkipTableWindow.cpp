#include "analyses/SkipTableWindow.h"

#include "analyses/SkipTable.h"
#include "platform/Font.h"
#include "shell/Primitives.h"

namespace tk {

namespace {
namespace layout {
constexpr Rect kFrame{1, 1, 636, 438};
constexpr int kColumnHeadingY = 40, kRowHeadingX = 111;
int columnHeadingX(int c) { return 156 + 40 * c; }
int rowHeadingY(int q) { return 70 + 30 * q; }
// Thin grid lines k = 1..9.
constexpr int kGridLeft = 102, kGridRight = 536, kGridTop = 36, kGridBottom = 360;
int gridLineY(int k) { return 63 + 30 * k; }
int gridLineX(int k) { return 139 + 40 * k; }
// The thick lines around the table and between its headings and its cells.
struct Line {
    int x1, y1, x2, y2;
};
constexpr std::array<Line, 6> kThickLines{{{98, 32, 539, 32}, {98, 62, 539, 62}, {98, 363, 539, 363},
                                          {98, 35, 98, 363}, {138, 35, 138, 363}, {539, 35, 539, 363}}};
// Cell of row q, column c: the value's text and the box that erases the old value. A count is
// three characters right-aligned at 147 + 40c; with thousands of draws it can take four digits,
// which start 4 pixels further left so that they too stay between the grid lines (x = 141..177
// in column 0). The box spans the whole line of either text, as our font's digits reach above
// row 73 + 30q.
int cellTextX(int c, std::size_t characters) { return 147 + 40 * c - (characters > 3 ? 4 : 0); }
int cellTextY(int q) { return 70 + 30 * q; }
Rect cellBox(int q, int c) { return {143 + 40 * c, cellTextY(q), 175 + 40 * c, cellTextY(q) + platform::kLineHeight}; }
constexpr int kHeaderY = 7;
// Wide enough for the count and the widest title in our font; cleared before each title so that a
// narrower title leaves nothing of a wider one.
constexpr Rect kHeaderStrip{200, kHeaderY, 460, kHeaderY + platform::kLineHeight};
constexpr int kTestedLabelX = 500, kTestedValueX = 610;
constexpr Rect kTestedValueBox{kTestedValueX, kHeaderY, kTestedValueX + 24, kHeaderY + platform::kLineHeight};
constexpr int kCountX = 200, kTitleX = 240;
} // namespace layout
} // namespace

SkipTableWindow::SkipTableWindow(platform::Window* owner) : AnalysisWindow(owner, 9) {
    addButtons({{Cmd::NumberDown, "Number DN", 7, 395, 208, 40},
                {Cmd::NumberUp, "Number UP", 215, 395, 208, 40},
                {Cmd::Exit, "Exit", 423, 395, 209, 40}});
    TimePeriod = 1;
    addCommand(InternalCommand::RedrawSkipTable, [this](int) {
        platform::DrawingContext dc(*this);
        redrawSkipTable(dc);
    });
}

void SkipTableWindow::paint(platform::Surface& s) {
    using namespace layout;
    s.setBackgroundColour(LightGrey);
    DrawBoxFrame(s, kFrame, 3, Red);
    s.setTextColour(Black);
    for (int k = 0; k <= 9; ++k) DrawText(s, columnHeadingX(k), kColumnHeadingY, std::to_string(k));
    for (int k = 1; k <= 9; ++k) DrawText(s, kRowHeadingX, rowHeadingY(k), std::to_string(10 * k));
    for (int k = 1; k <= 9; ++k) {
        DrawLine(s, kGridLeft, gridLineY(k), kGridRight, gridLineY(k), PenStyle::Solid, 2, Blue);
        DrawLine(s, gridLineX(k), kGridTop, gridLineX(k), kGridBottom, PenStyle::Solid, 2, Blue);
    }
    for (const Line& l : kThickLines) DrawLine(s, l.x1, l.y1, l.x2, l.y2, PenStyle::Solid, 5, Red);
    DrawText(s, DarkBlue, kTestedLabelX, kHeaderY, "Tested Number:");
    redrawSkipTable(s);
}

void SkipTableWindow::redrawSkipTable(platform::Surface& s) {
    using namespace layout;
    s.setBackgroundColour(LightGrey);
    const SkipTable table = ComputeSkipTable(History, TestedNumber, TimePeriod);
    ClearTextBox(s, kTestedValueBox);
    DrawText(s, Yellow, kTestedValueX, kHeaderY, table.testedText, 4);
    s.setTextColour(Purple);
    for (int q = 0; q <= 9; ++q)
        for (int c = 0; c <= 9; ++c) {
            const Rect box = cellBox(q, c);
            DrawFilledBox(s, box.left, box.top, box.right, box.bottom, 1, LightGrey);
            const std::string& cell = table.cells[static_cast<std::size_t>(10 * q + c)];
            if (!cell.empty()) DrawText(s, cellTextX(c, cell.size()), cellTextY(q), cell);
        }
    DrawFilledBox(s, kHeaderStrip.left, kHeaderStrip.top, kHeaderStrip.right, kHeaderStrip.bottom, 1, LightGrey);
    DrawText(s, Blue, kCountX, kHeaderY, "          ");
    DrawText(s, kTitleX, kHeaderY, table.periodTitle);
    if (!table.drawCount.empty()) DrawText(s, Yellow, kCountX, kHeaderY, table.drawCount);
}

} // namespace tk
