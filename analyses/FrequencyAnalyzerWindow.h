#pragma once
// The Frequency Analyzer (ViewState 1): how often each number was drawn in the last 260, 130, 65,
// 30 or 15 draws, as a bar chart over a count scale whose foot is the smallest count.
#include "shell/AnalysisWindow.h"

namespace tk {

class FrequencyAnalyzerWindow : public AnalysisWindow {
public:
    explicit FrequencyAnalyzerWindow(platform::Window* owner);
    void paint(platform::Surface& s) override;
};

} // namespace tk
