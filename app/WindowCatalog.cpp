// The one place that knows every window class: a row per window, in the order of the main
// window's buttons, then the three views of the date windows.
#include "app/WindowCatalog.h"

#include "analyses/ConjunctionAnalyzerWindow.h"
#include "analyses/FrequencyAnalyzerWindow.h"
#include "analyses/FrequencyChartWindow.h"
#include "analyses/OverdueChartWindow.h"
#include "analyses/PatternsWindow.h"
#include "analyses/RandomWindow.h"
#include "analyses/RegressionAnalyzerWindow.h"
#include "analyses/SkipTableWindow.h"
#include "analyses/TrendGraphWindow.h"
#include "dates/DateSelectWindow.h"
#include "entry/DataEntryWindow.h"

namespace tk {

namespace {

template <typename W>
WindowFactory make() {
    return [](AnalysisWindow& owner) { return std::make_unique<W>(&owner); };
}

WindowFactory dateWindow(int state) {
    return [state](AnalysisWindow& owner) { return std::make_unique<DateSelectWindow>(&owner, state); };
}

const std::vector<WindowSpec>& rows() {
    using namespace Cmd;
    static const std::vector<WindowSpec> catalogue{
        {1, "Frequency Analyzer", "menu1", {FrequencyAnalyzerHelp, "DIALOG_1"}, {FrequencyAnalyzerHelp, "DIALOG_1"},
         {1000, "Frequency Analyses", 10, 260, 229, 35}, 0, make<FrequencyAnalyzerWindow>()},
        {2, "Regression Analyzer", "menu2", {RegressionAnalyzerHelp, "DIALOG_2"}, {RegressionAnalyzerHelp, "DIALOG_2"},
         {1001, "Regression Analyses", 30, 295, 229, 35}, 0, make<RegressionAnalyzerWindow>()},
        {3, "Conjunction Analyzer", "menu3", {ConjunctionAnalyzerHelp, "DIALOG_3"}, {ConjunctionAnalyzerHelp, "DIALOG_3"},
         {1002, "Conjunction Analyses", 50, 330, 229, 35}, 0, make<ConjunctionAnalyzerWindow>()},
        {4, "'OVERDUE' Chart", "menu4", {OverdueChartHelp, "DIALOG_4"}, {OverdueChartHelp, "DIALOG_4"},
         {1003, "'OVERDUE' Chart", 70, 365, 229, 35}, 0, make<OverdueChartWindow>()},
        {5, "Frequency Chart - Select Date", "menu5", {FrequencyChartSelectHelp, "DIALOG_5a"},
         {FrequencyChartMainHelp, "DIALOG_5"}, {1004, "Frequency Chart", 90, 400, 229, 35}, 0, dateWindow(5)},
        {6, "Patterns", "menu6", {PatternsHelp, "DIALOG_6"}, {PatternsHelp, "DIALOG_6"},
         {1005, "Patterns", 399, 260, 229, 35}, 0, make<PatternsWindow>()},
        {9, "Skipping Habit Table", "menu9", {SkipTableHelp, "DIALOG_9"}, {SkipTableHelp, "DIALOG_9"},
         {1008, "Skipping Habit Table", 379, 295, 229, 35}, 0, make<SkipTableWindow>()},
        {8, "Archives - Trend Graph Select Date", "menu8", {ArchivesSelectHelp, "DIALOG_8a"},
         {ArchivesMainHelp, "DIALOG_8"}, {1007, "Archives and Trend Analyses", 359, 330, 229, 35}, 0, dateWindow(8)},
        {7, "Enter New or Change Old Data - Select Date", "menu7", {EnterChangeSelectHelp, "DIALOG_7a"},
         {EnterChangeMainHelp, "DIALOG_7"}, {1006, "Enter New or Change Old Data", 339, 365, 229, 35}, 0, dateWindow(7)},
        {10, "Random Numbers Generator", "menu0", {RandomGeneratorHelp, "DIALOG_0"}, {RandomGeneratorHelp, "DIALOG_0"},
         {1009, "Random Generator", 319, 400, 229, 35}, 0, make<RandomWindow>()},
        {11, "Frequency Chart", "menu_1", {FrequencyChartHelp, "DIALOG_5b"}, {}, {}, 5, make<FrequencyChartWindow>()},
        {12, "Trend Graph", "menu_2", {TrendGraphHelp, "DIALOG_8b"}, {}, {}, 8, make<TrendGraphWindow>()},
        {13, "Enter New Data", "menu_3", {DataEntryHelp, "DIALOG_7b"}, {}, {}, 7, make<DataEntryWindow>()},
    };
    return catalogue;
}

} // namespace

std::span<const WindowSpec> ProgramWindows() { return rows(); }

void RegisterAllWindows() { UseWindowCatalogue(ProgramWindows()); }

} // namespace tk
