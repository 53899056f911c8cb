// Build step: decodes the title picture and the icon from their XPM sources into the pixel
// tables the program copies onto its surfaces, so that no start of the program parses an image.
//   tk-bitmap-tables OUT.cpp
#include <cstdio>

#include "platform/Xpm.h"

#include "resources/icon_tk.xpm"
#include "resources/title_bitmap.xpm"

namespace {

bool writeTable(std::FILE* out, const char* function, const char* const* xpm) {
    const tk::platform::Bitmap b = tk::platform::bitmapFromXpm(xpm);
    if (b.width <= 0) return false;
    std::fprintf(out, "\nconst platform::Bitmap& %s() {\n    static const platform::Bitmap bitmap{%d, %d, {", function, b.width,
                 b.height);
    for (std::size_t i = 0; i < b.pixels.size(); ++i)
        std::fprintf(out, "%s0x%08xu,", i % 8 == 0 ? "\n        " : " ", static_cast<unsigned>(b.pixels[i]));
    std::fprintf(out, "\n    }};\n    return bitmap;\n}\n");
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tk-bitmap-tables OUT.cpp\n");
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out, "// Made by tools/bitmap_tables.cpp from resources/*.xpm at build time; not to be edited.\n"
                      "#include \"resources/Resources.h\"\n\nnamespace tk {\n");
    const bool ok = writeTable(out, "TitleBitmap", title_bitmap_xpm) && writeTable(out, "IconBitmap", icon_tk_xpm);
    std::fprintf(out, "\n} // namespace tk\n");
    if (std::fclose(out) != 0 || !ok) {
        std::fprintf(stderr, "tk-bitmap-tables: %s\n", ok ? "cannot write the tables" : "an XPM image is malformed");
        std::remove(argv[1]);
        return 1;
    }
    return 0;
}
