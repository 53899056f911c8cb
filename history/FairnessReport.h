#pragma once
// Whether a stretch of the history looks like a fair 5-of-39 draw: number frequencies, the one
// number farthest from its share, skip lengths, the numbers' mean, the pair drawn together most
// often and repeats between consecutive draws, each tested against the law a fair draw follows.
// Plain C++ without UI includes; the history tool prints it as text or JSON.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "history/Draw.h"

namespace tk {

// Results below this p-value are called unusual.
constexpr double kFairnessLevel = 0.01;

// How many fair histories the skip and pair tests are judged against. The chance of a false alarm
// then lies within 0.07% of the 1% level (one standard error), and a report over 1,000 draws
// takes well under a second.
constexpr int kSimulatedHistories = 20000;

// The shortest range (draws tested) at which each test is made: from there on a fair draw is
// called unusual at most 1% of the time (within what 20,000 fair histories of that length tell)
// and a verdict other than "consistent" is within reach. Below it the report says "too few draws
// to test". The chi-square law of the frequencies holds from 20 draws, and the skip and repeats
// tests have bins that expect five cases each from 15 (repeats are pooled to two classes below
// 45 draws and then judged by the binomial law itself). The most extreme number, the numbers'
// mean and the pairs rest on laws that hold at any length; they are made from 10 draws, so that
// a handful of draws gets no verdict at all.
constexpr int kMinDrawsFrequencies = 20;
constexpr int kMinDrawsExtreme = 10;
constexpr int kMinDrawsSkips = 15;
constexpr int kMinDrawsTilt = 10;
constexpr int kMinDrawsPairs = 10;
constexpr int kMinDrawsRepeats = 15;

enum class FairnessVerdict {
    Consistent, // p >= 1%
    Unusual,    // p < 1%
    TooFewDraws // the range is too short for the test to hold its level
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

// A statistic judged against the same statistic over simulated fair histories of the same length:
// p = (1 + asFar) / (1 + histories), asFar counting those that came out at least as far. The
// histories come from a fixed seed, so the same range always gives the same p.
struct Simulated {
    int histories = 0;
    long asFar = 0;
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

// The mean of the numbers drawn: a machine that favours low numbers a little each, or high ones,
// moves it long before any one count stands out.
struct NumbersMean {
    double mean = 0; // of the 5n numbers drawn; 20 for a fair draw
    double z = 0;    // (sum - 100n) / sqrt(1700n/3), standard normal for a fair draw
    double pValue = 1;
    FairnessVerdict verdict = FairnessVerdict::TooFewDraws;
};

// The pair of numbers drawn together most often, against the most frequent of the 741 pairs in
// fair histories: what a machine that keeps two balls together shows, though each number's own
// count stays fair.
struct PairTest {
    double expected = 0; // n x 10/741 drawings together for each pair
    int largest = 0;
    std::vector<std::array<int, 2>> pairs; // every pair drawn together `largest` times
    double pOnePair = 1;                   // P(a given pair that often), exact binomial tail
    Simulated simulated;
    double pValue = 1;
    FairnessVerdict verdict = FairnessVerdict::TooFewDraws;
};

struct FairnessReport {
    int from = 0; // draw numbers, both inclusive
    int to = 0;
    int historyDraws = 0; // draws in the whole history: a narrower range was chosen by someone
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
    // out. What remains is judged against fair histories of the same length, not the chi-square
    // law: a draw ends exactly five skips, so the bins are not multinomial.
    long skipCount = 0;
    double meanSkip = 0;
    double skipPearson = 0;  // Pearson's sum before that part is taken out
    double skipMeanPart = 0; // the part taken out
    ChiSquareFit skips;
    Simulated skipsSimulated;

    NumbersMean tilt;
    PairTest pairs;

    // Repeats: numbers each draw shares with the draw before it, against the hypergeometric law.
    ChiSquareFit repeats;
};

// What fair histories of one length give for the simulated tests, sorted ascending: the reference
// a report over that many tested draws is judged against. Built from a fixed seed, so the same
// length always gives the same reference; several threads share the work without changing it.
// The eight largest of the 741 pair counts of a history, largest first: a history lies farther
// out than another when its list comes first in dictionary order from the top.
using PairProfile = std::array<std::uint16_t, 8>;
struct FairReference {
    int draws = 0;
    std::vector<double> skipStatistics; // empty below kMinDrawsSkips
    std::vector<PairProfile> pairProfiles;
};
FairReference SimulateFairHistories(int draws, int histories = kSimulatedHistories);

// The report over draws from..to of the archive (index 0 is draw 1). Refused with a message in
// `error` when the range lies outside the archive or a draw in it is not five distinct numbers.
// A reference for the number of draws tested is simulated unless one is given (many reports over
// the same length can share one).
std::optional<FairnessReport> BuildFairnessReport(std::span<const Draw> archive, int from, int to,
                                                  std::string& error,
                                                  const FairReference* reference = nullptr);

// How many of the six tests the report made: the closing lines count these, not all six.
int FairnessTestsMade(const FairnessReport& report);

std::string FairnessReportText(const FairnessReport& report);
std::string FairnessReportJson(const FairnessReport& report);

// The words each rendering uses for a verdict.
const char* FairnessVerdictText(FairnessVerdict verdict);

} // namespace tk
