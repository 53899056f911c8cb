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
// --select D      select draw index D in the date window in front, among the draws its own
//                 navigation reaches (the entry row follows in the enter/change window)
// --click X,Y     a left-button press at client coordinates
// --command ID    a command to the window in front (button, menu item or internal command); a
//                 Help or About item is taken as --help ID
// --help ID       a Help or About item of the front window's menu: the next --out FILE pictures
//                 its dialog over the window
// --out FILE      write the window in front to FILE
// --icon SIZE     write the icon, scaled by whole pixels to SIZE x SIZE, to the next --out FILE
// --help, -h      the usage on standard output
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analyses/RandomSet.h"
#include "history/DateNavigation.h"
#include "history/DrawHistory.h"
#include "store/DrawStore.h"
#include "platform/Application.h"
#include "platform/Window.h"
#include "resources/Resources.h"
#include "app/MainWindow.h"
#include "app/Startup.h"
#include "app/WindowCatalog.h"
#include "dates/DateSelectWindow.h"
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

// The steps, each with its value as the usage shows it.
struct Step {
    const char* name;
    const char* value; // null for a step without one
    const char* summary;
};

constexpr Step kSteps[] = {
    {"--builtin", nullptr, "the built-in history alone, whatever the store holds (anywhere on the line)"},
    {"--window", "N", "open window N by its main-window button; a view by its date window's button"},
    {"--tested", "N", "make N (1..39) the tested number"},
    {"--period", "P", "press period P: 1..5, or 1..6 in the Skipping Habit Table"},
    {"--select", "D", "select draw index D (0 the first) in the date window in front, as its navigation may"},
    {"--click", "X,Y", "press the left mouse button at client coordinates X,Y"},
    {"--command", "ID", "send command ID (button, menu item, internal command) to the window in front"},
    {"--help", "ID", "picture the dialog of Help or About item ID of the front window's menu"},
    {"--icon", "SIZE", "picture the icon at SIZE x SIZE pixels (1..4096)"},
    {"--out", "FILE", "write the window in front, or the dialog or icon asked for, to FILE as PNG"},
};

const Step* findStep(const std::string& name) {
    for (const Step& step : kSteps)
        if (name == step.name) return &step;
    return nullptr;
}

std::string usageText() {
    std::string text = "usage: tarnwick-snapshot [--builtin] STEP ... --out FILE [STEP ... --out FILE ...]\n"
                       "       tarnwick-snapshot --help\n\n"
                       "Renders windows of the Tarnwick Lottery Analyzer offscreen to PNG, over the current history.\n"
                       "The steps are taken in the order given, from the main window, as a user would take them:\n";
    for (const Step& step : kSteps) {
        const std::string left = std::string(step.name) + (step.value ? std::string(" ") + step.value : "");
        text += "  " + left + std::string(left.size() < 16 ? 16 - left.size() : 1, ' ') + step.summary + "\n";
    }
    std::vector<const WindowSpec*> rows;
    for (const WindowSpec& row : ProgramWindows()) rows.push_back(&row);
    std::sort(rows.begin(), rows.end(), [](const WindowSpec* a, const WindowSpec* b) { return a->viewState < b->viewState; });
    text += "  --help, -h      this text\n\nThe windows N:\n";
    for (const WindowSpec* row : rows)
        text += (row->viewState < 10 ? "   " : "  ") + std::to_string(row->viewState) + "  " + row->title +
                (row->isView() ? " (through window " + std::to_string(row->openedFrom) + ")" : "") + "\n";
    text += "\nA Help or About item sent by --command is pictured as --help ID is, in the next --out FILE.\n"
            "Exit status: 0 when every picture was written; 1 when a file could not be written or the store\n"
            "could not be read; 2 for a command line or a step it does not take.\n";
    return text;
}

int usage() {
    std::fputs(usageText().c_str(), stderr);
    return 2;
}

// A step that cannot be taken where it stands on the line.
int refuseStep(const std::string& message) {
    std::fprintf(stderr, "tarnwick-snapshot: %s\n", message.c_str());
    return 2;
}

// Why the window in front cannot show the dialog of help command id; empty when it can. Only
// the items of its own menu open a dialog over it.
std::string helpRefusal(const std::string& option, int id) {
    std::vector<int> items;
    if (front())
        for (const int item : front()->menuItemIds())
            if (HelpDialog(item)) items.push_back(item);
    for (const int item : items)
        if (item == id) return {};
    std::string list;
    for (const int item : items) list += (list.empty() ? "" : ", ") + std::to_string(item);
    return option + " " + std::to_string(id) + " opens no dialog over the window in front: the Help and About items of its menu are " + list;
}

// The date windows, those a view is opened from, as "5, 7 or 8".
std::string dateWindowList() {
    std::vector<int> states;
    for (const WindowSpec& row : ProgramWindows())
        if (ViewOpenedFrom(row.viewState)) states.push_back(row.viewState);
    std::sort(states.begin(), states.end());
    std::string list;
    for (std::size_t i = 0; i < states.size(); ++i)
        list += (i == 0 ? "" : i + 1 == states.size() ? " or " : ", ") + std::to_string(states[i]);
    return list;
}

