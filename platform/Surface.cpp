#include "platform/Surface.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <immintrin.h>
#include <numeric>
#include <utility>

#include "platform/Font.h"
#include "platform/TextRaster.h"

namespace tk::platform {

Rect Rect::united(const Rect& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
}

Rect Rect::intersected(const Rect& o) const {
    Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
    if (r.empty()) return {};
    return r;
}

namespace {
// Rows of a whole number of cache lines, and an odd one: a column (a bar, a tick, a guide) then
// walks through every set of the caches. At 640 pixels a row is 40 lines, and a column's pixels
// fall into an eighth of the sets, evicting each other; its stores cost half as much again.
int paddedStride(int width) {
    constexpr int kLine = 16; // pixels in a 64-byte cache line
    int lines = (std::max(width, 1) + kLine - 1) / kLine;
    if (lines % 2 == 0) ++lines;
    return lines * kLine;
}
} // namespace

Surface::Surface(int width, int height, Rgb fill)
    : width_(width), height_(height), stride_(paddedStride(width)),
      pixels_(static_cast<std::size_t>(stride_) * static_cast<std::size_t>(std::max(height, 0)), fill),
      bounds_{0, 0, width, height}, clip_(bounds_) {}

void Surface::fill(Rgb colour) { std::fill(pixels_.begin(), pixels_.end(), colour); }

namespace {

// Dotted pens are always one pixel wide, and no pen is narrower than one pixel.
Pen normalised(const Pen& pen) {
    Pen p = pen;
    if (p.width < 1 || p.style == PenStyle::Dotted) p.width = 1;
    return p;
}

// Four pixels, for the stores of short rows.
using Four = Rgb __attribute__((vector_size(16)));

// Rows shorter than this are cheaper as a few vector stores than as a call into the C library.
constexpr std::size_t kShortRow = 16;

// One row of one colour. The C library's wide-character fill stores 32-bit values with the
// widest vector stores the processor has, at the speed of memset; a short row (a run of a
// slanted line, a bar of a few pixels) is stored four pixels at a time, the last four overlapping
// the ones before, without the call.
// Inlined into every row loop: a call per row of a narrow band costs as much as its stores.
[[gnu::always_inline]] inline void fillRow(Rgb* row, std::size_t count, Rgb colour) {
    if (count >= kShortRow) {
        static_assert(sizeof(wchar_t) == sizeof(Rgb));
        std::wmemset(reinterpret_cast<wchar_t*>(row), static_cast<wchar_t>(colour), count);
        return;
    }
    if (count < 4) {
        for (std::size_t i = 0; i < count; ++i) row[i] = colour;
        return;
    }
    const Four four = {colour, colour, colour, colour};
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) std::memcpy(row + i, &four, sizeof four);
    if (i < count) std::memcpy(row + count - 4, &four, sizeof four);
}

// A block of columns x rows pixels from first, already inside the clip: narrow columns (the bars,
// the tick marks) step a pointer down the rows, wider rows go to fillRow.
[[gnu::always_inline]] inline void fillBlock(Rgb* first, std::ptrdiff_t stride, int columns, int rows, Rgb colour) {
    const std::ptrdiff_t last = (rows - 1) * stride; // the last row's start, from first
    switch (columns) {
    case 1:
        for (std::ptrdiff_t i = 0; i <= last; i += stride) first[i] = colour;
        return;
    case 2:
        for (std::ptrdiff_t i = 0; i <= last; i += stride) first[i] = first[i + 1] = colour;
        return;
    case 3:
        for (std::ptrdiff_t i = 0; i <= last; i += stride) first[i] = first[i + 1] = first[i + 2] = colour;
        return;
    default:
        break;
    }
    const auto count = static_cast<std::size_t>(columns);
    for (std::ptrdiff_t i = 0; i <= last; i += stride) fillRow(first + i, count, colour);
}

// Where the processor has them, sixteen pixels a store through a mask: the runs of a dotted row
// repeat every 48 pixels, three stores with three masks. Returns the pixels drawn.
const bool kMaskedStores = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") != 0;
}();

