#pragma once
// What the program knows about each of its windows, in one row: its ViewState, title, menu,
// help, how the user opens it and the factory that builds it. app/WindowCatalog.cpp holds the
// rows and installs them; opening, Exit, help, the main window's buttons, the tools and the tests
// all read them from here.
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace tk {

class AnalysisWindow;

struct ButtonSpec {
    int id;
    const char* text;
    int x, y, width, height;
};

struct HelpItem {
    int command = 0;               // the menu item's id
    const char* dialog = nullptr;  // the dialog resource it opens
};

using WindowFactory = std::function<std::unique_ptr<AnalysisWindow>(AnalysisWindow& owner)>;

struct WindowSpec {
    int viewState;
    const char* title;
    const char* menu;
    HelpItem help;         // the Help item of the window's own menu
    HelpItem mainHelp;     // its item in the main window's Help menu; none for a view
    ButtonSpec mainButton; // the main-window button that opens it; id 0 for a view
    int openedFrom;        // for a view: the ViewState of the date window whose view button opens it
    WindowFactory factory;
    // The window's figures in the current choice, copied as text by Ctrl+C; none for a window
    // that copies its picture alone.
    std::string (*figures)() = nullptr;

    bool isView() const { return openedFrom != 0; }
};

// The rows in use (app installs them at start-up; a test may install a changed copy). The
// catalogue must outlive its use.
void UseWindowCatalogue(std::span<const WindowSpec> rows);
std::span<const WindowSpec> WindowCatalogue();

// The row of a ViewState, of a main-window button, of the view a date window opens; null if none.
const WindowSpec* FindWindowSpec(int viewState);
const WindowSpec* WindowOfMainButton(int buttonId);
const WindowSpec* ViewOpenedFrom(int dateWindowState);

// The dialog resource of a help command (or "About" for the About item); empty for any other id.
std::string HelpDialogName(int id);

} // namespace tk
