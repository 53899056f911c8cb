#pragma once
// Whether a stretch of the history looks like a fair 5-of-39 draw: number frequencies, the one
// number farthest from its share, skip lengths and repeats between consecutive draws, each tested
// against the law a fair draw follows.
// Plain C++ without UI includes; the history tool prints it as text or JSON.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "history/Draw.h"

namespace tk {

// Results below this p-value are called unusual.
constexpr double kFairnessLevel = 0.01;

enum class FairnessVerdict {
    Consistent, // p >= 1%
    Unusual,    // p < 1%
    TooFewDraws // the range is too short for the test's approximation to hold
};

// One bin of a goodness-of-fit table: values low..high, or low and above when open.
struct FitBin {
    int low = 0;
    int high = 0;
    bool open = false;
    long observed = 0;
    double expected = 0;
    double probability = 0; // under a fair draw
};

struct ChiSquareFit {
    std::vector<FitBin> bins;
    double statistic = 0;
    int degreesOfFreedom = 0;
    double pValue = 1;
    FairnessVerdict verdict = FairnessVerdict::TooFewDraws;
};

struct NumberFrequency {
    int count = 0;
    double deviation = 0; // (count - expected) in binomial standard deviations
};

// The number (or the numbers, tied) whose count lies farthest from 5n/39: what a worn or loaded
// machine shows first, and what the 38-degree chi-square, spread over all 39 counts, is slow to see.
struct ExtremeNumber {
    std::vector<int> numbers;
    double distance = 0;   // |count - 5n/39| in binomial standard deviations
    double pOneNumber = 1; // P(a given number lies at least that far out), exact binomial tails
    double pValue = 1;     // P(the farthest of the 39 does), what the verdict rests on
    FairnessVerdict verdict = FairnessVerdict::TooFewDraws;
};

struct FairnessReport {
    int from = 0; // draw numbers, both inclusive
    int to = 0;
    std::vector<int> emptyDraws; // draw numbers of the empty entries left out
    int drawsTested = 0;

    // Frequencies: each count against 5n/39, and Pearson's statistic scaled by 38/34.
    double expectedCount = 0;
    double countSpread = 0;
    std::array<NumberFrequency, 40> numbers{}; // index 1..39
    double rawChiSquare = 0;
    ChiSquareFit frequency;
    ExtremeNumber extreme;

    // Skips: completed skips between two drawings of a number, binned against the geometric law.
    // The range all but fixes their mean, so the part of Pearson's sum along the mean is taken
    // out and the fit has one degree of freedom fewer.
    long skipCount = 0;
    double meanSkip = 0;
    double skipPearson = 0;  // Pearson's sum before that part is taken out
    double skipMeanPart = 0; // the part taken out
    ChiSquareFit skips;
    // The longest current skip (draws since a number was last drawn, or the whole range if never).
    int longestCurrentSkip = 0;
    std::vector<int> longestSkipNumbers;
    double pOneNumberSkip = 1;  // P(a given number skips at least that long)
    double pSomeNumberSkip = 1; // P(at least one of the 39 does), what the verdict rests on
    FairnessVerdict longestSkipVerdict = FairnessVerdict::TooFewDraws;

    // Repeats: numbers each draw shares with the draw before it, against the hypergeometric law.
    ChiSquareFit repeats;
};

// The report over draws from..to of the archive (index 0 is draw 1). Refused with a message in
// `error` when the range lies outside the archive or a draw in it is not five distinct numbers.
std::optional<FairnessReport> BuildFairnessReport(std::span<const Draw> archive, int from, int to,
                                                  std::string& error);

std::string FairnessReportText(const FairnessReport& report);
std::string FairnessReportJson(const FairnessReport& report);

// The words each rendering uses for a verdict.
const char* FairnessVerdictText(FairnessVerdict verdict);

} // namespace tk
