// The drawing rules of the surface and the primitives, pinned pixel by pixel.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Font.h"
#include "platform/Surface.h"
#include "shell/Primitives.h"

namespace tk {
namespace {

using platform::ColumnRun;
using platform::Pen;
using platform::Rect;

constexpr Rgb kBack = LightGrey;

// The pixels of colour c inside the bounding box of the surface, as a rectangle (empty if none).
Rect extentOf(const Surface& s, Rgb c) {
    Rect r{s.width(), s.height(), -1, -1};
    bool any = false;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (s.pixel(x, y) == c) {
                any = true;
                r.left = std::min(r.left, x);
                r.top = std::min(r.top, y);
                r.right = std::max(r.right, x + 1);
                r.bottom = std::max(r.bottom, y + 1);
            }
    return any ? r : Rect{};
}

int countOf(const Surface& s, Rgb c) {
    int n = 0;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) n += s.pixel(x, y) == c;
    return n;
}

// A small xorshift generator: next(n) is a number 0..n-1, the same sequence for the same seed.
struct Random {
    std::uint32_t seed;
    int operator()(int n) {
        seed ^= seed << 13, seed ^= seed >> 17, seed ^= seed << 5;
        return static_cast<int>(seed % static_cast<std::uint32_t>(n));
    }
};

struct LineCase {
    const char* name;
    int x1, y1, x2, y2, width;
    Rect extent; // covered pixels, far edges exclusive
    int pixels;
};

class LineRules : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineRules, CoverExactlyTheWidenedOnePixelLine) {
    const LineCase& c = GetParam();
    Surface s(64, 64, kBack);
    DrawLine(s, c.x1, c.y1, c.x2, c.y2, PenStyle::Solid, c.width, Red);
    EXPECT_EQ(extentOf(s, Red), c.extent);
    EXPECT_EQ(countOf(s, Red), c.pixels);
}

