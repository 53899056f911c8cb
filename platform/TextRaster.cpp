#include "platform/TextRaster.h"

#include <emmintrin.h> // SSE2, part of every x86-64
#include <immintrin.h> // AVX2, only where the processor has it

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/Font.h"

namespace tk::platform {

namespace {

using Word = std::uint64_t;

// The 64 bits of a row's mask from bit `at` on. Every row has a spare word at its end, so the word
// after the one holding `at` can always be read.
inline Word bitsFrom(const Word* bits, int at) {
    const int word = at >> 6, shift = at & 63;
    return (bits[word] >> shift) | ((bits[word + 1] << 1) << (63 - shift));
}

// Bits from..to-1 of the row outside the box, row pointing at the pixel of bit `from`: only the lit
// ones are stored.
void inkOnly(Rgb* row, const Word* bits, int from, int to, Rgb ink) {
    for (int at = from; at < to; at += 64) {
        Word lit = bitsFrom(bits, at);
        if (to - at < 64) lit &= (Word{1} << (to - at)) - 1;
        for (; lit != 0; lit &= lit - 1) row[at - from + __builtin_ctzll(lit)] = ink;
    }
}

// Bits from..to-1 of the row inside the box, with `from` a multiple of 64 and row pointing at its
// pixel: every pixel is stored once, four at a time, each four picked by their four bits from the
// sixteen mixes of ink and box. The bits are read a byte at a time, which takes fewer steps than
// shifting a word for every four pixels.
void boxAndInk(Rgb* row, const Word* bits, int from, int to, const __m128i* quads, Rgb ink, Rgb box) {
    // Little-endian: bit 8i + j of the row is bit j of byte i.
    const auto* bytes = reinterpret_cast<const unsigned char*>(bits) + (from >> 3);
    const auto* quad = reinterpret_cast<const char*>(quads);
    const int n = to - from, eights = n >> 3;
    for (int b = 0; b < eights; ++b) {
        const unsigned lit = bytes[b];
        auto* out = reinterpret_cast<__m128i*>(row) + 2 * b;
        _mm_storeu_si128(out, *reinterpret_cast<const __m128i*>(quad + (lit & 15) * 16));
        _mm_storeu_si128(out + 1, *reinterpret_cast<const __m128i*>(quad + (lit & 0xf0)));
    }
    int i = eights * 8;
    if (i == n) return;
    // The last pixels, fewer than eight: four at i, and the last four of the box, which may store
    // some pixels a second time with the same values. Only a box narrower than four goes pixel by pixel.
    if (n < 4) {
        for (unsigned lit = bytes[0]; i < n; ++i, lit >>= 1) row[i] = lit & 1 ? ink : box;
        return;
    }
    if (n - i > 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), quads[bytes[i >> 3] & 15]);
    const int last = n - 4;
    const unsigned pair = bytes[last >> 3] | (unsigned{bytes[(last >> 3) + 1]} << 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row + last), quads[(pair >> (last & 7)) & 15]);
}

// The sixteen mixes of four pixels: box, with ink in the lanes of the set bits. The texts of a
// paint share a few colours, so the last pair's mixes are kept.
const __m128i* mixesOf(Rgb ink, Rgb box) {
    alignas(16) static constexpr std::uint32_t kLanes[16][4] = {
        {0, 0, 0, 0}, {~0u, 0, 0, 0}, {0, ~0u, 0, 0}, {~0u, ~0u, 0, 0},
        {0, 0, ~0u, 0}, {~0u, 0, ~0u, 0}, {0, ~0u, ~0u, 0}, {~0u, ~0u, ~0u, 0},
        {0, 0, 0, ~0u}, {~0u, 0, 0, ~0u}, {0, ~0u, 0, ~0u}, {~0u, ~0u, 0, ~0u},
        {0, 0, ~0u, ~0u}, {~0u, 0, ~0u, ~0u}, {0, ~0u, ~0u, ~0u}, {~0u, ~0u, ~0u, ~0u}};
    struct Mixes {
        Rgb ink = 0, box = 0;
        bool made = false;
        __m128i quads[16];
    };
    thread_local Mixes last;
    if (last.made && last.ink == ink && last.box == box) return last.quads;
    const __m128i boxes = _mm_set1_epi32(static_cast<int>(box));
    const __m128i change = _mm_xor_si128(boxes, _mm_set1_epi32(static_cast<int>(ink)));
    for (int q = 0; q < 16; ++q) {
        const __m128i lanes = _mm_load_si128(reinterpret_cast<const __m128i*>(kLanes[q]));
        last.quads[q] = _mm_xor_si128(boxes, _mm_and_si128(change, lanes));
    }
    last.ink = ink;
    last.box = box;
    last.made = true;
    return last.quads;
}

