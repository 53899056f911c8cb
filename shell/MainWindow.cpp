/*
 * Builds the home screen, prepares the shared state and turns button ids into windows. One table
 * holds each button's place and the ViewState it opens. ViewState 0 stands for the home screen
 * with nothing opened, so OpenFromMainWindow and ExitProgram return at once for other values. The
 * file-level pointer leads the free functions to the live window.
 */
#include "shell/MainWindow.h"

#include "analyses/RandomSet.h"
#include "history/DrawHistory.h"
#include "platform/Window.h"
#include "resources/Resources.h"
#include "shell/Primitives.h"
#include "shell/Startup.h"

namespace tk {

namespace {
MainWindow* mainWindow = nullptr;

struct MainButton {
    int id;
    const char* text;
    int x, y, width, height;
    int viewState;
};

// The left column steps 20 right and 35 down per button, the right column 20 left and 35 down. Ids
// are not in screen order; an opening button's state is its id minus 999, so 1008 opens 9.
constexpr MainButton kButtons[] = {
    {1000, "Frequency Analyses", 10, 260, 229, 35, 1},
    {1001, "Regression Analyses", 30, 295, 229, 35, 2},
    {1002, "Conjunction Analyses", 50, 330, 229, 35, 3},
    {1003, "'OVERDUE' Chart", 70, 365, 229, 35, 4},
    {1004, "Frequency Chart", 90, 400, 229, 35, 5},
    {1005, "Patterns", 399, 260, 229, 35, 6},
    {1008, "Skipping Habit Table", 379, 295, 229, 35, 9},
    {1007, "Archives and Trend Analyses", 359, 330, 229, 35, 8},
    {1006, "Enter New or Change Old Data", 339, 365, 229, 35, 7},
    {1009, "Random Generator", 319, 400, 229, 35, 10},
    {1010, "Exit Program", 259, 260, 120, 70, 0},
};

constexpr int kMenuItems[] = {12, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118};

void setMainMenu(bool enabled) {
    if (!mainWindow) return;
    for (int id : kMenuItems) mainWindow->enableMenuItem(id, enabled);
}
} // namespace

MainWindow::MainWindow() : AnalysisWindow(nullptr, "Tarnwick Lottery Analyzer", 0, "menum") {
    for (const MainButton& b : kButtons) addButton(b.id, b.text, b.x, b.y, b.width, b.height);
    ViewState = 0;
    LoadHistoryAtStartup();
    // Works on History, so it must follow the load.
    History.BuildYearTable();
    GenerateRandomSet();
    TestedNumber = 1;
    // Set last, so TheMainWindow gives null until the constructor's work is done.
    mainWindow = this;
}

MainWindow::~MainWindow() {
    // The test keeps the destructor from clearing a pointer that a later main window has set.
    if (mainWindow == this) mainWindow = nullptr;
}

void MainWindow::paint(platform::Surface& s) { s.blit(TitleBitmap(), 253, 40); }

const platform::Bitmap* MainWindow::copiedPicture() const { return &TitleBitmap(); }

// The window manager's close button ends the program in any state; the windows it owns go
// with it.
void MainWindow::closeRequested() { platform::WindowSystem::quit(0); }

MainWindow* TheMainWindow() { return mainWindow; }

void LockMainMenu() { setMainMenu(false); }
void UnlockMainMenu() { setMainMenu(true); }

int ViewStateOfButton(int buttonId) {
    for (const MainButton& b : kButtons)
        if (b.id == buttonId) return b.viewState;
    // An unknown id gives the same 0 as the "Exit Program" row, which OpenFromMainWindow takes as
    // nothing to open.
    return 0;
}

void OpenFromMainWindow(int buttonId) {
    if (ViewState != 0 || !mainWindow) return;
    const int state = ViewStateOfButton(buttonId);
    if (state == 0 || !HasWindowFactory(state)) return; // a window this build does not have
    LockMainMenu();
    OpenWindow(state, *mainWindow, [] { UnlockMainMenu(); });
}

void ExitProgram() {
    // An open analysis window blocks this exit, while closeRequested quits without the test.
    if (ViewState != 0) return;
    platform::WindowSystem::quit(0);
}

} // namespace tk
