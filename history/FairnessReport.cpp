#include "history/FairnessReport.h"

#include <algorithm>
#include <functional>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <system_error>
#include <thread>
#include <type_traits>

#include <boost/math/distributions/binomial.hpp>
#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/hypergeometric.hpp>

#include "history/Json.h"

namespace tk {

namespace {

constexpr int kNumbers = 39;
constexpr int kPicks = 5;
constexpr int kPairs = kNumbers * (kNumbers - 1) / 2;
constexpr double kHit = double(kPicks) / kNumbers; // chance that a given number is in a draw
// A given pair is in a draw with chance (5 x 4) / (39 x 38) = 10/741: each draw holds 10 pairs.
constexpr double kPairHit = 10.0 / kPairs;
// Below this many expected cases a bin's chi-square term no longer follows the law it is
// compared with, so such bins are pooled, and a test left with one bin is not made.
constexpr double kMinExpected = 5.0;
// A fair draw's five numbers add up to 100 on average, with variance 5 x (39^2 - 1)/12 x 34/38:
// five numbers from 1..39 drawn without putting any back.
constexpr double kDrawSumMean = 100.0;
constexpr double kDrawSumVariance = 1700.0 / 3.0;

double upperChiSquare(double statistic, int degreesOfFreedom) {
    return boost::math::cdf(
        boost::math::complement(boost::math::chi_squared(degreesOfFreedom), statistic));
}

FairnessVerdict verdictOf(double p) {
    return p < kFairnessLevel ? FairnessVerdict::Unusual : FairnessVerdict::Consistent;
}

bool made(FairnessVerdict v) { return v != FairnessVerdict::TooFewDraws; }

// The chance that a Bin(n, hit) count lies at least as far from the mean as `count` does, on
// either side. The tails are exact: over a short range the counts are too small for the normal
// curve, and far out in the tail, where the verdict is decided, it errs the most.
double twoSidedTail(long n, double hit, long count) {
    const boost::math::binomial_distribution<double> law(double(n), hit);
    const double mean = double(n) * hit;
    const double far = std::abs(double(count) - mean);
    // The last count at least that far below the mean and the first at least that far above; the
    // slack keeps rounding from moving the observed count itself out of its own tail.
    constexpr double kSlack = 1e-9;
    const double below = std::floor(mean - far + kSlack);
    const double above = std::ceil(mean - kSlack + far);
    double p = 0;
    if (below >= 0) p += boost::math::cdf(law, below);
    if (above <= double(n)) p += above <= 0 ? 1.0 : boost::math::cdf(boost::math::complement(law, above - 1));
    return std::min(p, 1.0);
}

// Pools the bins from the top down until every bin expects enough cases, then tests the
// observed counts against the expected ones. The bins come in order with the tail last.
ChiSquareFit fit(std::vector<FitBin> bins) {
    ChiSquareFit result;
    while (bins.size() > 1 &&
           (bins.back().expected < kMinExpected || bins[bins.size() - 2].expected < kMinExpected)) {
        FitBin tail = bins.back();
        bins.pop_back();
        FitBin& last = bins.back();
        last.high = tail.high;
        last.open = last.open || tail.open;
        last.observed += tail.observed;
        last.expected += tail.expected;
        last.probability += tail.probability;
    }
    result.bins = std::move(bins);
    if (result.bins.size() < 2 || result.bins.front().expected < kMinExpected) return result;
    for (const FitBin& b : result.bins) {
        const double d = double(b.observed) - b.expected;
        result.statistic += d * d / b.expected;
    }
    result.degreesOfFreedom = static_cast<int>(result.bins.size()) - 1;
    result.pValue = upperChiSquare(result.statistic, result.degreesOfFreedom);
    result.verdict = verdictOf(result.pValue);
    return result;
}

// A small generator whose output is fixed by its seed on every platform (the standard library's
// distributions are not), so that a simulated reference, and with it the report, never changes.
class SplitMix {
public:
    explicit SplitMix(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // Evenly one of 0..bound-1: the multiply-and-shift, with the few values that would favour
    // some results drawn again.
    std::uint32_t below(std::uint32_t bound) {
        std::uint64_t m = (next() >> 32) * bound;
        if (std::uint32_t(m) < bound) {
            const std::uint32_t threshold = (0u - bound) % bound;
            while (std::uint32_t(m) < threshold) m = (next() >> 32) * bound;
        }
        return std::uint32_t(m >> 32);
    }

private:
    std::uint64_t state_;
};

// Completed skips of each length, the same count for the history and every simulated one. A
// completed skip lies between two drawings inside the range; the stretches before a number's
// first and after its last drawing are cut off by the range and not counted.
long tallySkips(std::span<const Draw> draws, std::vector<long>& ofLength, long* sum) {
    const int n = static_cast<int>(draws.size());
    ofLength.assign(static_cast<std::size_t>(std::max(n - 1, 1)), 0);
    std::array<int, kNumbers + 1> last;
    last.fill(-1);
    long count = 0, total = 0;
    for (int i = 0; i < n; ++i)
        for (auto v : draws[static_cast<std::size_t>(i)].n) {
            if (last[v] >= 0) {
                const int s = i - last[v] - 1;
                ++ofLength[static_cast<std::size_t>(s)];
                ++count;
                total += s;
            }
            last[v] = i;
        }
    if (sum) *sum = total;
    return count;
}

// How often each pair was drawn together, at [a * 40 + b] for a < b; returns the largest counts.
using PairCounts = std::array<int, 40 * 40>;
PairProfile tallyPairs(std::span<const Draw> draws, PairCounts& together) {
    together.fill(0);
    for (const Draw& d : draws) {
        std::array<std::uint8_t, kPicks> s = d.n;
        std::sort(s.begin(), s.end());
        for (int i = 0; i < kPicks; ++i)
            for (int j = i + 1; j < kPicks; ++j) ++together[static_cast<std::size_t>(s[i] * 40 + s[j])];
    }
    std::array<int, 40 * 40> sorted = together;
    std::partial_sort(sorted.begin(), sorted.begin() + std::tuple_size_v<PairProfile>, sorted.end(),
                      std::greater<int>());
    PairProfile top{};
    for (std::size_t i = 0; i < top.size(); ++i) top[i] = static_cast<std::uint16_t>(sorted[i]);
    return top;
}

// The law of completed skips over a range of n draws and its bins. A fair draw skips s draws with
// chance (34/39)^s x 5/39, but a range of n draws has room for a skip of length s only n - 1 - s
// times, so each length is weighted by that room. The bins are pooled from the top until each
// expects five skips, counted on the number of skips a fair range of n draws completes on
// average (5n less the numbers drawn at all), so that every history of that length is binned
// alike and the simulated ones are a fair reference for the observed one.
struct SkipLaw {
    std::vector<int> low;            // first length of each bin; the last bin is open
    std::vector<double> probability; // of each bin
    std::vector<double> binMean;     // the law's mean skip inside each bin
    double mean = 0, variance = 0;   // of the binned means under the law
    bool testable() const { return low.size() >= 3; }
};

SkipLaw skipLaw(int n) {
    SkipLaw law;
    if (n < 2) return law;
    const int lengths = n - 1; // 0..n-2
    std::vector<double> weight(static_cast<std::size_t>(lengths));
    double total = 0;
    for (int s = 0; s < lengths; ++s) {
        weight[static_cast<std::size_t>(s)] = double(n - 1 - s) * std::pow(1 - kHit, s) * kHit;
        total += weight[static_cast<std::size_t>(s)];
    }
    const double skips = kPicks * double(n) - kNumbers * (1 - std::pow(1 - kHit, n));
    int top = lengths - 1; // the open bin starts here
    double tail = weight[static_cast<std::size_t>(top)] / total;
    while (top > 0 && (tail * skips < kMinExpected ||
                       weight[static_cast<std::size_t>(top - 1)] / total * skips < kMinExpected)) {
        --top;
        tail += weight[static_cast<std::size_t>(top)] / total;
    }
    for (int b = 0; b <= top; ++b) {
        const int high = b < top ? b : lengths - 1;
        double mass = 0, moment = 0;
        for (int s = b; s <= high; ++s) {
            mass += weight[static_cast<std::size_t>(s)];
            moment += s * weight[static_cast<std::size_t>(s)];
        }
        law.low.push_back(b);
        law.probability.push_back(mass / total);
        law.binMean.push_back(moment / mass);
        law.mean += mass / total * law.binMean.back();
    }
    for (std::size_t b = 0; b < law.low.size(); ++b) {
        const double d = law.binMean[b] - law.mean;
        law.variance += law.probability[b] * d * d;
    }
    return law;
}

// Pearson's sum of the binned skips, less the part along the mean skip. Every draw leaves out
// exactly 34 numbers, so all skips together add up to 34n less the stretches cut off at the two
// ends of the range: the mean skip is all but fixed, and the part of the sum that lies along it
// (the square of how far the binned mean lies from the law's, in standard errors) is taken out:
// it can hardly vary, and left in it would only dilute the shape the test looks at.
struct SkipFit {
    double pearson = 0, meanPart = 0, statistic = 0;
};
SkipFit skipFit(const SkipLaw& law, const std::vector<long>& ofLength, long count,
                std::vector<FitBin>* bins = nullptr) {
    SkipFit f;
    if (count == 0) return f;
    double seen = 0;
    const int lengths = static_cast<int>(ofLength.size());
    for (std::size_t b = 0; b < law.low.size(); ++b) {
        const bool last = b + 1 == law.low.size();
        const int high = last ? lengths - 1 : law.low[b];
        long observed = 0;
        for (int s = law.low[b]; s <= high; ++s) observed += ofLength[static_cast<std::size_t>(s)];
        const double expected = law.probability[b] * double(count);
        const double d = double(observed) - expected;
        f.pearson += d * d / expected;
        seen += double(observed) * (law.binMean[b] - law.mean);
        if (bins) bins->push_back({law.low[b], high, last, observed, expected, law.probability[b]});
    }
    f.meanPart = std::min(seen * seen / (double(count) * law.variance), f.pearson);
    f.statistic = f.pearson - f.meanPart;
    return f;
}

// How many of a sorted reference came out at least as far as `observed`. A history that matches
// a simulated one gives the very same figure, so the small slack only guards against rounding.
template <typename T> long asFar(const std::vector<T>& sorted, T observed) {
    T from = observed;
    if constexpr (std::is_floating_point_v<T>) from -= 1e-9 * std::max<T>(1, std::abs(observed));
    return static_cast<long>(sorted.end() - std::lower_bound(sorted.begin(), sorted.end(), from));
}

double simulatedP(const Simulated& s) { return double(1 + s.asFar) / double(1 + s.histories); }

} // namespace

FairReference SimulateFairHistories(int draws, int histories) {
    FairReference ref;
    ref.draws = draws;
    if (draws < 1 || histories < 1) return ref;
    const SkipLaw law = skipLaw(draws);
    const bool skips = draws >= kMinDrawsSkips && law.testable();
    // Fixed blocks, each from its own seed, so the reference is the same whichever thread runs
    // which block and however many threads there are.
    constexpr int kBlock = 500;
    const int blocks = (histories + kBlock - 1) / kBlock;
    std::vector<std::vector<double>> skipParts(static_cast<std::size_t>(blocks));
    std::vector<std::vector<PairProfile>> pairParts(static_cast<std::size_t>(blocks));
    auto runBlock = [&](int block) {
        SplitMix rng(0x7a1e5eedULL * 1000003ULL + std::uint64_t(draws) * 65537ULL + std::uint64_t(block));
        std::array<std::uint8_t, kNumbers> drum;
        for (int k = 0; k < kNumbers; ++k) drum[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(k + 1);
        std::vector<Draw> history(static_cast<std::size_t>(draws));
        std::vector<long> ofLength;
        PairCounts together;
        const int size = std::min(kBlock, histories - block * kBlock);
        for (int h = 0; h < size; ++h) {
            // The first five of a partly shuffled drum: any order of the drum gives an even draw,
            // so it need not be put back in order between draws.
            for (Draw& d : history)
                for (int j = 0; j < kPicks; ++j) {
                    const std::size_t at = std::size_t(j) + rng.below(std::uint32_t(kNumbers - j));
                    std::swap(drum[static_cast<std::size_t>(j)], drum[at]);
                    d.n[static_cast<std::size_t>(j)] = drum[static_cast<std::size_t>(j)];
                }
            if (skips) {
                const long count = tallySkips(history, ofLength, nullptr);
                skipParts[static_cast<std::size_t>(block)].push_back(skipFit(law, ofLength, count).statistic);
            }
            pairParts[static_cast<std::size_t>(block)].push_back(tallyPairs(history, together));
        }
    };
    std::atomic<int> nextBlock{0};
    auto work = [&] {
        for (int b; (b = nextBlock++) < blocks;) runBlock(b);
    };
    std::vector<std::thread> helpers;
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    for (unsigned t = 1; t < threads && int(t) < blocks; ++t) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break; // no more threads to be had: the ones running, and this one, do the rest
        }
    }
    work();
    for (std::thread& t : helpers) t.join();
    for (int b = 0; b < blocks; ++b) {
        const auto& s = skipParts[static_cast<std::size_t>(b)];
        const auto& p = pairParts[static_cast<std::size_t>(b)];
        ref.skipStatistics.insert(ref.skipStatistics.end(), s.begin(), s.end());
        ref.pairProfiles.insert(ref.pairProfiles.end(), p.begin(), p.end());
    }
    std::sort(ref.skipStatistics.begin(), ref.skipStatistics.end());
    std::sort(ref.pairProfiles.begin(), ref.pairProfiles.end());
    return ref;
}

namespace {
void frequencies(std::span<const Draw> draws, FairnessReport& r) {
    const int n = static_cast<int>(draws.size());
    for (const Draw& d : draws)
        for (auto v : d.n) ++r.numbers[v].count;
    r.expectedCount = n * kHit;
    r.countSpread = std::sqrt(n * kHit * (1 - kHit));
    for (int k = 1; k <= kNumbers; ++k) {
        NumberFrequency& f = r.numbers[static_cast<std::size_t>(k)];
        const double d = f.count - r.expectedCount;
        if (n > 0) {
            f.deviation = d / r.countSpread;
            r.rawChiSquare += d * d / r.expectedCount;
        }
    }
    // The counts sum to 5n and the five numbers of a draw are distinct, so Pearson's sum has mean
    // 34 instead of 38; scaled by 38/34 it follows chi-square on 38 degrees of freedom, closely
    // enough from 20 draws up although the counts are small there.
    ChiSquareFit& t = r.frequency;
    t.statistic = r.rawChiSquare * 38.0 / 34.0;
    t.degreesOfFreedom = kNumbers - 1;
    if (n >= kMinDrawsFrequencies) {
        t.pValue = upperChiSquare(t.statistic, t.degreesOfFreedom);
        t.verdict = verdictOf(t.pValue);
    }
}

void extremeNumber(int n, FairnessReport& r) {
    if (n == 0) return;
    ExtremeNumber& e = r.extreme;
    double farthest = -1;
    for (int k = 1; k <= kNumbers; ++k) {
        const double far = std::abs(r.numbers[static_cast<std::size_t>(k)].count - r.expectedCount);
        if (far > farthest + 1e-9) {
            farthest = far;
            e.numbers.clear();
        }
        if (std::abs(far - farthest) <= 1e-9) e.numbers.push_back(k);
    }
    e.distance = farthest / r.countSpread;
    e.pOneNumber = twoSidedTail(n, kHit, r.numbers[static_cast<std::size_t>(e.numbers.front())].count);
    // The farthest of 39 counts is the one looked at, so its tail is corrected for 39 tries
    // (Sidak): 1 - (1 - p)^39, computed so that a tiny p keeps its digits. The counts are not
    // independent (they sum to 5n and a draw holds five distinct numbers), but on fair histories
    // that moves the rate of false alarms only a little, and towards 1%; what keeps it below 1%
    // is that whole-number counts give p-values in steps.
    e.pValue = e.pOneNumber >= 1 ? 1.0 : -std::expm1(kNumbers * std::log1p(-e.pOneNumber));
    if (n >= kMinDrawsExtreme) e.verdict = verdictOf(e.pValue);
}

void skips(std::span<const Draw> draws, const FairReference& reference, FairnessReport& r) {
    const int n = static_cast<int>(draws.size());
    std::vector<long> ofLength;
    long sum = 0;
    r.skipCount = tallySkips(draws, ofLength, &sum);
    r.meanSkip = r.skipCount > 0 ? double(sum) / double(r.skipCount) : 0;
    const SkipLaw law = skipLaw(n);
    if (law.low.empty()) return;
    ChiSquareFit& t = r.skips;
    const SkipFit f = skipFit(law, ofLength, r.skipCount, &t.bins);
    if (n < kMinDrawsSkips || !law.testable() || r.skipCount == 0 || reference.skipStatistics.empty()) return;
    r.skipPearson = f.pearson;
    r.skipMeanPart = f.meanPart;
    t.statistic = f.statistic;
    // The chi-square law's degrees of freedom, less one for the mean, as a guide to the size of the
    // statistic; the p-value comes from the simulated histories.
    t.degreesOfFreedom = static_cast<int>(t.bins.size()) - 2;
    r.skipsSimulated = {static_cast<int>(reference.skipStatistics.size()),
                        asFar(reference.skipStatistics, f.statistic)};
    t.pValue = simulatedP(r.skipsSimulated);
    t.verdict = verdictOf(t.pValue);
}

void numbersMean(std::span<const Draw> draws, FairnessReport& r) {
    const double n = double(draws.size());
    if (draws.empty()) return;
    double sum = 0;
    for (const Draw& d : draws)
        for (auto v : d.n) sum += v;
    NumbersMean& t = r.tilt;
    t.mean = sum / (kPicks * n);
    // A draw's sum is symmetric about 100, so the normal law fits the total closely even over a
    // short range: the error it leaves falls with n, not with its square root.
    t.z = (sum - kDrawSumMean * n) / std::sqrt(kDrawSumVariance * n);
    t.pValue = std::erfc(std::abs(t.z) / std::sqrt(2.0));
    if (draws.size() >= std::size_t(kMinDrawsTilt)) t.verdict = verdictOf(t.pValue);
}

void pairs(std::span<const Draw> draws, const FairReference& reference, FairnessReport& r) {
    if (draws.empty()) return;
    PairTest& t = r.pairs;
    PairCounts together;
    const PairProfile profile = tallyPairs(draws, together);
    t.largest = profile[0];
    t.expected = double(draws.size()) * kPairHit;
    for (int a = 1; a <= kNumbers; ++a)
        for (int b = a + 1; b <= kNumbers; ++b)
            if (together[static_cast<std::size_t>(a * 40 + b)] == t.largest) t.pairs.push_back({a, b});
    const boost::math::binomial_distribution<double> law(double(draws.size()), kPairHit);
    t.pOnePair = t.largest <= 0 ? 1.0 : boost::math::cdf(boost::math::complement(law, t.largest - 1));
    // The largest of 741 linked counts has no simple law, so it is judged against the largest
    // counts of the same 741 pairs in the simulated fair histories. Whole-number counts tie
    // often, and a tie counts as far out, so on its own the largest count would call fair
    // ranges unusual a fifth to a half as often as it says and miss more; ties are broken by
    // the next largest counts.
    if (draws.size() < std::size_t(kMinDrawsPairs) || reference.pairProfiles.empty()) return;
    t.simulated = {static_cast<int>(reference.pairProfiles.size()), asFar(reference.pairProfiles, profile)};
    t.pValue = simulatedP(t.simulated);
    t.verdict = verdictOf(t.pValue);
}

void repeats(std::span<const Draw> draws, FairnessReport& r) {
    const long pairs = draws.empty() ? 0 : long(draws.size()) - 1;
    std::array<long, kPicks + 1> observed{};
    for (std::size_t i = 1; i < draws.size(); ++i) {
        int shared = 0;
        for (auto v : draws[i].n) shared += draws[i - 1].contains(v) ? 1 : 0;
        ++observed[static_cast<std::size_t>(shared)];
    }
    const boost::math::hypergeometric_distribution<double> law(kPicks, kPicks, kNumbers);
    std::vector<FitBin> bins;
    for (int k = 0; k <= kPicks; ++k) {
        const double p = boost::math::pdf(law, static_cast<unsigned>(k));
        bins.push_back({k, k, false, observed[static_cast<std::size_t>(k)], p * double(pairs), p});
    }
    bins.back().open = true; // five shared is the most there can be, so the top bin reads "k+"
    r.repeats = fit(std::move(bins));
    if (draws.size() < std::size_t(kMinDrawsRepeats)) {
        r.repeats.verdict = FairnessVerdict::TooFewDraws;
        return;
    }
    // Pooled to "none shared" and "some shared" the fit is a binomial count, and over so few
    // pairs the chi-square law calls fair ranges unusual half as often again as it says; the
    // binomial tails themselves are exact. Each draw's share with the one before is independent
    // of all earlier draws, so the count is binomial indeed.
    if (r.repeats.bins.size() == 2)
        r.repeats.pValue = twoSidedTail(pairs, r.repeats.bins[0].probability, r.repeats.bins[0].observed);
    if (made(r.repeats.verdict)) r.repeats.verdict = verdictOf(r.repeats.pValue);
}

std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* pattern, ...) {
    va_list args, again;
    va_start(args, pattern);
    va_copy(again, args);
    const int size = std::vsnprintf(nullptr, 0, pattern, args);
    va_end(args);
    std::string out(static_cast<std::size_t>(std::max(size, 0)) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), pattern, again);
    va_end(again);
    out.pop_back();
    return out;
}