// Nearly every text: each glyph's ink inside its own advance of 4 to 12 pixels, the box wholly
// inside the clip's columns (the labels under the bars, the figures, most lines). A row of the
// box is then its glyphs' cells side by side, each three stores of four pixels straight from the
// glyph's row mask, the same for every glyph so that no branch has to guess a count; what a cell
// stores past its advance the next cell's stores cover again, and the last cell ends with a
// store of its last four pixels. Returns false for any other text, or when the stores past the
// cell before the last would leave the box.
bool cellsSideBySide(Rgb* pixels, std::ptrdiff_t stride, const Rect& clip, int x, int top, int bottom, int y,
                     std::string_view text, const Font& font, Rgb ink, Rgb box) {
    constexpr std::size_t kMost = 12; // characters: a longer line is cheaper the general way, by eight pixels a step
    if (text.empty() || text.size() > kMost) return false;
    std::array<const Glyph*, kMost> glyphs;
    int right = x;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Glyph& g = font.glyph(static_cast<unsigned char>(text[i]));
        if (g.advance < 4 || g.advance > 12 || (g.inkWidth != 0 && (g.inkX < 0 || g.inkX + g.inkWidth > g.advance))) return false;
        glyphs[i] = &g;
        right += g.advance;
    }
    if (x < clip.left || right > clip.right) return false;
    // The cell before the last stores twelve pixels from its start: they must stay in the box
    // (three cells or more always reach twelve).
    const std::size_t n = text.size();
    if (n >= 2 && glyphs[n - 2]->advance + glyphs[n - 1]->advance < 12) return false;
    __m128i quads[16];
    std::copy_n(mixesOf(ink, box), 16, quads); // a local copy: the pixel stores cannot alias it
    const auto store = [](Rgb* at, __m128i four) { _mm_storeu_si128(reinterpret_cast<__m128i*>(at), four); };
    const std::size_t lastCell = text.size() - 1;
    const Glyph& last = *glyphs[lastCell];
    const int lastAdvance = last.advance, lastShift = last.inkX, lastFour = lastAdvance - 4;
    for (int row = top; row < bottom; ++row) {
        const auto r = static_cast<std::size_t>(row - y);
        Rgb* p = pixels + static_cast<std::ptrdiff_t>(row) * stride + x;
        for (std::size_t i = 0; i < lastCell; ++i) {
            const Glyph& g = *glyphs[i];
            const Word b = g.rowBits[r] << g.inkX;
            store(p, quads[b & 15]);
            store(p + 4, quads[(b >> 4) & 15]);
            store(p + 8, quads[(b >> 8) & 15]);
            p += g.advance;
        }
        const Word b = last.rowBits[r] << lastShift;
        store(p, quads[b & 15]);
        if (lastAdvance > 8) store(p + 4, quads[(b >> 4) & 15]);
        store(p + lastFour, quads[(b >> lastFour) & 15]);
    }
    return true;
}

