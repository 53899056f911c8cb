#pragma once
// What the program knows about each of its windows, in one row: its ViewState, title, menu,
// help, how the user opens it, the factory that builds it, its figures and what differs in its
// behaviour. app/WindowCatalog.cpp holds the rows and installs them; opening, Exit, help, the
// main window's buttons, Ctrl+C, the tools and the tests all read them from here.
#include <functional>
#include <memory>
#include <span>

#include "history/FigureKind.h"
#include "platform/ResourceTypes.h"

namespace tk {

class AnalysisWindow;

struct ButtonSpec {
    int id;
    const char* text;
    int x, y, width, height;
};

struct HelpItem {
    int command = 0;                                         // the menu item's id
    const platform::DialogResource& (*dialog)() = nullptr;   // the dialog it opens
};

using WindowFactory = std::function<std::unique_ptr<AnalysisWindow>(AnalysisWindow& owner)>;

// How a window chooses its period: the five buttons along its bottom (717..721), or the six
// items of its "Time-Period" menu (101..106).
enum class PeriodChoice { Buttons, Menu };

struct WindowSpec {
    int viewState;
    const char* title;
    const platform::MenuResource& (*menu)();
    HelpItem help;         // the Help item of the window's own menu
    HelpItem mainHelp;     // its item in the main window's Help menu; none for a view
    ButtonSpec mainButton; // the main-window button that opens it; id 0 for a view
    int openedFrom;        // for a view: the ViewState of the date window whose view button opens it
    WindowFactory factory;
    // The window's figures, copied as text by Ctrl+C and printed by `show`; none for a window that
    // copies its picture alone.
    const FigureKind* figures = nullptr;
    PeriodChoice periods = PeriodChoice::Buttons;
    // What a new tested number or period does: 0 repaints the chart area; otherwise the internal
    // command the window redraws itself with at once.
    int selectionRedraw = 0;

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

// The dialog of a help command (or the About box for the About item); null for any other id.
const platform::DialogResource* HelpDialog(int id);

// The figures' choice as the windows share it: the tested number, the period and the date
// windows' selection.
FigureChoice ChoiceOnScreen();

} // namespace tk
