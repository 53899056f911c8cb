/*
 * Ties each analysis's command name and option text to a lambda that passes the relevant parts of
 * a FigureChoice to the function that builds its table. One static array collects the kinds, and
 * AllFigureKinds hands out a view of it.
 */
#include "analyses/FigureKinds.h"

#include "analyses/AnalysisFigures.h"

namespace tk {

// The initialisers go by position and have to agree with the option text: here the 5 is the upper
// end of --period, and kinds without that option have 0.
const FigureKind FrequencyFigureKind{"frequency", "[--period 1..5]", 5, false, nullptr, false, false,
    [](const DrawHistory& h, const FigureChoice& c) { return FrequencyFigures(h, c.period); }};
const FigureKind RegressionFigureKind{"regression", "[--number N|all]", 0, true, nullptr, false, false,
    [](const DrawHistory& h, const FigureChoice& c) { return RegressionFigures(h, c.number); }};
const FigureKind ConjunctionFigureKind{"conjunction", "[--number N|all] [--period 1..5]", 5, true, nullptr, false, false,
    [](const DrawHistory& h, const FigureChoice& c) { return ConjunctionFigures(h, c.number, c.period); }};
const FigureKind OverdueFigureKind{"overdue", "", 0, false, nullptr, false, false,
    [](const DrawHistory& h, const FigureChoice&) { return OverdueFigures(h); }};
const FigureKind ChartFigureKind{"chart", "[--to DRAW]", 0, false, "--to", false, true,
    [](const DrawHistory& h, const FigureChoice& c) { return ChartFigures(h, c.draw); }};
// c.draw is the first draw here but the last one for the chart kind; both expect an index counted
// from 0.
const FigureKind TrendFigureKind{"trend", "[--from DRAW] [--number N|all]", 0, true, "--from", false, false,
    [](const DrawHistory& h, const FigureChoice& c) { return TrendFigures(h, c.draw, c.drawLimit, c.number); }};
const FigureKind PatternsFigureKind{"patterns", "", 0, false, nullptr, false, false,
    [](const DrawHistory& h, const FigureChoice&) { return PatternsFigures(h); }};
const FigureKind SkipsFigureKind{"skips", "[--number N|all] [--period 1..6]", 6, true, nullptr, false, false,
    [](const DrawHistory& h, const FigureChoice& c) { return SkipFigures(h, c.number, c.period); }};
// Without a clock reading, the set the generator window shows.
const FigureKind RandomFigureKind{"random", "[--time HH:MM:SS.hh]", 0, false, nullptr, true, false,
    [](const DrawHistory&, const FigureChoice& c) { return RandomFiguresAt(c.time ? *c.time : RandomTime); }};

namespace {
// A kind that is defined above but not entered here is not returned by AllFigureKinds.
const FigureKind* const kFigureKinds[] = {
    &FrequencyFigureKind, &RegressionFigureKind, &ConjunctionFigureKind, &OverdueFigureKind, &ChartFigureKind,
    &TrendFigureKind,     &PatternsFigureKind,   &SkipsFigureKind,       &RandomFigureKind,
};
} // namespace

// The span points into the static array, so it stays valid and callers own nothing.
std::span<const FigureKind* const> AllFigureKinds() { return kFigureKinds; }

} // namespace tk
