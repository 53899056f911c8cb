/*
 * Computes a window's figures from the shared choices as they stand at the moment of the call and
 * turns them into CSV. Nothing is kept here between calls, so a changed number, period or draw
 * shows in the next copy.
 */
#include "app/WindowFigures.h"

#include "analyses/AnalysisFigures.h"
#include "analyses/RandomSet.h"
#include "history/DrawHistory.h"
#include "shell/SharedState.h"

namespace tk {

std::string FrequencyWindowFigures() { return FiguresCsv(FrequencyFigures(History, TimePeriod)); }
std::string RegressionWindowFigures() { return FiguresCsv(RegressionFigures(History, TestedNumber)); }
std::string ConjunctionWindowFigures() { return FiguresCsv(ConjunctionFigures(History, TestedNumber, TimePeriod)); }
std::string OverdueWindowFigures() { return FiguresCsv(OverdueFigures(History)); }
std::string PatternsWindowFigures() { return FiguresCsv(PatternsFigures(History)); }
std::string SkipTableWindowFigures() { return FiguresCsv(SkipFigures(History, TestedNumber, TimePeriod)); }
// Passes RandomTime alone, not History, so the same stored time is used again on a repeated copy.
std::string RandomWindowFigures() { return FiguresCsv(RandomFiguresAt(RandomTime)); }
std::string FrequencyChartWindowFigures() { return FiguresCsv(ChartFigures(History, SelectedDraw)); }
std::string TrendGraphWindowFigures() { return FiguresCsv(TrendFigures(History, SelectedDraw, DrawLimit, TestedNumber)); }

} // namespace tk
