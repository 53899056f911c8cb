// Renders any window of the program, in a given state, to a PNG offscreen, through the same code
// the program runs. Steps are applied in the order given:
//   tarnwick-snapshot --window 2 --tested 17 --out regression.png
//   tarnwick-snapshot --window 8 --command 1024 --command 1020 --out trend.png
// --window N      open the window of ViewState N, by its main-window button, or for a view by the
//                 button of its date window and then the view button
// --tested N      set the tested number (before or after opening; repaints)
// --period P      press the period command (period buttons 717.., or menu 101.. in window 9)
// --select D      select draw index D in a date window (the entry row follows in window 7)
// --click X,Y     a left-button press at client coordinates
// --command ID    a command to the window in front (button, menu item or internal command)
// --help ID       the help (or About) command ID of the window in front: the next --out FILE
//                 pictures the dialog over its window
// --out FILE      write the window in front to FILE
// --icon SIZE     write the icon, scaled by whole pixels to SIZE x SIZE, to the next --out FILE
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "analyses/RandomSet.h"
#include "history/DrawHistory.h"
#include "platform/Application.h"
#include "platform/Window.h"
#include "resources/Resources.h"
#include "app/MainWindow.h"
#include "app/WindowCatalog.h"
#include "shell/AnalysisWindow.h"

using namespace tk;

namespace {

platform::Window* front() { return platform::WindowSystem::front(); }

void settle() {
    for (int i = 0; i < 3; ++i) platform::WindowSystem::processEvents();
}

int usage() {
    std::fprintf(stderr, "usage: tarnwick-snapshot [--window N] [--tested N] [--period P] [--select D] "
                         "[--click X,Y] [--command ID] --out FILE ...\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    platform::Application::ensureOffscreen();
    RegisterAllWindows();
    // A fixed set, so that the same command line always gives the same picture.
    RandomClock = [] { return TimeOfDay{12, 0, 0, 0}; };
    MainWindow main;
    platform::WindowSystem::show(main);
    settle();
    bool wrote = false;
    int iconSize = 0;
    int helpCommand = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return usage();
        const char* value = argv[++i];
        if (arg == "--window") {
            const WindowSpec* spec = FindWindowSpec(std::atoi(value));
            if (!spec) return usage();
            const WindowSpec* from = spec->isView() ? FindWindowSpec(spec->openedFrom) : spec;
            if (!from) return usage();
            main.clickButton(from->mainButton.id);
            settle();
            if (spec->isView() && front()) front()->clickButton(Cmd::ViewButton);
        } else if (arg == "--tested") {
            TestedNumber = static_cast<std::int16_t>(std::atoi(value));
            if (front()) front()->invalidateAll();
        } else if (arg == "--period") {
            const int p = std::atoi(value);
            // The Skipping Habit Table has its periods in a menu, the analyzers on buttons.
            if (front()) front()->command(ViewState == 9 ? Cmd::PeriodMenuFirst - 1 + p : Cmd::PeriodButtonFirst - 1 + p);
        } else if (arg == "--select") {
            SelectedDraw = static_cast<std::int16_t>(std::atoi(value));
            if (ViewState == 7) EntryRow = static_cast<std::int16_t>(SelectedDraw - History.TotalDraws + 261);
            SendInternalCommand(InternalCommand::RedrawCalendar);
        } else if (arg == "--click") {
            int x = 0, y = 0;
            if (std::sscanf(value, "%d,%d", &x, &y) != 2) return usage();
            if (front()) front()->pressLeftButton(x, y);
        } else if (arg == "--command") {
            if (front()) front()->command(std::atoi(value));
        } else if (arg == "--help") {
            helpCommand = std::atoi(value);
        } else if (arg == "--out" && helpCommand > 0) {
            settle();
            bool saved = false;
            platform::WindowSystem::setDialogHook([&saved, value](platform::OpenDialog& d) {
                saved = d.saveSnapshot && d.saveSnapshot(value);
                d.pressEscape();
            });
            if (front()) front()->command(std::exchange(helpCommand, 0));
            platform::WindowSystem::setDialogHook(nullptr);
            if (!saved) {
                std::fprintf(stderr, "tarnwick-snapshot: cannot write %s\n", value);
                return 1;
            }
            wrote = true;
        } else if (arg == "--icon") {
            iconSize = std::atoi(value);
        } else if (arg == "--out" && iconSize > 0) {
            if (!platform::saveScaledPng(IconBitmap(), iconSize, value)) {
                std::fprintf(stderr, "tarnwick-snapshot: cannot write %s\n", value);
                return 1;
            }
            iconSize = 0;
            wrote = true;
        } else if (arg == "--out") {
            settle();
            if (!front() || !platform::WindowSystem::saveSnapshot(*front(), value)) {
                std::fprintf(stderr, "tarnwick-snapshot: cannot write %s\n", value);
                return 1;
            }
            wrote = true;
        } else {
            return usage();
        }
        settle();
    }
    if (!wrote) return usage();
    DiscardOpenWindows();
    settle();
    return 0;
}
