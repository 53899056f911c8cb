// The one place that knows every window class: each ViewState gets the factory that builds it.
#include "shell/AnalyzerApp.h"
#include "shell/AnalysisWindow.h"

namespace tk {

void RegisterAllWindows() {
    // Windows register here as they are written: RegisterWindow(state, factory).
}

} // namespace tk
