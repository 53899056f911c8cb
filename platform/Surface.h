#pragma once
// A window's client area as a plain 32-bit pixel buffer, and the rasteriser that draws on it with
// the old drawing rules. Pixels persist from paint to paint; nothing is blended or anti-aliased.
//
// Coordinate rules, all in client pixels with the origin at the top left:
//  - lineTo draws from the current position and leaves the end point out: (10,10) to (20,10)
//    colours x = 10..19 of row 10.
//  - A pen of width w covers the pixels of the one-pixel line widened across its major direction
//    by the offsets -(w/2) .. (w-1)/2, with flat ends.
//  - rectangle(l, t, r, b) fills x = l..r-1, y = t..b-1 with the brush and centres the pen's
//    outline on x = l, x = r-1, y = t and y = b-1: right column and bottom row are left out.
//  - textOut(x, y, text, count) draws the first count characters with their box's top-left
//    corner at (x, y), on an opaque box of the background colour, one line box high.
//  - Everything outside the surface, or outside the clip rectangle while one is set, is dropped.
#include <cstddef>
#include <cstdint>
#include <new>
#include <span>
#include <string_view>
#include <vector>

namespace tk::platform {

using Rgb = std::uint32_t; // 0xFFRRGGBB: opaque, as Qt's RGB32 images want it

constexpr Rgb rgb(int r, int g, int b) {
    return 0xff000000u | (static_cast<Rgb>(r & 0xff) << 16) | (static_cast<Rgb>(g & 0xff) << 8) | static_cast<Rgb>(b & 0xff);
}

struct Point {
    int x = 0, y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0; // right and bottom exclusive
    bool empty() const { return right <= left || bottom <= top; }
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    Rect united(const Rect& o) const;
    Rect intersected(const Rect& o) const;
    friend bool operator==(const Rect&, const Rect&) = default;
};

enum class PenStyle { Solid, Dotted };

struct Pen {
    PenStyle style = PenStyle::Solid;
    int width = 1; // 1..5; dotted pens are always one pixel wide
    Rgb colour = rgb(0, 0, 0);
    friend bool operator==(const Pen&, const Pen&) = default;
};

struct Brush {
    Rgb colour = rgb(255, 255, 255);
    friend bool operator==(const Brush&, const Brush&) = default;
};

// Pixels left..right-1 of rows top..bottom-1 in one colour: a bar or a column drawn over a box.
struct ColumnRun {
    int left = 0, right = 0, top = 0, bottom = 0;
    Rgb colour = 0;
};

// A memory bitmap: the source of a block copy.
struct Bitmap {
    int width = 0, height = 0;
    std::vector<Rgb> pixels; // row-major
    Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

class Surface {
public:
    Surface(int width, int height, Rgb fill = rgb(192, 192, 192));

    int width() const { return width_; }
    int height() const { return height_; }
    // Pixels from one row to the next in data(): a little more than the width (see the constructor).
    int stride() const { return stride_; }
    Rgb pixel(int x, int y) const { return pixels_[static_cast<std::size_t>(y * stride_ + x)]; }
    const Rgb* data() const { return pixels_.data(); }
    Rgb* data() { return pixels_.data(); }
    void fill(Rgb colour);

    // Selection returns the object that was selected before; callers put it back.
    Pen selectPen(const Pen& pen);
    Brush selectBrush(const Brush& brush);
    const Pen& pen() const { return pen_; }
    const Brush& brush() const { return brush_; }

    Rgb setTextColour(Rgb colour);
    Rgb setBackgroundColour(Rgb colour);
    Rgb textColour() const { return text_; }
    Rgb backgroundColour() const { return background_; }

    void moveTo(int x, int y);
    void lineTo(int x, int y);
    // The same line with a pen of its own: the selected pen stays as it is, and the current
    // position ends at (x2, y2) as after moveTo(x1, y1) and lineTo(x2, y2).
    void line(int x1, int y1, int x2, int y2, const Pen& pen);
    // Lines from each point to the next with a pen of their own: the pixels of moveTo(points[0])
    // and a lineTo for each later point, the current position ending at the last one. The pen is
    // taken once and, when the path's bounding box lies inside the clip, the segments are drawn
    // straight into the pixels without a clip test each (a chart's walk of a few hundred steps).
    void polyline(std::span<const Point> points, const Pen& pen);
    int currentX() const { return curX_; }
    int currentY() const { return curY_; }

    // One-pixel columns of one colour at each x, rows top..bottom-1: the pixels of a solid
    // one-pixel line from (x, top) to (x, bottom) for each, drawn a row at a time, since the
    // columns of a row share its cache lines (the ticks of an axis, the draws of a chart).
    void columns(std::span<const int> xs, int top, int bottom, Rgb colour);
    // The run's pixels on each of the given rows, in any order, clipped: a run drawn again on the
    // rows that later lines went over (a chart's bars over the level lines that pass under them).
    void fillRunOnRows(const ColumnRun& run, std::span<const int> rows);

