#pragma once
// Random Numbers Generator (ViewState 10): the current random set as five large coloured digit
// boxes, and a button that draws a new set. Opening the window shows the set already drawn.
#include "shell/AnalysisWindow.h"

namespace tk {

class RandomWindow : public AnalysisWindow {
public:
    explicit RandomWindow(platform::Window* owner);
    void paint(platform::Surface& s) override;
};

} // namespace tk
