// The one place that knows every window class: a row per window, in the order of the main
// window's buttons, then the three views of the date windows.
#include "app/WindowCatalog.h"

#include "analyses/FigureKinds.h"
#include "resources/Resources.h"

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

// Gives the factory for a window class W that can be built from a pointer to its owner. The lambda
// captures nothing, so each call makes a new window, handed to the caller as a unique_ptr; the
// owner arrives by reference, so the pointer passed on is not null.
template <typename W>
WindowFactory make() {
    return [](AnalysisWindow& owner) { return std::make_unique<W>(&owner); };
}

// One class serves three rows, told apart by state alone. The number is captured by value because
// the factory outlives this call, and it must equal the viewState of its row: dateWindow(8) sits
// in row 8, which row 12 names in openedFrom.
WindowFactory dateWindow(int state) {
    return [state](AnalysisWindow& owner) { return std::make_unique<DateSelectWindow>(&owner, state); };
}

// Builds the catalogue on the first call and returns that same vector afterwards. A function-local
// static does not depend on the order in which globals of different source files are initialised.
// The vector is const, so its rows never move and views of them hold until static destruction at
// exit. The main window's buttons step 35 pixels down and 20 inwards on both sides; in the lowest
// pair the left one ends at 90 + 229 = 319, just where the right one begins, so wider buttons
// would overlap.
const std::vector<WindowSpec>& rows() {
    using namespace Cmd;
    // Designated initialisers must follow the member order of WindowSpec, and a member left out
    // takes its default, as .figures does in the date and data entry rows. Rows do not run in
    // viewState order (6 is followed by 9, 8, 7, 10), so a position cannot stand for a state.
    // openedFrom is 0 where a main window button exists; the last three rows name their date
    // window instead (11 from 5, 12 from 8, 13 from 7) and leave mainButton empty, so its id tells
    // whether there is a button to make.
    static const std::vector<WindowSpec> catalogue{
        {.viewState = 1, .title = "Frequency Analyzer", .menu = FrequencyAnalyzerMenu,
         .help = {FrequencyAnalyzerHelp, FrequencyAnalyzerHelpDialog},
         .mainHelp = {FrequencyAnalyzerHelp, FrequencyAnalyzerHelpDialog},
         .mainButton = {FrequencyAnalyzerButton, "Frequency Analyses", 10, 260, 229, 35}, .openedFrom = 0,
         .factory = make<FrequencyAnalyzerWindow>(), .figures = &FrequencyFigureKind},
        {.viewState = 2, .title = "Regression Analyzer", .menu = RegressionAnalyzerMenu,
         .help = {RegressionAnalyzerHelp, RegressionAnalyzerHelpDialog},
         .mainHelp = {RegressionAnalyzerHelp, RegressionAnalyzerHelpDialog},
         .mainButton = {RegressionAnalyzerButton, "Regression Analyses", 30, 295, 229, 35}, .openedFrom = 0,
         .factory = make<RegressionAnalyzerWindow>(), .figures = &RegressionFigureKind},
        {.viewState = 3, .title = "Conjunction Analyzer", .menu = ConjunctionAnalyzerMenu,
         .help = {ConjunctionAnalyzerHelp, ConjunctionAnalyzerHelpDialog},
         .mainHelp = {ConjunctionAnalyzerHelp, ConjunctionAnalyzerHelpDialog},
         .mainButton = {ConjunctionAnalyzerButton, "Conjunction Analyses", 50, 330, 229, 35}, .openedFrom = 0,
         .factory = make<ConjunctionAnalyzerWindow>(), .figures = &ConjunctionFigureKind},
        {.viewState = 4, .title = "'OVERDUE' Chart", .menu = OverdueChartMenu,
         .help = {OverdueChartHelp, OverdueChartHelpDialog}, .mainHelp = {OverdueChartHelp, OverdueChartHelpDialog},
         .mainButton = {OverdueChartButton, "'OVERDUE' Chart", 70, 365, 229, 35}, .openedFrom = 0,
         .factory = make<OverdueChartWindow>(), .figures = &OverdueFigureKind},
        {.viewState = 5, .title = "Frequency Chart - Select Date", .menu = FrequencyChartSelectMenu,
         .help = {FrequencyChartSelectHelp, FrequencyChartSelectHelpDialog},
         .mainHelp = {FrequencyChartMainHelp, FrequencyChartMainHelpDialog},
         .mainButton = {FrequencyChartButton, "Frequency Chart", 90, 400, 229, 35}, .openedFrom = 0,
         .factory = dateWindow(5)},
        {.viewState = 6, .title = "Patterns", .menu = PatternsMenu,
         .help = {PatternsHelp, PatternsHelpDialog}, .mainHelp = {PatternsHelp, PatternsHelpDialog},
         .mainButton = {PatternsButton, "Patterns", 399, 260, 229, 35}, .openedFrom = 0,
         .factory = make<PatternsWindow>(), .figures = &PatternsFigureKind},
        {.viewState = 9, .title = "Skipping Habit Table", .menu = SkipTableMenu,
         .help = {SkipTableHelp, SkipTableHelpDialog}, .mainHelp = {SkipTableHelp, SkipTableHelpDialog},
         .mainButton = {SkipTableButton, "Skipping Habit Table", 379, 295, 229, 35}, .openedFrom = 0,
         .factory = make<SkipTableWindow>(), .figures = &SkipsFigureKind, .periods = PeriodChoice::Menu,
         .selectionRedraw = InternalCommand::RedrawSkipTable},
        {.viewState = 8, .title = "Archives - Trend Graph Select Date", .menu = ArchivesSelectMenu,
         .help = {ArchivesSelectHelp, ArchivesSelectHelpDialog}, .mainHelp = {ArchivesMainHelp, ArchivesMainHelpDialog},
         .mainButton = {ArchivesButton, "Archives and Trend Analyses", 359, 330, 229, 35}, .openedFrom = 0,
         .factory = dateWindow(8)},
        {.viewState = 7, .title = "Enter New or Change Old Data - Select Date", .menu = EnterChangeSelectMenu,
         .help = {EnterChangeSelectHelp, EnterChangeSelectHelpDialog},
         .mainHelp = {EnterChangeMainHelp, EnterChangeMainHelpDialog},
         .mainButton = {EnterChangeButton, "Enter New or Change Old Data", 339, 365, 229, 35}, .openedFrom = 0,
         .factory = dateWindow(7)},
        {.viewState = 10, .title = "Random Numbers Generator", .menu = RandomGeneratorMenu,
         .help = {RandomGeneratorHelp, RandomGeneratorHelpDialog},
         .mainHelp = {RandomGeneratorHelp, RandomGeneratorHelpDialog},
         .mainButton = {RandomGeneratorButton, "Random Generator", 319, 400, 229, 35}, .openedFrom = 0,
         .factory = make<RandomWindow>(), .figures = &RandomFigureKind},
        {.viewState = 11, .title = "Frequency Chart", .menu = FrequencyChartMenu,
         .help = {FrequencyChartHelp, FrequencyChartHelpDialog}, .mainHelp = {}, .mainButton = {}, .openedFrom = 5,
         .factory = make<FrequencyChartWindow>(), .figures = &ChartFigureKind},
        {.viewState = 12, .title = "Trend Graph", .menu = TrendGraphMenu,
         .help = {TrendGraphHelp, TrendGraphHelpDialog}, .mainHelp = {}, .mainButton = {}, .openedFrom = 8,
         .factory = make<TrendGraphWindow>(), .figures = &TrendFigureKind},
        {.viewState = 13, .title = "Enter New Data", .menu = DataEntryMenu,
         .help = {DataEntryHelp, DataEntryHelpDialog}, .mainHelp = {}, .mainButton = {}, .openedFrom = 7,
         .factory = make<DataEntryWindow>()},
    };
    return catalogue;
}

} // namespace

// The span refers to the static rows without copying them, so callers may keep it.
std::span<const WindowSpec> ProgramWindows() { return rows(); }

// Must run before a window is made, as windows take their titles and menus from the catalogue in
// use.
void RegisterAllWindows() { UseWindowCatalogue(ProgramWindows()); }

} // namespace tk
