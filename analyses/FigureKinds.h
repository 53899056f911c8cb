#pragma once
// The figures of every analysis window, one kind each (history/FigureKind.h), in one table that
// `tarnwick-history show` lists and the window catalogue's rows point into. Plain C++ without
// UI includes.
#include <span>

#include "history/FigureKind.h"

namespace tk {

extern const FigureKind FrequencyFigureKind;
extern const FigureKind RegressionFigureKind;
extern const FigureKind ConjunctionFigureKind;
extern const FigureKind OverdueFigureKind;
extern const FigureKind ChartFigureKind;
extern const FigureKind TrendFigureKind;
extern const FigureKind PatternsFigureKind;
extern const FigureKind SkipsFigureKind;
extern const FigureKind RandomFigureKind;

// Every kind, in the order `show` names them.
std::span<const FigureKind* const> AllFigureKinds();

} // namespace tk
