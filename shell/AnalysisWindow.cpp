/*
 * Opens and closes the program's windows around the shared ViewState and routes each window's
 * commands. OpenWindow records the owner, the earlier ViewState and the items it grays, and only
 * then calls the row's factory, because the window's constructor overwrites ViewState. CloseWindow
 * finds that record by its window and reverses it. A command goes first to the window's own
 * handlers, then to the shared table, whose Exit entries lead back to CloseWindow.
 */
#include "shell/AnalysisWindow.h"

#include <stdexcept>
#include <vector>

#include "history/DrawHistory.h"
#include "resources/Resources.h"

namespace tk {

namespace {

// An open window and what opening it changed, so that Exit can put exactly that back.
struct OpenedWindow {
    std::unique_ptr<AnalysisWindow> window;
    AnalysisWindow* owner = nullptr;
    std::int16_t viewStateBefore = 0;
    // Holds just the items that were enabled at opening, so undoing does not enable one the owner
    // had grayed itself.
    std::vector<int> grayedItems;
};

OpenedWindow analysisWindow; // opened from the main window
OpenedWindow viewWindow;     // opened from a date window

const WindowSpec& specOf(int viewState) {
    const WindowSpec* row = FindWindowSpec(viewState);
    if (!row) throw std::logic_error("no window in the catalogue for ViewState " + std::to_string(viewState));
    return *row;
}

// A row without a menu gets an empty bar, which the catalogue tests report by the row's title.
const platform::MenuResource& menuOf(const WindowSpec& row) {
    static const platform::MenuResource none;
    return row.menu ? row.menu() : none;
}

// Dereferences owner, so a date window must not go while its view is open; leaveAnalysisWindow
// refuses that case.
void undoOpening(OpenedWindow& opened) {
    for (int id : opened.grayedItems) opened.owner->enableMenuItem(id, true);
    ViewState = opened.viewStateBefore;
}

} // namespace

// The arguments are evaluated first, so specOf throws before any window is built or ViewState
// changed when the state has no row.
AnalysisWindow::AnalysisWindow(platform::Window* owner, int viewState)
    : AnalysisWindow(owner, specOf(viewState).title, viewState, menuOf(specOf(viewState))) {}

AnalysisWindow::AnalysisWindow(platform::Window* owner, std::string title, int viewState, const platform::MenuResource& menu)
    : platform::Window(owner, std::move(title)), viewState_(viewState) {
    ViewState = static_cast<std::int16_t>(viewState);
    setMenu(menu);
}

std::string AnalysisWindow::copiedText() const {
    const WindowSpec* row = FindWindowSpec(viewState_);
    return row && row->figures ? FiguresCsv(row->figures->compute(History, ChoiceOnScreen())) : std::string();
}

void AnalysisWindow::command(int id) {
    if (auto it = own_.find(id); it != own_.end()) {
        // Copy: the handler may close and destroy this window.
        Handler handler = it->second;
        handler(id);
        return;
    }
    // The result is ignored: an id with no entry in either place does nothing.
    RunSharedCommand(*this, id);
}

void AnalysisWindow::closeRequested() {
    const WindowSpec* row = FindWindowSpec(viewState_);
    // Going through command means that a window's own handler for its Exit id also serves the
    // close button.
    command(row && row->isView() ? Cmd::ExitView : Cmd::Exit);
}

void AnalysisWindow::addCommand(int id, Handler handler) { own_[id] = std::move(handler); }

// Both ends are included. Each id stores its own copy of handler and passes itself in, so one
// handler can tell a range of buttons apart; an earlier entry for an id is replaced.
void AnalysisWindow::addCommands(int first, int last, const Handler& handler) {
    for (int id = first; id <= last; ++id) own_[id] = handler;
}

void AnalysisWindow::addButtons(std::initializer_list<ButtonSpec> buttons) {
    for (const ButtonSpec& b : buttons) addButton(b.id, b.text, b.x, b.y, b.width, b.height);
}

void AnalysisWindow::addPeriodButtons() {
    // The ids must follow the periods in order, because periodButton derives TimePeriod from them:
    // "Year" gives 1, "6 Weeks" gives 4. Each button starts where the one before it ends, as 7 +
    // 104 = 111.
    addButtons({{Cmd::PeriodButtonFirst, "Year", 7, 395, 104, 40},
                {Cmd::PeriodButtonFirst + 1, "6 Months", 111, 395, 104, 40},
                {Cmd::PeriodButtonFirst + 2, "3 Months", 215, 395, 104, 40},
                {Cmd::PeriodButtonFirst + 3, "6 Weeks", 319, 395, 104, 40},
                {Cmd::PeriodButtonLast, "3 Weeks", 423, 395, 104, 40},
                {Cmd::Exit, "Exit", 527, 395, 105, 40}});
}

void RefreshAfterSelection(AnalysisWindow& w) {
    const WindowSpec* row = FindWindowSpec(w.viewState());
    if (row && row->selectionRedraw)
        SendInternalCommand(row->selectionRedraw);
    else
        w.RepaintChartArea();
}

bool OpenWindow(int viewState, AnalysisWindow& owner) {
    const WindowSpec* row = FindWindowSpec(viewState);
    if (!row || !row->factory) return false; // a window this build does not have
    OpenedWindow opened;
    opened.owner = &owner;
    opened.viewStateBefore = ViewState;
    for (int id : owner.menuItemIds())
        if (owner.menuItemEnabled(id)) {
            owner.enableMenuItem(id, false);
            opened.grayedItems.push_back(id);
        }
    opened.window = row->factory(owner);
    // The record stays local until show succeeds, so CurrentAnalysisWindow and CurrentViewWindow
    // do not report a window that failed to open.
    if (const int error = platform::WindowSystem::show(*opened.window)) {
        opened.window.reset();
        undoOpening(opened);
        if (!platform::WindowSystem::errorBox(&owner, error)) platform::WindowSystem::quit(error);
        return false;
    }
    (row->isView() ? viewWindow : analysisWindow) = std::move(opened);
    return true;
}

void CloseWindow(AnalysisWindow& window) {
    for (OpenedWindow* opened : {&viewWindow, &analysisWindow})
        if (opened->window.get() == &window) {
            undoOpening(*opened);
            // Exit usually runs inside a command of this very window, so it is handed over for
            // later destruction instead of being deleted under its own call.
            platform::WindowSystem::destroyLater(std::move(opened->window));
            *opened = {};
            return;
        }
}

AnalysisWindow* CurrentAnalysisWindow() { return analysisWindow.window.get(); }
AnalysisWindow* CurrentViewWindow() { return viewWindow.window.get(); }

// Leaves ViewState and the grayed items as they are. The view goes first because the date window
// is its owner.
void DiscardOpenWindows() {
    if (viewWindow.window) platform::WindowSystem::destroyLater(std::move(viewWindow.window));
    if (analysisWindow.window) platform::WindowSystem::destroyLater(std::move(analysisWindow.window));
    viewWindow = {};
    analysisWindow = {};
}

} // namespace tk
