#pragma once
// Patterns (ViewState 6): the last 260 draws as a field of marks, one column per draw and one
// row per number, the indicated number's marks in yellow. A click on a row indicates its number.
#include <cstdint>

#include "shell/AnalysisWindow.h"

namespace tk {

class PatternsWindow : public AnalysisWindow {
public:
    explicit PatternsWindow(platform::Window* owner);
    void paint(platform::Surface& s) override;
    void leftButtonDown(int x, int y) override;

private:
    void redrawPatterns(platform::Surface& s);

    // The y of a click that the next redraw turns into the indicated number; -1 when none.
    std::int16_t PatternClickY = -1;
};

} // namespace tk
