// Renders any window of the program, in a given state, to a PNG offscreen, through the same code
// the program runs, over the current history: the built-in draws with the user's stored draws on
// top (read only; the store is never written). Steps are applied in the order given:
//   tarnwick-snapshot --window 2 --tested 17 --out regression.png
//   tarnwick-snapshot --window 8 --command 1024 --command 1020 --out trend.png
// --builtin       the built-in history alone, whatever the store holds (anywhere on the line)
// --window N      open the window of ViewState N, by its main-window button, or for a view by the
//                 button of its date window and then the view button
// --tested N      set the tested number (before or after opening; repaints)
// --period P      press the period command: the period buttons 717.., or the menu items 101.. in
//                 a window whose row chooses its period by menu
// --select D      select draw index D in a date window (the entry row follows in the enter/change
//                 window)
// --click X,Y     a left-button press at client coordinates
// --command ID    a command to the window in front (button, menu item or internal command)
// --help ID       the help (or About) command ID of the window in front: the next --out FILE
//                 pictures the dialog over its window
// --out FILE      write the window in front to FILE
// --icon SIZE     write the icon, scaled by whole pixels to SIZE x SIZE, to the next --out FILE
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "analyses/RandomSet.h"
#include "history/DateNavigation.h"
#include "history/DrawHistory.h"
#include "history/DrawStore.h"
#include "platform/Application.h"
#include "platform/Window.h"
#include "resources/Resources.h"
#include "app/MainWindow.h"
#include "app/Startup.h"
#include "app/WindowCatalog.h"
#include "shell/AnalysisWindow.h"

using namespace tk;

namespace {

// A whole argument as a number in lo..hi; nothing for any other text.
std::optional<int> numberIn(const char* text, int lo, int hi) {
    int value = 0;
    const char* end = text + std::strlen(text);
    const auto [at, ec] = std::from_chars(text, end, value);
    if (*text == '\0' || ec != std::errc() || at != end || value < lo || value > hi) return std::nullopt;
    return value;
}

int refuse(const std::string& option, const char* value, const std::string& range) {
    std::fprintf(stderr, "tarnwick-snapshot: %s must be %s, not '%s'\n", option.c_str(), range.c_str(), value);
    return 2;
}

platform::Window* front() { return platform::WindowSystem::front(); }

void settle() {
    for (int i = 0; i < 3; ++i) platform::WindowSystem::processEvents();
}

int usage() {
    std::fprintf(stderr, "usage: tarnwick-snapshot [--builtin] [--window N] [--tested N] [--period P] [--select D] "
                         "[--click X,Y] [--command ID] --out FILE ...\n");
    return 2;
}

// Applies the steps of the command line in order; the exit status.
int runSteps(MainWindow& main, int argc, char** argv) {
    bool wrote = false;
    int iconSize = 0;
    int helpCommand = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--builtin") continue;
        if (i + 1 >= argc) return usage();
        const char* value = argv[++i];
        if (arg == "--window") {
            int last = 0;
            for (const WindowSpec& r : WindowCatalogue()) last = std::max(last, r.viewState);
            const std::optional<int> state = numberIn(value, 1, last);
            const WindowSpec* row = state ? FindWindowSpec(*state) : nullptr;
            const WindowSpec* from = row && row->isView() ? FindWindowSpec(row->openedFrom) : row;
            if (!from) return refuse(arg, value, "the ViewState of a window, 1.." + std::to_string(last));
            main.clickButton(from->mainButton.id);
            settle();
            if (row->isView() && front()) front()->clickButton(Cmd::ViewButton);
        } else if (arg == "--tested") {
            const std::optional<int> n = numberIn(value, 1, 39);
            if (!n) return refuse(arg, value, "1..39");
            TestedNumber = static_cast<std::int16_t>(*n);
            if (front()) front()->invalidateAll();
        } else if (arg == "--period") {
            // A window chooses its period by menu or by buttons, as its row says.
            const WindowSpec* row = FindWindowSpec(ViewState);
            const bool menu = row && row->periods == PeriodChoice::Menu;
            const int first = menu ? Cmd::PeriodMenuFirst : Cmd::PeriodButtonFirst;
            const int count = menu ? Cmd::PeriodMenuLast - first + 1 : Cmd::PeriodButtonLast - first + 1;
            const std::optional<int> p = numberIn(value, 1, count);
            if (!p) return refuse(arg, value, "1.." + std::to_string(count));
            if (front()) front()->command(first - 1 + *p);
        } else if (arg == "--select") {
            const std::optional<int> d = numberIn(value, 0, History.TotalDraws - 1);
            if (!d) return refuse(arg, value, "a draw index 0.." + std::to_string(History.TotalDraws - 1));
            const DateSelection s = SelectDraw(ViewState, {SelectedDraw, DrawLimit, EntryRow, History.TotalDraws}, *d);
            SelectedDraw = s.selectedDraw;
            EntryRow = s.entryRow;
            SendInternalCommand(InternalCommand::RedrawCalendar);
        } else if (arg == "--click") {
            int x = 0, y = 0;
            if (std::sscanf(value, "%d,%d", &x, &y) != 2 || x < 0 || x >= platform::kClientWidth || y < 0 ||
                y >= platform::kClientHeight)
                return refuse(arg, value, "X,Y inside the 640 x 440 client area");
            if (front()) front()->pressLeftButton(x, y);
        } else if (arg == "--command") {
            const std::optional<int> id = numberIn(value, 0, 65535);
            if (!id) return refuse(arg, value, "a command id 0..65535");
            if (front()) front()->command(*id);
        } else if (arg == "--help") {
            const std::optional<int> id = numberIn(value, 0, 65535);
            if (!id) return refuse(arg, value, "a help command id 0..65535");
            helpCommand = *id;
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
            const std::optional<int> size = numberIn(value, 1, 4096);
            if (!size) return refuse(arg, value, "1..4096 pixels");
            iconSize = *size;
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
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    bool builtinOnly = false;
    for (int i = 1; i < argc; ++i) builtinOnly = builtinOnly || std::strcmp(argv[i], "--builtin") == 0;
    std::string storeProblem;
    if (!builtinOnly)
        StoredDrawsLoader = [&storeProblem] {
            if (!LoadCurrentHistory(DefaultStorePath(), &History, &storeProblem)) History = DrawHistory::builtin();
        };
    platform::Application::ensureOffscreen();
    RegisterAllWindows();
    // A fixed set, so that the same command line always gives the same picture.
    RandomClock = [] { return TimeOfDay{12, 0, 0, 0}; };
    MainWindow main;
    // A picture of another history than the user's would mislead; better none.
    if (!storeProblem.empty()) {
        std::fprintf(stderr, "tarnwick-snapshot: %s (--builtin renders the built-in history)\n", storeProblem.c_str());
        return 1;
    }
    platform::WindowSystem::show(main);
    settle();
    // Whatever the steps end with, the windows go before the program does: leaving main with
    // windows open tears them down after the window system is gone.
    const int status = runSteps(main, argc, argv);
    DiscardOpenWindows();
    settle();
    return status;
}