// p-values print with four decimals; smaller ones would all read 0.0000, so they go exponential.
std::string pText(double p) { return p >= 0.0001 ? format("%.4f", p) : format("%.1e", p); }

// A simulated p-value; when no simulated history came out as far it is an upper bound.
std::string simulatedPText(const Simulated& s) {
    return (s.asFar == 0 ? "p <= " : "p = ") + pText(simulatedP(s));
}

std::string binLabel(const FitBin& b) {
    if (b.open) return format("%d+", b.low);
    if (b.low == b.high) return format("%d", b.low);
    return format("%d-%d", b.low, b.high);
}

std::string tooFew(int minimum) {
    return format("   Too few draws in the range for this test, which needs %d.\n", minimum);
}

std::string verdictLine(FairnessVerdict v) { return format("   Verdict: %s.\n", FairnessVerdictText(v)); }

std::string binTable(const ChiSquareFit& t, const char* heading) {
    std::string out = format("   %8s  Observed  Expected\n", heading);
    for (const FitBin& b : t.bins)
        out += format("   %8s  %8ld  %8.2f\n", binLabel(b).c_str(), b.observed, b.expected);
    return out;
}

template <typename T> std::string numberList(const std::vector<T>& numbers) {
    std::string out;
    for (std::size_t i = 0; i < numbers.size(); ++i) out += format(i ? ", %ld" : "%ld", long(numbers[i]));
    return out;
}

