// The one place that knows every window class: each ViewState gets the factory that builds it.
#include "shell/AnalyzerApp.h"
#include "shell/AnalysisWindow.h"
#include "history/DateSelectWindow.h"

namespace tk {

void RegisterAllWindows() {
    // Windows register here as they are written: RegisterWindow(state, factory).
    for (int state : {5, 7, 8})
        RegisterWindow(state, [state](AnalysisWindow& owner) { return std::make_unique<DateSelectWindow>(&owner, state); });
}

} // namespace tk
