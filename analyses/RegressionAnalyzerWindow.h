#pragma once
// The Regression Analyzer (ViewState 2): for the tested number, a least-squares line and the
// correlation of its drawings over each of the five recent periods, as text rows above a chart of
// the draws that held it.
#include "shell/AnalysisWindow.h"

namespace tk {

class RegressionAnalyzerWindow : public AnalysisWindow {
public:
    explicit RegressionAnalyzerWindow(platform::Window* owner);
    void paint(platform::Surface& s) override;
};

} // namespace tk