INSTANTIATE_TEST_SUITE_P(
    Surface, LineRules,
    ::testing::Values(
        LineCase{"horizontal_end_point_left_out", 10, 10, 20, 10, 1, {10, 10, 20, 11}, 10},
        LineCase{"leftwards_end_point_left_out", 20, 10, 10, 10, 1, {11, 10, 21, 11}, 10},
        LineCase{"vertical_upwards", 5, 40, 5, 30, 1, {5, 31, 6, 41}, 10},
        LineCase{"zero_length_draws_nothing", 7, 7, 7, 7, 3, {}, 0},
        LineCase{"width_3_stub_is_one_pixel_high", 30, 55, 30, 56, 3, {29, 55, 32, 56}, 3},
        LineCase{"width_3_centred_across_horizontal", 10, 20, 20, 20, 3, {10, 19, 20, 22}, 30},
        LineCase{"width_4_offsets_minus2_to_1", 10, 20, 20, 20, 4, {10, 18, 20, 22}, 40},
        LineCase{"width_5_offsets_minus2_to_2", 10, 30, 10, 40, 5, {8, 30, 13, 40}, 50},
        LineCase{"width_2_offsets_minus1_to_0", 10, 30, 10, 40, 2, {9, 30, 11, 40}, 20},
        LineCase{"diagonal_one_pixel_per_step", 0, 0, 8, 8, 1, {0, 0, 8, 8}, 8}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Surface, DottedLineLeavesGapsUntouchedAndIsAlwaysThin) {
    Surface s(64, 8, kBack);
    DrawLine(s, 0, 4, 60, 4, PenStyle::Dotted, 3, Magenta);
    EXPECT_EQ(extentOf(s, Magenta), (Rect{0, 4, 57, 5}));
    EXPECT_EQ(countOf(s, Magenta), 30);
    EXPECT_EQ(s.pixel(0, 4), Magenta);
    EXPECT_EQ(s.pixel(3, 4), kBack);
}

// A dotted row, in either direction, at every phase and cut by the clip at either end: pixel i
// from the start is lit while i % 6 < 3, and the pixels of the gaps keep whatever they held
// (here a pattern of two colours drawn beforehand).
TEST(Surface, DottedRowsKeepTheirPhaseAndTheirGaps) {
    // Rows of 48 pixels and more are drawn 48 at a time where the processor can.
    for (int from : {3, 40, 77, 90, 181})
        for (int to : {0, 10, 51, 96, 120, 250})
            for (int clipLeft : {0, 5, 30})
                for (int clipRight : {100, 97, 64, 199, 256}) {
                    if (from == to) continue;
                    Surface s(256, 3, kBack);
                    for (int x = 0; x < 256; x += 5) DrawLine(s, x, 1, x + 2, 1, PenStyle::Solid, 1, Blue);
                    Surface before = s;
                    s.setClip({clipLeft, 0, clipRight, 3});
                    DrawLine(s, from, 1, to, 1, PenStyle::Dotted, 1, Magenta);
                    const int step = from < to ? 1 : -1;
                    for (int x = 0; x < 256; ++x) {
                        const int i = (x - from) * step;
                        const bool lit = i >= 0 && i < std::abs(to - from) && i % 6 < 3 && x >= clipLeft && x < clipRight;
                        ASSERT_EQ(s.pixel(x, 1), lit ? Magenta : before.pixel(x, 1))
                            << "from " << from << " to " << to << " clip " << clipLeft << ".." << clipRight << " at " << x;
                    }
                }
}

// A solid slanted line inside the clip is filled as runs; cut by a clip, pixel by pixel. Both
// ways must light the same pixels: random lines of every width, steep and flat, in every
// direction, against the same line cut at a random column and row.
TEST(Surface, SlantedLinesLightTheSamePixelsWholeAndCut) {
    Random next{2463534242u};
    for (int k = 0; k < 3000; ++k) {
        const int x1 = 8 + next(80), y1 = 8 + next(80), x2 = 8 + next(80), y2 = 8 + next(80), width = 1 + next(5);
        if (x1 == x2 || y1 == y2) continue;
        Surface whole(96, 96, kBack), cut(96, 96, kBack);
        const Rect clip{0, 0, std::min(x1, x2) + 1 + next(std::abs(x2 - x1)), std::min(y1, y2) + 1 + next(std::abs(y2 - y1))};
        DrawLine(whole, x1, y1, x2, y2, PenStyle::Solid, width, Red);
        cut.setClip(clip);
        DrawLine(cut, x1, y1, x2, y2, PenStyle::Solid, width, Red);
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 96; ++x)
                ASSERT_EQ(cut.pixel(x, y), clip.contains(x, y) ? whole.pixel(x, y) : kBack)
                    << "(" << x1 << "," << y1 << ") to (" << x2 << "," << y2 << ") width " << width << " at " << x << "," << y;
    }
}

// Columns drawn in one call light what their one-pixel lines light one by one, wherever the clip
// cuts them: xs inside, outside and on the edges, repeated, more than one batch of them.
TEST(Surface, ColumnsAreTheirLinesOneByOne) {
    Random next{521288629u};
    for (int k = 0; k < 200; ++k) {
        std::vector<int> xs(static_cast<std::size_t>(next(k % 10 == 0 ? 700 : 40)));
        for (int& x : xs) x = next(80) - 10;
        const int top = next(70) - 10, bottom = top + next(50);
        const Rect clip = k % 2 ? Rect{next(30), next(30), 30 + next(40), 30 + next(40)} : Rect{0, 0, 64, 64};
        Surface one(64, 64, kBack), all(64, 64, kBack);
        one.setClip(clip);
        all.setClip(clip);
        for (int x : xs)
            if (bottom > top) DrawLine(one, x, top, x, bottom, PenStyle::Solid, 1, Red);
        DrawColumns(all, xs, top, bottom, Red);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                ASSERT_EQ(all.pixel(x, y), one.pixel(x, y)) << k << ": " << xs.size() << " columns, rows " << top << ".." << bottom
                                                          << ", at " << x << "," << y;
    }
}