void drawText(Rgb* pixels, std::ptrdiff_t stride, const Rect& clip, int x, int y, int top, int bottom,
              std::string_view text, const Font& font, Rgb ink, Rgb box) {
    if (cellsSideBySide(pixels, stride, clip, x, top, bottom, y, text, font, ink, box)) return;
    // The columns the box and the ink reach, then only those inside the clip.
    int left = x, right = x, pen = x;
    for (unsigned char c : text) {
        const Glyph& g = font.glyph(c);
        if (g.inkWidth != 0) {
            left = std::min(left, pen + g.inkX);
            right = std::max(right, pen + g.inkX + g.inkWidth);
        }
        pen += g.advance;
    }
    const int boxRight = pen;
    right = std::max(right, boxRight);
    left = std::max(left, clip.left);
    right = std::min(right, clip.right);
    if (left >= right) return;

    // One bit per column, for each row of the clip: the glyphs' row masks OR-ed in. Bit 0 is the
    // column `origin`, which puts the start of the box (or of its part inside the clip) on a word.
    const int boxStart = std::clamp(x, left, right);
    const int origin = boxStart - (boxStart - left + 63) / 64 * 64;
    const int inkFrom = left - origin, inkTo = right - origin;
    const int boxFrom = boxStart - origin, boxTo = std::clamp(boxRight, left, right) - origin;
    const int rows = bottom - top, firstRow = top - y;
    const int wordsPerRow = (inkTo + 63) / 64 + 1;
    const auto words = static_cast<std::size_t>(rows * wordsPerRow);
    std::array<Word, kLineHeight * 16> local; // rows up to 960 pixels wide need no allocation
    std::vector<Word> heap;
    Word* bits = local.data();
    if (words > local.size()) {
        heap.resize(words);
        bits = heap.data();
    }
    std::fill_n(bits, words, Word{0});
    pen = x;
    for (unsigned char c : text) {
        const Glyph& g = font.glyph(c);
        const int at = pen + g.inkX - origin;
        pen += g.advance;
        const int from = std::max(g.inkTop, firstRow), to = std::min(g.inkBottom, firstRow + rows);
        if (g.inkWidth == 0 || at + g.inkWidth <= inkFrom || at >= inkTo || from >= to) continue;
        const int cut = at < 0 ? -at : 0; // columns left of bit 0, fewer than the glyph's 64
        const int start = at + cut, shift = start & 63;
        Word* out = bits + (start >> 6) + static_cast<std::ptrdiff_t>(from - firstRow) * wordsPerRow;
        const Word* in = g.rowBits.data();
        // Most glyphs lie within one word: one OR per row. Each row's word is a separate store, so
        // the ORs of one glyph do not wait for each other.
        for (int r = from; r < to; ++r) out[(r - from) * wordsPerRow] |= (in[r] >> cut) << shift;
        if (shift + g.inkWidth - cut > 64)
            for (int r = from; r < to; ++r) out[(r - from) * wordsPerRow + 1] |= (in[r] >> cut) >> (64 - shift);
    }

    __m128i quads[16];
    std::copy_n(mixesOf(ink, box), 16, quads);
    for (int r = 0; r < rows; ++r) {
        Rgb* row = pixels + static_cast<std::ptrdiff_t>(top + r) * stride + left; // the pixel of bit inkFrom
        const Word* rowBits = bits + static_cast<std::ptrdiff_t>(r) * wordsPerRow;
        if (inkFrom < boxFrom) inkOnly(row, rowBits, inkFrom, boxFrom, ink);
        boxAndInk(row + (boxFrom - inkFrom), rowBits, boxFrom, boxTo, quads, ink, box);
        if (boxTo < inkTo) inkOnly(row + (boxTo - inkFrom), rowBits, boxTo, inkTo, ink);
    }
}

// A paint draws the same few hundred texts in the same colours every time, and most of them keep
// their ink inside their box: such a text's box is the same pixels wherever it stands, so it is
// drawn once into a kept mask, a byte a pixel (ink or box), and from then on made again from the
// mask, row by row, through the clip. A mask is a quarter of the pixels it stands for: a paint's
// masks stay in the nearer caches while the surface passes through them, where kept pixels
// would have been fetched again from the farther ones on every paint.
using Mask = std::uint8_t; // 0xff for ink, 0 for the box

// Wider than any line of the windows. With the 512 entries it bounds the memory kept at 2.5 MB,
// which only 512 lines of that width would take; a paint's few hundred short texts take well under 1 MB.
constexpr int kCachedWidth = 320; // pixels
constexpr std::size_t kLongest = 48; // bytes of a kept text
constexpr std::size_t kWays = 4, kSets = 128;
constexpr std::uint64_t kWidthBits = 0xffff; // of a tag; the others are the key's

