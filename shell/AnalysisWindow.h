#pragma once
// The frame every program window shares, the one command table and the window lifetimes.
// A class adds its own command entries, which take precedence over the shared ones.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/Window.h"
#include "resources/CommandIds.h"
#include "shell/SharedState.h"
#include "shell/WindowRows.h"

namespace tk {

using platform::Rect;

// The area repainted after a selection changes (right and bottom exclusive), unless a window
// draws past it (see setChartArea).
inline constexpr Rect ChartArea{3, 3, 637, 394};

class AnalysisWindow : public platform::Window {
public:
    // The window of a catalogue row: its title and menu, and ViewState set to viewState.
    AnalysisWindow(platform::Window* owner, int viewState);
    // A window outside the catalogue (the main window): sets ViewState and shows that menu.
    AnalysisWindow(platform::Window* owner, std::string title, int viewState, const platform::MenuResource& menu);

    int viewState() const { return viewState_; }
    void command(int id) override;
    // The figures of the window in its current selection, as `tarnwick-history show` prints them.
    std::string copiedText() const override;
    // The window manager's close button runs the window's own Exit: "Exit" of a window the main
    // window opened, the view's "Exit" (1017) of a view, as its catalogue row says.
    void closeRequested() override;
    void RepaintChartArea() { invalidate(chartArea_); }

protected:
    using Handler = std::function<void(int id)>;
    void addCommand(int id, Handler handler);
    void addCommands(int first, int last, const Handler& handler);
    void addButtons(std::initializer_list<ButtonSpec> buttons);
    // The five period buttons ("Year" .. "3 Weeks") and "Exit" after them, along the bottom of
    // the Frequency and Conjunction analyzers.
    void addPeriodButtons();
    // A window whose selection draws outside ChartArea names everything it can reach, so that a
    // repaint after a change leaves nothing of the previous selection behind.
    void setChartArea(const Rect& area) { chartArea_ = area; }

private:
    int viewState_;
    Rect chartArea_ = ChartArea;
    std::unordered_map<int, Handler> own_;
};

// The shared table's entry for id, run for window w. False when the table has none.
bool RunSharedCommand(AnalysisWindow& w, int id);

// The selection refresh: a window whose row names a redraw command (the Skipping Habit Table)
// redraws at once, every other window repaints its chart area.
void RefreshAfterSelection(AnalysisWindow& w);

// Sent to the window in front, performed before this returns.
inline void SendInternalCommand(int id) { platform::WindowSystem::sendCommand(id); }

// Window lifetimes. One window the main window opened and one view over a date window at most.
// OpenWindow builds the catalogue row's window over owner, grays every menu item of the owner that
// was enabled and shows the window. If the window system cannot create it, the "Application
// Error" box asks whether to go on: Yes puts back ViewState and the grayed items, No ends the
// program with the error code.
bool OpenWindow(int viewState, AnalysisWindow& owner);
// Exit: takes the window off the screen and undoes exactly what OpenWindow changed.
void CloseWindow(AnalysisWindow& window);
AnalysisWindow* CurrentAnalysisWindow();
AnalysisWindow* CurrentViewWindow();
// Tests: forget open windows without the Exit steps.
void DiscardOpenWindows();

} // namespace tk