// Over a short range many pairs tie at two or three drawings; the text names the first few and
// counts the rest, the JSON lists them all.
std::string pairList(const std::vector<std::array<int, 2>>& pairs) {
    constexpr std::size_t kNamed = 3;
    std::string out;
    const std::size_t named = pairs.size() > kNamed + 1 ? kNamed : pairs.size();
    for (std::size_t i = 0; i < named; ++i) out += format(i ? ", %d and %d" : "%d and %d", pairs[i][0], pairs[i][1]);
    if (named < pairs.size()) out += format(" and %zu other pairs", pairs.size() - named);
    return out;
}

// The tests in the order the text lists them, with the p-value each verdict rests on.
struct Outcome {
    const char* name;
    FairnessVerdict verdict;
    double pValue;
    int minimum;
};
std::array<Outcome, 6> outcomes(const FairnessReport& r) {
    return {{{"frequencies", r.frequency.verdict, r.frequency.pValue, kMinDrawsFrequencies},
             {"most extreme number", r.extreme.verdict, r.extreme.pValue, kMinDrawsExtreme},
             {"skip lengths", r.skips.verdict, r.skips.pValue, kMinDrawsSkips},
             {"numbers' mean", r.tilt.verdict, r.tilt.pValue, kMinDrawsTilt},
             {"pairs", r.pairs.verdict, r.pairs.pValue, kMinDrawsPairs},
             {"repeats", r.repeats.verdict, r.repeats.pValue, kMinDrawsRepeats}}};
}

