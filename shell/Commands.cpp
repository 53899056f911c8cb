// The one command table that all program windows share, one routine per id (the like ones as a
// range). A window's own entries are looked up before this table.
#include <array>

#include "shell/AnalysisWindow.h"
#include "shell/Help.h"
#include "app/MainWindow.h"

namespace tk {

namespace detail {
void CloseAnalysis(AnalysisWindow& w);
void CloseView(AnalysisWindow& w);
} // namespace detail

namespace {

void numberCommand(AnalysisWindow& w, int id) {
    TestedNumber = static_cast<std::int16_t>(id - 600);
    RefreshAfterSelection(w);
}

void periodCommand(AnalysisWindow& w, int id) {
    TimePeriod = static_cast<std::int16_t>(id - 100);
    RefreshAfterSelection(w);
}

void periodButton(AnalysisWindow& w, int id) {
    TimePeriod = static_cast<std::int16_t>(id - 716);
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

// "Exit" of windows 1..10. From a date-selection window covered by its view it does nothing.
void leaveAnalysisWindow(AnalysisWindow& w, int) {
    if (ViewState > 10) return;
    if (&w != CurrentAnalysisWindow()) return;
    UnlockMainMenu();
    ViewState = 0;
    detail::CloseAnalysis(w);
}

// "Exit" of the view windows 11..13: undo what the view button did, back to the date window.
void leaveViewWindow(AnalysisWindow& w, int) {
    if (ViewState < 11 || &w != CurrentViewWindow()) return;
    if (auto* owner = dynamic_cast<AnalysisWindow*>(w.owner())) {
        for (int id = 301; id <= 304; ++id) owner->enableMenuItem(id, true);
        for (int id = 401; id <= 404; ++id) owner->enableMenuItem(id, true);
        switch (ViewState) {
        case 11: ViewState = 5; owner->enableMenuItem(1131, true); break;
        case 12: ViewState = 8; owner->enableMenuItem(1161, true); break;
        case 13: ViewState = 7; owner->enableMenuItem(1151, true); break;
        default: break;
        }
    }
    detail::CloseView(w);
}

void helpCommand(AnalysisWindow& w, int id) { ShowHelp(w, id); }

void openFromMainWindow(AnalysisWindow&, int id) { OpenFromMainWindow(id); }
void exitProgram(AnalysisWindow&, int) { ExitProgram(); }

struct Entry {
    int first, last;
    void (*run)(AnalysisWindow&, int);
};

constexpr std::array kSharedCommands{
    Entry{601, 639, numberCommand},
    Entry{101, 106, periodCommand},
    Entry{717, 721, periodButton},
    Entry{Cmd::NumberDown, Cmd::NumberDown, numberDown},
    Entry{Cmd::NumberUp, Cmd::NumberUp, numberUp},
    Entry{Cmd::Exit, Cmd::Exit, leaveAnalysisWindow},
    Entry{Cmd::ExitView, Cmd::ExitView, leaveViewWindow},
    Entry{Cmd::About, Cmd::About, helpCommand},
    Entry{109, 118, helpCommand},
    Entry{1131, 1132, helpCommand},
    Entry{1151, 1152, helpCommand},
    Entry{1161, 1162, helpCommand},
    Entry{1000, 1009, openFromMainWindow},
    Entry{Cmd::ExitProgram, Cmd::ExitProgram, exitProgram},
};

} // namespace

bool RunSharedCommand(AnalysisWindow& w, int id) {
    for (const Entry& e : kSharedCommands)
        if (id >= e.first && id <= e.last) {
            e.run(w, id);
            return true;
        }
    return false;
}

} // namespace tk
