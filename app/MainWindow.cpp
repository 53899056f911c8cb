#include "app/MainWindow.h"

#include "analyses/RandomSet.h"
#include "app/Startup.h"
#include "history/DrawHistory.h"
#include "platform/Window.h"
#include "resources/Resources.h"

namespace tk {

namespace {
MainWindow* mainWindow = nullptr;

constexpr ButtonSpec kExitProgram{Cmd::ExitProgram, "Exit Program", 259, 260, 120, 70};
} // namespace

MainWindow::MainWindow() : AnalysisWindow(nullptr, "Tarnwick Lottery Analyzer", 0, "menum") {
    for (const WindowSpec& spec : WindowCatalogue())
        if (spec.mainButton.id != 0) addButtons({spec.mainButton});
    addButtons({kExitProgram});
    addCommands(Cmd::MainButtonFirst, Cmd::MainButtonLast, [](int id) { OpenFromMainWindow(id); });
    addCommand(Cmd::ExitProgram, [](int) { ExitProgram(); });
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

// The window manager's close button ends the program in any state; the windows it owns go
// with it.
void MainWindow::closeRequested() { platform::WindowSystem::quit(0); }

MainWindow* TheMainWindow() { return mainWindow; }

void OpenFromMainWindow(int buttonId) {
    if (ViewState != 0 || !mainWindow) return;
    if (const WindowSpec* spec = WindowOfMainButton(buttonId)) OpenWindow(spec->viewState, *mainWindow);
}

void ExitProgram() {
    if (ViewState != 0) return;
    platform::WindowSystem::quit(0);
}

} // namespace tk