__attribute__((target("avx512f"))) int dottedRuns48(Rgb* p, int blocks, Rgb colour) {
    // Pixel j of 48 lit while j % 6 < 3: 0b000111 repeated from bit 0.
    constexpr std::uint64_t kLit = 0x71c71c71c71c71c7u; // bits 0..63 of the pattern
    const __mmask16 m0 = static_cast<__mmask16>(kLit), m1 = static_cast<__mmask16>(kLit >> 16), m2 = static_cast<__mmask16>(kLit >> 32);
    const __m512i c = _mm512_set1_epi32(static_cast<int>(colour));
    for (int b = 0; b < blocks; ++b, p += 48) {
        _mm512_mask_storeu_epi32(p, m0, c);
        _mm512_mask_storeu_epi32(p + 16, m1, c);
        _mm512_mask_storeu_epi32(p + 32, m2, c);
    }
    return blocks * 48;
}

// Columns left .. left + count - 1 of a row, each lit while (column - base) % 6 < 3 and left as
// it is otherwise. Stores are what a dotted row costs: each run of three is one store of two
// pixels and one of one, where pixel by pixel it is three.
void dottedRow(Rgb* row, int left, int count, int base, Rgb colour) {
    int phase = (left - base) % 6;
    if (phase < 0) phase += 6;
    Rgb* const p = row + left;
    int i = 0;
    for (; i < count && phase != 0; ++i) { // up to the first whole run
        if (phase < 3) p[i] = colour;
        if (++phase == 6) phase = 0;
    }
    if (kMaskedStores && count - i >= 48) i += dottedRuns48(p + i, (count - i) / 48, colour);
    const Rgb two[2] = {colour, colour};
    for (; i + 3 <= count; i += 6) {
        std::memcpy(p + i, two, sizeof two);
        p[i + 2] = colour;
    }
    for (; i < count; ++i) p[i] = colour; // a last run cut short: fewer than three, all lit
}

// W pixels of one row, in one or two stores.
template <int W>
void putRow(Rgb* p, Rgb colour) {
    Rgb row[W];
    for (Rgb& r : row) r = colour;
    std::memcpy(p, row, sizeof row);
}

// The pixels of one solid segment of a pen W wide, from the centre-line pixel `from` (x1, y1) to
// (x1 + dx * sx, y1 + dy * sy), end point left out, with no clip test: the caller has made sure
// the widened segment lies inside the clip. The same Bresenham steps as Surface::slantedLine.
// Along x, the steps that stay on one row are filled together (a nearly flat line is a few long
// rows); along y, each step is a row of W pixels.
template <int W>
void solidSegment(Rgb* from, std::ptrdiff_t stride, int dx, int dy, int sx, int sy, Rgb colour) {
    constexpr int lo = -(W / 2);
    const std::ptrdiff_t down = sy * stride;
    if (dy == 0) {
        if (dx == 0) return;
        return fillBlock((sx > 0 ? from : from - dx + 1) + lo * stride, stride, dx, W, colour);
    }
    if (dx == 0) return fillBlock((sy > 0 ? from : from - (dy - 1) * stride) + lo, stride, W, dy, colour);
    Rgb* p = from;
    if (dx >= dy) {
        const auto close = [&](Rgb* run) { // the run's pixels from run to p on one row
            Rgb* const left = sx > 0 ? run : p;
            const int count = static_cast<int>(sx > 0 ? p - run : run - p) + 1;
            if (count == 1)
                for (int o = 0; o < W; ++o) left[(lo + o) * stride] = colour;
            else
                fillBlock(left + lo * stride, stride, count, W, colour);
        };
        Rgb* run = p;
        int err = dx / 2;
        for (int i = 1; i < dx; ++i) {
            err -= dy;
            if (err < 0) {
                close(run);
                p += down;
                err += dx;
                run = p + sx;
            }
            p += sx;
        }
        close(run);
        return;
    }
    int err = dy / 2;
    for (int i = 0; i < dy; ++i) {
        putRow<W>(p + lo, colour);
        p += down;
        err -= dx;
        if (err < 0) {
            p += sx;
            err += dy;
        }
    }
}

using SegmentFn = void (*)(Rgb*, std::ptrdiff_t, int, int, int, int, Rgb);
constexpr SegmentFn kSolidSegment[] = {solidSegment<1>, solidSegment<2>, solidSegment<3>, solidSegment<4>, solidSegment<5>};
constexpr int kWidestPen = 5;

// From this many pixels on, a framed box fills its brush a block of rows at a time and draws its
// sides with each block (Surface::largeBox): half a megabyte, half the size of the second-level
// caches of today.
constexpr long kLargeBox = 128 * 1024;
constexpr int kBlockRows = 64;
// The most pixels between one row's brush and the next's that a block's fill passes over and
// puts back; a box that leaves more is filled a row at a time.
constexpr int kMostKept = 8;
constexpr int kWidestMade = 1024; // the widest stride whose rows a pattern copies
constexpr int kPatternRows = 16; // a block of rows copied from the pattern: 42 KB at the window's stride
static_assert(kPatternRows <= kBlockRows);

