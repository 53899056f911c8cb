#include "app/MainWindow.h"

#include "analyses/RandomSet.h"
#include "app/Startup.h"
#include "app/StoredDraws.h"
#include "history/DrawHistory.h"
#include "platform/Window.h"
#include "resources/Resources.h"

namespace tk {

namespace {
MainWindow* mainWindow = nullptr;

constexpr ButtonSpec kExitProgram{Cmd::ExitProgram, "Exit Program", 259, 260, 120, 70};
} // namespace

MainWindow::MainWindow() : AnalysisWindow(nullptr, "Tarnwick Lottery Analyzer", 0, MainWindowMenu()) {
    for (const WindowSpec& row : WindowCatalogue())
        if (row.mainButton.id != 0) {
            addButtons({row.mainButton});
            addCommand(row.mainButton.id, [](int id) { OpenFromMainWindow(id); });
        }
    addButtons({kExitProgram});
    addCommand(Cmd::ExitProgram, [](int) { ExitProgram(); });
    setTitleBar({.systemMenu = true, .minimizeBox = true});
    ViewState = 0;
    LoadHistoryAtStartup();
    History.BuildYearTable();
    GenerateRandomSet();
    TestedNumber = 1;
    mainWindow = this;
}

MainWindow::~MainWindow() {
    if (mainWindow == this) mainWindow = nullptr;
}

void MainWindow::paint(platform::Surface& s) { s.blit(TitleBitmap(), 253, 40); }

const platform::Bitmap* MainWindow::copiedPicture() const { return &TitleBitmap(); }

// The close button reaches the main window only while it is in front, and then does what "Exit
// Program" does.
void MainWindow::closeRequested() { ExitProgram(); }

MainWindow* TheMainWindow() { return mainWindow; }

void OpenFromMainWindow(int buttonId) {
    if (ViewState != 0 || !mainWindow) return;
    // A click that beats the first frame's reading of the stored draws reads them now: no window
    // may show the built-in history where the user's draws differ.
    ReportStoredDrawsProblem(*mainWindow);
    if (const WindowSpec* row = WindowOfMainButton(buttonId)) OpenWindow(row->viewState, *mainWindow);
}

void ExitProgram() {
    if (ViewState != 0) return;
    platform::WindowSystem::quit(0);
}

} // namespace tk
