#include "history/FairnessReport.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include <boost/math/distributions/binomial.hpp>
#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/geometric.hpp>
#include <boost/math/distributions/hypergeometric.hpp>
#include <boost/math/special_functions/binomial.hpp>

#include "history/Json.h"

namespace tk {

namespace {

constexpr int kNumbers = 39;
constexpr int kPicks = 5;
constexpr double kHit = double(kPicks) / kNumbers; // chance that a given number is in a draw
// Below this many expected cases a bin's chi-square term no longer follows the law it is
// compared with, so such bins are pooled, and a test left with one bin is not made.
constexpr double kMinExpected = 5.0;

double upperChiSquare(double statistic, int degreesOfFreedom) {
    return boost::math::cdf(
        boost::math::complement(boost::math::chi_squared(degreesOfFreedom), statistic));
}

FairnessVerdict verdictOf(double p) {
    return p < kFairnessLevel ? FairnessVerdict::Unusual : FairnessVerdict::Consistent;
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

void frequencies(const std::vector<Draw>& draws, FairnessReport& r) {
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
    // 34 instead of 38; scaled by 38/34 it follows chi-square on 38 degrees of freedom.
    ChiSquareFit& t = r.frequency;
    t.statistic = r.rawChiSquare * 38.0 / 34.0;
    t.degreesOfFreedom = kNumbers - 1;
    if (r.expectedCount >= kMinExpected) {
        t.pValue = upperChiSquare(t.statistic, t.degreesOfFreedom);
        t.verdict = verdictOf(t.pValue);
    }
}

// The chance that a Bin(n, 5/39) count lies at least as far from the mean as `count` does, on
// either side. The tails are exact: over a short range the counts are too small for the normal
// curve, and far out in the tail, where the verdict is decided, it errs the most.
double twoSidedTail(int n, int count) {
    const boost::math::binomial_distribution<double> law(n, kHit);
    const double mean = n * kHit;
    const double far = std::abs(count - mean);
    // The last count at least that far below the mean and the first at least that far above; the
    // slack keeps rounding from moving the observed count itself out of its own tail.
    constexpr double kSlack = 1e-9;
    const double below = std::floor(mean - far + kSlack);
    const double above = std::ceil(mean - kSlack + far);
    double p = 0;
    if (below >= 0) p += boost::math::cdf(law, below);
    if (above <= n) p += above <= 0 ? 1.0 : boost::math::cdf(boost::math::complement(law, above - 1));
    return std::min(p, 1.0);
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
    e.pOneNumber = twoSidedTail(n, r.numbers[static_cast<std::size_t>(e.numbers.front())].count);
    // The farthest of 39 counts is the one looked at, so its tail is corrected for 39 tries
    // (Sidak): 1 - (1 - p)^39, computed so that a tiny p keeps its digits. The counts are not
    // independent (they sum to 5n and a draw holds five distinct numbers), but on fair histories
    // that moves the rate of false alarms only a little, and towards 1%; what keeps it below 1%
    // is that whole-number counts give p-values in steps.
    e.pValue = e.pOneNumber >= 1 ? 1.0 : -std::expm1(kNumbers * std::log1p(-e.pOneNumber));
    e.verdict = verdictOf(e.pValue);
}

// Every draw leaves out exactly 34 numbers, so all skips together add up to 34n less the
// stretches cut off at the two ends of the range: the mean skip is all but fixed, and cannot
// wander as freely as the geometric law lets it. Pearson's sum then falls short of its law by most
// of a degree of freedom, and the test calls fewer fair ranges unusual than it says (0.8% instead
// of 1%, the mean p-value 0.53 instead of 0.5). So the part of the sum that lies along the mean is
// taken out (the square of how far the binned mean lies from the law's, in standard errors) and
// the rest is judged on one degree of freedom fewer, as when a mean has been fitted to the data;
// fair ranges then come out unusual 1.05 to 1.15% of the time, p-values evenly spread. `weight`
// holds the law's weight of each skip length.
void takeOutTheMeanSkip(const std::vector<double>& weight, FairnessReport& r) {
    ChiSquareFit& t = r.skips;
    if (t.verdict == FairnessVerdict::TooFewDraws) return;
    if (t.bins.size() < 3) {
        // Two bins say nothing but whether the mean is right, and the mean is fixed.
        t = ChiSquareFit{std::move(t.bins)};
        return;
    }
    std::vector<double> binMean;
    double lawMean = 0;
    for (const FitBin& b : t.bins) {
        double mass = 0, moment = 0;
        for (int s = b.low; s <= b.high; ++s) {
            mass += weight[static_cast<std::size_t>(s)];
            moment += s * weight[static_cast<std::size_t>(s)];
        }
        binMean.push_back(moment / mass);
        lawMean += b.probability * binMean.back();
    }
    double lawVariance = 0, seen = 0;
    for (std::size_t i = 0; i < t.bins.size(); ++i) {
        const double d = binMean[i] - lawMean;
        lawVariance += t.bins[i].probability * d * d;
        seen += double(t.bins[i].observed) * d;
    }
    r.skipPearson = t.statistic;
    r.skipMeanPart = std::min(seen * seen / (double(r.skipCount) * lawVariance), t.statistic);
    t.statistic -= r.skipMeanPart;
    t.degreesOfFreedom -= 1;
    t.pValue = upperChiSquare(t.statistic, t.degreesOfFreedom);
    t.verdict = verdictOf(t.pValue);
}

void skips(const std::vector<Draw>& draws, FairnessReport& r) {
    const int n = static_cast<int>(draws.size());
    // A completed skip lies between two drawings inside the range; the stretches before a
    // number's first and after its last drawing are cut off by the range and not counted.
    std::vector<long> observed(static_cast<std::size_t>(std::max(n - 1, 1)), 0);
    std::array<int, kNumbers + 1> last;
    last.fill(-1);
    long sum = 0;
    for (int i = 0; i < n; ++i) {
        for (auto v : draws[static_cast<std::size_t>(i)].n) {
            if (last[v] >= 0) {
                const int s = i - last[v] - 1;
                ++observed[static_cast<std::size_t>(s)];
                ++r.skipCount;
                sum += s;
            }
            last[v] = i;
        }
    }
    r.meanSkip = r.skipCount > 0 ? double(sum) / double(r.skipCount) : 0;

    // A fair draw skips s draws with chance (34/39)^s x 5/39, but a range of n draws has room for
    // a skip of length s only n - 1 - s times, so long skips are seen less often than the
    // geometric law alone says. Each length is weighted by that room; for long ranges this
    // changes little, for short ones it keeps the test from calling a fair range unusual.
    if (n >= 2) {
        const boost::math::geometric_distribution<double> geometric(kHit);
        std::vector<double> weight(static_cast<std::size_t>(n - 1));
        double total = 0;
        for (int s = 0; s <= n - 2; ++s) {
            weight[static_cast<std::size_t>(s)] = double(n - 1 - s) * boost::math::pdf(geometric, s);
            total += weight[static_cast<std::size_t>(s)];
        }
        std::vector<FitBin> bins;
        for (int s = 0; s <= n - 2; ++s) {
            const double p = weight[static_cast<std::size_t>(s)] / total;
            bins.push_back({s, s, false, observed[static_cast<std::size_t>(s)], p * double(r.skipCount), p});
        }
        bins.back().open = true;
        r.skips = fit(std::move(bins));
        takeOutTheMeanSkip(weight, r);
    }

    if (n == 0) return;
    for (int k = 1; k <= kNumbers; ++k) {
        const int current = last[static_cast<std::size_t>(k)] < 0 ? n : n - 1 - last[static_cast<std::size_t>(k)];
        if (current > r.longestCurrentSkip) {
            r.longestCurrentSkip = current;
            r.longestSkipNumbers.clear();
        }
        if (current == r.longestCurrentSkip) r.longestSkipNumbers.push_back(k);
    }
    const int L = r.longestCurrentSkip;
    r.pOneNumberSkip = boost::math::cdf(
        boost::math::complement(boost::math::geometric_distribution<double>(kHit), L - 1));
    // The longest of 39 current skips is the one a reader looks at, and the chance that some
    // number stays out that long is much larger than for one chosen number. It is the chance
    // that the last L draws miss at least one number, by inclusion and exclusion over the sets
    // of j numbers that all L draws miss.
    const double all = boost::math::binomial_coefficient<double>(kNumbers, kPicks);
    double some = 0;
    for (int j = 1; j <= kNumbers - kPicks; ++j) {
        const double missed = boost::math::binomial_coefficient<double>(kNumbers - j, kPicks) / all;
        const double term = boost::math::binomial_coefficient<double>(kNumbers, j) * std::pow(missed, L);
        some += (j % 2 == 1) ? term : -term;
    }
    r.pSomeNumberSkip = std::clamp(some, 0.0, 1.0);
    r.longestSkipVerdict = verdictOf(r.pSomeNumberSkip);
}

void repeats(const std::vector<Draw>& draws, FairnessReport& r) {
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

std::string binLabel(const FitBin& b) {
    if (b.open) return format("%d+", b.low);
    if (b.low == b.high) return format("%d", b.low);
    return format("%d-%d", b.low, b.high);
}

std::string testLine(const ChiSquareFit& t) {
    if (t.verdict == FairnessVerdict::TooFewDraws)
        return "   Too few draws in the range for this test.\n";
    return format("   Chi-square %.2f on %d degrees of freedom, p = %s\n   Verdict: %s.\n", t.statistic,
                  t.degreesOfFreedom, pText(t.pValue).c_str(), FairnessVerdictText(t.verdict));
}

std::string binTable(const ChiSquareFit& t, const char* heading) {
    std::string out = format("   %8s  Observed  Expected\n", heading);
    for (const FitBin& b : t.bins)
        out += format("   %8s  %8ld  %8.2f\n", binLabel(b).c_str(), b.observed, b.expected);
    return out;
}

std::string numberList(const std::vector<int>& numbers) {
    std::string out;
    for (std::size_t i = 0; i < numbers.size(); ++i) out += format(i ? ", %d" : "%d", numbers[i]);
    return out;
}

const char* const kCaveat =
    "Five tests were made, so even a fair draw has about a 5% chance that at least one of them "
    "comes out unusual at the 1% level; one unusual result on its own is weak evidence.";
const char* const kClosing =
    "No test of past draws says anything about the next draw: a fair draw has no memory, and no "
    "number is ever due.";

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
    const bool made = t.verdict != FairnessVerdict::TooFewDraws;
    out["chi_square"] = made ? JsonNumber(t.statistic) : Json(nullptr);
    out["degrees_of_freedom"] = t.degreesOfFreedom;
    out["p_value"] = made ? JsonNumber(t.pValue) : Json(nullptr);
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

std::optional<FairnessReport> BuildFairnessReport(std::span<const Draw> archive, int from, int to,
                                                  std::string& error) {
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
    frequencies(draws, r);
    extremeNumber(r.drawsTested, r);
    skips(draws, r);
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
    out += testLine(r.frequency);

    out += "\n2. The most extreme number\n";
    if (r.extreme.verdict == FairnessVerdict::TooFewDraws) {
        out += "   Too few draws in the range for this test.\n";
    } else {
        const ExtremeNumber& e = r.extreme;
        std::vector<int> counts;
        for (int k : e.numbers) counts.push_back(r.numbers[static_cast<std::size_t>(k)].count);
        out += format("   Number%s %s %s farthest from 5n/39: %s drawings, %.2f standard deviations out.\n",
                      e.numbers.size() > 1 ? "s" : "", numberList(e.numbers).c_str(),
                      e.numbers.size() > 1 ? "lie equally" : "lies", numberList(counts).c_str(), e.distance);
        out += format("   P(that far out) = %s for one number (binomial law); for the farthest of the 39,\n"
                      "   1 - (1 - p)^39 = %s. Counts are whole numbers, so p seldom lands just under 1%%\n"
                      "   and the test is slightly conservative: it calls a fair range unusual less often\n"
                      "   than 1%% of the time, over a short range about half as often. That the counts\n"
                      "   are linked (a draw holds five distinct numbers) changes this little.\n",
                      pText(e.pOneNumber).c_str(), pText(e.pValue).c_str());
        out += format("   Verdict: %s.\n", FairnessVerdictText(e.verdict));
    }

    out += "\n3. Skips\n";
    out += format("   %ld completed skips, mean %.2f. A fair draw skips s draws with chance\n"
                  "   (34/39)^s x 5/39 (mean 6.8), weighted here by the room the range leaves.\n",
                  r.skipCount, r.meanSkip);
    if (!r.skips.bins.empty()) out += binTable(r.skips, "Skip");
    if (r.skips.verdict != FairnessVerdict::TooFewDraws)
        out += format("   Pearson's sum %.2f, less %.2f for the mean skip: every draw leaves out exactly 34\n"
                      "   numbers, so the range all but fixes the total of the skips, and with it their mean.\n",
                      r.skipPearson, r.skipMeanPart);
    out += testLine(r.skips);
    if (r.drawsTested > 0) {
        out += format("   Longest current skip: %d draws (number%s %s).\n", r.longestCurrentSkip,
                      r.longestSkipNumbers.size() > 1 ? "s" : "", numberList(r.longestSkipNumbers).c_str());
        out += format("   P(skip >= %d) = %s for one number; for some number of the 39, %s.\n",
                      r.longestCurrentSkip, pText(r.pOneNumberSkip).c_str(), pText(r.pSomeNumberSkip).c_str());
        out += format("   Verdict: %s.\n", FairnessVerdictText(r.longestSkipVerdict));
    }

    out += "\n4. Repeats\n";
    out += format("   Numbers each draw shares with the draw before it, over %d pairs of draws.\n",
                  std::max(r.drawsTested - 1, 0));
    out += binTable(r.repeats, "Shared");
    out += testLine(r.repeats);

    out += "\nVerdicts\n";
    out += format("   Frequencies:          %s\n", FairnessVerdictText(r.frequency.verdict));
    out += format("   Most extreme number:  %s\n", FairnessVerdictText(r.extreme.verdict));
    out += format("   Skip lengths:         %s\n", FairnessVerdictText(r.skips.verdict));
    out += format("   Longest current skip: %s\n", FairnessVerdictText(r.longestSkipVerdict));
    out += format("   Repeats:              %s\n", FairnessVerdictText(r.repeats.verdict));
    out += format("%s\n%s\n", kCaveat, kClosing);
    return out;
}

std::string FairnessReportJson(const FairnessReport& r) {
    Json out = {{"from", r.from}, {"to", r.to}, {"empty_draws", r.emptyDraws},
                {"draws_tested", r.drawsTested}, {"level", kFairnessLevel}};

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
    out["frequencies"] = std::move(frequencies);

    Json extreme = {{"numbers", Json::array()}};
    for (int k : r.extreme.numbers)
        extreme["numbers"].push_back({{"number", k},
                                      {"count", r.numbers[static_cast<std::size_t>(k)].count},
                                      {"deviation", JsonNumber(r.numbers[static_cast<std::size_t>(k)].deviation)}});
    const bool made = r.extreme.verdict != FairnessVerdict::TooFewDraws;
    extreme["distance"] = made ? JsonNumber(r.extreme.distance) : Json(nullptr);
    extreme["p_one_number"] = made ? JsonNumber(r.extreme.pOneNumber) : Json(nullptr);
    extreme["p_value"] = made ? JsonNumber(r.extreme.pValue) : Json(nullptr);
    extreme["verdict"] = FairnessVerdictText(r.extreme.verdict);
    out["most_extreme_number"] = std::move(extreme);

    Json skips = {{"count", r.skipCount}, {"mean", JsonNumber(r.meanSkip)}};
    skips.update(jsonFit(r.skips, true));
    const bool skipsMade = r.skips.verdict != FairnessVerdict::TooFewDraws;
    skips["pearson"] = skipsMade ? JsonNumber(r.skipPearson) : Json(nullptr);
    skips["mean_part"] = skipsMade ? JsonNumber(r.skipMeanPart) : Json(nullptr);
    skips["longest_current"] = {{"length", r.longestCurrentSkip},
                                {"numbers", r.longestSkipNumbers},
                                {"p_one_number", JsonNumber(r.pOneNumberSkip)},
                                {"p_some_number", JsonNumber(r.pSomeNumberSkip)},
                                {"verdict", FairnessVerdictText(r.longestSkipVerdict)}};
    out["skips"] = std::move(skips);

    Json repeats = {{"pairs", std::max(r.drawsTested - 1, 0)}};
    repeats.update(jsonFit(r.repeats, true));
    out["repeats"] = std::move(repeats);

    out["caveat"] = kCaveat;
    out["closing"] = kClosing;
    return JsonText(out);
}

} // namespace tk
