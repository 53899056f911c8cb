#pragma once
// The frequency chart (ViewState 11): one bar per number, counted from the first draw to the end
// draw picked in the frequency chart's date window, over a count scale whose foot is the
// smallest count.
#include "shell/AnalysisWindow.h"

namespace tk {

class FrequencyChartWindow : public AnalysisWindow {
public:
    explicit FrequencyChartWindow(platform::Window* owner);
    void paint(platform::Surface& s) override;
};

} // namespace tk