// n pixels from p as one string store, which the processor writes a whole cache line at a time
// without reading the line first.
[[gnu::always_inline]] inline void storeRun(Rgb* p, std::size_t n, Rgb colour) {
#if defined(__x86_64__)
    asm volatile("rep stosl" : "+D"(p), "+c"(n) : "a"(colour) : "memory");
#else
    std::fill_n(p, n, colour);
#endif
}

// n pixels from `from` as one string copy, which like the string store writes whole cache lines
// without reading them first.
[[gnu::always_inline]] inline void copyRun(Rgb* to, const Rgb* from, std::size_t n) {
#if defined(__x86_64__)
    n *= sizeof(Rgb);
    asm volatile("rep movsb" : "+D"(to), "+S"(from), "+c"(n) : : "memory");
#else
    std::memcpy(to, from, n * sizeof(Rgb));
#endif
}

} // namespace

Pen Surface::selectPen(const Pen& pen) { return std::exchange(pen_, normalised(pen)); }

Brush Surface::selectBrush(const Brush& brush) {
    Brush previous = brush_;
    brush_ = brush;
    return previous;
}

Rgb Surface::setTextColour(Rgb colour) { return std::exchange(text_, colour); }
Rgb Surface::setBackgroundColour(Rgb colour) { return std::exchange(background_, colour); }

void Surface::moveTo(int x, int y) {
    curX_ = x;
    curY_ = y;
}

void Surface::lineTo(int x2, int y2) { line(curX_, curY_, x2, y2, pen_); }

// Bresenham, end point excluded. A wide pen repeats each pixel across the line's major direction;
// a dotted pen draws three pixels on, three off, gaps left untouched. Straight lines, nearly all
// of what the windows draw, are clipped once and drawn as runs; a slanted line is tested against
// the clip pixel by pixel only when its bounding box reaches outside it.
void Surface::line(int x1, int y1, int x2, int y2, const Pen& selected) {
    curX_ = x2;
    curY_ = y2;
    const Pen pen = normalised(selected);
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    if (dx == 0 && dy == 0) return;
    const bool dotted = pen.style == PenStyle::Dotted;
    const int lo = -(pen.width / 2), hi = (pen.width - 1) / 2;
    if (dy == 0) {
        if (dotted) return dottedLine(x1, y1, x1 < x2 ? 1 : -1, dx, true, pen.colour);
        const int left = x1 < x2 ? x1 : x2 + 1;
        return fillRect(left, y1 + lo, left + dx, y1 + hi + 1, pen.colour);
    }
    if (dx == 0) {
        if (dotted) return dottedLine(x1, y1, y1 < y2 ? 1 : -1, dy, false, pen.colour);
        const int top = y1 < y2 ? y1 : y2 + 1;
        return fillRect(x1 + lo, top, x1 + hi + 1, top + dy, pen.colour);
    }
    const bool inside = insideClip(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), pen);
    if (inside && !dotted)
        solidInside(x1, y1, x2, y2, pen);
    else if (inside)
        slantedLine<false>(x1, y1, x2, y2, pen);
    else
        slantedLine<true>(x1, y1, x2, y2, pen);
}

bool Surface::insideClip(int left, int top, int right, int bottom, const Pen& pen) const {
    const int lo = -(pen.width / 2), hi = (pen.width - 1) / 2;
    return left + lo >= clip_.left && top + lo >= clip_.top && right + hi < clip_.right && bottom + hi < clip_.bottom;
}

void Surface::solidInside(int x1, int y1, int x2, int y2, const Pen& pen) {
    if (pen.width > kWidestPen) return slantedLine<false>(x1, y1, x2, y2, pen);
    kSolidSegment[pen.width - 1](at(x1, y1), stride_, std::abs(x2 - x1), std::abs(y2 - y1), x1 < x2 ? 1 : -1,
                                 y1 < y2 ? 1 : -1, pen.colour);
}

