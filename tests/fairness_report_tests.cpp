// The statistics report: what it finds on the built-in history, that each test catches the
// rigging it exists for, that fair histories are rarely called unusual, and its two renderings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <numeric>
#include <random>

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
    EXPECT_NEAR(r.skips.pValue, 0.1276, 5e-5);
    EXPECT_EQ(r.longestCurrentSkip, 22);
    EXPECT_EQ(r.longestSkipNumbers, std::vector<int>{35});
    EXPECT_NEAR(r.pOneNumberSkip, std::pow(34.0 / 39, 22), 1e-12);
    EXPECT_NEAR(r.repeats.pValue, 0.0545, 5e-5);
    for (FairnessVerdict v : {r.frequency.verdict, r.skips.verdict, r.longestSkipVerdict, r.repeats.verdict})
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
}

// On fair histories the p-values of the three fits spread evenly over 0..1 and few verdicts
// fire. A missing 38/34 scaling, or the plain geometric law on a short range, shifts the mean
// p-value by far more than the bound; judging the longest skip for one number alone would call
// about a quarter of fair histories unusual.
TEST(FairnessReport, FairHistoriesAreRarelyCalledUnusual) {
    constexpr int kRuns = 300;
    double meanP[3] = {};
    int unusual[4] = {};
    for (unsigned seed = 1; seed <= kRuns; ++seed) {
        const FairnessReport r = report(fair(seed, 60));
        const ChiSquareFit* fits[] = {&r.frequency, &r.skips, &r.repeats};
        for (int t = 0; t < 3; ++t) {
            ASSERT_NE(fits[t]->verdict, FairnessVerdict::TooFewDraws) << seed;
            meanP[t] += fits[t]->pValue / kRuns;
            unusual[t] += fits[t]->verdict == FairnessVerdict::Unusual;
        }
        unusual[3] += r.longestSkipVerdict == FairnessVerdict::Unusual;
    }
    for (int t = 0; t < 3; ++t) EXPECT_NEAR(meanP[t], 0.5, 0.06) << t;
    for (int t = 0; t < 4; ++t) EXPECT_LE(unusual[t], 10) << t;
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
    for (FairnessVerdict v : {none.frequency.verdict, none.skips.verdict, none.longestSkipVerdict, none.repeats.verdict})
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
                         Figure{"/skips/count", "%.0f completed skips"},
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
        EXPECT_EQ(json["frequencies"]["numbers"][0]["count"], r.numbers[1].count);
        EXPECT_EQ(json["repeats"]["verdict"], FairnessVerdictText(r.repeats.verdict));
    }
}

// A test that could not be made has no figure: null, never a number read from an empty range.
TEST(FairnessReport, JsonOfAnEmptyRangeParsesWithNullFigures) {
    const nlohmann::json json = nlohmann::json::parse(FairnessReportJson(report(DrawHistory::builtin().Archive, 578, 578)));
    EXPECT_EQ(json["draws_tested"], 0);
    for (const char* section : {"frequencies", "skips", "repeats"}) {
        EXPECT_TRUE(json[section]["p_value"].is_null()) << section;
        EXPECT_EQ(json[section]["verdict"], "too few draws to test") << section;
    }
}

} // namespace
} // namespace tk
