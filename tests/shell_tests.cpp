// Start-up state, the main window's guard, the shared commands and the window lifetimes.
#include <gtest/gtest.h>

#include "analyses/RandomSet.h"
#include "app/WindowCatalog.h"
#include "history/DrawHistory.h"
#include "resources/Resources.h"
#include "resources/Colours.h"
#include "shell/Help.h"
#include "tests/support/Fixtures.h"

namespace tk {
namespace {

using testing::ProgramTest;

// A minimal analysis window, so that the frame can be checked on its own.
class StubWindow : public AnalysisWindow {
public:
    StubWindow(platform::Window* owner, int state) : AnalysisWindow(owner, state) {
        addButtons({{1015, "Number DOWN", 7, 395, 208, 40}, {1016, "Number UP", 215, 395, 208, 40},
                    {1013, "Exit", 423, 395, 209, 40}});
        TimePeriod = 1;
    }
    void paint(platform::Surface&) override { ++paints; }
    int paints = 0;
};

class Shell : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        // The program's catalogue with the stub in row 2.
        rows.assign(ProgramWindows().begin(), ProgramWindows().end());
        for (WindowSpec& row : rows)
            if (row.viewState == 2) row.factory = [](AnalysisWindow& owner) { return std::make_unique<StubWindow>(&owner, 2); };
        UseWindowCatalogue(rows);
    }
    void TearDown() override {
        ProgramTest::TearDown();
        RegisterAllWindows();
    }
    std::vector<WindowSpec> rows;
    bool mainMenuEnabled() {
        for (int id : {12, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118})
            if (!main->menuItemEnabled(id)) return false;
        return true;
    }
    bool mainMenuGrayed() {
        for (int id : {12, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118})
            if (main->menuItemEnabled(id)) return false;
        return true;
    }
    StubWindow* stub() { return dynamic_cast<StubWindow*>(CurrentAnalysisWindow()); }
};

TEST_F(Shell, StartsInTheMainWindowWithTheBuiltInHistory) {
    EXPECT_EQ(ViewState, 0);
    EXPECT_EQ(History.TotalDraws, 1000);
    EXPECT_EQ(TestedNumber, 1);
    EXPECT_EQ(TimePeriod, 0);
    EXPECT_TRUE(History.year(NewDrawRow).empty());
    EXPECT_TRUE(mainMenuEnabled());
    EXPECT_EQ(platform::WindowSystem::topLevelTitle(), "Tarnwick Lottery Analyzer");
    EXPECT_EQ(main->buttonIds(), (std::vector<int>{1000, 1001, 1002, 1003, 1004, 1005, 1008, 1007, 1006, 1009, 1010}));
    EXPECT_EQ(main->buttonRect(1007), (platform::Rect{359, 330, 588, 365}));
    EXPECT_EQ(main->buttonRect(Cmd::ExitProgram), (platform::Rect{259, 260, 379, 330}));
    for (int i = 0; i < 5; ++i)
        for (int j = i + 1; j < 5; ++j) EXPECT_NE(RandomSet[static_cast<std::size_t>(i)], RandomSet[static_cast<std::size_t>(j)]);
}

TEST_F(Shell, TheMainWindowShowsItsTitlePicture) {
    const auto& picture = TitleBitmap();
    ASSERT_EQ(picture.width, 133);
    ASSERT_EQ(picture.height, 169);
    for (auto [x, y] : {std::pair{0, 0}, {66, 84}, {132, 168}})
        EXPECT_EQ(pixels().pixel(253 + x, 40 + y), picture.at(x, y));
    EXPECT_EQ(pixels().pixel(252, 40), LightGrey);
    EXPECT_EQ(pixels().pixel(386, 209), LightGrey);
}

TEST_F(Shell, OpeningAWindowLocksTheMainWindowAndExitUnlocksIt) {
    open(1001);
    ASSERT_NE(stub(), nullptr);
    EXPECT_EQ(ViewState, 2);
    EXPECT_EQ(&front(), stub());
    EXPECT_TRUE(mainMenuGrayed());
    main->command(1000); // a main-window button while a window is open is ignored
    main->command(Cmd::ExitProgram);
    EXPECT_EQ(ViewState, 2);
    front().clickButton(Cmd::Exit);
    settle();
    EXPECT_EQ(ViewState, 0);
    EXPECT_EQ(CurrentAnalysisWindow(), nullptr);
    EXPECT_EQ(&front(), main.get());
    EXPECT_TRUE(mainMenuEnabled());
}

TEST_F(Shell, NumberDownAndUpWrapAndRepaintExactlyTheChartArea) {
    open(1001);
    struct Case { int start, command, result; };
    for (const Case& c : {Case{1, 1015, 39}, Case{39, 1016, 1}, Case{17, 1015, 16}, Case{17, 1016, 18}}) {
        TestedNumber = static_cast<std::int16_t>(c.start);
        front().clickButton(c.command);
        EXPECT_EQ(TestedNumber, c.result);
        EXPECT_EQ(front().pendingInvalidation(), ChartArea);
        settle();
    }
    front().chooseMenuItem(617);
    EXPECT_EQ(TestedNumber, 17);
    EXPECT_EQ(front().pendingInvalidation(), ChartArea);
}