void Surface::polyline(std::span<const Point> points, const Pen& selected) {
    if (points.empty()) return;
    const Pen pen = normalised(selected);
    if (pen.style == PenStyle::Solid && pen.width <= kWidestPen) {
        int left = points[0].x, right = left, top = points[0].y, bottom = top;
        for (const Point& p : points) {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
        const bool inside = insideClip(left, top, right, bottom, pen);
        switch (pen.width) {
        case 1: inside ? solidPath<false, 1>(points, pen.colour) : solidPath<true, 1>(points, pen.colour); break;
        case 2: inside ? solidPath<false, 2>(points, pen.colour) : solidPath<true, 2>(points, pen.colour); break;
        case 3: inside ? solidPath<false, 3>(points, pen.colour) : solidPath<true, 3>(points, pen.colour); break;
        case 4: inside ? solidPath<false, 4>(points, pen.colour) : solidPath<true, 4>(points, pen.colour); break;
        default: inside ? solidPath<false, 5>(points, pen.colour) : solidPath<true, 5>(points, pen.colour); break;
        }
    } else {
        // A dotted pen starts its pattern again at each point, as a lineTo does.
        for (std::size_t i = 1; i < points.size(); ++i) line(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, pen);
    }
    curX_ = points.back().x;
    curY_ = points.back().y;
}

// Each segment straight into the pixels; when the path as a whole reaches outside the clip
// (Tested), the segments that do go through line() and its clip. Most segments of a chart's walk
// are one step, a pixel of the line widened: those are stored without setting up Bresenham.
template <bool Tested, int W>
void Surface::solidPath(std::span<const Point> points, Rgb colour) {
    const Pen pen{PenStyle::Solid, W, colour};
    constexpr int lo = -(W / 2);
    Rgb* const pixels = pixels_.data();
    const std::ptrdiff_t stride = stride_;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const int x1 = points[i - 1].x, y1 = points[i - 1].y, x2 = points[i].x, y2 = points[i].y;
        if (Tested && !insideClip(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), pen)) {
            line(x1, y1, x2, y2, pen);
            continue;
        }
        Rgb* const from = pixels + static_cast<std::ptrdiff_t>(y1) * stride + x1;
        const int dx = x2 - x1, dy = y2 - y1;
        if (dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1) {
            if (dx != 0)
                for (int o = 0; o < W; ++o) from[(lo + o) * stride] = colour;
            else if (dy != 0)
                putRow<W>(from + lo, colour);
            continue;
        }
        solidSegment<W>(from, stride, std::abs(dx), std::abs(dy), dx > 0 ? 1 : -1, dy > 0 ? 1 : -1, colour);
    }
}

template <bool Clipped>
void Surface::slantedLine(int x1, int y1, int x2, int y2, const Pen& pen) {
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    const int steps = std::max(dx, dy);
    const bool xMajor = dx >= dy;
    const bool dotted = pen.style == PenStyle::Dotted;
    const int lo = -(pen.width / 2), hi = (pen.width - 1) / 2;
    const Rgb colour = pen.colour;
    const auto put = [&](int x, int y) {
        if (!Clipped || clip_.contains(x, y)) *at(x, y) = colour;
    };
    int x = x1, y = y1;
    int err = (xMajor ? dx : dy) / 2;
    int phase = 0; // of the dotted pattern: on while below 3
    for (int i = 0; i < steps; ++i) {
        if (!dotted || phase < 3) {
            if (xMajor)
                for (int o = lo; o <= hi; ++o) put(x, y + o);
            else
                for (int o = lo; o <= hi; ++o) put(x + o, y);
        }
        if (++phase == 6) phase = 0;
        if (xMajor) {
            x += sx;
            err -= dy;
            if (err < 0) {
                y += sy;
                err += dx;
            }
        } else {
            y += sy;
            err -= dx;
            if (err < 0) {
                x += sx;
                err += dy;
            }
        }
    }
}

