#include "shell/BarChartFrame.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>

#include "history/Format.h"
#include "platform/Font.h"

namespace tk {

namespace {
using platform::Bitmap;
using platform::Rect;

int labelX(int n) { return BarX(n) - 4; } // under the bar
constexpr int kLabelTop = 363, kSecondLabelTop = 376;

void drawLabels(Surface& s, const Rgb (&labelColours)[40]) {
    for (int n = 1; n <= 39; ++n) {
        // Two characters read downwards under each bar.
        const std::string label = RightAligned(n, 2);
        s.setTextColour(labelColours[n]);
        DrawText(s, labelX(n), kLabelTop, label, 1);
        DrawText(s, labelX(n), kSecondLabelTop, std::string_view(label).substr(1), 1);
    }
}

// The rows of the labels, across the frame and its sides. Before the labels only the frame has
// drawn there, from constants, so these rows are the same pixels in every paint with the same
// label colours: they are drawn once for each set, kept, and copied from then on, one copy of
// whole rows in place of 78 small texts.
constexpr Rect kLabelRows{0, kLabelTop, 638, kSecondLabelTop + platform::kLineHeight};

class KeptLabelRows {
public:
    const Bitmap* find(const Rgb (&colours)[40]) const {
        for (const Entry& e : entries_)
            if (!e.rows.pixels.empty() && std::equal(std::begin(colours), std::end(colours), e.colours.begin())) return &e.rows;
        return nullptr;
    }
    // Keeps the rows as the surface has them just after its labels were drawn, if all of them
    // were drawn: the clip, which never reaches past the surface, held them.
    void keep(const Surface& s, const Rgb (&colours)[40]) {
        if (s.clip().intersected(kLabelRows) != kLabelRows) return;
        Entry& e = entries_[next_];
        next_ = (next_ + 1) % entries_.size();
        std::copy(std::begin(colours), std::end(colours), e.colours.begin());
        e.rows = s.grab(kLabelRows);
    }

private:
    // A set for each of the four charts, so that switching between them keeps all four.
    struct Entry {
        std::array<Rgb, 40> colours{};
        Bitmap rows;
    };
    std::array<Entry, 4> entries_;
    std::size_t next_ = 0;
};
} // namespace

// Where a chart's bars may go into the frame's fill: right of the vertical axis and its level
// lines' start, below the headers (one text line from row 5), down to the foot.
constexpr Rect kOpenArea{BarX(1) - 1, 5 + platform::kLineHeight, BarX(39) + 2, kBarFoot + 1};

void ChartBars::add(int x, int top, std::optional<int> levelY) {
    if (count_ == bars_.size()) return;
    // The pixels of the three-pixel line from the foot to top, end point left out.
    const int first = top < kBarFoot ? top + 1 : kBarFoot, end = top < kBarFoot ? kBarFoot + 1 : top;
    const platform::ColumnRun run{x - 1, x + 2, first, end, colour_};
    // Into the fill only inside the open area, and only if no level line goes over its own bar,
    // which must come after the bar and so after the bars it passes under.
    if (run.top < run.bottom)
        withTheFill_ = withTheFill_ && run.left >= kOpenArea.left && run.right <= kOpenArea.right &&
                       run.top >= kOpenArea.top && run.bottom <= kOpenArea.bottom &&
                       !(levelY && *levelY >= run.top && *levelY < run.bottom);
    runs_[count_] = run;
    bars_[count_++] = {x, top, levelY.value_or(0), levelY.has_value()};
}

std::span<const platform::ColumnRun> ChartBars::runs() const {
    if (!withTheFill_) return {};
    return std::span(runs_).first(count_);
}

void ChartBars::draw(Surface& s) const {
    const platform::Pen level{PenStyle::Dotted, 1, Magenta};
    if (!withTheFill_) {
        for (const Bar& b : std::span(bars_).first(count_)) {
            DrawLine(s, b.x, kBarFoot, b.x, b.top, PenStyle::Solid, 3, colour_);
            if (b.level) s.line(levelLeft_, b.levelY, b.x, b.levelY, level);
        }
        return;
    }
    // The bars are there. Every level line goes over them first: lines on one row light the same
    // pixels, so their order does not matter. Then each bar is drawn again on the rows of the level
    // lines to its right, which in turn it lies over; those rows are kept sorted as the bars are
    // taken from the right, and a bar's are the ones from its top to its foot.
    std::array<int, 39> rows{};
    std::size_t kept = 0;
    for (const Bar& b : std::span(bars_).first(count_))
        if (b.level) s.line(levelLeft_, b.levelY, b.x, b.levelY, level);
    for (std::size_t i = 0; i < count_; ++i) {
        const platform::ColumnRun& c = runs_[i];
        const auto end = rows.begin() + static_cast<std::ptrdiff_t>(kept);
        const auto from = std::lower_bound(rows.begin(), end, c.top), to = std::lower_bound(from, end, c.bottom);
        if (from != to) s.fillRunOnRows(c, std::span(from, to));
        if (bars_[i].level) {
            const auto at = std::upper_bound(rows.begin(), end, bars_[i].levelY);
            std::copy_backward(at, end, end + 1);
            *at = bars_[i].levelY;
            ++kept;
        }
    }
}

void DrawBarChartFrameWithLabels(Surface& s, const Rgb (&labelColours)[40], std::span<const platform::ColumnRun> bars) {
    thread_local KeptLabelRows kept;
    // The bars lie above the label rows: with the kept rows, the frame above them takes the bars.
    const auto frame = [&s](std::span<const platform::ColumnRun> over) { DrawFilledBox(s, {1, 1, 637, 439}, 3, Red, over); };
    s.setBackgroundColour(LightGrey);
    const Bitmap* const rows = kept.find(labelColours);
    if (rows == nullptr) {
        frame(bars);
    } else {
        // The frame above and below the kept rows: the copy covers the frame's every pixel in them.
        const Rect clip = s.clip();
        s.setClip(clip.intersected({0, 0, s.width(), kLabelRows.top}));
        frame(bars);
        s.setClip(clip.intersected({0, kLabelRows.bottom, s.width(), s.height()}));
        frame({});
        s.setClip(clip);
    }
    DrawLine(s, 38, 357, 630, 357, PenStyle::Solid, 3, DarkGreen);
    if (rows != nullptr) {
        s.blit(*rows, kLabelRows.left, kLabelRows.top);
    } else {
        drawLabels(s, labelColours);
        kept.keep(s, labelColours);
    }
    DrawLine(s, 40, 5, 40, 356, PenStyle::Solid, 3, DarkGreen);
}

} // namespace tk
