#include "analyses/NumberCounts.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tk {

namespace {

constexpr int kNumbers = 40;
// Two neighbouring numbers read as one 16-bit word are the index of their pair's counter, one
// number in each byte; a row of the table is therefore 256 counters wide, of which only the first
// 40 are ever touched.
constexpr int kPairRow = 256;
// Below this many draws the four sets stay cheaper: clearing the pair table and taking its sums
// cost about what 250 draws' worth of pairs save.
constexpr int kPairsFrom = 512;

static_assert(sizeof(Draw) == 5 && std::is_trivially_copyable_v<Draw>,
              "a run of draws must lie in memory as one run of numbers");

using Counters = std::array<std::int16_t, kNumbers>;

// A counter for every 16-bit word, so that a damaged draw's byte above 39 lands in a counter that
// is never read, not outside the table; only the 40 x 40 that real pairs reach are cleared and
// summed, the same cache lines as a table of 40 rows. Kept for the thread, not on its stack.
std::uint16_t* pairTable() {
    struct alignas(64) Table {
        std::uint16_t counters[kPairRow * kPairRow];
    };
    thread_local const std::unique_ptr<Table> table = std::make_unique_for_overwrite<Table>();
    return table->counters;
}

// Every pair's count belongs to both its numbers: a row's sum to the number of its row, a
// column's sum to the number of its column. The sums wrap at 16 bits, as the counters do.
void addPairSums(Counters& counts, const std::uint16_t* table) {
#if defined(__SSE2__)
    const auto load = [&](int row, int column) {
        return _mm_load_si128(reinterpret_cast<const __m128i*>(&table[row * kPairRow + column]));
    };
    // Two rows' vectors interleaved and added: each lane of the result holds a sum of two lanes of
    // one row, the rows alternating.
    const auto fold16 = [](__m128i a, __m128i b) { return _mm_add_epi16(_mm_unpacklo_epi16(a, b), _mm_unpackhi_epi16(a, b)); };
    const auto fold32 = [](__m128i a, __m128i b) { return _mm_add_epi16(_mm_unpacklo_epi32(a, b), _mm_unpackhi_epi32(a, b)); };
    const auto fold64 = [](__m128i a, __m128i b) { return _mm_add_epi16(_mm_unpacklo_epi64(a, b), _mm_unpackhi_epi64(a, b)); };
    __m128i columns[kNumbers / 8] = {};
    for (int group = 0; group < kNumbers / 8; ++group) {
        __m128i rows[8];
        for (int k = 0; k < 8; ++k) {
            __m128i sum = _mm_setzero_si128();
            for (int v = 0; v < kNumbers / 8; ++v) {
                const __m128i x = load(8 * group + k, 8 * v);
                columns[v] = _mm_add_epi16(columns[v], x);
                sum = _mm_add_epi16(sum, x);
            }
            rows[k] = sum;
        }
        // Three folds leave row 8 * group + k's sum in lane k.
        const __m128i sums = fold64(fold32(fold16(rows[0], rows[1]), fold16(rows[2], rows[3])),
                                    fold32(fold16(rows[4], rows[5]), fold16(rows[6], rows[7])));
        auto* out = reinterpret_cast<__m128i*>(counts.data() + 8 * group);
        _mm_storeu_si128(out, _mm_add_epi16(_mm_loadu_si128(out), sums));
    }
    for (int v = 0; v < kNumbers / 8; ++v) {
        auto* out = reinterpret_cast<__m128i*>(counts.data() + 8 * v);
        _mm_storeu_si128(out, _mm_add_epi16(_mm_loadu_si128(out), columns[v]));
    }
#else
    std::array<std::uint16_t, kNumbers> columns{};
    for (std::size_t r = 0; r < kNumbers; ++r) {
        std::uint16_t sum = 0;
        for (std::size_t c = 0; c < kNumbers; ++c) {
            const std::uint16_t x = table[r * kPairRow + c];
            columns[c] = static_cast<std::uint16_t>(columns[c] + x);
            sum = static_cast<std::uint16_t>(sum + x);
        }
        counts[r] = static_cast<std::int16_t>(counts[r] + sum);
    }
    for (std::size_t c = 0; c < kNumbers; ++c) counts[c] = static_cast<std::int16_t>(counts[c] + columns[c]);
#endif
}

// A long run is counted two numbers to a counter. The counting is bound by its stores, one for
// every counter it steps; reading the run's numbers as they lie in memory, two at a time, as the
// index of a counter for that pair halves them. Which of the two lands in the low byte does not
// matter, as both bytes of every pair are counted. The numbers are 0..39, as every way into the
// history makes sure.
void addPairs(Counters& counts, const unsigned char* numbers, std::size_t size) {
    std::uint16_t* const table = pairTable();
    for (std::size_t r = 0; r < kNumbers; ++r) std::memset(&table[r * kPairRow], 0, kNumbers * sizeof table[0]);
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, numbers + i, sizeof word);
        ++table[word & 0xffff];
        ++table[word >> 16 & 0xffff];
        ++table[word >> 32 & 0xffff];
        ++table[word >> 48];
    }
    for (; i + 2 <= size; i += 2) {
        std::uint16_t pair;
        std::memcpy(&pair, numbers + i, sizeof pair);
        ++table[pair];
    }
    if (i < size) ++counts[numbers[i]];
    addPairSums(counts, table);
}

} // namespace

// Four sets of counters, each draw to the next set in turn. A number that comes up in draws close
// together then lands in different counters, and its increments need not wait for each other's
// stores; one set makes every repeat a chain through memory.
void NumberCounts::addRun(const Draw* draws, int count) {
    if (count >= kPairsFrom) {
        addPairs(counts_, reinterpret_cast<const unsigned char*>(draws), sizeof(Draw) * static_cast<std::size_t>(count));
        return;
    }
    std::array<std::array<std::int16_t, 40>, 4> sets{};
    int i = 0;
    for (; i + 4 <= count; i += 4)
        for (std::size_t k = 0; k < 4; ++k) {
            const Draw& d = draws[i + static_cast<int>(k)];
            ++sets[k][d.n[0]];
            ++sets[k][d.n[1]];
            ++sets[k][d.n[2]];
            ++sets[k][d.n[3]];
            ++sets[k][d.n[4]];
        }
    for (; i < count; ++i) add(draws[i]);
    for (std::size_t n = 0; n < counts_.size(); ++n)
        counts_[n] = static_cast<std::int16_t>(counts_[n] + sets[0][n] + sets[1][n] + sets[2][n] + sets[3][n]);
}

NumberCounts::Range NumberCounts::range(int skip) const {
    Range r;
    for (int n = 1; n <= 39; ++n) {
        if (n == skip) continue;
        r.max = std::max(r.max, (*this)[n]);
        r.min = std::min(r.min, (*this)[n]);
    }
    return r;
}

} // namespace tk