// Pixel i of the line (i = 0 .. length-1, from (x, y) a step of +1 or -1 at a time) is on while
// i % 6 < 3. The clip only narrows the range of i; the runs keep their phase from (x, y).
void Surface::dottedLine(int x, int y, int step, int length, bool horizontal, Rgb colour) {
    const int across = horizontal ? y : x, along = horizontal ? x : y;
    const int acrossLo = horizontal ? clip_.top : clip_.left, acrossHi = horizontal ? clip_.bottom : clip_.right;
    const int alongLo = horizontal ? clip_.left : clip_.top, alongHi = horizontal ? clip_.right : clip_.bottom;
    if (across < acrossLo || across >= acrossHi) return;
    int first = step > 0 ? alongLo - along : along - alongHi + 1;
    int last = step > 0 ? alongHi - along : along - alongLo + 1; // exclusive
    first = std::max(first, 0);
    last = std::min(last, length);
    if (first >= last) return;
    if (horizontal) {
        // Columns left to right; a leftward line's pixel i is column x - i, whose phase counted
        // rightwards from x - 2 is (2 - i) mod 6, below 3 exactly when i % 6 is.
        const int left = step > 0 ? x + first : x - last + 1;
        return dottedRow(at(0, y), left, last - first, step > 0 ? x : x - 2, colour);
    }
    Rgb* const pixels = pixels_.data();
    const std::ptrdiff_t origin = static_cast<std::ptrdiff_t>(y) * stride_ + x;
    const std::ptrdiff_t stride = static_cast<std::ptrdiff_t>(step) * stride_;
    const auto partRun = [&](int run) {
        for (int i = std::max(run, first), end = std::min(run + 3, last); i < end; ++i) pixels[origin + stride * i] = colour;
    };
    int run = first - first % 6;
    partRun(run); // the first run may start inside or after its three pixels
    for (run += 6; run + 3 <= last; run += 6) {
        const std::ptrdiff_t k = origin + stride * run;
        pixels[k] = pixels[k + stride] = pixels[k + 2 * stride] = colour;
    }
    if (run < last) partRun(run); // the last run may end inside its three pixels
}

// One clip for the whole rectangle, then the block.
void Surface::fillRect(int left, int top, int right, int bottom, Rgb colour) {
    left = std::max(left, clip_.left);
    top = std::max(top, clip_.top);
    right = std::min(right, clip_.right);
    bottom = std::min(bottom, clip_.bottom);
    if (right <= left || bottom <= top) return;
    fillBlock(at(left, top), stride_, right - left, bottom - top, colour);
}

void Surface::columns(std::span<const int> xs, int top, int bottom, Rgb colour) {
    top = std::max(top, clip_.top);
    bottom = std::min(bottom, clip_.bottom);
    if (top >= bottom) return;
    constexpr std::size_t kBatch = 256; // columns inside the clip, taken a batch at a time
    int inside[kBatch];
    for (std::size_t from = 0; from < xs.size(); from += kBatch) {
        std::size_t n = 0;
        for (const int x : xs.subspan(from, std::min(kBatch, xs.size() - from)))
            if (x >= clip_.left && x < clip_.right) inside[n++] = x;
        for (int y = top; y < bottom; ++y) {
            Rgb* const row = at(0, y);
            for (std::size_t i = 0; i < n; ++i) row[inside[i]] = colour;
        }
    }
}

void Surface::fillRunOnRows(const ColumnRun& run, std::span<const int> rows) {
    const int left = std::max(run.left, clip_.left), right = std::min(run.right, clip_.right);
    const int top = std::max(run.top, clip_.top), bottom = std::min(run.bottom, clip_.bottom);
    if (left >= right) return;
    const auto count = static_cast<std::size_t>(right - left);
    for (const int y : rows)
        if (y >= top && y < bottom) fillRow(at(left, y), count, run.colour);
}

void Surface::rectangle(int left, int top, int right, int bottom) { rectangle(left, top, right, bottom, pen_, brush_); }

void Surface::rectangle(int left, int top, int right, int bottom, const Pen& selected, const Brush& brush) {
    rectangle(left, top, right, bottom, selected, brush, {});
}

void Surface::rectangle(int left, int top, int right, int bottom, const Pen& selected, const Brush& brush,
                        std::span<const ColumnRun> over) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    if (right - left < 1 || bottom - top < 1) return fillRuns(over);
    const Pen pen = normalised(selected);
    const int w = pen.width;
    const int lo = -(w / 2), hi = (w - 1) / 2;
    const int l = left, r = right - 1, t = top, b = bottom - 1; // the outline's centre lines
    // The brush, then the pen over it: the side bands, then the top and bottom bands, which span
    // every column of the outline.
    // Runs go into the box's rows when the clip holds all of the box's columns and every run lies
    // inside its outline, where no band of the pen covers them.
    const Rect outline{l + lo, t + lo, r + hi + 1, b + hi + 1}, inside{l + hi + 1, t + hi + 1, r + lo, b + lo};
    const bool large = static_cast<long>(right - left) * (bottom - top) >= kLargeBox;
    const bool fused = large && !over.empty() && clip_.left <= outline.left && clip_.right >= outline.right &&
                       std::all_of(over.begin(), over.end(), [&](const ColumnRun& c) {
                           return c.left >= inside.left && c.right <= inside.right && c.top >= inside.top && c.bottom <= inside.bottom;
                       });
    bool runsDrawn = false;
    if (!large) {
        fillRect(left, top, right, bottom, brush.colour);
        fillRect(l + lo, t + lo, l + hi + 1, b + hi + 1, pen.colour); // left band
        fillRect(r + lo, t + lo, r + hi + 1, b + hi + 1, pen.colour); // right band
    } else {
        runsDrawn = largeBox(left, top, right, bottom, {l + lo, l + hi + 1}, {r + lo, r + hi + 1}, pen.colour, brush.colour,
                             fused ? over : std::span<const ColumnRun>{});
    }
    fillRect(l + lo, t + lo, r + hi + 1, t + hi + 1, pen.colour); // top band
    fillRect(l + lo, b + lo, r + hi + 1, b + hi + 1, pen.colour); // bottom band
    if (!runsDrawn) fillRuns(over);
}

