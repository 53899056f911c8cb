// The statistics report: what it finds on the built-in history, that each test catches the
// rigging it exists for, that fair histories are rarely called unusual, that a loaded number, a
// tilt and a pair are found and named, what the closing text may say, and its two renderings.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <numeric>
#include <random>

#include <boost/math/distributions/binomial.hpp>
#include <nlohmann/json.hpp>

#include "history/DrawHistory.h"
#include "history/FairnessReport.h"

namespace tk {
namespace {

// One simulated reference per length, shared by every report over that many draws in this run.
const FairReference* referenceFor(int draws) {
    static std::map<int, FairReference> references;
    auto [at, added] = references.try_emplace(draws);
    if (added) at->second = SimulateFairHistories(draws);
    return &at->second;
}

FairnessReport report(const std::vector<Draw>& draws, int from, int to) {
    std::string error;
    int tested = 0;
    for (int n = std::max(from, 1); n <= std::min<int>(to, int(draws.size())); ++n)
        tested += !draws[static_cast<std::size_t>(n - 1)].empty();
    auto r = BuildFairnessReport(draws, from, to, error, referenceFor(tested));
    EXPECT_TRUE(r.has_value()) << error;
    return r ? *r : FairnessReport{};
}

FairnessReport report(const std::vector<Draw>& draws) {
    return report(draws, 1, static_cast<int>(draws.size()));
}

// Five distinct numbers chosen evenly from those not in `taken`, by a partial shuffle.
Draw randomDraw(std::mt19937& rng, const Draw& taken = Draw{}, int keep = 0) {
    Draw d;
    std::vector<int> pool;
    for (int k = 1; k <= 39; ++k)
        if (!taken.contains(k)) pool.push_back(k);
    std::vector<int> kept(taken.n.begin(), taken.n.end());
    for (int j = 0; j < keep; ++j) {
        std::swap(kept[static_cast<std::size_t>(j)],
                  kept[static_cast<std::size_t>(j + int(rng() % unsigned(5 - j)))]);
        d.n[static_cast<std::size_t>(j)] = static_cast<std::uint8_t>(kept[static_cast<std::size_t>(j)]);
    }
    for (int j = keep; j < 5; ++j) {
        const int i = j - keep;
        std::swap(pool[static_cast<std::size_t>(i)],
                  pool[static_cast<std::size_t>(i + int(rng() % unsigned(pool.size() - std::size_t(i))))]);
        d.n[static_cast<std::size_t>(j)] = static_cast<std::uint8_t>(pool[static_cast<std::size_t>(i)]);
    }
    return d;
}

std::vector<Draw> fair(unsigned seed, int n) {
    std::mt19937 rng(seed);
    std::vector<Draw> draws;
    for (int i = 0; i < n; ++i) draws.push_back(randomDraw(rng));
    return draws;
}

// A machine whose balls weigh differently: at every pick of a draw, each number still in the drum
// is taken with a chance in proportion to its weight, which may depend on the draw before.
using Weight = std::function<double(int number, const Draw& before)>;
std::vector<Draw> weighted(unsigned seed, int n, const Weight& weight) {
    std::mt19937 rng(seed);
    std::vector<Draw> draws;
    Draw before;
    for (int i = 0; i < n; ++i) {
        std::array<double, 40> w{};
        for (int k = 1; k <= 39; ++k) w[static_cast<std::size_t>(k)] = weight(k, before);
        Draw d;
        for (auto& v : d.n) {
            const double total = std::accumulate(w.begin(), w.end(), 0.0);
            double at = std::uniform_real_distribution<double>(0, total)(rng);
            int k = 1;
            for (; k <= 39; ++k)
                if (w[static_cast<std::size_t>(k)] > 0 && (at -= w[static_cast<std::size_t>(k)]) < 0) break;
            if (k > 39) // rounding left a sliver at the top: the last number still in the drum
                for (k = 39; w[static_cast<std::size_t>(k)] == 0;) --k;
            v = static_cast<std::uint8_t>(k);
            w[static_cast<std::size_t>(k)] = 0;
        }
        draws.push_back(d);
        before = d;
    }
    return draws;
}

// One number at `weight` times the weight of each other.
std::vector<Draw> loaded(unsigned seed, int n, int number, double weight) {
    return weighted(seed, n, [=](int k, const Draw&) { return k == number ? weight : 1.0; });
}

// Number 1 at weight 1.2 falling evenly to 1.0 for number 39: each low number a little favoured.
std::vector<Draw> tilted(unsigned seed, int n) {
    return weighted(seed, n, [](int k, const Draw&) { return 1.2 - 0.2 * (k - 1) / 38; });
}

// Numbers 1, 2 and 3 at 1.2 times the weight of the others.
std::vector<Draw> threeHot(unsigned seed, int n) {
    return weighted(seed, n, [](int k, const Draw&) { return k <= 3 ? 1.2 : 1.0; });
}

// The numbers of the draw before at 1.2 times the weight of the others.
std::vector<Draw> sticky(unsigned seed, int n) {
    return weighted(seed, n, [](int k, const Draw& before) { return before.contains(k) ? 1.2 : 1.0; });
}

// Numbers a and b drawn together twice as often as chance, each as often as any other number: a
// draw holds both with chance 2 x 10/741, one of them with chance 2 (5/39 - 20/741), otherwise
// neither, and the rest of the draw is even among the other 37.
std::vector<Draw> pairedTwice(unsigned seed, int n, int a = 12, int b = 31) {
    std::mt19937 rng(seed);
    const double both = 20.0 / 741, one = 2 * (5.0 / 39 - both);
    std::vector<Draw> draws;
    for (int i = 0; i < n; ++i) {
        const double u = std::uniform_real_distribution<double>(0, 1)(rng);
        Draw d;
        std::vector<int> held;
        if (u < both) held = {a, b};
        else if (u < both + one) held = {rng() % 2 ? a : b};
        std::vector<int> rest;
        for (int k = 1; k <= 39; ++k)
            if (k != a && k != b) rest.push_back(k);
        std::shuffle(rest.begin(), rest.end(), rng);
        for (std::size_t j = 0; j < 5; ++j)
            d.n[j] = static_cast<std::uint8_t>(j < held.size() ? held[j] : rest[j - held.size()]);
        draws.push_back(d);
    }
    return draws;
}

// Number 7 in every other draw, the rest fair.
std::vector<Draw> sevenInEveryOtherDraw() {
    std::vector<Draw> draws = fair(11, 200);
    for (std::size_t i = 0; i < draws.size(); i += 2)
        if (!draws[i].contains(7)) draws[i].n[0] = 7;
    return draws;
}

// Numbers 1..20 in four groups of five taking turns: no number ever skips more than 3.
std::vector<Draw> fourGroupsTakingTurns() {
    std::vector<Draw> draws;
    for (int i = 0; i < 200; ++i) {
        Draw d;
        for (int j = 0; j < 5; ++j) d.n[static_cast<std::size_t>(j)] = static_cast<std::uint8_t>(i % 4 * 5 + j + 1);
        draws.push_back(d);
    }
    return draws;
}

// Every number exactly once in each 7.8 draws: frequencies perfectly even, skips far too regular.
std::vector<Draw> evenCycle() {
    std::vector<Draw> draws;
    for (int i = 0; i < 195; ++i) {
        Draw d;
        for (int j = 0; j < 5; ++j) d.n[static_cast<std::size_t>(j)] = static_cast<std::uint8_t>((5 * i + j) % 39 + 1);
        draws.push_back(d);
    }
    return draws;
}

// Each draw keeps two numbers of the one before and adds three it did not hold.
std::vector<Draw> copyTwoFromBefore() {
    std::mt19937 rng(5);
    std::vector<Draw> draws{randomDraw(rng)};
    while (draws.size() < 200) draws.push_back(randomDraw(rng, draws.back(), 2));
    return draws;
}

// Numbers 1 and 2 in every draw, with three others chosen evenly from the 37.
std::vector<Draw> oneAndTwoAlwaysTogether() {
    std::mt19937 rng(13);
    Draw held;
    held.n = {1, 2, 0, 0, 0};
    std::vector<Draw> draws;
    for (int i = 0; i < 300; ++i) {
        const Draw rest = randomDraw(rng, held);
        draws.push_back({{1, 2, rest.n[0], rest.n[1], rest.n[2]}});
    }
    return draws;
}

// In every other draw each number above 20 moved down by 19, where the draw does not hold that
// number already: low numbers far too often.
std::vector<Draw> lowNumbersTooOften() {
    std::vector<Draw> draws = fair(17, 300);
    for (std::size_t i = 0; i < draws.size(); i += 2)
        for (auto& v : draws[i].n)
            if (v > 20 && !draws[i].contains(v - 19)) v = static_cast<std::uint8_t>(v - 19);
    return draws;
}

TEST(FairnessReport, BuiltinHistoryIsConsistentWithAFairDraw) {
    const FairnessReport r = report(DrawHistory::builtin().Archive);
    EXPECT_EQ(r.drawsTested, 997);
    EXPECT_EQ(r.historyDraws, 1000);
    EXPECT_EQ(r.emptyDraws, (std::vector<int>{578, 607, 641}));
    EXPECT_NEAR(r.expectedCount, 5 * 997 / 39.0, 1e-9);
    EXPECT_EQ(r.numbers[15].count, 156);
    EXPECT_EQ(r.frequency.degreesOfFreedom, 38);
    EXPECT_NEAR(r.frequency.statistic, r.rawChiSquare * 38 / 34, 1e-9);
    EXPECT_NEAR(r.frequency.pValue, 0.2730, 5e-5);
    EXPECT_EQ(r.skips.degreesOfFreedom, 35); // 37 bins, less one for the mean skip
    EXPECT_NEAR(r.skips.statistic, r.skipPearson - r.skipMeanPart, 1e-9);
    // The chi-square law would say 0.1053; the fair histories say a little more, as the linked
    // bins' heavier tail does.
    EXPECT_EQ(r.skipsSimulated.histories, kSimulatedHistories);
    EXPECT_NEAR(r.skips.pValue, 0.11, 0.01);
    EXPECT_DOUBLE_EQ(r.skips.pValue, (1.0 + r.skipsSimulated.asFar) / (1.0 + kSimulatedHistories));
    // Number 15, drawn 156 times against 127.8: 99 or fewer, or 156 or more, has chance 0.00809
    // for one number (the binomial sum done by hand), and for the farthest of 39 numbers 0.2716.
    EXPECT_EQ(r.extreme.numbers, std::vector<int>{15});
    EXPECT_NEAR(r.extreme.distance, r.numbers[15].deviation, 1e-12);
    EXPECT_NEAR(r.extreme.pOneNumber, 0.0080926, 5e-7);
    EXPECT_NEAR(r.extreme.pValue, 0.27159, 5e-5);
    // The 4,985 numbers add up to 98,984 against 99,700, give or take sqrt(1700/3 x 997).
    EXPECT_NEAR(r.tilt.mean, 98984.0 / 4985, 1e-9);
    EXPECT_NEAR(r.tilt.z, -716 / std::sqrt(1700.0 / 3 * 997), 1e-9);
    EXPECT_NEAR(r.tilt.pValue, 0.3408, 5e-5);
    // Two pairs drawn together 26 times against 13.45; the tail of Bin(997, 10/741) from 26 is
    // 0.00143, but the most frequent of 741 pairs gets there in about two fair histories of five.
    EXPECT_EQ(r.pairs.largest, 26);
    EXPECT_EQ(r.pairs.pairs, (std::vector<std::array<int, 2>>{{3, 25}, {13, 16}}));
    EXPECT_NEAR(r.pairs.pOnePair, 0.001427, 5e-6);
    EXPECT_NEAR(r.pairs.pValue, 0.41, 0.02);
    EXPECT_NEAR(r.repeats.pValue, 0.0545, 5e-5);
    EXPECT_EQ(FairnessTestsMade(r), 6);
    for (FairnessVerdict v : {r.frequency.verdict, r.extreme.verdict, r.skips.verdict, r.tilt.verdict,
                              r.pairs.verdict, r.repeats.verdict})
        EXPECT_EQ(v, FairnessVerdict::Consistent);

    // The repeats law, pooled from three shared numbers up.
    ASSERT_EQ(r.repeats.bins.size(), 4u);
    const double law[] = {0.483, 0.403, 0.104, 0.010};
    for (std::size_t k = 0; k < 4; ++k) EXPECT_NEAR(r.repeats.bins[k].probability, law[k], 5e-4) << k;
    EXPECT_TRUE(r.repeats.bins[3].open);
}

// The same history gives the same report byte for byte, simulated p-values included: the
// reference comes from a fixed seed, whichever threads build it, and a reference built apart
// and handed in gives what the report builds for itself.
TEST(FairnessReport, TheSameHistoryGivesTheSameReport) {
    const std::vector<Draw> draws = fair(21, 150);
    std::string error;
    const auto first = BuildFairnessReport(draws, 1, 150, error);
    const auto again = BuildFairnessReport(draws, 1, 150, error);
    const FairReference reference = SimulateFairHistories(150);
    const auto shared = BuildFairnessReport(draws, 1, 150, error, &reference);
    ASSERT_TRUE(first && again && shared);
    EXPECT_EQ(FairnessReportText(*first), FairnessReportText(*again));
    EXPECT_EQ(FairnessReportText(*first), FairnessReportText(*shared));
    EXPECT_EQ(FairnessReportJson(*first), FairnessReportJson(*shared));
    // A reference of another length is not used: the report simulates its own.
    const auto wrong = BuildFairnessReport(draws, 1, 150, error, referenceFor(300));
    ASSERT_TRUE(wrong);
    EXPECT_EQ(FairnessReportText(*first), FairnessReportText(*wrong));
}

TEST(FairnessReport, EachTestCatchesTheRiggingItExistsFor) {
    struct Case {
        const char* name;
        std::function<std::vector<Draw>()> history;
        std::function<double(const FairnessReport&)> p; // of the test that must fire
        std::function<FairnessVerdict(const FairnessReport&)> verdict;
        double below; // a simulated p-value cannot go below 1 / 20,001
    };
    const Case cases[] = {
        {"seven in every other draw", sevenInEveryOtherDraw, [](auto& r) { return r.frequency.pValue; },
         [](auto& r) { return r.frequency.verdict; }, 1e-6},
        {"four groups taking turns", fourGroupsTakingTurns, [](auto& r) { return r.skips.pValue; },
         [](auto& r) { return r.skips.verdict; }, 1e-4},
        {"even cycle", evenCycle, [](auto& r) { return r.skips.pValue; }, [](auto& r) { return r.skips.verdict; }, 1e-4},
        {"low numbers too often", lowNumbersTooOften, [](auto& r) { return r.tilt.pValue; },
         [](auto& r) { return r.tilt.verdict; }, 1e-6},
        {"1 and 2 always together", oneAndTwoAlwaysTogether, [](auto& r) { return r.pairs.pValue; },
         [](auto& r) { return r.pairs.verdict; }, 1e-4},
        {"copy two from before", copyTwoFromBefore, [](auto& r) { return r.repeats.pValue; },
         [](auto& r) { return r.repeats.verdict; }, 1e-6},
    };
    for (const Case& c : cases) {
        const FairnessReport r = report(c.history());
        EXPECT_EQ(c.verdict(r), FairnessVerdict::Unusual) << c.name;
        EXPECT_LT(c.p(r), c.below) << c.name;
    }
    // The even cycle has perfectly even counts, so only the skip lengths can give it away; the
    // pair that is always together is named, and no simulated history came near it.
    EXPECT_EQ(report(evenCycle()).frequency.verdict, FairnessVerdict::Consistent);
    const FairnessReport together = report(oneAndTwoAlwaysTogether());
    EXPECT_EQ(together.pairs.pairs, (std::vector<std::array<int, 2>>{{1, 2}}));
    EXPECT_EQ(together.pairs.largest, 300);
    EXPECT_EQ(together.pairs.simulated.asFar, 0);
    EXPECT_LT(report(lowNumbersTooOften()).tilt.z, -5);

    // A number drawn too seldom is as extreme as one drawn too often: 9 at a third of its share.
    const FairnessReport cold = report(loaded(8, 600, 9, 1.0 / 3));
    EXPECT_EQ(cold.extreme.numbers, std::vector<int>{9});
    EXPECT_LT(cold.numbers[9].deviation, -5);
    EXPECT_EQ(cold.extreme.verdict, FairnessVerdict::Unusual);

    // Counts equally far out on both sides are named together: the even cycle draws every number
    // 25 times, and moving one drawing from 1 to 13 leaves them one below and one above.
    std::vector<Draw> tied = evenCycle();
    tied[0].n[0] = 13;
    const FairnessReport t = report(tied);
    EXPECT_EQ(t.extreme.numbers, (std::vector<int>{1, 13}));
}

// How many histories a check runs: TK_FAIRNESS_SCALE times the usual number, for measuring the
// figures the README quotes to more digits than a test run needs.
int histories(int usual) {
    const char* scale = std::getenv("TK_FAIRNESS_SCALE");
    return usual * (scale ? std::max(std::atoi(scale), 1) : 1);
}

// The most alarms that chance explains in `runs` fair histories for a test that fires at `rate`:
// a count the binomial law exceeds once in ten thousand tries.
int alarmsChanceAllows(int runs, double rate = kFairnessLevel) {
    const boost::math::binomial_distribution<double> law(runs, rate);
    return static_cast<int>(boost::math::quantile(boost::math::complement(law, 1e-4)));
}

// The six tests in the order the report lists them, and what each verdict rests on.
struct TestOf {
    const char* name;
    int minimum;
    FairnessVerdict (*verdict)(const FairnessReport&);
    double (*p)(const FairnessReport&);
    bool steps; // whole-number counts give its p-values in steps, so its mean p lies above 0.5
};
const TestOf kTests[] = {
    {"frequencies", kMinDrawsFrequencies, [](const FairnessReport& r) { return r.frequency.verdict; },
     [](const FairnessReport& r) { return r.frequency.pValue; }, false},
    {"most extreme number", kMinDrawsExtreme, [](const FairnessReport& r) { return r.extreme.verdict; },
     [](const FairnessReport& r) { return r.extreme.pValue; }, true},
    {"skip lengths", kMinDrawsSkips, [](const FairnessReport& r) { return r.skips.verdict; },
     [](const FairnessReport& r) { return r.skips.pValue; }, false},
    {"numbers' mean", kMinDrawsTilt, [](const FairnessReport& r) { return r.tilt.verdict; },
     [](const FairnessReport& r) { return r.tilt.pValue; }, false},
    {"pairs", kMinDrawsPairs, [](const FairnessReport& r) { return r.pairs.verdict; },
     [](const FairnessReport& r) { return r.pairs.pValue; }, true},
    {"repeats", kMinDrawsRepeats, [](const FairnessReport& r) { return r.repeats.verdict; },
     [](const FairnessReport& r) { return r.repeats.pValue; }, true},
};

bool measuring() { return std::getenv("TK_FAIRNESS_SCALE") != nullptr; }

// On fair histories, at the shortest range where each test is made and at 300 draws, no test is
// called unusual more often than 1% and chance allow, the p-values spread evenly over 0..1 (for
// the tests whose p-values do not come in whole-number steps) and some test of those made fires
// at most as often as the caveat says. A missing 38/34 scaling moves the frequencies' mean
// p-value far past the bound, and the largest pair count or the most extreme count judged as if
// for one chosen pair or number would call most fair histories unusual. A law a tenth or a fifth
// too liberal, as the chi-square law is for the skips, shows only in the scaled run's figures,
// which the README quotes; with TK_FAIRNESS_SCALE set the longer lengths are measured too.
TEST(FairnessReport, FairHistoriesAreRarelyCalledUnusual) {
    struct Length { int draws, runs; };
    std::vector<Length> lengths = {{10, histories(4000)}, {15, histories(4000)}, {20, histories(4000)},
                                   {300, histories(1000)}};
    if (measuring())
        for (int draws : {30, 60, 1000, 2000, 5000}) lengths.push_back({draws, histories(1000)});
    for (Length length : lengths) {
        const int runs = length.runs;
        double meanP[6] = {};
        int at1[6] = {}, at5[6] = {}, some1 = 0, some5 = 0;
        for (int seed = 1; seed <= runs; ++seed) {
            const FairnessReport r = report(fair(static_cast<unsigned>(seed), length.draws));
            bool any1 = false, any5 = false;
            for (int t = 0; t < 6; ++t) {
                const bool made = kTests[t].verdict(r) != FairnessVerdict::TooFewDraws;
                ASSERT_EQ(made, length.draws >= kTests[t].minimum) << kTests[t].name << " over " << length.draws;
                if (!made) continue;
                const double p = kTests[t].p(r);
                meanP[t] += p / runs;
                if (p < 0.01) ++at1[t], any1 = true;
                if (p < 0.05) ++at5[t], any5 = true;
            }
            some1 += any1;
            some5 += any5;
        }
        std::string line = std::to_string(runs) + " fair histories of " + std::to_string(length.draws) +
                           " draws, unusual at 1% / 5% (mean p):";
        char figure[96];
        int made = 0;
        for (int t = 0; t < 6; ++t) {
            if (length.draws < kTests[t].minimum) continue;
            ++made;
            std::snprintf(figure, sizeof figure, " %s %.2f%% / %.2f%% (%.3f),", kTests[t].name,
                          100.0 * at1[t] / runs, 100.0 * at5[t] / runs, meanP[t]);
            line += figure;
        }
        std::snprintf(figure, sizeof figure, " some test of the %d %.2f%% / %.2f%%", made, 100.0 * some1 / runs,
                      100.0 * some5 / runs);
        std::printf("%s%s\n", line.c_str(), figure);
        // Four standard errors of the mean of a uniform p-value.
        const double spread = 4 * std::sqrt(1.0 / 12 / runs);
        for (int t = 0; t < 6; ++t) {
            if (length.draws < kTests[t].minimum) continue;
            if (!kTests[t].steps) {
                EXPECT_NEAR(meanP[t], 0.5, spread) << kTests[t].name << " over " << length.draws;
            }
            // The simulated tests carry the reference's own error, and the chi-square and normal
            // laws theirs: a tenth of the level at most, with room for the count's chance.
            EXPECT_LE(at1[t], alarmsChanceAllows(runs, 1.1 * kFairnessLevel)) << kTests[t].name << " over " << length.draws;
        }
        // The caveat's "up to" one percent for each test made.
        EXPECT_LE(some1, alarmsChanceAllows(runs, made * kFairnessLevel)) << length.draws;
    }
}

// A machine that favours some numbers, or pairs them, or repeats the draw before, against each
// test, over 300, 1,000 and 2,000 draws. The numbers' mean finds a tilt and the pairs test a
// pair far more often than the tests the report had before them (frequencies, the most extreme
// number, skips and repeats), and name the right direction and the right pair.
TEST(FairnessReport, BiasesAreFoundAndNamed) {
    struct Bias {
        const char* name;
        std::function<std::vector<Draw>(unsigned, int)> history;
    };
    const Bias biases[] = {
        {"number 7 at 1.5x", [](unsigned s, int n) { return loaded(s, n, 7, 1.5); }},
        {"number 7 at 0.7x", [](unsigned s, int n) { return loaded(s, n, 7, 0.7); }},
        {"numbers 1-3 at 1.2x", threeHot},
        {"a tilt, 1.2x to 1.0x", tilted},
        {"12 and 31 together 2x", [](unsigned s, int n) { return pairedTwice(s, n); }},
        {"the draw before at 1.2x", sticky},
    };
    const int runs = histories(50);
    for (const Bias& bias : biases) {
        for (int draws : {300, 1000, 2000}) {
            int found[6] = {}, some = 0, before = 0, low = 0, rightPair = 0;
            for (int seed = 1; seed <= runs; ++seed) {
                const FairnessReport r = report(bias.history(static_cast<unsigned>(seed) + 1000u * unsigned(draws), draws));
                bool any = false, old = false;
                for (int t = 0; t < 6; ++t) {
                    if (kTests[t].verdict(r) != FairnessVerdict::Unusual) continue;
                    ++found[t];
                    any = true;
                    old = old || t == 0 || t == 1 || t == 2 || t == 5;
                }
                some += any;
                before += old;
                low += r.tilt.verdict == FairnessVerdict::Unusual && r.tilt.z < 0;
                rightPair += r.pairs.verdict == FairnessVerdict::Unusual &&
                             r.pairs.pairs == std::vector<std::array<int, 2>>{{12, 31}};
            }
            std::string line = std::string(bias.name) + " over " + std::to_string(draws) + " draws, found by:";
            char figure[64];
            for (int t = 0; t < 6; ++t) {
                std::snprintf(figure, sizeof figure, " %s %.1f%%,", kTests[t].name, 100.0 * found[t] / runs);
                line += figure;
            }
            std::printf("%s some test %.1f%%, the tests of before %.1f%% (%d histories)\n", line.c_str(),
                        100.0 * some / runs, 100.0 * before / runs, runs);
            const std::string which = bias.name;
            if (which.starts_with("a tilt") && draws == 1000) {
                EXPECT_GE(found[3], runs * 7 / 10);
                EXPECT_GE(found[3], 2 * before);
                EXPECT_EQ(low, found[3]); // low numbers, every time
            }
            if (which.starts_with("12 and 31") && draws == 2000) {
                EXPECT_GE(found[4], runs * 4 / 10);
                EXPECT_GE(found[4], 4 * before);
                EXPECT_GE(rightPair, found[4] * 9 / 10);
            }
        }
    }
}

// One number at 1.5 times the weight of the others over 600 draws: the most extreme number
// finds it in most such histories, names it in nearly all of those, and finds it far more often
// than the chi-square over all 39 counts.
TEST(FairnessReport, OneLoadedNumberIsFoundAndNamed) {
    const int runs = histories(1000);
    int found = 0, named = 0, byFrequencies = 0;
    for (int seed = 1; seed <= runs; ++seed) {
        const FairnessReport r = report(loaded(static_cast<unsigned>(seed), 600, 7, 1.5));
        byFrequencies += r.frequency.verdict == FairnessVerdict::Unusual;
        if (r.extreme.verdict != FairnessVerdict::Unusual) continue;
        ++found;
        named += r.extreme.numbers == std::vector<int>{7};
    }
    std::printf("%d histories with number 7 at 1.5 times the weight over 600 draws: the most extreme "
                "number called %.1f%% unusual, naming 7 in %.1f%% of those; the frequencies %.1f%%\n",
                runs, 100.0 * found / runs, 100.0 * named / std::max(found, 1), 100.0 * byFrequencies / runs);
    EXPECT_GE(found, runs * 6 / 10);
    EXPECT_GE(named, found * 97 / 100);
    EXPECT_GT(found, 3 * byFrequencies / 2);
}

TEST(FairnessReport, RangesEmptyDrawsAndShortRanges) {
    const std::vector<Draw> builtin = DrawHistory::builtin().Archive;
    struct Refused { int from, to; };
    for (Refused c : {Refused{0, 10}, Refused{1, 1001}, Refused{20, 10}, Refused{1001, 1001}}) {
        std::string error;
        EXPECT_FALSE(BuildFairnessReport(builtin, c.from, c.to, error)) << c.from << ".." << c.to;
        EXPECT_NE(error.find("draws 1 to 1000"), std::string::npos) << error;
    }

    std::vector<Draw> broken = fair(1, 50);
    broken[16].n[1] = broken[16].n[0];
    std::string error;
    EXPECT_FALSE(BuildFairnessReport(broken, 1, 50, error));
    EXPECT_NE(error.find("draw 17"), std::string::npos) << error;
    EXPECT_TRUE(BuildFairnessReport(broken, 18, 50, error)); // the range leaves it out

    const FairnessReport middle = report(builtin, 570, 650);
    EXPECT_EQ(middle.emptyDraws, (std::vector<int>{578, 607, 641}));
    EXPECT_EQ(middle.drawsTested, 78);
    EXPECT_NE(FairnessReportText(middle).find("3 empty draws left out (578, 607, 641); 78 draws tested."),
              std::string::npos);

    // Below a test's shortest range the figures are there, the verdict says so, and the closing
    // text counts only the tests made. Ten draws: the most extreme number, the mean and the pairs;
    // fifteen add skips and repeats; twenty the frequencies. Ten draws hold 50 numbers.
    struct Short { int draws, made; const char* counted; };
    for (Short c : {Short{10, 3, "Three tests were made"}, Short{15, 5, "Five tests were made"},
                    Short{20, 6, "Six tests were made"}, Short{9, 0, "No test was made"}}) {
        const FairnessReport r = report(builtin, 1, c.draws);
        EXPECT_EQ(FairnessTestsMade(r), c.made) << c.draws;
        const std::string text = FairnessReportText(r);
        EXPECT_NE(text.find(c.counted), std::string::npos) << text;
        for (const TestOf& t : kTests)
            EXPECT_EQ(t.verdict(r) == FairnessVerdict::TooFewDraws, c.draws < t.minimum) << t.name << " " << c.draws;
    }
    const FairnessReport ten = report(builtin, 1, 10);
    int drawn = 0;
    for (int k = 1; k <= 39; ++k) drawn += ten.numbers[static_cast<std::size_t>(k)].count;
    EXPECT_EQ(drawn, 50);
    EXPECT_NE(FairnessReportText(ten).find("   Frequencies:          too few draws to test"), std::string::npos);
    EXPECT_NE(FairnessReportText(ten).find("Too few draws in the range for this test, which needs 20."),
              std::string::npos);
    const FairnessReport none = report(builtin, 578, 578);
    EXPECT_EQ(none.drawsTested, 0);
    for (const TestOf& t : kTests) EXPECT_EQ(t.verdict(none), FairnessVerdict::TooFewDraws) << t.name;
}

// The closing text says only what the figures support: that the past says nothing of the next
// draw only if the draw is fair, that an unusual result is weak evidence only near the level, and
// that a range chosen by hand is not what the p-values were made for.
TEST(FairnessReport, TheClosingTextSaysOnlyWhatTheFiguresSupport) {
    const char* const unconditional = "No test of past draws says anything about the next draw";
    const char* const conditional = "If the draw is fair, no test of past draws says anything about the next draw";
    const char* const weak = "weak evidence";

    // Two numbers copied from the draw before every time: far beyond what six tests explain.
    const FairnessReport copying = report(copyTwoFromBefore());
    ASSERT_LT(copying.repeats.pValue, 1e-12);
    const std::string copied = FairnessReportText(copying);
    EXPECT_EQ(copied.find(unconditional), std::string::npos);
    EXPECT_NE(copied.find(conditional), std::string::npos);
    EXPECT_EQ(copied.find(weak), std::string::npos);
    EXPECT_NE(copied.find("Even allowing for the six tests"), std::string::npos) << copied;

    // A fair history whose one unusual result lies near the level: weak evidence it is.
    bool seen = false;
    for (unsigned seed = 1; seed < 400 && !seen; ++seed) {
        const FairnessReport r = report(fair(seed, 300));
        int unusual = 0;
        double smallest = 1;
        for (const TestOf& t : kTests)
            if (t.verdict(r) == FairnessVerdict::Unusual) ++unusual, smallest = std::min(smallest, t.p(r));
        if (unusual != 1 || smallest < 0.004) continue;
        seen = true;
        const std::string text = FairnessReportText(r);
        EXPECT_NE(text.find(weak), std::string::npos) << seed;
        EXPECT_EQ(text.find("Even allowing"), std::string::npos) << seed;
    }
    EXPECT_TRUE(seen);

    // Nothing unusual: neither.
    const std::string whole = FairnessReportText(report(DrawHistory::builtin().Archive));
    EXPECT_EQ(whole.find(weak), std::string::npos);
    EXPECT_NE(whole.find(conditional), std::string::npos);

    // A range narrower than the history is flagged; the whole history is not.
    EXPECT_EQ(whole.find("chosen before looking"), std::string::npos);
    EXPECT_NE(FairnessReportText(report(DrawHistory::builtin().Archive, 101, 200)).find("chosen before looking"),
              std::string::npos);
}

std::string fixed(const char* pattern, double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, v);
    return buffer;
}

TEST(FairnessReport, JsonCarriesTheFiguresOfTheText) {
    for (const FairnessReport& r : {report(DrawHistory::builtin().Archive), report(copyTwoFromBefore()),
                                    report(oneAndTwoAlwaysTogether()), report(DrawHistory::builtin().Archive, 1, 30)}) {
        const std::string text = FairnessReportText(r);
        const nlohmann::json json = nlohmann::json::parse(FairnessReportJson(r));
        struct Figure { const char* at; const char* shown; };
        for (Figure f : {Figure{"/frequencies/expected_count", "= %.2f drawings"},
                         Figure{"/frequencies/spread", "give or take %.2f"},
                         Figure{"/frequencies/pearson", "sum %.2f"},
                         Figure{"/frequencies/chi_square", "Chi-square %.2f on 38"},
                         Figure{"/most_extreme_number/distance", "%.2f standard deviations out"},
                         Figure{"/most_extreme_number/numbers/0/count", "5n/39: %.0f"},
                         Figure{"/skips/count", "%.0f completed skips"},
                         Figure{"/skips/pearson", "Pearson's sum %.2f, less"},
                         Figure{"/skips/mean_part", "less %.2f for the mean skip"},
                         Figure{"/skips/mean", "mean %.2f"},
                         Figure{"/skips/chi_square", "Chi-square %.2f on"},
                         Figure{"/skips/simulated_histories", "of %.0f fair histories"},
                         Figure{"/skips/as_far", ", %.0f came out at least as far"},
                         Figure{"/numbers_mean/mean", "average %.3f"},
                         Figure{"/numbers_mean/z", "sqrt(566.7n) = %+.2f"},
                         Figure{"/pairs/expected", "= %.2f drawings together"},
                         Figure{"/pairs/largest", ", %.0f times"},
                         Figure{"/pairs/pairs/0/0", "most often: %.0f and"},
                         Figure{"/pairs/as_far", ", %.0f came out at least\n   as far"},
                         Figure{"/repeats/chi_square", "Chi-square %.2f on"},
                         Figure{"/repeats/pairs", "over %.0f pairs"}}) {
            const std::string shown = fixed(f.shown, json.at(nlohmann::json::json_pointer(f.at)).get<double>());
            EXPECT_NE(text.find(shown), std::string::npos) << f.at << ": " << shown;
        }
        auto pShown = [](double p) { return p >= 1e-4 ? fixed("%.4f", p) : fixed("%.1e", p); };
        for (const char* section : {"frequencies", "numbers_mean", "repeats"}) {
            const std::string shown = "p = " + pShown(json[section]["p_value"].get<double>());
            EXPECT_NE(text.find(shown), std::string::npos) << section << ": " << shown;
        }
        // A simulated p-value that no fair history reached is a bound, and says so.
        for (const char* section : {"skips", "pairs"}) {
            const std::string shown = (json[section]["as_far"] == 0 ? "p <= " : "p = ") +
                                      pShown(json[section]["p_value"].get<double>());
            EXPECT_NE(text.find(shown), std::string::npos) << section << ": " << shown;
        }
        const double extreme = json["most_extreme_number"]["p_value"].get<double>();
        EXPECT_NE(text.find("^39 = " + pShown(extreme)), std::string::npos) << extreme;
        EXPECT_EQ(json["most_extreme_number"]["numbers"][0]["number"], r.extreme.numbers[0]);
        EXPECT_EQ(json["frequencies"]["numbers"][0]["count"], r.numbers[1].count);
        EXPECT_EQ(json["repeats"]["verdict"], FairnessVerdictText(r.repeats.verdict));
        EXPECT_EQ(json["repeats"]["law"], r.repeats.bins.size() == 2 ? "binomial" : "chi-square");
        EXPECT_EQ(json["tests_made"], FairnessTestsMade(r));
        EXPECT_NE(text.find(json["caveat"].get<std::string>()), std::string::npos);
        EXPECT_NE(text.find(json["closing"].get<std::string>()), std::string::npos);
        EXPECT_EQ(json["range_warning"].is_null(), r.from == 1 && r.to == r.historyDraws);
    }
}

// A test that could not be made has no figure: null, never a number read from an empty range.
TEST(FairnessReport, JsonOfAnEmptyRangeParsesWithNullFigures) {
    const nlohmann::json json = nlohmann::json::parse(FairnessReportJson(report(DrawHistory::builtin().Archive, 578, 578)));
    EXPECT_EQ(json["draws_tested"], 0);
    EXPECT_EQ(json["tests_made"], 0);
    for (const char* section : {"frequencies", "most_extreme_number", "skips", "numbers_mean", "pairs", "repeats"}) {
        EXPECT_TRUE(json[section]["p_value"].is_null()) << section;
        EXPECT_EQ(json[section]["verdict"], "too few draws to test") << section;
        EXPECT_TRUE(json[section]["min_draws"].is_number()) << section;
    }
}

} // namespace
} // namespace tk
