#pragma once
// Text drawn row by row, so that a paint split into bands of rows draws each band's share of a
// line at the cost of that share.
#include <cstddef>
#include <string_view>

#include "platform/Surface.h"

namespace tk::platform {

// Draws text with its line box's top-left corner at (x, y), limited to clip (which lies inside the
// pixels): the opaque box from x to x plus the advances, kLineHeight rows high, in box, then the
// glyphs' lit pixels in ink, including those that overhang the box on either side. Its cost grows
// with the rows of clip the line covers; rows outside clip are never looked at. A text drawn before
// in the same colours, with its ink inside its box, is copied from the box kept the first time.
// The text comes before the position so that all of it is passed in registers: a view passed on
// the stack is stored as two words and read back as one, which stalls every call.
void RasterText(Rgb* pixels, std::ptrdiff_t stride, const Rect& clip, std::string_view text, int x, int y, Rgb ink,
                Rgb box);

} // namespace tk::platform
