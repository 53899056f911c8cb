// A randomized event test: button presses (of the window in front and stale ones), menu
// choices including grayed items, clicks anywhere, internal commands, repaints and dialogs, with
// the program's invariants checked after every event. A failure prints the seed and the event.
//   TK_MONKEY_SEED=123 TK_MONKEY_EVENTS=100000 ./monkey_tests
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>

#include "history/DrawHistory.h"
#include "store/DrawStore.h"
#include "app/StoredDraws.h"
#include "app/WindowCatalog.h"
#include "entry/DataEntryWindow.h"
#include "tests/support/Fixtures.h"

namespace tk {
namespace {

using testing::ProgramTest;

// An unset or empty variable gives the fallback. strtol reads leading decimal digits, so text
// without any counts as 0: TK_MONKEY_EVENTS=abc would run no event at all.
long envOr(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

class Monkey : public ProgramTest {
protected:
    // Every id any window of the program answers, for stale presses.
    std::vector<int> allIds() {
        std::vector<int> ids;
        for (const WindowSpec& row : ProgramWindows()) {
            // A view's row adds only its help command. An id that enters the list twice does no
            // harm; it is just picked more often.
            if (!row.isView()) ids.push_back(row.mainButton.id);
            ids.push_back(row.help.command);
        }
        for (int id = Cmd::ExitProgram; id <= Cmd::Last; ++id) ids.push_back(id);
        for (int id = 717; id <= 721; ++id) ids.push_back(id);
        for (int id = 601; id <= 639; id += 7) ids.push_back(id);
        for (int id : {101, 106, 301, 304, 401, 404, 12, 109, 118, 1131, 1162, 11115, 11116, 11117, 11118})
            ids.push_back(id);
        return ids;
    }

    // Returns an empty string when everything holds, otherwise one text listing the broken rules.
    // The state variables, the window stack and the menu items are compared with each other, so no
    // model of what an event should have done is needed.
    std::string check() {
        auto* front = dynamic_cast<AnalysisWindow*>(platform::WindowSystem::front());
        std::ostringstream why;
        // The tests below read through this pointer, so the check has to stop here. A front window
        // of another type ends here too, because the cast then gives null.
        if (!front) return "no window in front";
        if (front->viewState() != ViewState)
            why << "ViewState " << ViewState << " but window " << front->viewState() << " in front; ";
        const bool analysisOpen = CurrentAnalysisWindow() != nullptr, viewOpen = CurrentViewWindow() != nullptr;
        const WindowSpec* row = FindWindowSpec(ViewState);
        // The row found for ViewState decides what must be open: no row means neither window, a
        // view's row means both, and any other row means the analysis window alone.
        if (analysisOpen != (row != nullptr)) why << "analysis window open=" << analysisOpen << "; ";
        if (viewOpen != (row && row->isView())) why << "view window open=" << viewOpen << "; ";
        // The two bools count as 0 or 1 on top of the main window, so a view with its analysis
        // window needs a stack of exactly 3.
        if (platform::WindowSystem::stack().size() != 1u + analysisOpen + viewOpen) why << "stray window; ";
        for (int id : {12, 109, 113, 118})
            if (main->menuItemEnabled(id) != (ViewState == 0)) why << "main menu item " << id << " gray state; ";
        // A date window: one a view of the catalogue is opened from.
        if (auto* date = CurrentAnalysisWindow(); date && ViewOpenedFrom(date->viewState())) {
            const int help = FindWindowSpec(date->viewState())->help.command;
            if (date->menuItemEnabled(help) != !viewOpen) why << "date window help item gray state; ";
            const auto items = date->menuItemIds();
            const bool goBack = std::find(items.begin(), items.end(), Cmd::GoBackFirst) != items.end();
            // Go Back follows the same rule as the help item, gray exactly while a view is open,
            // but only in date windows whose menu has it.
            if (goBack && date->menuItemEnabled(Cmd::GoBackFirst) != !viewOpen) why << "Go Back gray state; ";
        }
        if (TestedNumber < 1 || TestedNumber > 39) why << "TestedNumber " << TestedNumber << "; ";
        if (TimePeriod < 0 || TimePeriod > 6) why << "TimePeriod " << TimePeriod << "; ";
        if (!History.invariantsHold()) why << "history invariants broken; ";
        return why.str();
    }
};

TEST_F(Monkey, RandomEventsKeepEveryInvariant) {
    // The seed settles the picks for events and dialog answers alike, so passing a printed seed
    // back in TK_MONKEY_SEED repeats the same sequence of picks.
    const unsigned seed = static_cast<unsigned>(envOr("TK_MONKEY_SEED", std::random_device{}()));
    const long events = envOr("TK_MONKEY_EVENTS", 100000);
    std::printf("monkey seed %u, %ld events\n", seed, events);
    std::mt19937 rng(seed);
    // Gives 0 to n-1. n must be above 0, which is why the lists of buttons and menu items are
    // tested for being empty first. A plain remainder gives the same picks with every standard
    // library, which std::uniform_int_distribution does not promise.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // Each dialog answer takes one or two picks from the shared generator, so changing the choices
    // here shifts the later events of a known seed.
    platform::WindowSystem::setDialogHook([&](platform::OpenDialog& d) {
        switch (pick(5)) {
        case 0: d.pressEscape(); break;
        case 1: d.pressEnter(); break;
        case 2: d.clickOk(); break;
        case 3: d.closeByWindowManager(); break;
        default: d.answer(pick(2) == 0); break;
        }
    });
    // Saves go to a real store, so that the end can check that nothing saved was lost.
    std::string folder = (std::filesystem::temp_directory_path() / "tk-monkey-XXXXXX").string();
    // mkdtemp replaces the six X in place. The folder has its real name only after this call, so
    // the store's path must be built below it.
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::string store = folder + "/draws.sqlite";
    InstallStoredDraws(store);
    const std::vector<int> ids = allIds();
    // The baseline for the comparison after each event. It moves forward only once a change has
    // been accepted.
    std::vector<Draw> saved = History.Archive;
    for (long i = 0; i < events; ++i) {
        auto& front = this->front();
        std::ostringstream event;
        // In the data entry window most events are clicks on the number grid, so that entries
        // get completed and saved often enough to test the store.
        const bool entry = dynamic_cast<DataEntryWindow*>(&front) != nullptr;
        // In the data entry window 7 rolls of 10 go straight to kind 7 and the other 3 roll again
        // over all ten kinds, so grid clicks come to about 73 percent.
        const int kind = entry && pick(10) < 7 ? 7 : pick(10);
        switch (kind) {
        case 0: case 1: case 2: {
            const auto buttons = front.buttonIds();
            // Leaves only the switch: the round still settles and is checked, with an empty event
            // text.
            if (buttons.empty()) break;
            const int id = buttons[static_cast<std::size_t>(pick(static_cast<int>(buttons.size())))];
            // Leaving the program is the one button this loop must not press.
            if (id == 1010) break;
            event << "button " << id;
            front.clickButton(id);
            break;
        }
        case 3: {
            const int id = ids[static_cast<std::size_t>(pick(static_cast<int>(ids.size())))];
            if (id == 1010) break;
            event << "stale command " << id;
            front.command(id);
            break;
        }
        case 4: case 5: {
            const auto items = front.menuItemIds();
            if (items.empty()) break;
            const int id = items[static_cast<std::size_t>(pick(static_cast<int>(items.size())))];
            // The text is built before the choice is made, because the choice itself can change
            // whether the item is grayed.
            event << "menu " << id << (front.menuItemEnabled(id) ? "" : " (grayed)");
            front.chooseMenuItem(id);
            break;
        }
        case 6: case 7: {
            const bool grid = entry && kind == 7;
            // Grid clicks fall on x 54 to 299 and y 143 to 410, the others on x -10 to 649 and y
            // -10 to 449, so negative coordinates are tried as well.
            const int x = grid ? 54 + pick(246) : pick(660) - 10, y = grid ? 143 + pick(268) : pick(460) - 10;
            event << "left button at " << x << "," << y;
            front.pressLeftButton(x, y);
            break;
        }
        case 8: {
            const int id = 11115 + pick(4);
            event << "internal " << id;
            SendInternalCommand(id);
            break;
        }
        default:
            event << "repaint";
            front.invalidateAll();
            break;
        }
        settle();
        const std::string broken = check();
        // Only the data entry window may change the history: one draw changed or one appended.
        if (History.Archive != saved) {
            std::size_t changed = 0;
            for (std::size_t k = 0; k < saved.size() && k < History.Archive.size(); ++k) changed += History.Archive[k] != saved[k];
            // Wraps to a huge number if the history shrank, so the condition below tests the sizes
            // before it uses the sum. An edited draw gives 1 + 0 and a new one 0 + 1; both in one
            // event give 2 and fail.
            const std::size_t appended = History.Archive.size() - saved.size();
            if (!entry || History.Archive.size() < saved.size() || changed + appended != 1 ||
                !History.Archive.back().wellFormed())
                FAIL() << "seed " << seed << ", event " << i << " (" << event.str() << "): history changed unexpectedly";
            saved = History.Archive;
        }
        if (!broken.empty()) FAIL() << "seed " << seed << ", event " << i << " (" << event.str() << "): " << broken;
    }
    RemoveStoredDraws();
    // The store is read into a separate history, so the comparison sets what is on disk against
    // what the program holds in memory.
    DrawHistory reloaded = DrawHistory::builtin();
    std::string error;
    ASSERT_TRUE(LoadCurrentHistory(store, &reloaded, &error)) << error;
    EXPECT_EQ(reloaded.Archive, History.Archive) << "seed " << seed << ": the store lost or changed a saved draw";
    std::printf("monkey: %d draws in the history at the end\n", static_cast<int>(History.TotalDraws));
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace tk