    void rectangle(int left, int top, int right, int bottom);
    // The same rectangle with a pen and a brush of its own; the selected ones stay as they are.
    void rectangle(int left, int top, int right, int bottom, const Pen& pen, const Brush& brush);
    // The same box, then each run filled over it in turn, clipped as every drawing is. A window-
    // sized box whose runs lie inside its outline draws them into its rows as it fills them.
    void rectangle(int left, int top, int right, int bottom, const Pen& pen, const Brush& brush,
                   std::span<const ColumnRun> over);
    void textOut(int x, int y, std::string_view text, int count);
    void blit(const Bitmap& source, int x, int y); // source copy, pixel for pixel
    // The pixels of area, for a later blit; an empty bitmap unless area lies inside the surface.
    Bitmap grab(const Rect& area) const;

    // Drawing is limited to this rectangle until clearClip (paint sets it to the invalid area).
    void setClip(const Rect& clip);
    void clearClip();
    const Rect& clip() const { return clip_; }

    // Resets pen, brush, colours and clip to their defaults (a fresh drawing context).
    void resetState();

private:
    Rgb* at(int x, int y) { return pixels_.data() + static_cast<std::ptrdiff_t>(y) * stride_ + x; }
    void fillRect(int left, int top, int right, int bottom, Rgb colour); // exclusive far edges
    void dottedLine(int x, int y, int step, int length, bool horizontal, Rgb colour);
    template <bool Clipped>
    void slantedLine(int x1, int y1, int x2, int y2, const Pen& pen);
    // A solid segment whose widened bounding box lies inside the clip, for pens 1..5 wide.
    void solidInside(int x1, int y1, int x2, int y2, const Pen& pen);
    template <bool Tested, int W>
    void solidPath(std::span<const Point> points, Rgb colour);
    bool insideClip(int left, int top, int right, int bottom, const Pen& pen) const; // far edges inclusive
    struct Columns {
        int from, to; // to excluded
    };
    // Returns whether it drew the runs into the box's rows; otherwise they are the caller's to fill.
    bool largeBox(int left, int top, int right, int bottom, Columns leftBand, Columns rightBand, Rgb pen, Rgb brush,
                  std::span<const ColumnRun> over);
    void fillRuns(std::span<const ColumnRun> runs);

    template <typename Store, typename Then>
    void keepingBetween(int y, int rows, int keptCount, const int* kept, Store store, Then then);
    template <typename Bands>
    void blockRows(int first, int end, Columns fill, int keptCount, const int* kept, const Bands& bands, Rgb brush);
    static bool apart(std::span<const ColumnRun> over, Columns row);
    void patternRows(int first, int end, Columns row, int keptCount, const int* kept, Columns fill, Columns lb, Columns rb,
                     Rgb pen, Rgb brush, std::span<const ColumnRun> over);

    int width_, height_, stride_;
    // Each row starts a cache line, so that a column or a box's side touches one line a row
    // wherever the stride puts it.
    template <typename T>
    struct LineAligned {
        using value_type = T;
        static constexpr std::align_val_t kAlign{64};
        LineAligned() = default;
        template <typename U>
        LineAligned(const LineAligned<U>&) {}
        T* allocate(std::size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), kAlign)); }
        void deallocate(T* p, std::size_t n) { ::operator delete(p, n * sizeof(T), kAlign); }
        friend bool operator==(const LineAligned&, const LineAligned&) = default;
    };
    std::vector<Rgb, LineAligned<Rgb>> pixels_;
    Rect bounds_;
    Rect clip_;
    Pen pen_{};
    Brush brush_{};
    Rgb text_ = rgb(0, 0, 0);
    Rgb background_ = rgb(255, 255, 255);
    int curX_ = 0, curY_ = 0;
};

// Keeps a pen selected for the lifetime of the guard and puts the previous one back.
class ScopedPen {
public:
    ScopedPen(Surface& s, const Pen& p) : s_(s), previous_(s.selectPen(p)) {}
    ~ScopedPen() { s_.selectPen(previous_); }
    ScopedPen(const ScopedPen&) = delete;
    ScopedPen& operator=(const ScopedPen&) = delete;

private:
    Surface& s_;
    Pen previous_;
};

class ScopedBrush {
public:
    ScopedBrush(Surface& s, const Brush& b) : s_(s), previous_(s.selectBrush(b)) {}
    ~ScopedBrush() { s_.selectBrush(previous_); }
    ScopedBrush(const ScopedBrush&) = delete;
    ScopedBrush& operator=(const ScopedBrush&) = delete;

private:
    Surface& s_;
    Brush previous_;
};

} // namespace tk::platform
