/*
 * Picks the figures function for a ViewState, feeds it from the shared globals as they stand at
 * the call, and turns the result into CSV.
 */
#include "shell/WindowFigures.h"

#include "analyses/AnalysisFigures.h"
#include "analyses/RandomSet.h"
#include "history/DrawHistory.h"
#include "shell/SharedState.h"

namespace tk {

std::string WindowFiguresCsv(int viewState) {
    switch (viewState) {
    case 1: return FiguresCsv(FrequencyFigures(History, TimePeriod));
    case 2: return FiguresCsv(RegressionFigures(History, TestedNumber));
    case 3: return FiguresCsv(ConjunctionFigures(History, TestedNumber, TimePeriod));
    case 4: return FiguresCsv(OverdueFigures(History));
    case 6: return FiguresCsv(PatternsFigures(History));
    case 9: return FiguresCsv(SkipFigures(History, TestedNumber, TimePeriod));
    // The only case that takes its data from RandomSet and not from History.
    case 10: return FiguresCsv(RandomFigures(RandomSet));
    case 11: return FiguresCsv(ChartFigures(History, SelectedDraw));
    case 12: return FiguresCsv(TrendFigures(History, SelectedDraw, DrawLimit, TestedNumber));
    // States such as 5, 7 and 8 end here.
    default: return {};
    }
}

} // namespace tk