TEST_F(Shell, TheTestedNumberCarriesFromWindowToWindow) {
    open(1001);
    front().chooseMenuItem(623);
    front().clickButton(Cmd::Exit);
    settle();
    open(1001);
    EXPECT_EQ(TestedNumber, 23);
}

TEST_F(Shell, AWindowThatCannotBeCreatedIsReportedAndUndone) {
    std::string caption, text;
    platform::WindowSystem::setDialogHook([&](platform::OpenDialog& d) {
        caption = d.caption;
        text = d.texts.at(0);
        d.answer(true);
    });
    platform::WindowSystem::failNextCreation(8);
    open(1001);
    EXPECT_EQ(caption, "Application Error");
    EXPECT_EQ(text, "Error code = 8. Continue?");
    EXPECT_EQ(ViewState, 0);
    EXPECT_TRUE(mainMenuEnabled());
    EXPECT_EQ(&front(), main.get());
    open(1001); // and the next attempt works
    EXPECT_EQ(ViewState, 2);
}

TEST_F(Shell, ExitProgramOnlyFromTheMainWindow) {
    open(1001);
    main->command(Cmd::ExitProgram);
    EXPECT_EQ(ViewState, 2); // nothing happened; the loop is not running here, so no quit either
}

TEST_F(Shell, EveryHelpCommandOpensItsDialogFromItsMenu) {
    struct Case { const char* menu; int id; const char* caption; };
    const Case cases[] = {
        {"menum", 109, "Frequency Analyses Help"},     {"menum", 113, "Frequency Chart Help"},
        {"menum", 115, "Enter New or Change Old Data Help"}, {"menum", 116, "Archives and Trend Graph Help"},
        {"menu5", 1131, "Frequency Chart - Select Date Help"}, {"menu_1", 1132, "Frequency Chart Help"},
        {"menu7", 1151, "Enter New or Change Old Data - Select Date Help"},
        {"menu_3", 1152, "Enter New or Change Old Data Help"},
        {"menu8", 1161, "Archives and Trend Graph - Select Date Help"}, {"menu_2", 1162, "Trend Graph Help"},
        {"menu9", 117, "Skipping Habit Table Help"},   {"menu0", 118, "Random Number Generator Help"},
        {"menu6", 114, "'PATTERNS' Analyses Help"},    {"menum", 12, "About "},
    };
    for (const Case& c : cases) {
        const auto* menu = FindMenuOrNull(c.menu);
        ASSERT_NE(menu, nullptr) << c.menu;
        main->setMenu(*menu);
        std::string caption;
        platform::WindowSystem::setDialogHook([&](platform::OpenDialog& d) {
            caption = d.caption;
            d.pressEscape();
        });
        main->chooseMenuItem(c.id);
        EXPECT_EQ(caption, c.caption) << c.id;
    }
}

TEST_F(Shell, HelpTextsStandAsWritten) {
    const auto* skip = FindDialogOrNull("dialog_9");
    ASSERT_NE(skip, nullptr);
    EXPECT_EQ(skip->controls.at(1).text, "Select Number of Draws from 'Draws to Test' Pop-Up Menu.");
    const auto* about = FindDialogOrNull("About");
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->width, 141);
    EXPECT_EQ(about->height, 145);
    std::vector<std::string> seen;
    platform::WindowSystem::setDialogHook([&](platform::OpenDialog& d) {
        seen = d.texts;
        d.clickOk();
    });
    main->chooseMenuItem(12);
    EXPECT_EQ(seen, (std::vector<std::string>{"Tarnwick Lottery Analyzer", "for MS-Windows 3.0 and Up"}));
}

TEST(Resources, EveryMenuAndDialogTheProgramNamesExists) {
    RegisterAllWindows();
    for (const char* name : {"menum", "menu0", "menu1", "menu2", "menu3", "menu4", "menu5", "menu6", "menu7", "menu8",
                             "menu9", "menu_1", "menu_2", "menu_3", "MENU5", "Menu_3"})
        EXPECT_NE(FindMenuOrNull(name), nullptr) << name;
    for (int id : {12, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 1131, 1132, 1151, 1152, 1161, 1162})
        EXPECT_NE(FindDialogOrNull(HelpDialogName(id)), nullptr) << id;
    EXPECT_NE(FindDialogOrNull("DIALOG_5A"), nullptr);
    EXPECT_EQ(FindMenuOrNull("menu10"), nullptr);
    EXPECT_EQ(IconBitmap().width, 32);
    EXPECT_EQ(IconBitmap().height, 32);
}

} // namespace
} // namespace tk
