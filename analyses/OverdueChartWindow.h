#pragma once
// The 'OVERDUE' chart (ViewState 4): every number rated from 0 ('HOT') to 10 ('COLD') by its
// weighted recent frequencies, as a bar chart on a fixed 0..10 scale.
#include "shell/AnalysisWindow.h"

namespace tk {

class OverdueChartWindow : public AnalysisWindow {
public:
    explicit OverdueChartWindow(platform::Window* owner);
    void paint(platform::Surface& s) override;
};

} // namespace tk