// A path drawn in one call lights what its lineTo's light one by one, and ends at the same
// current position: walks of one-pixel steps in x (a chart's line) and paths of long jumps, every
// pen, wholly inside the clip, cut by it and reaching off the surface; paths longer than one
// buffer of DrawPolyline.
TEST(Surface, PolylineIsItsLinesOneByOne) {
    Random next{1442695041u};
    for (int k = 0; k < 1500; ++k) {
        std::vector<platform::Point> points(static_cast<std::size_t>(next(k % 15 == 4 ? 700 : 24)));
        const bool walk = k % 3 != 0;
        platform::Point at{next(64), next(64)};
        for (auto& p : points) {
            p = at;
            at = walk ? platform::Point{at.x + 1 - 2 * (k % 5 == 0), at.y + next(11) - 6 + (next(4) == 0) * (next(9) - 4)}
                      : platform::Point{next(84) - 10, next(84) - 10};
            if (walk && (at.x < -4 || at.x > 68 || at.y < -4 || at.y > 68)) at = {next(64), next(64)};
        }
        const Pen pen{k % 9 == 0 ? PenStyle::Dotted : PenStyle::Solid, next(7), Red};
        const int margin = k % 4 == 0 ? 0 : 3; // room for the widest pen, or none
        const Rect clip = k % 2 ? Rect{next(30), next(30), 30 + next(40), 30 + next(40)} : Rect{margin, margin, 64 - margin, 64 - margin};
        Surface one(64, 64, kBack), all(64, 64, kBack);
        one.setClip(clip);
        all.setClip(clip);
        one.selectPen(pen);
        if (!points.empty()) one.moveTo(points[0].x, points[0].y);
        for (std::size_t i = 1; i < points.size(); ++i) one.lineTo(points[i].x, points[i].y);
        if (k % 5 == 4 && pen.style == PenStyle::Solid)
            DrawPolyline(all, points, pen.width, Red);
        else
            all.polyline(points, pen);
        const auto what = [&] { return std::to_string(k) + ": " + std::to_string(points.size()) + " points, pen " + std::to_string(pen.width); };
        if (points.size() > 1) {
            ASSERT_EQ(all.currentX(), one.currentX()) << what();
            ASSERT_EQ(all.currentY(), one.currentY()) << what();
        }
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) ASSERT_EQ(all.pixel(x, y), one.pixel(x, y)) << what() << ", at " << x << "," << y;
    }
}

TEST(Surface, FilledBoxAndBoxFrameShareTheirOutline) {
    Surface a(640, 440, rgb(1, 2, 3)), b(640, 440, rgb(1, 2, 3));
    DrawFilledBox(a, 1, 1, 637, 439, 3, Red);
    DrawBoxFrame(b, 1, 1, 636, 438, 3, Red);
    for (int x : {0, 1, 2, 300, 635, 636, 637}) {
        EXPECT_EQ(a.pixel(x, 200) == Red, x <= 2 || x >= 635) << x;
        EXPECT_EQ(b.pixel(x, 200) == Red, x <= 2 || x >= 635) << x;
    }
    for (int y : {0, 2, 437, 439}) {
        EXPECT_EQ(a.pixel(300, y), Red) << y;
        EXPECT_EQ(b.pixel(300, y), Red) << y;
    }
    EXPECT_EQ(a.pixel(300, 200), LightGrey); // only the box fills its interior
    EXPECT_EQ(b.pixel(300, 200), rgb(1, 2, 3));
    EXPECT_EQ(a.pixel(300, 3), LightGrey);
    EXPECT_EQ(a.pixel(638, 200), rgb(1, 2, 3));
}

