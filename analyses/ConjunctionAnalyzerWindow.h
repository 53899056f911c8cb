#pragma once
// The Conjunction Analyzer (ViewState 3): how often each other number was drawn in the same draw
// as the tested number over one of the five recent periods. A click on a number or its bar makes
// it the tested number.
#include <cstdint>

#include "analyses/ConjunctionAnalysis.h"
#include "shell/AnalysisWindow.h"

namespace tk {

class ConjunctionAnalyzerWindow : public AnalysisWindow {
public:
    explicit ConjunctionAnalyzerWindow(platform::Window* owner);
    void paint(platform::Surface& s) override;
    void leftButtonDown(int x, int y) override;

    // The x of the last accepted click, or kNoConjunctionClick after a click outside the chart.
    std::int16_t clickX() const { return clickX_; }

private:
    std::int16_t clickX_ = kNoConjunctionClick;
};

} // namespace tk
