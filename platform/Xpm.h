#pragma once
// Reads an XPM image (the text format the title picture and the icon are kept in).
#include "platform/Surface.h"

namespace tk::platform {

// Colours are given as #RRGGBB; one or two characters per pixel. A malformed image gives an
// empty bitmap.
Bitmap bitmapFromXpm(const char* const* xpm);

} // namespace tk::platform
