// Every row of the window catalogue, walked as a user would: the window opens from its main-window
// button or from its date window, shows its title, menu and help item, covers the window below
// with that window's menu grayed, and Exit puts back exactly the state before it opened.
#include <algorithm>
#include <map>

#include <gtest/gtest.h>

#include "app/WindowCatalog.h"
#include "resources/Resources.h"
#include "shell/AnalysisWindow.h"
#include "tests/support/Fixtures.h"

namespace tk {
namespace {

using testing::ProgramTest;

class Catalogue : public ProgramTest {
protected:
    // The enabled state of every menu item of a window.
    static std::map<int, bool> menuState(const platform::Window& w) {
        std::map<int, bool> state;
        for (int id : w.menuItemIds()) state[id] = w.menuItemEnabled(id);
        return state;
    }
    // Opens a row's window as the user does: a view by its date window's view button, any other
    // by its main-window button.
    void openOver(platform::Window& below, const WindowSpec& row) {
        if (row.isView())
            below.clickButton(Cmd::ViewButton);
        else
            main->clickButton(row.mainButton.id);
        settle();
    }
    // The caption of the dialog a menu item of the window in front opens, closed at once.
    std::string helpCaption(int id) {
        std::string caption;
        platform::WindowSystem::setDialogHook([&](platform::OpenDialog& d) {
            caption = d.caption;
            d.pressEscape();
        });
        front().chooseMenuItem(id);
        platform::WindowSystem::setDialogHook(nullptr);
        return caption;
    }
};

TEST_F(Catalogue, EveryWindowOpensWhereTheUserFindsItAndExitPutsBackTheStateBefore) {
    for (const WindowSpec& row : ProgramWindows()) {
        SCOPED_TRACE(row.title);
        const WindowSpec* from = row.isView() ? FindWindowSpec(row.openedFrom) : nullptr;
        if (row.isView()) {
            ASSERT_NE(from, nullptr);
            ASSERT_FALSE(from->isView());
            open(from->mainButton.id);
            ASSERT_EQ(ViewState, from->viewState);
        } else {
            ASSERT_TRUE(main->hasButton(row.mainButton.id));
            EXPECT_EQ(main->buttonText(row.mainButton.id), row.mainButton.text);
            EXPECT_EQ(helpCaption(row.mainHelp.command), FindDialog(row.mainHelp.dialog).caption);
        }
        platform::Window& below = front();
        const int stateBefore = ViewState;
        const auto menuBefore = menuState(below);

        openOver(below, row);
        ASSERT_NE(&front(), &below);
        EXPECT_EQ(ViewState, row.viewState);
        EXPECT_EQ(front().owner(), &below);
        EXPECT_EQ(front().title(), row.title);
        EXPECT_EQ(platform::WindowSystem::topLevelTitle(), row.title);
        EXPECT_EQ(front().menuName(), row.menu);
        EXPECT_EQ(front().menuBarTexts().back(), "Help");
        EXPECT_TRUE(front().menuItemEnabled(row.help.command));
        EXPECT_EQ(helpCaption(row.help.command), FindDialog(row.help.dialog).caption);
        for (const auto& [id, enabled] : menuState(below)) EXPECT_FALSE(enabled) << "menu item " << id << " below";

        const int exit = row.isView() ? Cmd::ExitView : Cmd::Exit;
        ASSERT_TRUE(front().hasButton(exit));
        front().clickButton(exit);
        settle();
        EXPECT_EQ(&front(), &below);
        EXPECT_EQ(ViewState, stateBefore);
        EXPECT_EQ(menuState(below), menuBefore);
        EXPECT_EQ(platform::WindowSystem::topLevelTitle(), below.title());

        if (row.isView()) {
            front().clickButton(Cmd::Exit);
            settle();
        }
        ASSERT_EQ(&front(), main.get());
        EXPECT_EQ(ViewState, 0);
    }
}

TEST_F(Catalogue, TheCloseButtonRunsTheExitOfTheWindowInFrontAndItsTitleBarIsThatWindows) {
    using TitleBar = platform::Window::TitleBar;
    const TitleBar mainBar{.systemMenu = true, .minimizeBox = true};
    EXPECT_EQ(platform::WindowSystem::topLevelTitleBar(), mainBar);
    for (const WindowSpec& row : ProgramWindows()) {
        SCOPED_TRACE(row.title);
        if (row.isView()) open(FindWindowSpec(row.openedFrom)->mainButton.id);
        platform::Window& below = front();
        const int stateBefore = ViewState;
        const auto menuBefore = menuState(below);
        openOver(below, row);
        ASSERT_EQ(ViewState, row.viewState);
        EXPECT_EQ(platform::WindowSystem::topLevelTitleBar(), TitleBar{}); // no system menu, no minimize box

        // While a help dialog is open, the close button closes the dialog only.
        bool dialogOpen = false;
        platform::WindowSystem::setDialogHook([&](platform::OpenDialog&) {
            dialogOpen = true;
            platform::WindowSystem::requestClose();
        });
        front().chooseMenuItem(row.help.command);
        platform::WindowSystem::setDialogHook(nullptr);
        settle();
        EXPECT_TRUE(dialogOpen);
        EXPECT_EQ(ViewState, row.viewState);

        platform::WindowSystem::requestClose();
        EXPECT_EQ(ViewState, row.viewState); // from the event loop, not inside the request
        settle();
        EXPECT_EQ(&front(), &below);
        EXPECT_EQ(ViewState, stateBefore);
        EXPECT_EQ(menuState(below), menuBefore);
        EXPECT_EQ(platform::WindowSystem::topLevelTitleBar(), row.isView() ? TitleBar{} : mainBar);
        if (row.isView()) {
            platform::WindowSystem::requestClose();
            settle();
        }
        ASSERT_EQ(&front(), main.get());
    }
}

TEST_F(Catalogue, TheMainMenuHelpsWithEveryWindowItOpensAndNothingElse) {
    std::vector<int> expected{Cmd::About};
    for (const WindowSpec& row : ProgramWindows())
        if (!row.isView()) expected.push_back(row.mainHelp.command);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(main->menuItemIds(), expected);
}

TEST_F(Catalogue, AWindowThatCannotBeCreatedLeavesTheDateWindowAsItWas) {
    open(Cmd::MainButtonFirst + 4); // "Frequency Chart"
    platform::Window& date = front();
    const auto menuBefore = menuState(date);
    platform::WindowSystem::setDialogHook([](platform::OpenDialog& d) { d.answer(true); });
    platform::WindowSystem::failNextCreation(8);
    date.clickButton(Cmd::ViewButton);
    settle();
    EXPECT_EQ(&front(), &date);
    EXPECT_EQ(ViewState, 5);
    EXPECT_EQ(menuState(date), menuBefore);
    EXPECT_EQ(CurrentViewWindow(), nullptr);
}

} // namespace
} // namespace tk
