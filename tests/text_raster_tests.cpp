// Text drawn row by row within any clip gives the pixels of the plain way: the box filled, then
// every lit pixel of every glyph's mask stored one by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Font.h"
#include "platform/Surface.h"
#include "platform/TextRaster.h"

namespace tk::platform {
namespace {

// The plain way, pixel by pixel through the clip test.
void referenceText(Rgb* pixels, std::ptrdiff_t stride, const Rect& clip, int x, int y, std::string_view text, Rgb ink,
                   Rgb box) {
    const Font& font = Font::program();
    const auto put = [&](int px, int py, Rgb c) {
        if (clip.contains(px, py)) pixels[py * stride + px] = c;
    };
    const int boxRight = x + font.textWidth(text);
    for (int py = y; py < y + kLineHeight; ++py)
        for (int px = x; px < boxRight; ++px) put(px, py, box);
    int pen = x;
    for (unsigned char c : text) {
        const Glyph& g = font.glyph(c);
        for (int row = 0; row < kLineHeight; ++row)
            for (int column = 0; column < g.width; ++column)
                if (g.lit(column, row)) put(pen + column - g.originX, y + row, ink);
        pen += g.advance;
    }
}

struct Canvas {
    int width, height;
    std::ptrdiff_t stride;
    std::vector<Rgb> pixels;
    // Neighbouring pixels all of different colours, so that a stray store or a missed one shows.
    Canvas(int w, int h) : width(w), height(h), stride(w + 3), pixels(static_cast<std::size_t>(stride * h)) {
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = 0xff000000u | static_cast<Rgb>(i * 2654435761u >> 8);
    }
};

std::string allPrintable() {
    std::string s;
    for (int c = 32; c < 127; ++c) s += static_cast<char>(c);
    for (int c = 160; c < 256; ++c) s += static_cast<char>(c);
    return s;
}

TEST(TextRaster, EqualsTheSpanBySpanPixelsInEveryClip) {
    const Rgb grey = rgb(192, 192, 192);
    std::vector<std::string> texts = {
        allPrintable(), // wider than the rows the raster keeps without allocating
        "Wednesday February 26, 1997 (1000 Draws)",
        "jfj", "f", "j", "W", "", std::string("\t\x01 a") /* control characters draw as spaces */,
    };
    for (char c : allPrintable()) texts.emplace_back(1, c); // one character: a path of its own
    for (const char* narrow : {"ii", "l1", "  ", ".,", "i.W", "17"}) texts.emplace_back(narrow); // two cells under twelve
    const Font& font = Font::program();
    // Boxes already drawn are kept by text and colours: a change of either colour must draw anew.
    const std::pair<Rgb, Rgb> colours[] = {{rgb(0, 0, 128), grey}, {rgb(255, 255, 0), grey}, {rgb(0, 0, 128), rgb(255, 255, 255)}};
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (const auto& [ink, box] : colours) {
            const std::string& text = texts[i];
            const int width = font.textWidth(text);
            Canvas canvas(width + 40, 40);
            const Rect whole{0, 0, canvas.width, canvas.height};
            for (const auto& [x, y] : {std::pair{20, 12}, std::pair{0, 0}, std::pair{17, canvas.height - kLineHeight}}) {
                std::vector<Rect> clips = {whole, {0, 0, 0, 0}, {0, 0, x, canvas.height} /* left of the text */,
                                           {0, y + kLineHeight, canvas.width, canvas.height} /* below it */};
                for (int row = y - 1; row <= y + kLineHeight; ++row) {
                    clips.push_back(Rect{0, row, canvas.width, row + 1}.intersected(whole));     // one row
                    clips.push_back(Rect{0, row, canvas.width, row + 8}.intersected(whole));     // a band of 8
                    clips.push_back(Rect{0, y, canvas.width, row}.intersected(whole));           // cut at the bottom
                    clips.push_back(Rect{0, row, canvas.width, canvas.height}.intersected(whole)); // cut at the top
                }
                // Cuts through the glyphs at the left and right ends and in the middle of the line.
                for (int cut : {x - 5, x - 1, x, x + 1, x + 3, x + 7, x + width / 2, x + width - 3, x + width,
                                x + width + 1, x + width + 4})
                    for (int w : {1, 5, 70})
                        clips.push_back(Rect{cut, y + 3, cut + w, y + 11}.intersected(whole));
                for (int cut = x - 6; cut <= x + width + 6; cut += 1 + width / 40) {
                    clips.push_back(Rect{0, 0, cut, canvas.height}.intersected(whole));
                    clips.push_back(Rect{cut, 0, canvas.width, canvas.height}.intersected(whole));
                }
                for (const Rect& clip : clips) {
                    Canvas expected = canvas, actual = canvas;
                    referenceText(expected.pixels.data(), expected.stride, clip, x, y, text, ink, box);
                    RasterText(actual.pixels.data(), actual.stride, clip, text, x, y, ink, box);
                    ASSERT_TRUE(actual.pixels == expected.pixels)
                        << "text \"" << text.substr(0, 12) << "\" at (" << x << ", " << y << "), clip " << clip.left << ","
                        << clip.top << " - " << clip.right << "," << clip.bottom;
                }
            }
        }
}

// Texts of one length that differ in a single byte, each drawn right after the other: a kept box
// must be told apart by every byte of its text, wherever in the text the difference lies.
TEST(TextRaster, TextsDifferingInOneByteEachDrawTheirOwnPixels) {
    const Font& font = Font::program();
    const std::string base = "Freq=14.23%{12.82%}";
    const Rgb ink = rgb(0, 128, 0), box = rgb(192, 192, 192);
    for (std::size_t length = 1; length <= base.size(); ++length)
        for (std::size_t at = 0; at < length; ++at)
            for (const std::string& text : {base.substr(0, length), base.substr(0, at) + '#' + base.substr(at + 1, length - at - 1)}) {
                Canvas expected(font.textWidth(text) + 8, kLineHeight), actual = expected;
                const Rect clip{0, 0, expected.width, expected.height};
                referenceText(expected.pixels.data(), expected.stride, clip, 4, 0, text, ink, box);
                RasterText(actual.pixels.data(), actual.stride, clip, text, 4, 0, ink, box);
                ASSERT_TRUE(actual.pixels == expected.pixels) << "text \"" << text << "\"";
            }
}

// More texts than are kept, twice over: each replaced box must be drawn anew, at its own width.
TEST(TextRaster, ManyDistinctTextsEachDrawTheirOwnPixels) {
    const Font& font = Font::program();
    for (int pass = 0; pass < 2; ++pass)
        for (int n = 0; n < 6000; n += 7) {
            const std::string text = std::string(static_cast<std::size_t>(n % 5), 'W') + std::to_string(n);
            const Rgb ink = rgb(n % 256, 0, 0), box = rgb(0, 0, 200);
            Canvas expected(font.textWidth(text) + 20, 24), actual = expected;
            const Rect clip{0, 2, expected.width, 20};
            referenceText(expected.pixels.data(), expected.stride, clip, 8, 4, text, ink, box);
            RasterText(actual.pixels.data(), actual.stride, clip, text, 8, 4, ink, box);
            ASSERT_TRUE(actual.pixels == expected.pixels) << "text \"" << text << "\", pass " << pass;
        }
}

} // namespace
} // namespace tk::platform
