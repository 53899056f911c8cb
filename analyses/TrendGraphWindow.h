#pragma once
// The trend graph (ViewState 12): the random-walk line of the tested number from the start draw
// picked in the archives date window, over a grid of nine levels either side of the start.
#include "shell/AnalysisWindow.h"

namespace tk {

class TrendGraphWindow : public AnalysisWindow {
public:
    explicit TrendGraphWindow(platform::Window* owner);
    void paint(platform::Surface& s) override;
};

} // namespace tk
