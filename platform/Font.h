#pragma once
// The one font the program draws with, pinned so that the pixels are the same on every machine:
// DejaVu Sans Condensed Bold at 13 pixels, without anti-aliasing and with full hinting, in a
// 16-pixel line box. The condensed face is about as wide as the old system font the layouts were
// made for: a calendar day " 29 " is 24 pixels and stays inside its 29-pixel cell; the regular
// face overran it. The longest instruction line, window 8's, is 311 pixels.
// Glyphs are rasterised once into one-bit masks; text is then drawn by our own rasteriser.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tk::platform {

inline constexpr int kFontPixelSize = 13;
inline constexpr int kLineHeight = 16;
inline constexpr const char* kFontFamily = "DejaVu Sans";
inline constexpr const char* kFontStyle = "Condensed Bold"; // looked up through fontconfig

struct Glyph {
    int advance = 0;  // pen advance in pixels
    int originX = 0;  // mask column of the pen position (glyphs may overhang to the left)
    int width = 0;    // mask width; the mask is kLineHeight rows high
    std::vector<std::uint8_t> mask;
    // The lit pixels as one bit mask per row, for drawing a row of text in one pass:
    // bit i of rowBits[row] is the pixel inkX + i columns right of the pen position.
    int inkX = 0;
    int inkWidth = 0; // columns from the leftmost lit pixel to the rightmost; 0 for a blank glyph
    int inkTop = 0, inkBottom = 0; // the rows that have lit pixels, bottom exclusive
    std::array<std::uint64_t, kLineHeight> rowBits{};
    bool lit(int x, int row) const { return mask[static_cast<std::size_t>(row * width + x)] != 0; }
};

// Fills inkX, inkWidth, inkTop, inkBottom and rowBits from advance, originX, width and mask. Throws
// std::runtime_error for a glyph whose lit pixels span more than 64 columns.
void makeRowBits(Glyph& glyph);

class Font {
public:
    // Needs a running Qt GUI application the first time (see platform/Application.h).
    static const Font& program();

    const Glyph& glyph(unsigned char c) const { return glyphs_[c]; }
    int textWidth(std::string_view text) const;
    // Dialog units in pixels: across, a quarter of the mean advance of a..z and A..Z; down, an
    // eighth of the line box. The mean stays unrounded: rounded to whole pixels (8.13 to 8) the
    // boxes came out too narrow for their help texts.
    struct DialogUnits {
        double x = 2.0, y = 2.0;
    };
    DialogUnits dialogUnits() const { return dialogUnits_; }
    // The family actually loaded; the pinned one unless the face is not installed.
    const std::string& family() const { return family_; }
    // The font file fontconfig gave for the pinned family and style; empty when it is not installed.
    const std::string& file() const { return file_; }

private:
    Font();
    std::array<Glyph, 256> glyphs_;
    DialogUnits dialogUnits_;
    std::string family_;
    std::string file_;
};

} // namespace tk::platform
