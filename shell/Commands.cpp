// The one command table that all program windows share, one routine per id (the like ones as a
// range), then the help items. A window's own entries are looked up before this table.
#include <array>

#include "shell/AnalysisWindow.h"
#include "shell/Help.h"

namespace tk {

namespace {

void numberCommand(AnalysisWindow& w, int id) {
    TestedNumber = static_cast<std::int16_t>(id - (Cmd::NumberFirst - 1));
    RefreshAfterSelection(w);
}

void periodCommand(AnalysisWindow& w, int id) {
    TimePeriod = static_cast<std::int16_t>(id - (Cmd::PeriodMenuFirst - 1));
    RefreshAfterSelection(w);
}

void periodButton(AnalysisWindow& w, int id) {
    TimePeriod = static_cast<std::int16_t>(id - (Cmd::PeriodButtonFirst - 1));
    w.RepaintChartArea();
}

void numberDown(AnalysisWindow& w, int) {
    TestedNumber = TestedNumber <= 1 ? 39 : static_cast<std::int16_t>(TestedNumber - 1);
    RefreshAfterSelection(w);
}

void numberUp(AnalysisWindow& w, int) {
    TestedNumber = TestedNumber >= 39 ? 1 : static_cast<std::int16_t>(TestedNumber + 1);
    RefreshAfterSelection(w);
}

// "Exit" of a window the main window opened. From a date window covered by its view it does nothing.
void leaveAnalysisWindow(AnalysisWindow& w, int) {
    if (CurrentViewWindow() || &w != CurrentAnalysisWindow()) return;
    CloseWindow(w);
}

// "Exit" of a view: back to the date window it covers.
void leaveViewWindow(AnalysisWindow& w, int) {
    if (&w != CurrentViewWindow()) return;
    CloseWindow(w);
}

struct Entry {
    int first, last;
    void (*run)(AnalysisWindow&, int);
};

constexpr std::array kSharedCommands{
    Entry{Cmd::NumberFirst, Cmd::NumberLast, numberCommand},
    Entry{Cmd::PeriodMenuFirst, Cmd::PeriodMenuLast, periodCommand},
    Entry{Cmd::PeriodButtonFirst, Cmd::PeriodButtonLast, periodButton},
    Entry{Cmd::NumberDown, Cmd::NumberDown, numberDown},
    Entry{Cmd::NumberUp, Cmd::NumberUp, numberUp},
    Entry{Cmd::Exit, Cmd::Exit, leaveAnalysisWindow},
    Entry{Cmd::ExitView, Cmd::ExitView, leaveViewWindow},
};

} // namespace

bool RunSharedCommand(AnalysisWindow& w, int id) {
    for (const Entry& e : kSharedCommands)
        if (id >= e.first && id <= e.last) {
            e.run(w, id);
            return true;
        }
    // The About item and every Help item of the catalogue.
    if (!HelpDialog(id)) return false;
    ShowHelp(w, id);
    return true;
}

} // namespace tk