const char* countWord(int n, bool capital) {
    static const char* const lower[] = {"no", "one", "two", "three", "four", "five", "six"};
    static const char* const upper[] = {"No", "One", "Two", "Three", "Four", "Five", "Six"};
    return n >= 0 && n <= 6 ? (capital ? upper : lower)[n] : "some";
}

// What the verdicts together support. Some test of several comes out unusual by chance now and
// then, so a result near the level is weak evidence; one beyond what all the tests made explain
// together (the count of tests times its p-value, a bound that holds however the tests are
// linked) is not.
std::string caveat(const FairnessReport& r) {
    const int made = FairnessTestsMade(r);
    if (made == 0) return "No test was made: the range is too short for any of them.";
    std::string out = made == 1 ? "One test was made"
                                : format("%s tests were made", countWord(made, true));
    out += format(", so even a fair draw has up to a %d%% chance that %s comes out unusual at the "
                  "1%% level",
                  made, made == 1 ? "it" : "at least one of them");
    // Measured over 20,000 fair histories at each length: the tests are linked a little, and the
    // ones on whole-number counts fire a little less often than 1%.
    if (made == 6) out += " (4.5% to 5.8% over fair histories of 20 to 5,000 draws)";
    out += ".";
    const std::array<Outcome, 6> all = outcomes(r);
    const Outcome* smallest = nullptr;
    int unusual = 0;
    for (const Outcome& o : all) {
        if (o.verdict != FairnessVerdict::Unusual) continue;
        ++unusual;
        if (!smallest || o.pValue < smallest->pValue) smallest = &o;
    }
    if (!smallest) return out;
    const double family = std::min(1.0, made * smallest->pValue);
    if (family >= kFairnessLevel)
        out += unusual == 1 ? " The unusual result here lies near that level, where one such result on its own "
                              "is weak evidence."
                            : " The unusual results here lie near that level, where one such result on its "
                              "own is weak evidence.";
    else if (family < 1e-300) // past what a double holds: the chi-square tail has run out of digits
        out += format(" Even allowing for the %s tests, a fair draw practically never gives a p-value as "
                      "small as the %s test's: the draws as a whole are unusual at the 1%% level.",
                      countWord(made, false), smallest->name);
    else
        out += format(" Even allowing for the %s tests, a fair draw gives a p-value as small as the %s "
                      "test's (%s) at most %s of the time: the draws as a whole are unusual at the 1%% level.",
                      countWord(made, false), smallest->name, pText(smallest->pValue).c_str(),
                      pText(family).c_str());
    return out;
}