void Surface::fillRuns(std::span<const ColumnRun> runs) {
    for (const ColumnRun& c : runs) fillRect(c.left, c.top, c.right, c.bottom, c.colour);
}

// A box the size of the window draws its side bands with its brush, a block of rows at a time
// while the rows are in the cache: as columns afterwards they would find its rows long gone to the
// slower caches (a small box stays in the nearest cache, and its bands are cheaper as columns).
// Only the bands' pixels on the brush's rows are drawn here; the rest lie under the top and bottom
// bands. Each block's brush is one string store through its rows, over the pixels between them
// too: a fill per row pays the string store's start on every row and must read the partial cache
// lines at its ends. The visible pixels it passes over that no side band covers are put back.
bool Surface::largeBox(int left, int top, int right, int bottom, Columns leftBand, Columns rightBand, Rgb pen, Rgb brush,
                       std::span<const ColumnRun> over) {
    const auto clipped = [&](Columns c) { return Columns{std::max(c.from, clip_.left), std::min(c.to, clip_.right)}; };
    const Columns fill = clipped({left, right}), lb = clipped(leftBand), rb = clipped(rightBand);
    const int first = std::max(top, clip_.top), end = std::min(bottom, clip_.bottom);
    const auto bands = [&](Rgb* row) {
        for (int x = lb.from; x < lb.to; ++x) row[x] = pen;
        for (int x = rb.from; x < rb.to; ++x) row[x] = pen;
    };
    const auto banded = [&](int x) { return (x >= lb.from && x < lb.to) || (x >= rb.from && x < rb.to); };
    // The pixels between a row's brush and the next row's: to the row's end (the padding past the
    // width is never shown), then the next row's first columns.
    int kept[kMostKept];
    int keptCount = 0;
    bool fewKept = fill.from < fill.to;
    for (int x = fill.to; fewKept && x < stride_ + fill.from; ++x) {
        const int column = x < stride_ ? x : x - stride_;
        if (column >= width_ || banded(column)) continue;
        if (keptCount == kMostKept) fewKept = false;
        else kept[keptCount++] = column;
    }
    if (!fewKept) {
        for (int y = first; y < end; ++y) {
            Rgb* const row = at(0, y);
            if (fill.from < fill.to) fillRow(row + fill.from, static_cast<std::size_t>(fill.to - fill.from), brush);
            bands(row);
        }
        return false;
    }
    // With the clip holding all of the box's columns, its bands and brush are one run of columns
    // a row, and the rows its runs reach are copied from a pattern of them, which passes over the
    // pixels between rows that are not the box's: those are put back.
    const Columns row{lb.from, rb.to};
    int rowKept[kMostKept];
    int rowKeptCount = 0;
    bool patterned = !over.empty() && stride_ <= kWidestMade;
    for (int x = row.to; patterned && x < stride_ + row.from; ++x) {
        const int column = x < stride_ ? x : x - stride_;
        if (column >= width_) continue;
        if (rowKeptCount == kMostKept) patterned = false;
        else rowKept[rowKeptCount++] = column;
    }
    if (patterned && apart(over, row)) {
        int runTop = end, runBottom = first;
        for (const ColumnRun& c : over) {
            if (c.top >= c.bottom || c.left >= c.right) continue;
            runTop = std::min(runTop, c.top);
            runBottom = std::max(runBottom, c.bottom);
        }
        runTop = std::max(runTop, first);
        runBottom = std::min(runBottom, end);
        if (runTop >= runBottom) runTop = runBottom = end;
        blockRows(first, runTop, fill, keptCount, kept, bands, brush);
        patternRows(runTop, runBottom, row, rowKeptCount, rowKept, fill, lb, rb, pen, brush, over);
        blockRows(runBottom, end, fill, keptCount, kept, bands, brush);
        return true;
    }
    blockRows(first, end, fill, keptCount, kept, bands, brush);
    return false;
}

