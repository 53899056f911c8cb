#pragma once
// The figures of every analysis window as a table, taken from the same result the window paints
// from, so that what a user copies or prints is what the window shows. Plain C++ without UI
// includes.
#include <array>
#include <cstdint>

#include "analyses/RandomSet.h"
#include "history/DrawHistory.h"
#include "history/Figures.h"

namespace tk {

// In place of a tested number: all 39, one row per number.
inline constexpr int kAllNumbers = 0;

Figures FrequencyFigures(const DrawHistory& history, int period);
Figures RegressionFigures(const DrawHistory& history, int number);
Figures ConjunctionFigures(const DrawHistory& history, int number, int period);
Figures OverdueFigures(const DrawHistory& history);
// The frequency chart of draw indexes 0..endIndex.
Figures ChartFigures(const DrawHistory& history, int endIndex);
// The trend graph from draw index start, with draws below index limit selectable.
Figures TrendFigures(const DrawHistory& history, int start, int limit, int number);
Figures PatternsFigures(const DrawHistory& history);
Figures SkipFigures(const DrawHistory& history, int number, int timePeriod);
// The set, given as drawn, as the Random Numbers Generator window shows it (in ascending
// order), with the clock reading it was drawn at, the seed that reading gives and the order
// the numbers came in.
Figures RandomFigures(const std::array<std::uint8_t, 5>& drawn, const TimeOfDay& drawnAt);
// The set the generator draws at the time of day t (the window's at RandomTime, since the
// window keeps its set sorted and the clock reading gives it again).
Figures RandomFiguresAt(const TimeOfDay& t);

} // namespace tk
