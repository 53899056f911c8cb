// Every row of the window catalogue, walked as a user would: the window opens from its main-window
// button or from its date window, shows its title, menu and help item, covers the window below
// with that window's menu grayed, and Exit puts back exactly the state before it opened.
#include <algorithm>
#include <map>

#include <gtest/gtest.h>

#include "app/WindowCatalog.h"
#include "platform/Font.h"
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
        ASSERT_NE(row.menu, nullptr);
        const WindowSpec* from = row.isView() ? FindWindowSpec(row.openedFrom) : nullptr;
        if (row.isView()) {
            ASSERT_NE(from, nullptr);
            ASSERT_FALSE(from->isView());
            open(from->mainButton.id);
            ASSERT_EQ(ViewState, from->viewState);
        } else {
            ASSERT_TRUE(main->hasButton(row.mainButton.id));
            EXPECT_EQ(main->buttonText(row.mainButton.id), row.mainButton.text);
            ASSERT_NE(row.mainHelp.dialog, nullptr);
            EXPECT_EQ(helpCaption(row.mainHelp.command), row.mainHelp.dialog().caption);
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
        EXPECT_EQ(front().menuName(), row.menu().name);
        ASSERT_FALSE(front().menuBarTexts().empty());
        EXPECT_EQ(front().menuBarTexts().back(), "Help");
        EXPECT_TRUE(front().menuItemEnabled(row.help.command));
        ASSERT_NE(row.help.dialog, nullptr);
        EXPECT_EQ(helpCaption(row.help.command), row.help.dialog().caption);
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
    open(Cmd::FrequencyChartButton);
    platform::Window& date = front();
    const int dateState = ViewState;
    const auto menuBefore = menuState(date);
    platform::WindowSystem::setDialogHook([](platform::OpenDialog& d) { d.answer(true); });
    platform::WindowSystem::failNextCreation(8);
    date.clickButton(Cmd::ViewButton);
    settle();
    EXPECT_EQ(&front(), &date);
    EXPECT_EQ(ViewState, dateState);
    EXPECT_EQ(menuState(date), menuBefore);
    EXPECT_EQ(CurrentViewWindow(), nullptr);
}

// A row names its resources by symbol, so a misspelt one does not build; one that points at
// nothing, or at a menu or dialog with nothing in it, fails here with the row's title instead of
// crashing the walk above or opening a dialog that nothing can close.
TEST_F(Catalogue, EveryRowsMenuAndDialogsExistHoldSomethingAndFitTheScreen) {
    const platform::Font& font = platform::Font::program();
    const auto checkDialog = [](const HelpItem& item) {
        ASSERT_NE(item.command, 0);
        ASSERT_NE(item.dialog, nullptr) << "help item " << item.command << " opens no dialog";
        const platform::DialogResource& d = item.dialog();
        SCOPED_TRACE(d.name);
        EXPECT_FALSE(d.caption.empty());
        EXPECT_GT(d.width, 0);
        EXPECT_GT(d.height, 0);
        EXPECT_TRUE(std::any_of(d.controls.begin(), d.controls.end(),
                                [](const auto& c) { return c.kind == platform::DialogControl::Kind::OkButton; }))
            << "no OK button to close it";
        EXPECT_EQ(FindDialogOrNull(d.name), &d) << "not listed for a look-up by name";
        EXPECT_EQ(HelpDialog(item.command), &d);
    };
    for (const WindowSpec& row : ProgramWindows()) {
        SCOPED_TRACE(row.title);
        ASSERT_NE(row.menu, nullptr);
        const platform::MenuResource& menu = row.menu();
        ASSERT_FALSE(menu.popups.empty());
        EXPECT_EQ(FindMenuOrNull(menu.name), &menu) << "not listed for a look-up by name";
        const platform::MenuPopup& help = menu.popups.back();
        EXPECT_EQ(help.text, "Help");
        EXPECT_TRUE(std::any_of(help.items.begin(), help.items.end(),
                                [&row](const platform::MenuItem& item) { return item.id == row.help.command; }));
        // Each title of the bar with a blank either side across the 640-pixel window; each
        // pop-up's items, and the bar above them, down the 480-pixel screen.
        int bar = 0;
        for (const platform::MenuPopup& popup : menu.popups) {
            EXPECT_FALSE(popup.items.empty()) << popup.text;
            bar += font.textWidth(" " + popup.text + " ");
            EXPECT_LE(static_cast<int>(popup.items.size() + 2) * platform::kLineHeight, 480) << popup.text;
        }
        EXPECT_LE(bar, 640);
        checkDialog(row.help);
        if (!row.isView()) checkDialog(row.mainHelp);
    }
    checkDialog({Cmd::About, AboutDialog});
}

// Buttons of one window side by side and inside its client area: every window the catalogue
// opens, and the main window.
TEST_F(Catalogue, NoTwoButtonsOfAWindowOverlap) {
    const auto check = [](const platform::Window& w) {
        SCOPED_TRACE(w.title());
        const std::vector<int> ids = w.buttonIds();
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const platform::Rect a = w.buttonRect(ids[i]);
            EXPECT_TRUE(a.left >= 0 && a.top >= 0 && a.right <= platform::kClientWidth && a.bottom <= platform::kClientHeight)
                << "button " << ids[i] << " outside the client area";
            for (std::size_t j = i + 1; j < ids.size(); ++j) {
                const platform::Rect b = w.buttonRect(ids[j]);
                EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
                    << "buttons " << ids[i] << " and " << ids[j] << " overlap";
            }
        }
    };
    check(*main);
    for (const WindowSpec& row : ProgramWindows()) {
        SCOPED_TRACE(row.title);
        if (row.isView()) open(FindWindowSpec(row.openedFrom)->mainButton.id);
        openOver(front(), row);
        ASSERT_EQ(ViewState, row.viewState);
        check(front());
        for (int guard = 0; guard < 2 && &front() != main.get(); ++guard) {
            const WindowSpec* shown = FindWindowSpec(ViewState);
            front().clickButton(shown && shown->isView() ? Cmd::ExitView : Cmd::Exit);
            settle();
        }
        ASSERT_EQ(&front(), main.get());
    }
}

} // namespace
} // namespace tk