// Runs store through rows y..y+rows-1, over the pixels between them, then puts the kept ones back
// and runs then on each row while it is at hand.
template <typename Store, typename Then>
void Surface::keepingBetween(int y, int rows, int keptCount, const int* kept, Store store, Then then) {
    Rgb saved[kBlockRows * kMostKept];
    for (int i = 0; i < rows; ++i)
        for (int k = 0; k < keptCount; ++k) saved[i * keptCount + k] = at(0, y + i)[kept[k]];
    store();
    for (int i = 0; i < rows; ++i) {
        Rgb* const row = at(0, y + i);
        for (int k = 0; k < keptCount; ++k) row[kept[k]] = saved[i * keptCount + k];
        then(row);
    }
}

template <typename Bands>
void Surface::blockRows(int first, int end, Columns fill, int keptCount, const int* kept, const Bands& bands, Rgb brush) {
    for (int y = first; y < end; y += kBlockRows) {
        const int rows = std::min(kBlockRows, end - y);
        keepingBetween(
            y, rows, keptCount, kept,
            [&] { storeRun(at(fill.from, y), static_cast<std::size_t>((rows - 1) * stride_ + (fill.to - fill.from)), brush); },
            bands);
    }
}

// Whether no two runs share a pixel, so that each pixel of the box's rows is its run's or the
// brush whatever order they come in. Runs lie inside the box's row of columns.
bool Surface::apart(std::span<const ColumnRun> over, Columns row) {
    int top[kWidestMade], bottom[kWidestMade]; // the rows the runs so far reach in each column
    std::fill(top + row.from, top + row.to, 0);
    std::fill(bottom + row.from, bottom + row.to, 0);
    for (const ColumnRun& c : over) {
        if (c.top >= c.bottom) continue;
        for (int x = c.left; x < c.right; ++x) {
            if (c.top < bottom[x] && top[x] < c.bottom) return false;
            const bool none = top[x] == bottom[x];
            top[x] = none ? c.top : std::min(top[x], c.top);
            bottom[x] = none ? c.bottom : std::max(bottom[x], c.bottom);
        }
    }
    return true;
}

