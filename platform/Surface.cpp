#include "platform/Surface.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/Font.h"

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

Surface::Surface(int width, int height, Rgb fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height), fill),
      bounds_{0, 0, width, height}, clip_(bounds_) {}

void Surface::fill(Rgb colour) { std::fill(pixels_.begin(), pixels_.end(), colour); }

Pen Surface::selectPen(const Pen& pen) {
    Pen previous = pen_;
    pen_ = pen;
    if (pen_.width < 1) pen_.width = 1;
    if (pen_.style == PenStyle::Dotted) pen_.width = 1;
    return previous;
}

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

// Bresenham from the current position, end point excluded. A wide pen repeats each pixel across
// the line's major direction; a dotted pen draws three pixels on, three off, gaps left untouched.
void Surface::lineTo(int x2, int y2) {
    const int x1 = curX_, y1 = curY_;
    curX_ = x2;
    curY_ = y2;
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    const int steps = std::max(dx, dy);
    if (steps == 0) return;
    const bool xMajor = dx >= dy;
    const int w = pen_.width;
    const int lo = -(w / 2), hi = (w - 1) / 2;
    const bool dotted = pen_.style == PenStyle::Dotted;
    // Straight solid lines, most of what the windows draw, are rectangles of pixels.
    if (!dotted && dy == 0) {
        const int left = sx > 0 ? x1 : x2 + 1;
        fillRect(left, y1 + lo, left + dx, y1 + hi + 1, pen_.colour);
        return;
    }
    if (!dotted && dx == 0) {
        const int top = sy > 0 ? y1 : y2 + 1;
        fillRect(x1 + lo, top, x1 + hi + 1, top + dy, pen_.colour);
        return;
    }
    int x = x1, y = y1;
    int err = (xMajor ? dx : dy) / 2;
    for (int i = 0; i < steps; ++i) {
        if (!dotted || (i % 6) < 3) {
            if (w == 1) {
                plot(x, y, pen_.colour);
            } else if (xMajor) {
                for (int o = lo; o <= hi; ++o) plot(x, y + o, pen_.colour);
            } else {
                for (int o = lo; o <= hi; ++o) plot(x + o, y, pen_.colour);
            }
        }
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

void Surface::fillRect(int left, int top, int right, int bottom, Rgb colour) {
    const Rect r = Rect{left, top, right, bottom}.intersected(clip_);
    if (r.empty()) return;
    // Fill one row, then copy it: the library's copy is as fast as a memset, a loop of stores is not.
    Rgb* first = pixels_.data() + static_cast<std::ptrdiff_t>(r.top) * width_ + r.left;
    const auto count = static_cast<std::size_t>(r.right - r.left);
    std::fill_n(first, count, colour);
    if (count < 32) { // narrow: a call per row costs more than the stores
        for (int y = r.top + 1; y < r.bottom; ++y) std::fill_n(first + static_cast<std::ptrdiff_t>(y - r.top) * width_, count, colour);
        return;
    }
    for (int y = r.top + 1; y < r.bottom; ++y)
        std::memcpy(first + static_cast<std::ptrdiff_t>(y - r.top) * width_, first, count * sizeof(Rgb));
}

void Surface::rectangle(int left, int top, int right, int bottom) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    if (right - left < 1 || bottom - top < 1) return;
    fillRect(left, top, right, bottom, brush_.colour);
    const int w = pen_.width;
    const int lo = -(w / 2), hi = (w - 1) / 2;
    const int l = left, r = right - 1, t = top, b = bottom - 1; // the outline's centre lines
    fillRect(l + lo, t + lo, r + hi + 1, t + hi + 1, pen_.colour); // top band
    fillRect(l + lo, b + lo, r + hi + 1, b + hi + 1, pen_.colour); // bottom band
    fillRect(l + lo, t + lo, l + hi + 1, b + hi + 1, pen_.colour); // left band
    fillRect(r + lo, t + lo, r + hi + 1, b + hi + 1, pen_.colour); // right band
}

void Surface::textOut(int x, int y, std::string_view text, int count) {
    if (count < 0) count = 0;
    if (static_cast<std::size_t>(count) < text.size()) text = text.substr(0, static_cast<std::size_t>(count));
    const Font& font = Font::program();
    fillRect(x, y, x + font.textWidth(text), y + kLineHeight, background_);
    int penX = x;
    for (unsigned char c : text) {
        const Glyph& g = font.glyph(c);
        for (const GlyphSpan& span : g.spans) {
            const int sx = penX + span.x, sy = y + span.row;
            // Most spans lie wholly inside the clip; they are stored without the general clipping,
            // which costs more than the few pixels of a span.
            if (sy >= clip_.top && sy < clip_.bottom && sx >= clip_.left && sx + span.length <= clip_.right)
                std::fill_n(pixels_.data() + static_cast<std::ptrdiff_t>(sy) * width_ + sx, span.length, text_);
            else
                fillRect(sx, sy, sx + span.length, sy + 1, text_);
        }
        penX += g.advance;
    }
}

void Surface::blit(const Bitmap& source, int x, int y) {
    for (int row = 0; row < source.height; ++row)
        for (int col = 0; col < source.width; ++col) plot(x + col, y + row, source.at(col, row));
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