const char* const kClosing =
    "If the draw is fair, no test of past draws says anything about the next draw: a fair draw has "
    "no memory, and no number is ever due.";

std::string rangeWarning(const FairnessReport& r) {
    if (r.from == 1 && r.to == r.historyDraws) return "";
    return format("These are draws %d to %d of the %d in the history. The p-values hold for a range\n"
                  "chosen before looking at the draws: a range picked because it looked odd comes out\n"
                  "unusual far more often than they say.",
                  r.from, r.to, r.historyDraws);
}

// The text wraps its long sentences; JSON keeps each on one line.
std::string oneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

Json jsonFit(const ChiSquareFit& t, bool withBins) {
    Json out = Json::object();
    if (withBins) {
        out["bins"] = Json::array();
        for (const FitBin& b : t.bins)
            out["bins"].push_back({{"low", b.low},
                                   {"high", b.open ? Json(nullptr) : Json(b.high)},
                                   {"observed", b.observed},
                                   {"expected", JsonNumber(b.expected)},
                                   {"probability", JsonNumber(b.probability)}});
    }
    const bool isMade = made(t.verdict);
    out["chi_square"] = isMade ? JsonNumber(t.statistic) : Json(nullptr);
    out["degrees_of_freedom"] = t.degreesOfFreedom;
    out["p_value"] = isMade ? JsonNumber(t.pValue) : Json(nullptr);
    out["verdict"] = FairnessVerdictText(t.verdict);
    return out;
}

} // namespace