// A filled box is its brush with the pen's bands over it, wherever the clip cuts it. The surface
// starts with a different colour in every pixel, so a pixel beside the box that is overwritten
// shows; tall boxes of nearly whole rows and small ones alike.
TEST(Surface, FilledBoxIsItsBrushUnderItsBandsWholeAndCut) {
    // Small boxes, and every tenth one the size of a window: a large box draws its sides with the
    // rows of its brush, and one that ends a few pixels short of the surface's right edge fills
    // through the pixels between its rows and puts back those that are not its own.
    Random next{88172645u};
    const auto pattern = [](int x, int y) { return rgb(x, y, (x * 7 + y * 3) & 0xff); };
    for (int k = 0; k < 600; ++k) {
        const bool large = k % 10 == 0;
        const int width = large ? 560 + next(100) : 40 + next(100), height = large ? 300 + next(150) : 20 + next(60);
        const int pen = 1 + next(5);
        Surface s(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) s.data()[y * s.stride() + x] = pattern(x, y);
        const int left = next(6) - 2, top = next(6) - 2;
        const int right = width - next(k % 2 || (large && next(2)) ? (large ? 12 : 6) : width), bottom = height - next(k % 3 ? 6 : height);
        Rect clip{0, 0, width, height};
        const int clipped = large ? next(4) : k % 4;
        if (clipped == 1) clip = {next(8), next(8), width - next(8), height - next(8)};
        if (clipped == 2) clip = {next(width), next(height), width, height};
        s.setClip(clip);
        s.rectangle(left, top, right, bottom, Pen{PenStyle::Solid, pen, Red}, {Blue});
        const int lo = -(pen / 2), hi = (pen - 1) / 2;
        const int l = std::min(left, right), r = std::max(left, right) - 1;
        const int t = std::min(top, bottom), b = std::max(top, bottom) - 1;
        const bool drawn = r >= l && b >= t;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const bool inOutline = x >= l + lo && x <= r + hi && y >= t + lo && y <= b + hi;
                const bool inHole = x > l + hi && x < r + lo && y > t + hi && y < b + lo;
                const bool inBrush = x >= l && x <= r && y >= t && y <= b;
                Rgb expected = pattern(x, y);
                if (drawn && clip.contains(x, y)) {
                    if (inOutline && !inHole)
                        expected = Red;
                    else if (inBrush)
                        expected = Blue;
                }
                ASSERT_EQ(s.pixel(x, y), expected) << "box " << left << "," << top << " to " << right << "," << bottom
                                                   << " pen " << pen << " on " << width << "x" << height << " at " << x << "," << y;
            }
    }
}

