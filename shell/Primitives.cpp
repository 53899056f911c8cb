/*
 * Small drawing helpers that pack style, width and colour into the pens and brushes Surface takes;
 * both filled boxes use a LightGrey fill.
 */
#include "shell/Primitives.h"

namespace tk {

using platform::Brush;
using platform::Pen;

void DrawLine(Surface& s, int x1, int y1, int x2, int y2, PenStyle style, int width, Rgb colour) {
    s.line(x1, y1, x2, y2, Pen{style, width, colour});
}

void DrawFilledBox(Surface& s, int left, int top, int right, int bottom, int width, Rgb colour) {
    s.rectangle(left, top, right, bottom, Pen{PenStyle::Solid, width, colour}, Brush{LightGrey});
}

void DrawFilledBox(Surface& s, const platform::Rect& r, int width, Rgb colour, std::span<const platform::ColumnRun> over) {
    s.rectangle(r.left, r.top, r.right, r.bottom, Pen{PenStyle::Solid, width, colour}, Brush{LightGrey}, over);
}

// The four lines run round the box, each starting where the last one ended. A line leaves out its
// end point, so the next one supplies that corner.
void DrawBoxFrame(Surface& s, int left, int top, int right, int bottom, int width, Rgb colour) {
    const Pen pen{PenStyle::Solid, width, colour};
    s.line(left, top, right, top, pen);
    s.line(right, top, right, bottom, pen);
    s.line(right, bottom, left, bottom, pen);
    s.line(left, bottom, left, top, pen);
}

void DrawText(Surface& s, int x, int y, std::string_view text, int count) {
    // A negative count draws the whole text; zero is passed on as zero.
    s.textOut(x, y, text, count < 0 ? static_cast<int>(text.size()) : count);
}

void DrawText(Surface& s, Rgb colour, int x, int y, std::string_view text, int count) {
    // The colour stays set on the surface after the call and applies to later text drawn without
    // one.
    s.setTextColour(colour);
    DrawText(s, x, y, text, count);
}

} // namespace tk
