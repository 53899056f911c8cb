#pragma once
// The data entry window (ViewState 13): the five numbers of the draw selected in the enter/change
// date window, toggled in a grid of the 39 numbers with the left mouse button, and saved into
// the history.
#include "entry/DataEntry.h"
#include "shell/AnalysisWindow.h"

namespace tk {

class DataEntryWindow : public AnalysisWindow {
public:
    explicit DataEntryWindow(platform::Window* owner);

    void paint(platform::Surface& s) override;
    void leftButtonDown(int x, int y) override;

    const EntryDraw& entry() const { return entry_; }
    bool entryInvalid() const { return invalid_; }
    int clickX() const { return clickX_; }
    int clickY() const { return clickY_; }

private:
    // Applies the last press to the entry and draws the entry state.
    void entryGridClick(platform::Surface& s);
    void save();

    EntryDraw entry_{};
    bool invalid_ = true;
    std::int16_t clickX_ = 0, clickY_ = 0;
};

} // namespace tk
