#pragma once
// The three drawing primitives every window uses, and text output. Each primitive draws with a
// pen (and brush) of its own and leaves the selected ones as they were.
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "platform/Surface.h"
#include "resources/Colours.h"

namespace tk {

using platform::PenStyle;
using platform::Surface;

// From (x1,y1) to (x2,y2), the end point left out.
void DrawLine(Surface& s, int x1, int y1, int x2, int y2, PenStyle style, int width, Rgb colour);
// Lines from each point to the next with a solid pen of their own, the end point of the last
// left out: the pixels of a lineTo for each later point. Points are anything with int x and y;
// they go to the surface a buffer at a time, each buffer starting at the previous one's last point.
template <typename Points>
void DrawPolyline(Surface& s, const Points& points, int width, Rgb colour) {
    const platform::Pen pen{PenStyle::Solid, width, colour};
    std::array<platform::Point, 256> buffer;
    std::size_t n = 0;
    for (const auto& p : points) {
        buffer[n++] = {p.x, p.y};
        if (n == buffer.size()) {
            s.polyline(buffer, pen);
            buffer[0] = buffer[n - 1];
            n = 1;
        }
    }
    if (n > 1) s.polyline(std::span(buffer).first(n), pen);
}
// Solid one-pixel vertical lines of one colour at each x, rows top..bottom-1.
inline void DrawColumns(Surface& s, std::span<const int> xs, int top, int bottom, Rgb colour) {
    s.columns(xs, top, bottom, colour);
}
// Light-grey interior; the outline on x = left, right-1 and y = top, bottom-1.
void DrawFilledBox(Surface& s, int left, int top, int right, int bottom, int width, Rgb colour);
// Four lines; the outline on x = left, right and y = top, bottom. The interior is untouched.
void DrawBoxFrame(Surface& s, int left, int top, int right, int bottom, int width, Rgb colour);
// The same two for a rectangle of a window's layout block. The box can take runs too, filled over
// it in turn: the columns of a chart, drawn with the box.
void DrawFilledBox(Surface& s, const platform::Rect& r, int width, Rgb colour, std::span<const platform::ColumnRun> over = {});
inline void DrawBoxFrame(Surface& s, const platform::Rect& r, int width, Rgb colour) {
    DrawBoxFrame(s, r.left, r.top, r.right, r.bottom, width, colour);
}

// Clears the box a padded text may fill to light grey before the text is drawn. Blanks pad a
// text to a number of characters, not of pixels: in our proportional font a blank is half a digit
// wide, so a shorter text padded with blanks would leave the tail of a longer one.
inline void ClearTextBox(Surface& s, const platform::Rect& r) { DrawFilledBox(s, r, 1, LightGrey); }

// Text at (x, y), top-left anchored, in the surface's text colour on its background colour.
// count characters are drawn (the whole text when count is negative); a longer text is cut.
void DrawText(Surface& s, int x, int y, std::string_view text, int count = -1);
// Sets the text colour, then draws.
void DrawText(Surface& s, Rgb colour, int x, int y, std::string_view text, int count = -1);

} // namespace tk
