#pragma once
// The frame every program window shares, the one command table and the window lifetimes.
// A class adds its own command entries, which take precedence over the shared ones.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/Window.h"
#include "shell/SharedState.h"

namespace tk {

using platform::Rect;

// The area repainted after a selection changes (right and bottom exclusive).
inline constexpr Rect ChartArea{3, 3, 637, 394};

namespace InternalCommand {
inline constexpr int RedrawCalendar = 11115;
inline constexpr int RedrawPatterns = 11116;
inline constexpr int RedrawSkipTable = 11117;
inline constexpr int EntryGridClick = 11118;
} // namespace InternalCommand

namespace Cmd {
inline constexpr int About = 12;
inline constexpr int NumberDown = 1015;
inline constexpr int NumberUp = 1016;
inline constexpr int Exit = 1013;
inline constexpr int ExitView = 1017;
inline constexpr int ExitProgram = 1010;
inline constexpr int ViewButton = 1020;
} // namespace Cmd

struct ButtonSpec {
    int id;
    const char* text;
    int x, y, width, height;
};

class AnalysisWindow : public platform::Window {
public:
    // Sets ViewState to viewState and loads the menu resource of that name.
    AnalysisWindow(platform::Window* owner, std::string title, int viewState, std::string_view menuName);

    int viewState() const { return viewState_; }
    void command(int id) override;
    // The figures of the window in its current selection, as `tarnwick-history show` prints them.
    std::string copiedText() const override;
    void RepaintChartArea() { invalidate(ChartArea); }

protected:
    using Handler = std::function<void(int id)>;
    void addCommand(int id, Handler handler);
    void addCommands(int first, int last, const Handler& handler);
    void addButtons(std::initializer_list<ButtonSpec> buttons);
    // The five period buttons 717..721 ("Year" .. "3 Weeks") and "Exit" after them, along the
    // bottom of the Frequency and Conjunction analyzers.
    void addPeriodButtons();

private:
    int viewState_;
    std::unordered_map<int, Handler> own_;
};

// The shared table's entry for id, run for window w. False when the table has none.
bool RunSharedCommand(AnalysisWindow& w, int id);

// The selection refresh: the Skipping Habit Table redraws its table at once, every other window
// repaints its chart area.
void RefreshAfterSelection(AnalysisWindow& w);

// Sent to the window in front, performed before this returns.
inline void SendInternalCommand(int id) { platform::WindowSystem::sendCommand(id); }

// Window lifetimes. One window of ViewState 1..10 and one view window (11..13) at most.
using WindowFactory = std::function<std::unique_ptr<AnalysisWindow>(AnalysisWindow& owner)>;
void RegisterWindow(int viewState, WindowFactory factory);
bool HasWindowFactory(int viewState);
// Builds and shows the window. If the window system cannot create it, the "Application Error"
// box asks whether to go on: Yes restores ViewState and runs undo (the caller's menu changes),
// No ends the program with the error code.
bool OpenWindow(int viewState, AnalysisWindow& owner, const std::function<void()>& undo);
AnalysisWindow* CurrentAnalysisWindow();
AnalysisWindow* CurrentViewWindow();
// Tests: forget open windows without the Exit steps.
void DiscardOpenWindows();

} // namespace tk
