#pragma once
// Skipping Habit Table (ViewState 9): a 10 x 10 table of how many draws the tested number skipped
// between its appearances, by skip length, over a chosen period. Number and period changes redraw
// the table at once rather than through a repaint.
#include "shell/AnalysisWindow.h"

namespace tk {

class SkipTableWindow : public AnalysisWindow {
public:
    explicit SkipTableWindow(platform::Window* owner);
    void paint(platform::Surface& s) override;

private:
    void redrawSkipTable(platform::Surface& s);
};

} // namespace tk
