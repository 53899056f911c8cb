// The one place that knows every window class: each ViewState gets the factory that builds it.
#include "app/AnalyzerApp.h"
#include "shell/AnalysisWindow.h"
#include "dates/DateSelectWindow.h"
#include "analyses/ConjunctionAnalyzerWindow.h"
#include "analyses/FrequencyAnalyzerWindow.h"
#include "analyses/FrequencyChartWindow.h"
#include "analyses/OverdueChartWindow.h"
#include "analyses/RegressionAnalyzerWindow.h"
#include "analyses/PatternsWindow.h"
#include "analyses/RandomWindow.h"
#include "analyses/SkipTableWindow.h"
#include "analyses/TrendGraphWindow.h"
#include "entry/DataEntryWindow.h"

namespace tk {

void RegisterAllWindows() {
    // Windows register here as they are written: RegisterWindow(state, factory).
    RegisterWindow(1, [](AnalysisWindow& owner) { return std::make_unique<FrequencyAnalyzerWindow>(&owner); });
    RegisterWindow(2, [](AnalysisWindow& owner) { return std::make_unique<RegressionAnalyzerWindow>(&owner); });
    RegisterWindow(3, [](AnalysisWindow& owner) { return std::make_unique<ConjunctionAnalyzerWindow>(&owner); });
    RegisterWindow(4, [](AnalysisWindow& owner) { return std::make_unique<OverdueChartWindow>(&owner); });
    for (int state : {5, 7, 8})
        RegisterWindow(state, [state](AnalysisWindow& owner) { return std::make_unique<DateSelectWindow>(&owner, state); });
    RegisterWindow(6, [](AnalysisWindow& owner) { return std::make_unique<PatternsWindow>(&owner); });
    RegisterWindow(9, [](AnalysisWindow& owner) { return std::make_unique<SkipTableWindow>(&owner); });
    RegisterWindow(10, [](AnalysisWindow& owner) { return std::make_unique<RandomWindow>(&owner); });
    RegisterWindow(11, [](AnalysisWindow& owner) { return std::make_unique<FrequencyChartWindow>(&owner); });
    RegisterWindow(12, [](AnalysisWindow& owner) { return std::make_unique<TrendGraphWindow>(&owner); });
    RegisterWindow(13, [](AnalysisWindow& owner) { return std::make_unique<DataEntryWindow>(&owner); });
}

} // namespace tk
