#pragma once
// The three date-selection windows (5 frequency chart, 7 enter/change data, 8 archives): a
// calendar panel of the selected draw, navigation buttons and menus, and the view button that
// opens the date-bound view over the window.
#include "history/DateNavigation.h"
#include "shell/AnalysisWindow.h"

namespace tk {

class DateSelectWindow : public AnalysisWindow {
public:
    // window is the ViewState: DateWindow::FrequencyChart, EnterChange or Archives.
    DateSelectWindow(platform::Window* owner, int window);

    void paint(platform::Surface& s) override;

    // Window 7, after the next draw was entered from it: that draw becomes the selection
    // (InternalCommand::FollowNewDraw from the view).
    void followNewDraw();

    DateSelection selection() const;
    DrawRange selectableDraws() const { return SelectableDraws(window_, selection()); }
    // Selects draw index d as the navigation would and redraws the calendar; false, changing
    // nothing, for a draw outside selectableDraws() or while the window's view is open.
    bool selectDraw(int d);

private:
    void navigate(int command);
    void openView();
    void redrawCalendar(platform::Surface& s);
    void setSelection(const DateSelection& s);

    int window_;
    std::int16_t totalDraws_; // TotalDraws when the window opened
};

} // namespace tk