inline std::uint64_t load8(const char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}
inline std::uint64_t load4(const char* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// A text of up to eight bytes as one word that no other text of its length shares: its first and
// last four bytes, or for fewer than four its first, middle and last, which are then all of them.
// A kept short text is then told apart by one compare. A longer text's word is a hash of its bytes.
inline std::uint64_t wordOf(const char* p, std::size_t n) {
    if (n >= 4) {
        if (n <= 8) return load4(p) | load4(p + n - 4) << 32;
        std::uint64_t h = load8(p + n - 8);
        for (std::size_t at = 0; at + 8 < n; at += 8) h = (h + load8(p + at)) * 0xff51afd7ed558ccdu;
        return h;
    }
    const auto byte = [p](std::size_t at) { return std::uint64_t{static_cast<unsigned char>(p[at])}; };
    return byte(0) | byte(n / 2) << 8 | byte(n - 1) << 16;
}

// What a hit looks for: the word, the length and the colours mixed by two multiplies that do not
// wait on each other. The set comes from the top bits, where every bit of both products reaches;
// the low 16 bits are left for the width, and bit 16 is set so that a tag is never 0, a free entry's.
inline std::uint64_t tagOf(std::uint64_t word, std::size_t n, std::uint64_t colours) {
    const std::uint64_t h = word * 0x9e3779b97f4a7c15u ^ (colours + n) * 0xc4ceb9fe1a85ec53u;
    return (h & ~kWidthBits) | (kWidthBits + 1);
}

// Kept in front of a box's mask, so that the compare that confirms a hit reads the cache line the
// copy is about to read anyway.
struct alignas(64) Header {
    std::uint64_t colours = 0; // ink in the high half, box in the low
    std::uint64_t word = 0;
    std::uint64_t used = 0; // when it was last drawn, to pick the one to replace
    // The entry drawn after this one the last time: a paint draws its texts in the same order
    // every time, so that is what to fetch while this one is copied. Only ever prefetched, so
    // an entry replaced since costs nothing but a wasted fetch.
    const void* nextSet = nullptr;
    const Mask* nextMask = nullptr;
    std::uint32_t nextLines = 0; // cache lines of its mask worth fetching
    std::uint32_t length = 0;
    char text[kLongest] = {};
};
static_assert(sizeof(Header) % 64 == 0);

inline const Header& headerOf(const Mask* mask) {
    return *reinterpret_cast<const Header*>(mask - sizeof(Header));
}

// The bytes of two texts of the same length n, more than eight, a word at a time (the last word
// overlapping the one before).
inline bool sameLongText(const char* a, const char* b, std::size_t n) {
    for (std::size_t at = 0; at + 8 < n; at += 8)
        if (load8(a + at) != load8(b + at)) return false;
    return load8(a + n - 8) == load8(b + n - 8);
}

// Sets of four entries, picked by the tag's top bits. The four tags (key and width) and the four
// mask addresses fill one cache line.
class TextCache {
public:
    struct Kept {
        const Mask* mask = nullptr; // kLineHeight rows of width; nullptr for none
        int width = 0;
    };

    Kept find(std::uint64_t tag, const char* text, std::size_t n, std::uint64_t word, std::uint64_t colours) {
        const Set& set = sets_[setOf(tag)];
        for (std::size_t w = 0; w < kWays; ++w) {
            if ((set.tags[w] & ~kWidthBits) != tag) continue;
            const Mask* mask = set.masks[w];
            const Header& h = headerOf(mask);
            if (h.colours != colours || h.length != n) continue;
            if (n <= 8 ? h.word != word : !sameLongText(h.text, text, n)) continue;
            const int width = static_cast<int>(set.tags[w] & kWidthBits);
            follow(&set, const_cast<Header&>(h), mask, width);
            return {mask, width};
        }
        return {};
    }

    // Draws the text into the least recently used entry of its set and returns it, or returns
    // none for a text that cannot be kept: too long, or with ink outside its box.
    Kept make(std::uint64_t tag, std::string_view text, std::uint64_t word, std::uint64_t colours, const Font& font) {
        if (text.empty() || text.size() > kLongest) return {};
        int pen = 0;
        for (unsigned char c : text) {
            const Glyph& g = font.glyph(c);
            if (g.inkWidth != 0 && (pen + g.inkX < 0)) return {};
            pen += g.advance;
        }
        const int width = pen;
        if (width <= 0 || width > kCachedWidth) return {};
        pen = 0;
        for (unsigned char c : text) {
            const Glyph& g = font.glyph(c);
            if (g.inkWidth != 0 && pen + g.inkX + g.inkWidth > width) return {};
            pen += g.advance;
        }
        const std::size_t s = setOf(tag);
        Set& set = sets_[s];
        std::size_t way = 0;
        for (std::size_t w = 0; w < kWays; ++w) {
            if (set.tags[w] == 0) {
                way = w;
                break;
            }
            if (headerOf(set.masks[w]).used < headerOf(set.masks[way]).used) way = w;
        }
        std::vector<Block>& blocks = blocks_[s * kWays + way];
        if (last_ == reinterpret_cast<Header*>(blocks.data())) last_ = nullptr; // about to be freed
        const auto size = static_cast<std::size_t>(width * kLineHeight);
        blocks.assign(sizeof(Header) / sizeof(Block) + (size + sizeof(Block) - 1) / sizeof(Block), Block{});
        auto* header = new (blocks.data()) Header;
        header->colours = colours;
        header->word = word;
        header->length = static_cast<std::uint32_t>(text.size());
        std::copy(text.begin(), text.end(), header->text);
        // Drawn in two colours whose every byte tells ink from box, then a byte of each pixel kept.
        thread_local std::vector<Rgb> drawn;
        drawn.resize(size);
        drawText(drawn.data(), width, Rect{0, 0, width, kLineHeight}, 0, 0, 0, kLineHeight, text, font, ~Rgb{0}, 0);
        Mask* mask = new (blocks.data() + sizeof(Header) / sizeof(Block)) Mask[size];
        std::transform(drawn.begin(), drawn.end(), mask, [](Rgb p) { return static_cast<Mask>(p); });
        set.tags[way] = tag | static_cast<std::uint64_t>(width);
        set.masks[way] = mask;
        follow(&set, *header, mask, width);
        return {mask, width};
    }

private:
    // Marks the entry as used now and as the one that followed the last, and prefetches the one
    // that followed it the last time.
    void follow(const void* set, Header& h, const Mask* mask, int width) {
        h.used = ++clock_;
        if (last_ != nullptr && last_->nextMask != mask) {
            last_->nextSet = set;
            last_->nextMask = mask;
            last_->nextLines = static_cast<std::uint32_t>(std::min(width * kLineHeight / 64, kPrefetchLines));
        }
        last_ = &h;
        if (h.nextMask == nullptr) return;
        __builtin_prefetch(h.nextSet);
        const auto* next = reinterpret_cast<const char*>(h.nextMask);
        __builtin_prefetch(next - sizeof(Header));
        for (std::uint32_t line = 0; line < h.nextLines; ++line) __builtin_prefetch(next + 64 * line);
    }
    static constexpr int kPrefetchLines = 8;

    static std::size_t setOf(std::uint64_t tag) { return tag >> 57; }
    static_assert(kSets == 128);

    struct alignas(64) Set {
        std::uint64_t tags[kWays] = {}; // 0 for a free entry
        const Mask* masks[kWays] = {};
    };
    struct alignas(64) Block {
        unsigned char bytes[64];
    };
    std::array<Set, kSets> sets_;
    std::array<std::vector<Block>, kWays * kSets> blocks_; // each entry's header, then its mask
    std::uint64_t clock_ = 0;
    Header* last_ = nullptr; // the entry drawn last
};

TextCache& textCache() {
    thread_local TextCache cache;
    return cache;
}

// Makes the rows of a box n pixels wide from its mask, four at a time, the last four ending at
// the row's end, perhaps storing some a second time; fewer than four one by one. The width's case
// is decided once, not on every row.
void expandRows(Rgb* to, std::ptrdiff_t stride, const Mask* from, int width, int n, int rows, Rgb ink, Rgb box) {
    if (n < 4) {
        for (int r = 0; r < rows; ++r, from += width, to += stride)
            for (int i = 0; i < n; ++i) to[i] = from[i] != 0 ? ink : box;
        return;
    }
    const __m128i inks = _mm_set1_epi32(static_cast<int>(ink)), boxes = _mm_set1_epi32(static_cast<int>(box));
    const auto four = [&](Rgb* t, const Mask* f) {
        std::uint32_t bytes;
        std::memcpy(&bytes, f, 4);
        __m128i lit = _mm_cvtsi32_si128(static_cast<int>(bytes));
        lit = _mm_unpacklo_epi8(lit, lit);
        lit = _mm_unpacklo_epi16(lit, lit); // each byte spread over its pixel's four
        _mm_storeu_si128(reinterpret_cast<__m128i*>(t), _mm_or_si128(_mm_and_si128(lit, inks), _mm_andnot_si128(lit, boxes)));
    };
    for (int r = 0; r < rows; ++r, from += width, to += stride) {
        for (int i = 0; i < n - 4; i += 4) four(to + i, from + i);
        four(to + n - 4, from + n - 4);
    }
}

// Eight pixels from eight mask bytes, each sign-extended over its pixel: the blend takes ink
// where the top bits are set.
__attribute__((target("avx2"), always_inline)) inline void eightFromMask(Rgb* to, const Mask* from, __m256i inks,
                                                                        __m256i boxes) {
    const __m256i lit = _mm256_cvtepi8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(from)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), _mm256_blendv_epi8(boxes, inks, lit));
}