TEST(Surface, ABoxWithRunsIsTheBoxThenEachRunInTurn) {
    // Window-sized boxes with a chart's columns and bars drawn into their rows, against the box
    // drawn alone and the runs filled one by one after it. Runs are apart (the columns of a chart)
    // or overlap, lie inside the outline or cross its bands, start and end in any row, under a
    // clip that holds the box or cuts its rows or its columns; the pixels beside the box keep
    // their pattern.
    Random next{2463534242u};
    const auto pattern = [](int x, int y) { return rgb(x, y, (x * 5 + y * 11) & 0xff); };
    const Rgb colours[] = {Purple, DarkBlue, Yellow, Green};
    for (int k = 0; k < 300; ++k) {
        const int width = 560 + next(100), height = 300 + next(150), pen = 1 + next(5);
        Surface fused(width, height), drawn(width, height);
        for (Surface* s : {&fused, &drawn})
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) s->data()[y * s->stride() + x] = pattern(x, y);
        const int left = next(4), top = next(4), right = width - next(k % 2 ? 12 : 40), bottom = height - next(6);
        std::vector<ColumnRun> runs;
        const int count = 1 + next(k % 3 ? 60 : 300);
        const bool overlapping = k % 7 == 0, crossing = k % 11 == 0;
        for (int i = 0; i < count; ++i) {
            // Columns a few pixels apart, a few of them shared by runs of rows far apart.
            const int x = left + 4 + (overlapping ? next(right - left - 10) : (i * 7) % (right - left - 10)), w = 1 + next(3);
            const int t = i % 5 == 0 && !overlapping ? top + 4 + next(20) : top + 30 + next(bottom - top - 40);
            const int b = i % 9 == 0 ? t : t + 1 + next(std::max(1, bottom - 4 - t - 1));
            runs.push_back({x, std::min(x + w, right - 4), t, std::min(b, bottom - 4), colours[next(4)]});
            if (i % 5 == 0 && !overlapping) runs.back().bottom = std::min(runs.back().bottom, top + 25);
        }
        if (crossing) runs.push_back({left, left + 5, top + 50, bottom, Green});
        Rect clip{0, 0, width, height};
        const int clipped = next(4);
        if (clipped == 1) clip = {0, next(height / 2), width, height - next(height / 2)}; // rows cut
        if (clipped == 2) clip = {next(8), next(8), width - next(8), height - next(8)};
        for (Surface* s : {&fused, &drawn}) s->setClip(clip);
        fused.rectangle(left, top, right, bottom, Pen{PenStyle::Solid, pen, Red}, {Blue}, runs);
        drawn.rectangle(left, top, right, bottom, Pen{PenStyle::Solid, pen, Red}, {Blue});
        for (const ColumnRun& c : runs)
            if (c.left < c.right && c.top < c.bottom)
                drawn.rectangle(c.left, c.top, c.right, c.bottom, Pen{PenStyle::Solid, 1, c.colour}, {c.colour});
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(fused.pixel(x, y), drawn.pixel(x, y)) << "case " << k << " box " << left << "," << top << " to " << right
                                                                 << "," << bottom << " pen " << pen << " clip " << clipped << " at " << x << "," << y;
    }
}

// A run drawn again on some rows: its pixels on each row that it covers and the clip holds, in
// its colour, and nothing else. Rows in any order, repeated, above, inside and below the run;
// runs inside, across and outside the clip, and empty ones.
TEST(Surface, ARunOnRowsIsItsPixelsOnThoseRowsAlone) {
    Random next{88172645u};
    const auto pattern = [](int x, int y) { return rgb(x, y, 3); };
    for (int k = 0; k < 300; ++k) {
        Surface s(80, 60);
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 80; ++x) s.data()[y * s.stride() + x] = pattern(x, y);
        const int l = next(90) - 5, t = next(70) - 5;
        const ColumnRun run{l, l + next(8), t, t + next(40), Purple};
        std::vector<int> rows;
        for (int i = 0, n = next(10); i < n; ++i) rows.push_back(next(70) - 5);
        const Rect clip = k % 2 ? Rect{0, 0, 80, 60} : Rect{next(30), next(20), 50 + next(30), 40 + next(20)};
        s.setClip(clip);
        s.fillRunOnRows(run, rows);
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 80; ++x) {
                const bool on = std::find(rows.begin(), rows.end(), y) != rows.end() && clip.contains(x, y) &&
                                Rect{run.left, run.top, run.right, run.bottom}.contains(x, y);
                ASSERT_EQ(s.pixel(x, y), on ? Purple : pattern(x, y)) << "case " << k << " at " << x << "," << y;
            }
    }
}

TEST(Surface, RectangleLeavesRightColumnAndBottomRowOut) {
    Surface s(32, 32, rgb(9, 9, 9));
    DrawFilledBox(s, 4, 4, 10, 8, 1, Blue);
    EXPECT_EQ(extentOf(s, Blue), (Rect{4, 4, 10, 8}));
    EXPECT_EQ(s.pixel(5, 5), LightGrey);
    EXPECT_EQ(s.pixel(10, 5), rgb(9, 9, 9));
}

