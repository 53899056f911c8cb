#pragma once
// The home screen: the title picture, ten buttons that each open an analysis window, and
// "Exit Program". Its constructor initialises the program's shared state.
#include "shell/AnalysisWindow.h"

namespace tk {

class MainWindow : public AnalysisWindow {
public:
    MainWindow();
    ~MainWindow() override;
    void paint(platform::Surface& s) override;
    void closeRequested() override;
    // Ctrl+C copies the title picture alone.
    const platform::Bitmap* copiedPicture() const override;
};

// The main window while it exists.
MainWindow* TheMainWindow();

// Gray / enable the main menu's About and Help items (12 and 109..118).
void LockMainMenu();
void UnlockMainMenu();

// Buttons 1000..1009 and 1010 of the main window.
void OpenFromMainWindow(int buttonId);
void ExitProgram();

// The ViewState each of the buttons 1000..1009 opens.
int ViewStateOfButton(int buttonId);

} // namespace tk
