#include "shell/AnalysisWindow.h"

#include <array>

#include "resources/Resources.h"
#include "shell/WindowFigures.h"

namespace tk {

namespace {
std::array<WindowFactory, 14> factories;
std::unique_ptr<AnalysisWindow> analysisWindow; // ViewState 1..10
std::unique_ptr<AnalysisWindow> viewWindow;     // ViewState 11..13
} // namespace

AnalysisWindow::AnalysisWindow(platform::Window* owner, std::string title, int viewState, std::string_view menuName)
    : platform::Window(owner, std::move(title)), viewState_(viewState) {
    ViewState = static_cast<std::int16_t>(viewState);
    setMenu(FindMenu(menuName));
}

std::string AnalysisWindow::copiedText() const { return WindowFiguresCsv(viewState_); }

void AnalysisWindow::command(int id) {
    if (auto it = own_.find(id); it != own_.end()) {
        // Copy: the handler may close and destroy this window.
        Handler handler = it->second;
        handler(id);
        return;
    }
    RunSharedCommand(*this, id);
}

void AnalysisWindow::addCommand(int id, Handler handler) { own_[id] = std::move(handler); }

void AnalysisWindow::addCommands(int first, int last, const Handler& handler) {
    for (int id = first; id <= last; ++id) own_[id] = handler;
}

void AnalysisWindow::addButtons(std::initializer_list<ButtonSpec> buttons) {
    for (const ButtonSpec& b : buttons) addButton(b.id, b.text, b.x, b.y, b.width, b.height);
}

void AnalysisWindow::addPeriodButtons() {
    addButtons({{717, "Year", 7, 395, 104, 40},
                {718, "6 Months", 111, 395, 104, 40},
                {719, "3 Months", 215, 395, 104, 40},
                {720, "6 Weeks", 319, 395, 104, 40},
                {721, "3 Weeks", 423, 395, 104, 40},
                {Cmd::Exit, "Exit", 527, 395, 105, 40}});
}

void RefreshAfterSelection(AnalysisWindow& w) {
    if (ViewState == 9)
        SendInternalCommand(InternalCommand::RedrawSkipTable);
    else
        w.RepaintChartArea();
}

void RegisterWindow(int viewState, WindowFactory factory) {
    factories.at(static_cast<std::size_t>(viewState)) = std::move(factory);
}

bool HasWindowFactory(int viewState) {
    return viewState >= 1 && viewState <= 13 && static_cast<bool>(factories[static_cast<std::size_t>(viewState)]);
}

bool OpenWindow(int viewState, AnalysisWindow& owner, const std::function<void()>& undo) {
    if (!HasWindowFactory(viewState)) {
        if (undo) undo();
        return false;
    }
    const std::int16_t before = ViewState;
    std::unique_ptr<AnalysisWindow> window = factories[static_cast<std::size_t>(viewState)](owner);
    if (const int error = platform::WindowSystem::show(*window)) {
        window.reset();
        ViewState = before;
        if (undo) undo();
        if (!platform::WindowSystem::errorBox(&owner, error)) platform::WindowSystem::quit(error);
        return false;
    }
    (viewState <= 10 ? analysisWindow : viewWindow) = std::move(window);
    return true;
}

AnalysisWindow* CurrentAnalysisWindow() { return analysisWindow.get(); }
AnalysisWindow* CurrentViewWindow() { return viewWindow.get(); }

void DiscardOpenWindows() {
    if (viewWindow) platform::WindowSystem::destroyLater(std::move(viewWindow));
    if (analysisWindow) platform::WindowSystem::destroyLater(std::move(analysisWindow));
}

namespace detail {
// Used by the Exit commands of the shared table.
void CloseAnalysis(AnalysisWindow& w) {
    if (analysisWindow.get() == &w) platform::WindowSystem::destroyLater(std::move(analysisWindow));
}
void CloseView(AnalysisWindow& w) {
    if (viewWindow.get() == &w) platform::WindowSystem::destroyLater(std::move(viewWindow));
}
} // namespace detail

} // namespace tk