// Rows first..end-1 of the box, whose runs lie apart: each block of kPatternRows rows is one
// string copy from a pattern of the block's rows (bands, brush and the runs over each row), and
// the few pixels between rows that the copy passes over are put back. The pattern stays from
// block to block: a row of it changes only where a run starts or ends between the row it held
// and the row it holds now, which for a chart's columns is at their top and their foot.
void Surface::patternRows(int first, int end, Columns row, int keptCount, const int* kept, Columns fill, Columns lb,
                          Columns rb, Rgb pen, Rgb brush, std::span<const ColumnRun> over) {
    if (first >= end) return;
    thread_local std::vector<Rgb, LineAligned<Rgb>> pattern;
    pattern.resize(static_cast<std::size_t>(kPatternRows * stride_));
    Rgb* const rows = pattern.data();
    fillRow(rows + fill.from, static_cast<std::size_t>(fill.to - fill.from), brush);
    std::fill(rows + lb.from, rows + lb.to, pen);
    std::fill(rows + rb.from, rows + rb.to, pen);
    for (int i = 1; i < kPatternRows; ++i)
        std::memcpy(rows + static_cast<std::ptrdiff_t>(i) * stride_ + row.from, rows + row.from,
                    static_cast<std::size_t>(row.to - row.from) * sizeof(Rgb));
    // Each run's start and end, by the block it falls in: it changes the pattern's rows from its
    // own on in that block, and those before it in the next.
    struct Edge {
        int row;
        const ColumnRun* run;
        bool ends;
    };
    thread_local std::vector<Edge> edges, byBlock;
    thread_local std::vector<int> starts; // of each block's edges in byBlock, and of the next block's
    const int blocks = (end - first + kPatternRows - 1) / kPatternRows;
    const auto blockOf = [&](const Edge& e) { return static_cast<std::size_t>((e.row - first) / kPatternRows); };
    edges.clear();
    for (const ColumnRun& c : over) {
        const int top = std::max(c.top, first); // a run cut by the clip starts at its first row
        if (top >= c.bottom || top >= end || c.left >= c.right) continue;
        edges.push_back({top, &c, false});
        if (c.bottom < end) edges.push_back({c.bottom, &c, true});
    }
    // A counting sort: each block's count, their sums, then each edge placed at its block's next
    // place, which leaves every start at the next block's; shifted back by one block.
    starts.assign(static_cast<std::size_t>(blocks) + 1, 0);
    for (const Edge& e : edges) ++starts[blockOf(e) + 1];
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    byBlock.resize(edges.size());
    for (const Edge& e : edges) byBlock[static_cast<std::size_t>(starts[blockOf(e)]++)] = e;
    std::copy_backward(starts.begin(), starts.end() - 1, starts.end());
    starts[0] = 0;
    const auto apply = [&](int k, int block, bool ends) {
        if (k < 0) return;
        const int base = first + k * kPatternRows;
        for (int i = starts[static_cast<std::size_t>(k)]; i < starts[static_cast<std::size_t>(k) + 1]; ++i) {
            const Edge& e = byBlock[static_cast<std::size_t>(i)];
            if (e.ends != ends) continue;
            const int at = e.row - base; // 0..kPatternRows-1
            const int from = k == block ? at : 0;
            int to = k == block ? kPatternRows : at;
            // A start colours only the rows the run still reaches: one that starts and ends
            // between a row's two uses colours none.
            if (!ends) to = std::min(to, e.run->bottom - (first + block * kPatternRows));
            const Rgb colour = ends ? brush : e.run->colour;
            const int width = e.run->right - e.run->left;
            Rgb* p = rows + static_cast<std::ptrdiff_t>(from) * stride_ + e.run->left;
            for (int r = from; r < to; ++r, p += stride_) std::fill_n(p, width, colour);
        }
    };
    for (int k = 0; k < blocks; ++k) {
        for (const bool ends : {true, false}) { // ends first: a run may start where another ended
            apply(k - 1, k, ends);
            apply(k, k, ends);
        }
        const int y = first + k * kPatternRows, n = std::min(kPatternRows, end - y);
        keepingBetween(
            y, n, keptCount, kept,
            [&] { copyRun(at(row.from, y), rows + row.from, static_cast<std::size_t>((n - 1) * stride_ + (row.to - row.from))); },
            [](Rgb*) {});
    }
}

void Surface::textOut(int x, int y, std::string_view text, int count) {
    if (count < 0) count = 0;
    if (static_cast<std::size_t>(count) < text.size()) text = text.substr(0, static_cast<std::size_t>(count));
    RasterText(pixels_.data(), stride_, clip_, text, x, y, text_, background_);
}

// Source copy, one clipped row at a time.
void Surface::blit(const Bitmap& source, int x, int y) {
    const int left = std::max(x, clip_.left), right = std::min(x + source.width, clip_.right);
    const int top = std::max(y, clip_.top), bottom = std::min(y + source.height, clip_.bottom);
    if (right <= left || bottom <= top) return;
    const auto count = static_cast<std::size_t>(right - left);
    for (int row = top; row < bottom; ++row)
        std::memcpy(at(left, row), &source.pixels[static_cast<std::size_t>((row - y) * source.width + (left - x))],
                    count * sizeof(Rgb));
}

Bitmap Surface::grab(const Rect& area) const {
    if (area.empty() || area.intersected(bounds_) != area) return {};
    Bitmap b{area.right - area.left, area.bottom - area.top, {}};
    b.pixels.resize(static_cast<std::size_t>(b.width) * static_cast<std::size_t>(b.height));
    for (int y = area.top; y < area.bottom; ++y)
        std::memcpy(&b.pixels[static_cast<std::size_t>((y - area.top) * b.width)], &pixels_[static_cast<std::size_t>(y * stride_ + area.left)],
                    static_cast<std::size_t>(b.width) * sizeof(Rgb));
    return b;
}

void Surface::setClip(const Rect& clip) { clip_ = clip.intersected(bounds_); }
void Surface::clearClip() { clip_ = bounds_; }

void Surface::resetState() {
    pen_ = Pen{};
    brush_ = Brush{};
    text_ = rgb(0, 0, 0);
    background_ = rgb(255, 255, 255);
    curX_ = curY_ = 0;
    clearClip();
}

} // namespace tk::platform