const char* FairnessVerdictText(FairnessVerdict verdict) {
    switch (verdict) {
    case FairnessVerdict::Consistent: return "consistent with a fair draw";
    case FairnessVerdict::Unusual: return "unusual at the 1% level";
    case FairnessVerdict::TooFewDraws: return "too few draws to test";
    }
    return "";
}

int FairnessTestsMade(const FairnessReport& r) {
    int count = 0;
    for (const Outcome& o : outcomes(r)) count += made(o.verdict);
    return count;
}

std::optional<FairnessReport> BuildFairnessReport(std::span<const Draw> archive, int from, int to,
                                                  std::string& error, const FairReference* reference) {
    const int total = static_cast<int>(archive.size());
    if (total == 0) {
        error = "the history holds no draws";
        return std::nullopt;
    }
    if (from < 1 || to > total || from > to) {
        error = format("draws %d to %d are not a range of the history, which holds draws 1 to %d",
                       from, to, total);
        return std::nullopt;
    }
    FairnessReport r;
    r.from = from;
    r.to = to;
    r.historyDraws = total;
    std::vector<Draw> draws;
    for (int n = from; n <= to; ++n) {
        const Draw& d = archive[static_cast<std::size_t>(n - 1)];
        if (!d.wellFormed()) {
            // Counting such a draw would index past the 39 counters or double-count a number;
            // the history's own checks should have kept it out, so say which one it is.
            error = format("draw %d is not five distinct numbers from 1 to 39", n);
            return std::nullopt;
        }
        if (d.empty())
            r.emptyDraws.push_back(n);
        else
            draws.push_back(d);
    }
    r.drawsTested = static_cast<int>(draws.size());
    FairReference own;
    if (!reference || reference->draws != r.drawsTested) {
        if (r.drawsTested >= std::min(kMinDrawsSkips, kMinDrawsPairs)) own = SimulateFairHistories(r.drawsTested);
        reference = &own;
    }
    frequencies(draws, r);
    extremeNumber(r.drawsTested, r);
    skips(draws, *reference, r);
    numbersMean(draws, r);
    pairs(draws, *reference, r);
    repeats(draws, r);
    return r;
}