TEST(Surface, PrimitivesPutThePreviousPenAndBrushBack) {
    Surface s(32, 32);
    const Pen mine{PenStyle::Dotted, 1, Green};
    s.selectPen(mine);
    s.selectBrush({Cyan});
    DrawLine(s, 0, 0, 10, 10, PenStyle::Solid, 4, Red);
    DrawFilledBox(s, 0, 0, 10, 10, 2, Red);
    DrawBoxFrame(s, 0, 0, 10, 10, 5, Red);
    EXPECT_EQ(s.pen(), mine);
    EXPECT_EQ(s.brush().colour, Cyan);
}

TEST(Surface, DrawingOutsideTheSurfaceOrTheClipIsDropped) {
    Surface s(20, 20, kBack);
    DrawLine(s, -50, 5, 70, 5, PenStyle::Solid, 5, Red);
    DrawFilledBox(s, -10, -10, 100, 100, 3, Red);
    s.setClip({5, 5, 10, 10});
    s.setTextColour(Black);
    s.textOut(-30, -3, "clipped text", 12);
    DrawLine(s, 0, 7, 20, 7, PenStyle::Solid, 1, Blue);
    EXPECT_EQ(extentOf(s, Blue), (Rect{5, 7, 10, 8}));
}

TEST(Surface, TextIsOpaqueAndCountCharactersLong) {
    const auto& font = platform::Font::program();
    Surface s(200, 40, rgb(1, 1, 1));
    s.setBackgroundColour(LightGrey);
    s.setTextColour(Blue);
    s.textOut(10, 5, "Times", 4);
    const int w = font.textWidth("Time");
    for (int y = 5; y < 5 + platform::kLineHeight; ++y) {
        EXPECT_NE(s.pixel(10 + w - 1, y), rgb(1, 1, 1)) << y;
        EXPECT_EQ(s.pixel(10 + w, y), rgb(1, 1, 1)) << y;
    }
    EXPECT_EQ(s.pixel(10, 5 + platform::kLineHeight - 1), LightGrey);
    EXPECT_EQ(s.pixel(10 + w, 8), rgb(1, 1, 1));
    EXPECT_EQ(s.pixel(10, 5 + platform::kLineHeight), rgb(1, 1, 1));
    EXPECT_GT(countOf(s, Blue), 20);
}

TEST(Surface, ShorterTextLeavesTheTailOfALongerOne) {
    Surface s(300, 20, kBack);
    s.setBackgroundColour(LightGrey);
    s.setTextColour(Black);
    s.textOut(0, 0, "Past 6 Months - 130 Draws", 25);
    const int longWidth = platform::Font::program().textWidth("Past 6 Months - 130 Draws");
    s.textOut(0, 0, "Year", 4);
    int tail = 0;
    for (int x = platform::Font::program().textWidth("Year"); x < longWidth; ++x)
        for (int y = 0; y < 16; ++y) tail += s.pixel(x, y) == Black;
    EXPECT_GT(tail, 0);
}

TEST(Surface, TextUsesThePinnedFontWithoutGreys) {
    const auto& font = platform::Font::program();
    EXPECT_EQ(font.family(), "DejaVu Sans");
    // Found through fontconfig by family and style: the one file the pictures were made with.
    EXPECT_EQ(font.file().substr(font.file().rfind('/') + 1), "DejaVuSansCondensed-Bold.ttf");
    Surface s(100, 20, LightGrey);
    s.setBackgroundColour(LightGrey);
    s.setTextColour(Black);
    s.textOut(0, 0, "Sun Mon 39", 10);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 100; ++x) ASSERT_TRUE(s.pixel(x, y) == Black || s.pixel(x, y) == LightGrey);
}

TEST(Surface, BlitCopiesTheBitmapPixelForPixel) {
    platform::Bitmap b{2, 2, {Red, Green, Blue, Yellow}};
    Surface s(10, 10, kBack);
    s.blit(b, 8, 3);
    EXPECT_EQ(s.pixel(8, 3), Red);
    EXPECT_EQ(s.pixel(9, 4), Yellow);
    EXPECT_EQ(s.pixel(9, 3), Green);
    EXPECT_EQ(s.pixel(8, 4), Blue);
}

} // namespace
} // namespace tk