// The same eight at a time, where the processor has them: half the stores.
__attribute__((target("avx2"))) void expandRowsWide(Rgb* to, std::ptrdiff_t stride, const Mask* from, int width, int n,
                                                    int rows, Rgb ink, Rgb box) {
    if (n < 8) {
        expandRows(to, stride, from, width, n, rows, ink, box);
        return;
    }
    const __m256i inks = _mm256_set1_epi32(static_cast<int>(ink)), boxes = _mm256_set1_epi32(static_cast<int>(box));
    for (int r = 0; r < rows; ++r, from += width, to += stride) {
        for (int i = 0; i < n - 8; i += 8) eightFromMask(to + i, from + i, inks, boxes);
        eightFromMask(to + n - 8, from + n - 8, inks, boxes);
    }
}

const bool kWide = [] {
    __builtin_cpu_init(); // this runs before main, perhaps before the library's own start
    return __builtin_cpu_supports("avx2") != 0;
}();

// The rows top..bottom of a kept box drawn at (x, y) in its colours, limited to the clip's columns.
inline void copyBox(Rgb* pixels, std::ptrdiff_t stride, const Rect& clip, int x, int y, int top, int bottom,
                    TextCache::Kept kept, std::uint64_t colours) {
    const int left = std::max(x, clip.left), right = std::min(x + kept.width, clip.right);
    if (left >= right) return;
    const Mask* from = kept.mask + static_cast<std::ptrdiff_t>(top - y) * kept.width + (left - x);
    Rgb* to = pixels + static_cast<std::ptrdiff_t>(top) * stride + left;
    (kWide ? expandRowsWide : expandRows)(to, stride, from, kept.width, right - left, bottom - top,
                                          static_cast<Rgb>(colours >> 32), static_cast<Rgb>(colours));
}

