// The data entry window: the grid's hit test, toggling numbers in the entry, the validity line,
// and Save into the history for an old draw and for the next one.
#include <gtest/gtest.h>

#include "entry/DataEntry.h"
#include "entry/DataEntryWindow.h"
#include "dates/DateSelectWindow.h"
#include "history/DrawHistory.h"
#include "history/SaveDraw.h"
#include "resources/Colours.h"
#include "tests/support/Fixtures.h"

namespace tk {
namespace {

using testing::ProgramTest;

TEST(DataEntry, HitTestOfTheNumberGrid) {
    // A press first has to pass the outer bounds, x 54 to 299 and y 143 to 410, and is then
    // matched to a cell. Passing does not mean a number was hit: numbers run down in columns of
    // seven and the last column stops at 39, so (298, 296) and (298, 374) lie below it and give 0.
    struct Case {
        int x, y;
        bool passed; // reaches the grid at all
        int number;
    };
    for (const Case& c : {Case{54, 143, true, 1}, Case{95, 179, true, 9}, Case{54, 410, true, 7}, Case{298, 374, true, 0},
                          Case{299, 200, true, 0}, Case{265, 263, true, 39}, Case{298, 296, true, 0}, Case{53, 200, false, 0},
                          Case{300, 200, false, 0}, Case{100, 142, false, 0}, Case{100, 411, false, 0}}) {
        EXPECT_EQ(InsideEntryGrid(c.x, c.y), c.passed) << c.x << "," << c.y;
        if (c.passed) {
            EXPECT_EQ(NumberAt(c.x, c.y), c.number) << c.x << "," << c.y;
        }
    }
    // The paint's pass with ClickX = 1000 finds no cell.
    EXPECT_EQ(NumberAt(1000, 0), 0);
    // Columns and rows count from 0: 39 is 5 * 7 + 4, so it is the fourth number of the sixth
    // column.
    EXPECT_EQ(CellOfNumber(39).column, 5);
    EXPECT_EQ(CellOfNumber(39).row, 3);
}

// The five slots stay in ascending order with 0 for an empty one, so empty slots gather at the
// front. The return value lists the numbers whose state changed, and an empty list means that
// nothing did.
TEST(DataEntry, ClicksToggleNumbersAndKeepTheSlotsSorted) {
    EntryDraw e{};
    for (int n : {31, 3, 38, 12, 20}) ToggleEntryNumber(e, n);
    EXPECT_EQ(e, (EntryDraw{3, 12, 20, 31, 38}));
    EXPECT_FALSE(DescribeEntry(e).invalid);

    EXPECT_TRUE(ToggleEntryNumber(e, 7).empty()); // a sixth number is refused
    EXPECT_EQ(e, (EntryDraw{3, 12, 20, 31, 38}));

    EXPECT_EQ(ToggleEntryNumber(e, 20), std::vector<int>{20});
    // Taking out 20 frees a slot, and its 0 moves to the front, pushing 3 and 12 one place to the
    // right. One 0 is enough to make the entry invalid.
    EXPECT_EQ(e, (EntryDraw{0, 3, 12, 31, 38}));
    EXPECT_TRUE(DescribeEntry(e).invalid);

    ToggleEntryNumber(e, 25);
    EXPECT_EQ(e, (EntryDraw{3, 12, 25, 31, 38}));

    const EntryStateTexts valid = DescribeEntry(e);
    EXPECT_EQ(valid.slotTexts, (std::array<std::string, 5>{"  3 ", " 12 ", " 25 ", " 31 ", " 38 "}));
    // The valid text has blanks on both sides and starts three pixels further left than the
    // invalid one. Either text is drawn over the other in the window, so changing the blanks or
    // the positions can leave remains on the screen.
    EXPECT_EQ(valid.validity, "    Data is VALID and CAN be Saved   ");
    EXPECT_EQ(valid.validityX, 54);
    const EntryStateTexts empty = DescribeEntry(EntryDraw{});
    EXPECT_EQ(empty.slotTexts[0], "  0 ");
    EXPECT_EQ(empty.validity, "Data is INVALID and CAN'T be Saved");
    EXPECT_EQ(empty.validityX, 57);
}

class DataEntryView : public ProgramTest {
protected:
    void TearDown() override {
        // The writer is a global that a test here replaces with a failing one. Left in place, it
        // would make saves in later tests fail too.
        DurableDrawWriter = nullptr;
        ProgramTest::TearDown();
    }
    // Opens window 7, moves by the given commands, and opens the entry window over it.
    DataEntryWindow& openEntry(std::initializer_list<int> moves = {}) {
        open(1006);
        date = dynamic_cast<DateSelectWindow*>(CurrentAnalysisWindow());
        for (int id : moves) date->clickButton(id);
        // The entry window is reached through the date window's own button, so it takes over the
        // row the moves have selected. It can be looked up once settle() has run.
        date->clickButton(Cmd::ViewButton);
        settle();
        auto* w = dynamic_cast<DataEntryWindow*>(CurrentViewWindow());
        EXPECT_NE(w, nullptr);
        return *w;
    }
    // Client position inside number n's cell, away from its label.
    static std::pair<int, int> inside(int n) {
        // Cells are 41 pixels apart across and 39 down: 1 gives (57, 144) and 39 gives (262, 261).
        const GridCell c = CellOfNumber(n);
        return {41 * c.column + 57, 39 * c.row + 144};
    }
    void press(DataEntryWindow& w, int n) {
        const auto [x, y] = inside(n);
        w.pressLeftButton(x, y);
    }
    // Reads one pixel that is red while the number is in the entry and light grey otherwise. For
    // 20, in column 2 and row 5, that is (142, 354).
    Rgb markPixel(int n) {
        const GridCell c = CellOfNumber(n);
        return pixels().pixel(41 * c.column + 60, 39 * c.row + 159);
    }
    // Set by openEntry() and null before it. The fixture does not delete the window; it keeps the
    // pointer to look at the date window after a save.
    DateSelectWindow* date = nullptr;
};

TEST_F(DataEntryView, TheNewDrawRowOpensEmptyAndCannotBeSaved) {
    // Command 1022 goes one draw ahead, from the newest draw in row 260 to row 261, which stands
    // for the draw still to come.
    DataEntryWindow& w = openEntry({1022});
    EXPECT_EQ(ViewState, 13);
    EXPECT_EQ(EntryRow, 261);
    EXPECT_EQ(w.buttonIds(), (std::vector<int>{1000, 1017}));
    EXPECT_EQ(w.buttonRect(1000), (Rect{353, 140, 632, 220}));
    EXPECT_EQ(DateText, "Thursday February 27, 1997");
    EXPECT_EQ(w.entry(), (EntryDraw{}));
    EXPECT_TRUE(w.entryInvalid());
    EXPECT_EQ(pixels().pixel(1, 200), Red);
    EXPECT_EQ(markPixel(9), LightGrey);

    w.clickButton(1000);
    settle();
    // A save that succeeds goes back to the date window, so the entry window still being current
    // shows that the five zeros were refused.
    EXPECT_EQ(CurrentViewWindow(), &w);
    EXPECT_EQ(History.TotalDraws, 1000);
}

TEST_F(DataEntryView, PressesToggleNumbersAndRedrawTheStateAtOnce) {
    DataEntryWindow& w = openEntry({1022});
    for (int n : {3, 12, 20, 31, 38}) press(w, n);
    // Nothing may be left to repaint: the press draws the change itself, and the pixel checks
    // below read the result without a settle().
    EXPECT_TRUE(w.pendingInvalidation().empty());
    EXPECT_EQ(w.entry(), (EntryDraw{3, 12, 20, 31, 38}));
    EXPECT_FALSE(w.entryInvalid());
    EXPECT_EQ(markPixel(20), Red);
    EXPECT_EQ(pixelsOffAFreshPaint(), 0); // the valid line over the invalid one
    // The entry already holds five numbers, so a sixth changes neither the slots nor the mark in
    // its cell.
    press(w, 5);
    EXPECT_EQ(w.entry(), (EntryDraw{3, 12, 20, 31, 38}));
    EXPECT_EQ(markPixel(5), LightGrey);
    press(w, 20);
    EXPECT_EQ(w.entry(), (EntryDraw{0, 3, 12, 31, 38}));
    EXPECT_TRUE(w.entryInvalid());
    EXPECT_EQ(markPixel(20), LightGrey);
    EXPECT_EQ(pixelsOffAFreshPaint(), 0); // "  0 " over " 20 ", the invalid line over the valid one
    press(w, 25);
    EXPECT_EQ(w.entry(), (EntryDraw{3, 12, 25, 31, 38}));
    EXPECT_EQ(markPixel(25), Red);
    // Presses off the grid are remembered but change nothing.
    w.pressLeftButton(400, 300);
    EXPECT_EQ(w.clickX(), 400);
    EXPECT_EQ(w.entry(), (EntryDraw{3, 12, 25, 31, 38}));
}

TEST_F(DataEntryView, SavingAnUnchangedOldDrawKeepsItAndReturnsToTheDateWindow) {
    const Draw before = History.year(250);
    // Ten steps back lead from row 260 to row 250 and from index 999 to 989. Draw numbers are one
    // higher than indexes, so the same draw is also number 990, and both ways of reading it are
    // compared after the save.
    DataEntryWindow& w = openEntry({1021, 1021, 1021, 1021, 1021, 1021, 1021, 1021, 1021, 1021});
    EXPECT_EQ(EntryRow, 250);
    EXPECT_EQ(w.entry(), before.n);
    EXPECT_FALSE(w.entryInvalid());
    for (auto n : before.n) EXPECT_EQ(markPixel(n), Red) << int(n);
    w.clickButton(1000);
    settle();
    EXPECT_EQ(ViewState, 7);
    EXPECT_EQ(CurrentViewWindow(), nullptr);
    EXPECT_EQ(History.year(250), before);
    EXPECT_EQ(History.byNumber(990), before);
    EXPECT_EQ(EntryRow, 250);
    EXPECT_EQ(SelectedDraw, 989);
}

TEST_F(DataEntryView, EnteringTheNextDrawAppendsItAndSelectsIt) {
    DataEntryWindow& w = openEntry({1024});
    // Pressed out of order on purpose: the history must receive the numbers sorted.
    for (int n : {38, 2, 17, 9, 30}) press(w, n);
    w.clickButton(1000);
    settle();
    EXPECT_EQ(ViewState, 7);
    EXPECT_EQ(History.TotalDraws, 1001);
    EXPECT_EQ(History.byNumber(1001), (Draw{{2, 9, 17, 30, 38}}));
    // Appending moves the year table on by one: the new draw takes row 260, the row of the newest,
    // and row 261 is empty again for the next one.
    EXPECT_EQ(History.year(260), (Draw{{2, 9, 17, 30, 38}}));
    EXPECT_TRUE(History.year(NewDrawRow).empty());
    EXPECT_TRUE(History.invariantsHold());

    // Window 7 now stands on the new draw, the newest, and steps from the new total.
    EXPECT_EQ(EntryRow, 260);
    EXPECT_EQ(SelectedDraw, 1000);
    EXPECT_EQ(DateText, "Thursday February 27, 1997");
    // The date window steps by the total held in its own selection. If that stayed at 1000, going
    // one ahead could not reach index 1001.
    EXPECT_EQ(date->selection().totalDraws, 1001);
    date->clickButton(Cmd::OneAhead);
    EXPECT_EQ(EntryRow, 261);
    EXPECT_EQ(SelectedDraw, 1001);
    EXPECT_EQ(DateText, "Friday February 28, 1997");
    date->clickButton(Cmd::EightBack);
    EXPECT_EQ(EntryRow, 253);
    EXPECT_EQ(SelectedDraw, 993);
}

TEST_F(DataEntryView, AFailedSaveIsReportedAndKeepsTheEntry) {
    // Stands in for a write that fails: it fills in the error text, which the program has to show,
    // and returns false.
    DurableDrawWriter = [](int, const Draw&, std::string* error) {
        *error = "The draw could not be written.";
        return false;
    };
    std::string caption, text;
    platform::WindowSystem::setDialogHook([&](platform::OpenDialog& d) {
        caption = d.caption;
        text = d.texts.at(0);
        // The dialog has to be closed here for the click on Save to finish, so caption and text
        // are copied out first.
        d.clickOk();
    });
    DataEntryWindow& w = openEntry({1022});
    for (int n : {1, 2, 3, 4, 5}) press(w, n);
    w.clickButton(1000);
    settle();
    EXPECT_EQ(caption, "Enter New Data");
    EXPECT_EQ(text, "The draw could not be written.");
    EXPECT_EQ(CurrentViewWindow(), &w);
    EXPECT_EQ(ViewState, 13);
    EXPECT_EQ(w.entry(), (EntryDraw{1, 2, 3, 4, 5}));
    // The draw must not enter the history unless it has been written, and the numbers stay in the
    // window for another try.
    EXPECT_EQ(History.TotalDraws, 1000);
}

} // namespace
} // namespace tk