std::string FairnessReportText(const FairnessReport& r) {
    std::string out = format("Statistics report for draws %d to %d (%d draws)\n", r.from, r.to,
                             r.to - r.from + 1);
    if (r.emptyDraws.empty())
        out += format("No empty draws; %d draws tested.\n", r.drawsTested);
    else
        out += format("%zu empty draws left out (%s); %d draws tested.\n", r.emptyDraws.size(),
                      numberList(r.emptyDraws).c_str(), r.drawsTested);
    if (const std::string warning = rangeWarning(r); !warning.empty()) out += warning + "\n";

    out += "\n1. Frequencies\n";
    out += format("   A fair draw gives each number 5n/39 = %.2f drawings, give or take %.2f.\n",
                  r.expectedCount, r.countSpread);
    out += "   Deviations are in those standard deviations.\n";
    out += "   No. Count  Dev.    No. Count  Dev.    No. Count  Dev.\n";
    for (int row = 1; row <= 13; ++row) {
        out += "  ";
        for (int k = row; k <= kNumbers; k += 13) {
            const NumberFrequency& f = r.numbers[static_cast<std::size_t>(k)];
            out += format(" %3d %5d %+5.2f  ", k, f.count, f.deviation);
        }
        while (out.back() == ' ') out.pop_back();
        out += "\n";
    }
    out += format("   Pearson's sum %.2f, scaled by 38/34 for five distinct numbers a draw.\n",
                  r.rawChiSquare);
    if (made(r.frequency.verdict))
        out += format("   Chi-square %.2f on %d degrees of freedom, p = %s\n", r.frequency.statistic,
                      r.frequency.degreesOfFreedom, pText(r.frequency.pValue).c_str()) +
               verdictLine(r.frequency.verdict);
    else
        out += tooFew(kMinDrawsFrequencies);

    out += "\n2. The most extreme number\n";
    if (!made(r.extreme.verdict)) {
        out += tooFew(kMinDrawsExtreme);
    } else {
        const ExtremeNumber& e = r.extreme;
        std::vector<int> counts;
        for (int k : e.numbers) counts.push_back(r.numbers[static_cast<std::size_t>(k)].count);
        out += format("   Number%s %s %s farthest from 5n/39: %s drawings, %.2f standard deviations out.\n",
                      e.numbers.size() > 1 ? "s" : "", numberList(e.numbers).c_str(),
                      e.numbers.size() > 1 ? "lie equally" : "lies", numberList(counts).c_str(), e.distance);
        out += format("   P(that far out) = %s for one number (binomial law); for the farthest of the 39,\n"
                      "   1 - (1 - p)^39 = %s. Counts are whole numbers, so p seldom lands just under 1%%\n"
                      "   and the test is conservative: it calls a fair range unusual at most 1%% of the\n"
                      "   time, over a few hundred draws or fewer half as often or less. That the counts\n"
                      "   are linked (a draw holds five distinct numbers) changes this little.\n",
                      pText(e.pOneNumber).c_str(), pText(e.pValue).c_str());
        out += verdictLine(e.verdict);
    }

    out += "\n3. Skips\n";
    out += format("   %ld completed skips, mean %.2f. A fair draw skips s draws with chance\n"
                  "   (34/39)^s x 5/39 (mean 6.8), weighted here by the room the range leaves.\n",
                  r.skipCount, r.meanSkip);
    if (!r.skips.bins.empty()) out += binTable(r.skips, "Skip");
    if (made(r.skips.verdict)) {
        out += format("   Pearson's sum %.2f, less %.2f for the mean skip: every draw leaves out exactly 34\n"
                      "   numbers, so the range all but fixes the total of the skips, and with it their mean.\n",
                      r.skipPearson, r.skipMeanPart);
        out += format("   Chi-square %.2f on %d degrees of freedom. A draw ends exactly five skips, so the\n"
                      "   bins are linked and the chi-square law is only a guide: of %d fair histories of\n"
                      "   %d draws made up by this program, %ld came out at least as far, %s\n",
                      r.skips.statistic, r.skips.degreesOfFreedom, r.skipsSimulated.histories,
                      r.drawsTested, r.skipsSimulated.asFar, simulatedPText(r.skipsSimulated).c_str());
        out += verdictLine(r.skips.verdict);
    } else {
        out += tooFew(kMinDrawsSkips);
    }

    out += "\n4. The numbers' mean\n";
    out += "   Whether low or high numbers come up more often. A fair draw's numbers average 20:\n"
           "   a draw's five add up to 100 on average, give or take 23.8.\n";
    if (made(r.tilt.verdict)) {
        out += format("   The %d numbers drawn average %.3f, Z = (sum - 100n) / sqrt(566.7n) = %+.2f,\n"
                      "   p = %s (normal law, either side).\n",
                      kPicks * r.drawsTested, r.tilt.mean, r.tilt.z, pText(r.tilt.pValue).c_str());
        if (r.tilt.verdict == FairnessVerdict::Unusual)
            out += format("   %s numbers came up more often than a fair draw gives.\n", r.tilt.z < 0 ? "Low" : "High");
        out += verdictLine(r.tilt.verdict);
    } else {
        out += tooFew(kMinDrawsTilt);
    }

    out += "\n5. Pairs\n";
    out += format("   Each draw holds 10 of the 741 pairs of numbers, so a fair draw gives each pair\n"
                  "   n x 10/741 = %.2f drawings together.\n",
                  r.pairs.expected);
    if (made(r.pairs.verdict)) {
        const PairTest& t = r.pairs;
        out += format("   Drawn together most often: %s, %d times%s.\n"
                      "   P(that often) = %s for one pair (binomial law). For the most frequent of the 741:\n"
                      "   of %d fair histories of %d draws made up by this program, %ld came out at least\n"
                      "   as far (their most frequent pair as often or more, ties broken by the next ones),\n"
                      "   %s\n",
                      pairList(t.pairs).c_str(), t.largest, t.pairs.size() > 1 ? " each" : "",
                      pText(t.pOnePair).c_str(), t.simulated.histories,
                      r.drawsTested, t.simulated.asFar, simulatedPText(t.simulated).c_str());
        out += verdictLine(t.verdict);
    } else {
        out += tooFew(kMinDrawsPairs);
    }

    out += "\n6. Repeats\n";
    out += format("   Numbers each draw shares with the draw before it, over %d pairs of draws.\n",
                  std::max(r.drawsTested - 1, 0));
    out += binTable(r.repeats, "Shared");
    if (made(r.repeats.verdict)) {
        if (r.repeats.bins.size() == 2)
            out += format("   Chi-square %.2f on 1 degree of freedom; over so few pairs the binomial law\n"
                          "   itself gives p = %s\n",
                          r.repeats.statistic, pText(r.repeats.pValue).c_str());
        else
            out += format("   Chi-square %.2f on %d degrees of freedom, p = %s\n", r.repeats.statistic,
                          r.repeats.degreesOfFreedom, pText(r.repeats.pValue).c_str());
        out += verdictLine(r.repeats.verdict);
    } else {
        out += tooFew(kMinDrawsRepeats);
    }

    out += "\nVerdicts\n";
    for (const Outcome& o : outcomes(r)) {
        std::string name = o.name;
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        out += format("   %-21s %s\n", (name + ":").c_str(), FairnessVerdictText(o.verdict));
    }
    out += format("%s\n%s\n", caveat(r).c_str(), kClosing);
    return out;
}

