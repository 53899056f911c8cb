#include "shell/Primitives.h"

namespace tk {

using platform::Brush;
using platform::Pen;
using platform::ScopedBrush;
using platform::ScopedPen;

void DrawLine(Surface& s, int x1, int y1, int x2, int y2, PenStyle style, int width, Rgb colour) {
    ScopedPen pen(s, Pen{style, width, colour});
    s.moveTo(x1, y1);
    s.lineTo(x2, y2);
}

void DrawFilledBox(Surface& s, int left, int top, int right, int bottom, int width, Rgb colour) {
    ScopedPen pen(s, Pen{PenStyle::Solid, width, colour});
    ScopedBrush brush(s, Brush{LightGrey});
    s.rectangle(left, top, right, bottom);
}

void DrawBoxFrame(Surface& s, int left, int top, int right, int bottom, int width, Rgb colour) {
    ScopedPen pen(s, Pen{PenStyle::Solid, width, colour});
    s.moveTo(left, top);
    s.lineTo(right, top);
    s.lineTo(right, bottom);
    s.lineTo(left, bottom);
    s.lineTo(left, top);
}

void DrawText(Surface& s, int x, int y, std::string_view text, int count) {
    s.textOut(x, y, text, count < 0 ? static_cast<int>(text.size()) : count);
}

void DrawText(Surface& s, Rgb colour, int x, int y, std::string_view text, int count) {
    s.setTextColour(colour);
    DrawText(s, x, y, text, count);
}

} // namespace tk
