// What Ctrl+C copies as text, read from the open window in a chosen state, is what `show` prints
// for the same choice; windows without figures copy their picture alone.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "history/DrawHistory.h"
#include "resources/CommandIds.h"
#include "resources/Resources.h"
#include "shell/SharedState.h"
#include "shell/WindowRows.h"
#include "tests/support/Fixtures.h"
#include "tools/Show.h"

namespace {

using namespace tk;

class CopiedFigures : public tk::testing::ProgramTest {
protected:
    // Opens the window of a ViewState as the user does: its main-window button, and for a view
    // its date window's view button after the steps taken there.
    void openWindow(int viewState, const std::function<void()>& inDateWindow = {}) {
        const WindowSpec* row = FindWindowSpec(viewState);
        ASSERT_NE(row, nullptr);
        open((row->isView() ? FindWindowSpec(row->openedFrom) : row)->mainButton.id);
        if (!row->isView()) return;
        if (inDateWindow) inDateWindow();
        settle();
        front().clickButton(Cmd::ViewButton);
        settle();
    }
    // Back to the main window through each window's own exit.
    void closeAll() {
        for (int guard = 0; guard < 3 && &front() != main.get(); ++guard) {
            const WindowSpec* row = FindWindowSpec(ViewState);
            front().clickButton(row && row->isView() ? Cmd::ExitView : Cmd::Exit);
            settle();
        }
        ASSERT_EQ(&front(), main.get());
    }
    void press(int id) {
        front().command(id);
        settle();
    }
    std::string show(std::vector<std::string> args) {
        args.push_back("--csv");
        const ShowOutcome o = Show(History, args, TimeOfDay{10, 20, 30, 40}); // the fixture's clock
        EXPECT_EQ(o.status, 0) << o.message;
        return o.out;
    }
};

TEST_F(CopiedFigures, EachWindowCopiesWhatShowPrintsForItsChoice) {
    struct Case {
        int viewState;
        std::function<void()> steps;
        std::vector<std::string> show;
        int inDateWindow = Cmd::GoForwardFirst; // for a view, pressed in its date window first
    };
    const Case cases[] = {
        {1, [this] { press(Cmd::PeriodButtonFirst + 2); }, {"frequency", "--period", "3"}},
        {2, [this] { press(Cmd::NumberFirst - 1 + 17); }, {"regression", "--number", "17"}},
        {3,
         [this] {
             front().pressLeftButton(212, 200); // number 12's column
             press(Cmd::PeriodButtonFirst + 1);
         },
         {"conjunction", "--number", "12", "--period", "2"}},
        {4, [] {}, {"overdue"}},
        {6, [] {}, {"patterns"}},
        {9,
         [this] {
             press(Cmd::NumberFirst - 1 + 13);
             press(Cmd::PeriodMenuFirst - 1 + 6);
         },
         {"skips", "--number", "13", "--period", "6"}},
        {10, [] {}, {"random", "--time", "10:20:30.40"}},
        {11, [] {}, {"chart", "--to", "992"}, Cmd::EightBack},
        {12, [this] { press(Cmd::NumberFirst - 1 + 5); }, {"trend", "--from", "101", "--number", "5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.show[0]);
        openWindow(c.viewState, [this, &c] { press(c.inDateWindow); });
        c.steps();
        const std::string copied = front().copiedText();
        EXPECT_FALSE(copied.empty());
        EXPECT_EQ(copied, show(c.show));
        EXPECT_EQ(front().copiedPicture(), nullptr); // the client area
        closeAll();
    }
}

// Every row with figures, as it opens: `show` of its kind with the options set to what the
// window shares (tested number, period, selected draw, the fixture's clock).
TEST_F(CopiedFigures, EveryWindowWithFiguresCopiesWhatShowPrintsAsItOpens) {
    TimePeriod = 1;
    for (const WindowSpec& row : WindowCatalogue()) {
        if (!row.figures) continue;
        SCOPED_TRACE(row.title);
        openWindow(row.viewState);
        const FigureKind& kind = *row.figures;
        std::vector<std::string> args{kind.name};
        if (kind.number) args.insert(args.end(), {"--number", std::to_string(TestedNumber)});
        if (kind.periods > 0) args.insert(args.end(), {"--period", std::to_string(TimePeriod)});
        if (kind.drawOption) args.insert(args.end(), {kind.drawOption, std::to_string(SelectedDraw + 1)});
        if (kind.time) args.insert(args.end(), {"--time", "10:20:30.40"});
        const std::string copied = front().copiedText();
        EXPECT_FALSE(copied.empty());
        EXPECT_EQ(copied, show(args));
        closeAll();
    }
}

TEST_F(CopiedFigures, TheMainWindowCopiesTheTitlePictureAndWindowsWithoutFiguresNoText) {
    EXPECT_EQ(main->copiedPicture(), &TitleBitmap());
    EXPECT_EQ(main->copiedText(), "");
    for (const WindowSpec& row : WindowCatalogue()) {
        if (row.figures) continue;
        openWindow(row.viewState);
        EXPECT_EQ(front().copiedText(), "") << row.title;
        EXPECT_EQ(front().copiedPicture(), nullptr) << row.title;
        closeAll();
    }
}

} // namespace