// A text not kept yet, or one that cannot be: apart from the hits, so that their path stays short.
__attribute__((noinline)) void drawNew(Rgb* pixels, std::ptrdiff_t stride, const Rect& clip, std::string_view text,
                                       int x, int y, int top, int bottom, std::uint64_t tag, std::uint64_t word,
                                       std::uint64_t colours) {
    const Font& font = Font::program();
    if (const TextCache::Kept made = textCache().make(tag, text, word, colours, font); made.mask) {
        copyBox(pixels, stride, clip, x, y, top, bottom, made, colours);
        return;
    }
    drawText(pixels, stride, clip, x, y, top, bottom, text, font, static_cast<Rgb>(colours >> 32),
             static_cast<Rgb>(colours));
}

} // namespace

void RasterText(Rgb* pixels, std::ptrdiff_t stride, const Rect& clip, std::string_view text, int x, int y, Rgb ink,
                Rgb box) {
    const int top = std::max(y, clip.top), bottom = std::min(y + kLineHeight, clip.bottom);
    const std::size_t n = text.size();
    if (top >= bottom || n == 0) return;
    const std::uint64_t colours = std::uint64_t{ink} << 32 | box;
    const std::uint64_t word = wordOf(text.data(), n), tag = tagOf(word, n, colours);
    if (n <= kLongest)
        if (const TextCache::Kept hit = textCache().find(tag, text.data(), n, word, colours); hit.mask) {
            copyBox(pixels, stride, clip, x, y, top, bottom, hit, colours);
            return;
        }
    drawNew(pixels, stride, clip, text, x, y, top, bottom, tag, word, colours);
}

} // namespace tk::platform
