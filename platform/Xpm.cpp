/*
 * Turns an XPM string array into a bitmap: the header string gives the sizes, the colour lines
 * fill a palette, and each pixel key in the rows is then looked up in it.
 */
#include "platform/Xpm.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace tk::platform {

Bitmap bitmapFromXpm(const char* const* xpm) {
    int w = 0, h = 0, colours = 0, cpp = 0;
    if (!xpm || std::sscanf(xpm[0], "%d %d %d %d", &w, &h, &colours, &cpp) != 4 || w <= 0 || h <= 0 || cpp < 1 ||
        cpp > 2)
        return {};
    std::map<std::string, Rgb> palette;
    for (int i = 0; i < colours; ++i) {
        const char* line = xpm[1 + i];
        if (std::strlen(line) < static_cast<std::size_t>(cpp)) return {};
        std::string key(line, static_cast<std::size_t>(cpp));
        // The search starts past the key because '#' may itself be a key character. A colour line
        // without '#' rejects the whole image.
        const char* hash = std::strchr(line + cpp, '#');
        unsigned value = 0;
        if (!hash || std::sscanf(hash + 1, "%6x", &value) != 1) return {};
        // "#7F0000" becomes 0xff7f0000; a repeated key takes the later colour.
        palette[key] = 0xff000000u | value;
    }
    Bitmap b;
    b.width = w;
    b.height = h;
    b.pixels.resize(static_cast<std::size_t>(w * h));
    for (int y = 0; y < h; ++y) {
        const char* row = xpm[1 + colours + y];
        if (std::strlen(row) < static_cast<std::size_t>(w * cpp)) return {};
        for (int x = 0; x < w; ++x) {
            auto it = palette.find(std::string(row + x * cpp, static_cast<std::size_t>(cpp)));
            if (it == palette.end()) return {};
            b.pixels[static_cast<std::size_t>(y * w + x)] = it->second;
        }
    }
    return b;
}

} // namespace tk::platform
