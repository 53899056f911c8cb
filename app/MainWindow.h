#pragma once
// The home screen: the title picture, a button for each catalogue window it opens, and "Exit
// Program". Its constructor initialises the program's shared state.
#include "shell/AnalysisWindow.h"

namespace tk {

class MainWindow : public AnalysisWindow {
public:
    MainWindow();
    ~MainWindow() override;
    void paint(platform::Surface& s) override;
    void closeRequested() override;
};

// The main window while it exists.
MainWindow* TheMainWindow();

// The main window's buttons: one opens its catalogue window, "Exit Program" ends the program.
// Both do nothing while another window is open.
void OpenFromMainWindow(int buttonId);
void ExitProgram();

} // namespace tk
