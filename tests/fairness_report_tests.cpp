// The statistics report: what it finds on the built-in history, that each test catches the
// rigging it exists for, that fair histories are rarely called unusual, that one loaded number is
// found and named, and its two renderings.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <numeric>
#include <random>

#include <boost/math/distributions/binomial.hpp>
#include <nlohmann/json.hpp>

#include "history/DrawHistory.h"
#include "history/FairnessReport.h"

namespace tk {
namespace {

FairnessReport report(const std::vector<Draw>& draws, int from, int to) {
    std::string error;
    auto r = BuildFairnessReport(draws, from, to, error);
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

// A machine that favours one number: at every pick of a draw, `loaded` has `weight` times the
// chance of each other number still in the drum.
std::vector<Draw> loaded(unsigned seed, int n, int number, double weight) {
    std::mt19937 rng(seed);
    std::vector<Draw> draws;
    for (int i = 0; i < n; ++i) {
        std::vector<int> drum(39);
        std::iota(drum.begin(), drum.end(), 1);
        Draw d;
        for (auto& v : d.n) {
            double total = 0;
            for (int k : drum) total += k == number ? weight : 1.0;
            double at = std::uniform_real_distribution<double>(0, total)(rng);
            std::size_t i = 0;
            while (i + 1 < drum.size() && (at -= drum[i] == number ? weight : 1.0) >= 0) ++i;
            v = static_cast<std::uint8_t>(drum[i]);
            drum.erase(drum.begin() + static_cast<std::ptrdiff_t>(i));
        }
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

TEST(FairnessReport, BuiltinHistoryIsConsistentWithAFairDraw) {
    const FairnessReport r = report(DrawHistory::builtin().Archive);
    EXPECT_EQ(r.drawsTested, 997);
    EXPECT_EQ(r.emptyDraws, (std::vector<int>{578, 607, 641}));
    EXPECT_NEAR(r.expectedCount, 5 * 997 / 39.0, 1e-9);
    EXPECT_EQ(r.numbers[15].count, 156);
    EXPECT_EQ(r.frequency.degreesOfFreedom, 38);
    EXPECT_NEAR(r.frequency.statistic, r.rawChiSquare * 38 / 34, 1e-9);
    EXPECT_NEAR(r.frequency.pValue, 0.2730, 5e-5);
    EXPECT_EQ(r.skips.degreesOfFreedom, 35); // 37 bins, less one for the mean skip
    EXPECT_NEAR(r.skips.statistic, r.skipPearson - r.skipMeanPart, 1e-9);
    EXPECT_NEAR(r.skips.pValue, 0.1053, 5e-5);
    // Number 15, drawn 156 times against 127.8: 99 or fewer, or 156 or more, has chance 0.00809
    // for one number (the binomial sum done by hand), and for the farthest of 39 numbers 0.2716.
    EXPECT_EQ(r.extreme.numbers, std::vector<int>{15});
    EXPECT_NEAR(r.extreme.distance, r.numbers[15].deviation, 1e-12);
    EXPECT_NEAR(r.extreme.pOneNumber, 0.0080926, 5e-7);
    EXPECT_NEAR(r.extreme.pValue, 0.27159, 5e-5);
    EXPECT_EQ(r.longestCurrentSkip, 22);
    EXPECT_EQ(r.longestSkipNumbers, std::vector<int>{35});
    EXPECT_NEAR(r.pOneNumberSkip, std::pow(34.0 / 39, 22), 1e-12);
    EXPECT_NEAR(r.repeats.pValue, 0.0545, 5e-5);
    for (FairnessVerdict v : {r.frequency.verdict, r.extreme.verdict, r.skips.verdict, r.longestSkipVerdict,
                              r.repeats.verdict})
        EXPECT_EQ(v, FairnessVerdict::Consistent);

    // The repeats law, pooled from three shared numbers up.
    ASSERT_EQ(r.repeats.bins.size(), 4u);
    const double law[] = {0.483, 0.403, 0.104, 0.010};
    for (std::size_t k = 0; k < 4; ++k) EXPECT_NEAR(r.repeats.bins[k].probability, law[k], 5e-4) << k;
    EXPECT_TRUE(r.repeats.bins[3].open);
}

TEST(FairnessReport, EachTestCatchesTheRiggingItExistsFor) {
    struct Case {
        const char* name;
        std::function<std::vector<Draw>()> history;
        ChiSquareFit FairnessReport::*fit; // the test that must fire
    };
    const Case cases[] = {
        {"seven in every other draw", sevenInEveryOtherDraw, &FairnessReport::frequency},
        {"four groups taking turns", fourGroupsTakingTurns, &FairnessReport::skips},
        {"even cycle", evenCycle, &FairnessReport::skips},
        {"copy two from before", copyTwoFromBefore, &FairnessReport::repeats},
    };
    for (const Case& c : cases) {
        const FairnessReport r = report(c.history());
        EXPECT_EQ((r.*c.fit).verdict, FairnessVerdict::Unusual) << c.name;
        EXPECT_LT((r.*c.fit).pValue, 1e-6) << c.name;
    }
    // The even cycle has perfectly even counts, so only the skip lengths can give it away.
    EXPECT_EQ(report(evenCycle()).frequency.verdict, FairnessVerdict::Consistent);

    // A number that stays out for the last 80 of 300 fair draws is more than 39 numbers explain.
    std::vector<Draw> draws = fair(3, 300);
    for (std::size_t i = 220; i < draws.size(); ++i)
        for (auto& v : draws[i].n)
            if (v == 1) {
                int spare = 2;
                while (draws[i].contains(spare)) ++spare;
                v = static_cast<std::uint8_t>(spare);
            }
    const FairnessReport r = report(draws);
    EXPECT_GE(r.longestCurrentSkip, 80);
    EXPECT_EQ(r.longestSkipVerdict, FairnessVerdict::Unusual);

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

// On fair histories the p-values of the three fits spread evenly over 0..1 and no verdict fires
// more often than 1% and chance allow. A missing 38/34 scaling, the plain geometric law on a short
// range, or skips judged without taking out their fixed mean shift the mean p-value by far more
// than the bound; judging the longest skip or the most extreme count for one number alone would
// call about a quarter of fair histories unusual.
TEST(FairnessReport, FairHistoriesAreRarelyCalledUnusual) {
    struct Length { int draws, runs; };
    for (Length length : {Length{60, histories(4000)}, Length{300, histories(1000)}}) {
        const int runs = length.runs;
        double meanP[3] = {};
        int unusual[5] = {}, some = 0;
        for (int seed = 1; seed <= runs; ++seed) {
            const FairnessReport r = report(fair(static_cast<unsigned>(seed), length.draws));
            const ChiSquareFit* fits[] = {&r.frequency, &r.skips, &r.repeats};
            for (int t = 0; t < 3; ++t) {
                ASSERT_NE(fits[t]->verdict, FairnessVerdict::TooFewDraws) << seed;
                meanP[t] += fits[t]->pValue / runs;
            }
            const FairnessVerdict verdicts[] = {r.frequency.verdict, r.extreme.verdict, r.skips.verdict,
                                                r.longestSkipVerdict, r.repeats.verdict};
            bool any = false;
            for (int t = 0; t < 5; ++t)
                if (verdicts[t] == FairnessVerdict::Unusual) ++unusual[t], any = true;
            some += any;
        }
        std::printf("%d fair histories of %d draws called unusual: frequencies %.2f%%, most extreme "
                    "number %.2f%%, skip lengths %.2f%%, longest current skip %.2f%%, repeats %.2f%%, "
                    "by some test %.2f%%; mean p-values %.3f, %.3f, %.3f\n",
                    runs, length.draws, 100.0 * unusual[0] / runs, 100.0 * unusual[1] / runs,
                    100.0 * unusual[2] / runs, 100.0 * unusual[3] / runs, 100.0 * unusual[4] / runs,
                    100.0 * some / runs, meanP[0], meanP[1], meanP[2]);
        // Four standard errors of the mean of a uniform p-value.
        const double spread = 4 * std::sqrt(1.0 / 12 / runs);
        for (int t = 0; t < 3; ++t) EXPECT_NEAR(meanP[t], 0.5, spread) << t << " over " << length.draws;
        // The most extreme number and the longest skip rest on exact laws; the three fits on the
        // chi-square approximation, which over many runs comes out within a fifth of the level.
        for (int t = 0; t < 5; ++t) {
            const bool exact = t == 1 || t == 3;
            EXPECT_LE(unusual[t], alarmsChanceAllows(runs, exact ? kFairnessLevel : 1.2 * kFairnessLevel))
                << t << " over " << length.draws;
        }
        // The caveat's "about 5%" for some test of the five.
        EXPECT_LE(some, runs / 20 + 4 * std::sqrt(runs * 0.05)) << length.draws;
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

    // Too short for the approximations: the figures are there, the verdicts say so. Ten draws
    // give enough skips for two bins, not enough counts for the frequencies or pairs for repeats.
    const FairnessReport ten = report(builtin, 1, 10);
    EXPECT_EQ(ten.frequency.verdict, FairnessVerdict::TooFewDraws);
    EXPECT_EQ(ten.repeats.verdict, FairnessVerdict::TooFewDraws);
    int drawn = 0;
    for (int k = 1; k <= 39; ++k) drawn += ten.numbers[static_cast<std::size_t>(k)].count;
    EXPECT_EQ(drawn, 50);
    const FairnessReport none = report(builtin, 578, 578);
    EXPECT_EQ(none.drawsTested, 0);
    for (FairnessVerdict v : {none.frequency.verdict, none.extreme.verdict, none.skips.verdict,
                              none.longestSkipVerdict, none.repeats.verdict})
        EXPECT_EQ(v, FairnessVerdict::TooFewDraws);
    EXPECT_NE(FairnessReportText(none).find("Frequencies:          too few draws to test"), std::string::npos);
}

std::string fixed(const char* pattern, double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, v);
    return buffer;
}

TEST(FairnessReport, JsonCarriesTheFiguresOfTheText) {
    for (const FairnessReport& r : {report(DrawHistory::builtin().Archive), report(copyTwoFromBefore())}) {
        const std::string text = FairnessReportText(r);
        const nlohmann::json json = nlohmann::json::parse(FairnessReportJson(r));
        struct Figure { const char* at; const char* shown; };
        for (Figure f : {Figure{"/frequencies/expected_count", "= %.2f drawings"},
                         Figure{"/frequencies/spread", "give or take %.2f"},
                         Figure{"/frequencies/pearson", "sum %.2f"},
                         Figure{"/frequencies/chi_square", "Chi-square %.2f on 38"},
                         Figure{"/most_extreme_number/distance", "%.2f standard deviations out"},
                         Figure{"/most_extreme_number/numbers/0/count", ": %.0f drawings"},
                         Figure{"/skips/count", "%.0f completed skips"},
                         Figure{"/skips/pearson", "Pearson's sum %.2f, less"},
                         Figure{"/skips/mean_part", "less %.2f for the mean skip"},
                         Figure{"/skips/mean", "mean %.2f"},
                         Figure{"/skips/chi_square", "Chi-square %.2f on"},
                         Figure{"/skips/longest_current/length", "skip: %.0f draws"},
                         Figure{"/repeats/chi_square", "Chi-square %.2f on"},
                         Figure{"/repeats/pairs", "over %.0f pairs"}}) {
            const std::string shown = fixed(f.shown, json.at(nlohmann::json::json_pointer(f.at)).get<double>());
            EXPECT_NE(text.find(shown), std::string::npos) << f.at << ": " << shown;
        }
        for (const char* section : {"frequencies", "skips", "repeats"}) {
            const double p = json[section]["p_value"].get<double>();
            const std::string shown = p >= 1e-4 ? fixed("p = %.4f", p) : fixed("p = %.1e", p);
            EXPECT_NE(text.find(shown), std::string::npos) << section << ": " << shown;
        }
        const double extreme = json["most_extreme_number"]["p_value"].get<double>();
        const std::string shown = extreme >= 1e-4 ? fixed("^39 = %.4f", extreme) : fixed("^39 = %.1e", extreme);
        EXPECT_NE(text.find(shown), std::string::npos) << shown;
        EXPECT_EQ(json["most_extreme_number"]["numbers"][0]["number"], r.extreme.numbers[0]);
        EXPECT_EQ(json["frequencies"]["numbers"][0]["count"], r.numbers[1].count);
        EXPECT_EQ(json["repeats"]["verdict"], FairnessVerdictText(r.repeats.verdict));
    }
}

// A test that could not be made has no figure: null, never a number read from an empty range.
TEST(FairnessReport, JsonOfAnEmptyRangeParsesWithNullFigures) {
    const nlohmann::json json = nlohmann::json::parse(FairnessReportJson(report(DrawHistory::builtin().Archive, 578, 578)));
    EXPECT_EQ(json["draws_tested"], 0);
    for (const char* section : {"frequencies", "most_extreme_number", "skips", "repeats"}) {
        EXPECT_TRUE(json[section]["p_value"].is_null()) << section;
        EXPECT_EQ(json[section]["verdict"], "too few draws to test") << section;
    }
}

} // namespace
} // namespace tk