// Any other dialog (a message that a draw could not be saved, say) is closed at once, as a user
// would close it, and its text goes to standard error.
void closeUnasked(platform::OpenDialog& d) {
    std::string text = d.caption;
    for (const std::string& line : d.texts) text += (text.empty() ? "" : ": ") + line;
    std::fprintf(stderr, "tarnwick-snapshot: closed the dialog '%s'\n", text.c_str());
    d.pressEscape();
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
            // Only a date window selects a draw, and only while no view is open over it.
            auto* dates = dynamic_cast<DateSelectWindow*>(front());
            if (!dates || CurrentViewWindow())
                return refuseStep("--select needs a date window (" + dateWindowList() + ") in front, with no view open over it");
            const DrawRange range = dates->selectableDraws();
            const std::optional<int> d = numberIn(value, range.first, range.last);
            if (!d)
                return refuse(arg, value, "a draw index " + std::to_string(range.first) + ".." + std::to_string(range.last) +
                                              " in window " + std::to_string(ViewState));
            dates->selectDraw(*d);
        } else if (arg == "--click") {
            int x = 0, y = 0;
            if (std::sscanf(value, "%d,%d", &x, &y) != 2 || x < 0 || x >= platform::kClientWidth || y < 0 ||
                y >= platform::kClientHeight)
                return refuse(arg, value, "X,Y inside the 640 x 440 client area");
            if (front()) front()->pressLeftButton(x, y);
        } else if (arg == "--command") {
            const std::optional<int> id = numberIn(value, 0, 65535);
            if (!id) return refuse(arg, value, "a command id 0..65535");
            // A help dialog is modal: sent as it stands it would wait for a user who is not there.
            if (!HelpDialog(*id)) {
                if (front()) front()->command(*id);
            } else if (const std::string refusal = helpRefusal(arg, *id); !refusal.empty()) {
                return refuseStep(refusal);
            } else {
                helpCommand = *id;
            }
        } else if (arg == "--help") {
            const std::optional<int> id = numberIn(value, 0, 65535);
            if (!id) return refuse(arg, value, "a help command id 0..65535");
            if (const std::string refusal = helpRefusal(arg, *id); !refusal.empty()) return refuseStep(refusal);
            helpCommand = *id;
        } else if (arg == "--out" && helpCommand > 0) {
            settle();
            // The steps since --help may have changed the window in front.
            if (const std::string refusal = helpRefusal("--help", helpCommand); !refusal.empty()) return refuseStep(refusal);
            bool saved = false;
            platform::WindowSystem::setDialogHook([&saved, value](platform::OpenDialog& d) {
                saved = d.saveSnapshot && d.saveSnapshot(value);
                d.pressEscape();
            });
            if (front()) front()->command(std::exchange(helpCommand, 0));
            platform::WindowSystem::setDialogHook(closeUnasked);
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
    if (helpCommand > 0 || iconSize > 0) return refuseStep("the last --help, --icon or help command has no --out FILE after it");
    if (!wrote) return usage();
    return 0;
}

// The command line's steps are known and have their values, or a help request stands in it:
// checked before the window system starts, so that neither answer is preceded by its notes.
enum class Line { Steps, Help, Wrong };

Line readLine(int argc, char** argv, std::string* wrong) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-h" || (arg == "--help" && i + 1 >= argc)) return Line::Help;
        const Step* step = findStep(arg);
        if (!step) *wrong = "no step called '" + arg + "'";
        else if (step->value && i + 1 >= argc) *wrong = arg + " needs a value " + step->value;
        if (!wrong->empty()) return Line::Wrong;
        if (step->value) ++i;
    }
    if (argc < 2) *wrong = "nothing to do";
    return wrong->empty() ? Line::Steps : Line::Wrong;
}

} // namespace

int main(int argc, char** argv) {
    std::string wrong;
    switch (readLine(argc, argv, &wrong)) {
    case Line::Help:
        std::fputs(usageText().c_str(), stdout);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    case Line::Wrong:
        std::fprintf(stderr, "tarnwick-snapshot: %s\n", wrong.c_str());
        return usage();
    case Line::Steps: break;
    }
    bool builtinOnly = false;
    for (int i = 1; i < argc; ++i) builtinOnly = builtinOnly || std::strcmp(argv[i], "--builtin") == 0;
    std::string storeProblem;
    if (!builtinOnly)
        StoredDrawsLoader = [&storeProblem] {
            // The program checks the whole store once its first frame is shown; a picture is
            // made of the history only when that check would pass.
            StoreSummary summary;
            if (!LoadCurrentHistory(DefaultStorePath(), &History, &storeProblem) || !CheckStore(DefaultStorePath(), &summary, &storeProblem))
                History = DrawHistory::builtin();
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
    platform::WindowSystem::setDialogHook(closeUnasked);
    settle();
    // Whatever the steps end with, the windows go before the program does: leaving main with
    // windows open tears them down after the window system is gone.
    const int status = runSteps(main, argc, argv);
    DiscardOpenWindows();
    settle();
    return status;
}