std::string FairnessReportJson(const FairnessReport& r) {
    const std::string warning = rangeWarning(r);
    Json out = {{"from", r.from},
                {"to", r.to},
                {"history_draws", r.historyDraws},
                {"empty_draws", r.emptyDraws},
                {"draws_tested", r.drawsTested},
                {"level", kFairnessLevel},
                {"tests_made", FairnessTestsMade(r)},
                {"range_warning", warning.empty() ? Json(nullptr) : Json(oneLine(warning))}};

    Json numbers = Json::array();
    for (int k = 1; k <= kNumbers; ++k) {
        const NumberFrequency& f = r.numbers[static_cast<std::size_t>(k)];
        numbers.push_back({{"number", k}, {"count", f.count}, {"deviation", JsonNumber(f.deviation)}});
    }
    Json frequencies = {{"expected_count", JsonNumber(r.expectedCount)},
                        {"spread", JsonNumber(r.countSpread)},
                        {"numbers", std::move(numbers)},
                        {"pearson", JsonNumber(r.rawChiSquare)}};
    frequencies.update(jsonFit(r.frequency, false));
    frequencies["min_draws"] = kMinDrawsFrequencies;
    out["frequencies"] = std::move(frequencies);

    Json extreme = {{"numbers", Json::array()}};
    for (int k : r.extreme.numbers)
        extreme["numbers"].push_back({{"number", k},
                                      {"count", r.numbers[static_cast<std::size_t>(k)].count},
                                      {"deviation", JsonNumber(r.numbers[static_cast<std::size_t>(k)].deviation)}});
    const bool extremeMade = made(r.extreme.verdict);
    extreme["distance"] = extremeMade ? JsonNumber(r.extreme.distance) : Json(nullptr);
    extreme["p_one_number"] = extremeMade ? JsonNumber(r.extreme.pOneNumber) : Json(nullptr);
    extreme["p_value"] = extremeMade ? JsonNumber(r.extreme.pValue) : Json(nullptr);
    extreme["verdict"] = FairnessVerdictText(r.extreme.verdict);
    extreme["min_draws"] = kMinDrawsExtreme;
    out["most_extreme_number"] = std::move(extreme);

    const bool skipsMade = made(r.skips.verdict);
    Json skips = {{"count", r.skipCount}, {"mean", JsonNumber(r.meanSkip)}};
    skips.update(jsonFit(r.skips, true));
    skips["pearson"] = skipsMade ? JsonNumber(r.skipPearson) : Json(nullptr);
    skips["mean_part"] = skipsMade ? JsonNumber(r.skipMeanPart) : Json(nullptr);
    skips["simulated_histories"] = skipsMade ? Json(r.skipsSimulated.histories) : Json(nullptr);
    skips["as_far"] = skipsMade ? Json(r.skipsSimulated.asFar) : Json(nullptr);
    skips["min_draws"] = kMinDrawsSkips;
    out["skips"] = std::move(skips);

    const bool tiltMade = made(r.tilt.verdict);
    out["numbers_mean"] = {{"mean", tiltMade ? JsonNumber(r.tilt.mean) : Json(nullptr)},
                           {"z", tiltMade ? JsonNumber(r.tilt.z) : Json(nullptr)},
                           {"p_value", tiltMade ? JsonNumber(r.tilt.pValue) : Json(nullptr)},
                           {"verdict", FairnessVerdictText(r.tilt.verdict)},
                           {"min_draws", kMinDrawsTilt}};

    const PairTest& t = r.pairs;
    const bool pairsMade = made(t.verdict);
    Json pairs = {{"expected", JsonNumber(t.expected)}, {"largest", pairsMade ? Json(t.largest) : Json(nullptr)},
                  {"pairs", pairsMade ? Json(t.pairs) : Json(nullptr)},
                  {"p_one_pair", pairsMade ? JsonNumber(t.pOnePair) : Json(nullptr)},
                  {"simulated_histories", pairsMade ? Json(t.simulated.histories) : Json(nullptr)},
                  {"as_far", pairsMade ? Json(t.simulated.asFar) : Json(nullptr)},
                  {"p_value", pairsMade ? JsonNumber(t.pValue) : Json(nullptr)},
                  {"verdict", FairnessVerdictText(t.verdict)},
                  {"min_draws", kMinDrawsPairs}};
    out["pairs"] = std::move(pairs);

    Json repeats = {{"pairs", std::max(r.drawsTested - 1, 0)}};
    repeats.update(jsonFit(r.repeats, true));
    repeats["law"] = !made(r.repeats.verdict)       ? Json(nullptr)
                     : r.repeats.bins.size() == 2 ? Json("binomial")
                                                  : Json("chi-square");
    repeats["min_draws"] = kMinDrawsRepeats;
    out["repeats"] = std::move(repeats);

    out["caveat"] = caveat(r);
    out["closing"] = kClosing;
    return JsonText(out);
}

} // namespace tk
