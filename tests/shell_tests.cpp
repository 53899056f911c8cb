// Start-up state, the main window's guard, the shared commands and the window lifetimes; the
// bar charts' shared frame.
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "analyses/RandomSet.h"
#include "app/WindowCatalog.h"
#include "history/DrawHistory.h"
#include "resources/Resources.h"
#include "resources/Colours.h"
#include "shell/BarChartFrame.h"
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
    // About and the Help item of every window the main window opens.
    static std::vector<int> mainMenuItems() {
        std::vector<int> ids{Cmd::About};
        for (const WindowSpec& row : ProgramWindows())
            if (!row.isView()) ids.push_back(row.mainHelp.command);
        return ids;
    }
    bool mainMenuEnabled() {
        for (int id : mainMenuItems())
            if (!main->menuItemEnabled(id)) return false;
        return true;
    }
    bool mainMenuGrayed() {
        for (int id : mainMenuItems())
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
    std::vector<int> buttons; // one for each window the main window opens, in the catalogue's order
    for (const WindowSpec& row : ProgramWindows())
        if (!row.isView()) buttons.push_back(row.mainButton.id);
    buttons.push_back(Cmd::ExitProgram);
    EXPECT_EQ(main->buttonIds(), buttons);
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
    open(Cmd::RegressionAnalyzerButton);
    ASSERT_NE(stub(), nullptr);
    EXPECT_EQ(ViewState, 2);
    EXPECT_EQ(&front(), stub());
    EXPECT_TRUE(mainMenuGrayed());
    main->command(Cmd::FrequencyAnalyzerButton); // a main-window button while a window is open is ignored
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
    open(Cmd::RegressionAnalyzerButton);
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
    open(Cmd::RegressionAnalyzerButton);
    front().chooseMenuItem(623);
    front().clickButton(Cmd::Exit);
    settle();
    open(Cmd::RegressionAnalyzerButton);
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
    open(Cmd::RegressionAnalyzerButton);
    EXPECT_EQ(caption, "Application Error");
    EXPECT_EQ(text, "Error code = 8. Continue?");
    EXPECT_EQ(ViewState, 0);
    EXPECT_TRUE(mainMenuEnabled());
    EXPECT_EQ(&front(), main.get());
    open(Cmd::RegressionAnalyzerButton); // and the next attempt works
    EXPECT_EQ(ViewState, 2);
}

TEST_F(Shell, ExitProgramOnlyFromTheMainWindow) {
    open(Cmd::RegressionAnalyzerButton);
    main->command(Cmd::ExitProgram);
    EXPECT_EQ(ViewState, 2); // nothing happened; the loop is not running here, so no quit either
}

TEST_F(Shell, EveryHelpCommandOpensItsDialogFromItsMenu) {
    struct Case { const platform::MenuResource& menu; int id; const char* caption; };
    const Case cases[] = {
        {MainWindowMenu(), 109, "Frequency Analyses Help"},     {MainWindowMenu(), 113, "Frequency Chart Help"},
        {MainWindowMenu(), 115, "Enter New or Change Old Data Help"}, {MainWindowMenu(), 116, "Archives and Trend Graph Help"},
        {FrequencyChartSelectMenu(), 1131, "Frequency Chart - Select Date Help"}, {FrequencyChartMenu(), 1132, "Frequency Chart Help"},
        {EnterChangeSelectMenu(), 1151, "Enter New or Change Old Data - Select Date Help"},
        {DataEntryMenu(), 1152, "Enter New or Change Old Data Help"},
        {ArchivesSelectMenu(), 1161, "Archives and Trend Graph - Select Date Help"}, {TrendGraphMenu(), 1162, "Trend Graph Help"},
        {SkipTableMenu(), 117, "Skipping Habit Table Help"},   {RandomGeneratorMenu(), 118, "Random Number Generator Help"},
        {PatternsMenu(), 114, "'PATTERNS' Analyses Help"},    {MainWindowMenu(), 12, "About "},
    };
    for (const Case& c : cases) {
        main->setMenu(c.menu);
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

TEST(Resources, ATypedNameFindsItsResourceWhateverItsCase) {
    EXPECT_EQ(FindMenuOrNull("MENU5"), &FrequencyChartSelectMenu());
    EXPECT_EQ(FindMenuOrNull("Menu_3"), &DataEntryMenu());
    EXPECT_EQ(FindDialogOrNull("DIALOG_5A"), &FrequencyChartSelectHelpDialog());
    EXPECT_EQ(FindDialogOrNull("about"), &AboutDialog());
    EXPECT_EQ(FindMenuOrNull("menu10"), nullptr);
    EXPECT_EQ(FindDialogOrNull(""), nullptr);
    EXPECT_EQ(IconBitmap().width, 32);
    EXPECT_EQ(IconBitmap().height, 32);
}

// The bar charts' frame keeps its rows of labels after drawing them with a set of colours, and
// copies them from then on. A copy must be the pixels that drawing gives, under any clip, and rows
// drawn under a clip that cuts them must not be kept. Surfaces start with a pattern whose blue is
// 1, which no colour of the frame has, so a pixel the frame should have drawn shows.
TEST(BarChartFrame, KeptLabelRowsAreThePixelsThatDrawingThemGives) {
    using platform::Rect;
    const auto pattern = [](int x, int y) { return platform::rgb(x, y, 1); };
    const auto patterned = [&] {
        Surface s(640, 440);
        for (int y = 0; y < 440; ++y)
            for (int x = 0; x < 640; ++x) s.data()[y * s.stride() + x] = pattern(x, y);
        return s;
    };
    const Rect rows{0, 363, 638, 392};
    std::uint32_t seed = 12345;
    const auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
    };
    for (int k = 0; k < 12; ++k) {
        platform::Rgb colours[40]{};
        for (platform::Rgb& c : colours) c = platform::rgb(next(256), next(256), 2 + k); // a new set each case
        // Under a clip that cuts the rows: drawn, not kept.
        Surface cut = patterned();
        cut.setClip({next(300), 300 + next(80), 640, 440});
        DrawBarChartFrameWithLabels(cut, colours);
        // Drawn whole: every pixel of the rows is the frame's, and they are kept.
        Surface drawn = patterned();
        DrawBarChartFrameWithLabels(drawn, colours);
        for (int y = rows.top; y < rows.bottom; ++y)
            for (int x = rows.left; x < rows.right; ++x) ASSERT_NE(drawn.pixel(x, y), pattern(x, y)) << k << " at " << x << "," << y;
        // Copied, whole and under clips.
        for (int c = 0; c < 3; ++c) {
            Surface copied = patterned();
            Rect clip{0, 0, 640, 440};
            if (c > 0) clip = {next(640), 350 + next(40), 640 - next(300), 370 + next(70)};
            copied.setClip(clip);
            DrawBarChartFrameWithLabels(copied, colours);
            for (int y = 0; y < 440; ++y)
                for (int x = 0; x < 640; ++x) {
                    const platform::Rgb expected = clip.contains(x, y) ? drawn.pixel(x, y) : pattern(x, y);
                    ASSERT_EQ(copied.pixel(x, y), expected) << k << "/" << c << " at " << x << "," << y;
                }
        }
    }
}

// A chart's bars drawn with the frame's fill and their level lines beneath the bars to their
// left must be the pixels of the frame, the chart's headers and ticks, then each bar and its level
// line in turn: for bars in the open area and for bars that reach into the headers or below the
// foot (which are drawn in turn), stubs and empty bars, level lines on any row, with the label
// rows drawn and copied, under clips that hold the chart or cut it.
TEST(BarChartFrame, BarsWithTheFrameAreTheBarsDrawnInTurn) {
    std::uint32_t seed = 977;
    const auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
    };
    const Rgb colours[] = {Purple, DarkBlue, DarkRed};
    for (int k = 0; k < 60; ++k) {
        platform::Rgb labels[40]{};
        for (platform::Rgb& c : labels) c = platform::rgb(next(256), 3 + k, next(256)); // a new set each case
        struct Bar {
            int x, top;
            std::optional<int> level;
        };
        std::vector<Bar> bars;
        const int skipped = next(45), levelLeft = k % 3 ? 41 : 44;
        for (int n = 39; n >= 1; --n) {
            if (n == skipped) continue;
            int top = 20 + next(337); // rows 21..355, the stub at 356
            if (k % 5 == 0 && next(20) == 0) top = next(20); // into the headers
            if (k % 7 == 0 && next(20) == 0) top = 357 + next(40); // below the foot
            if (next(15) == 0) top = kBarFoot; // nothing drawn
            std::optional<int> level;
            // Level lines on the bar's top row or the one above it, anywhere above it, or (in every
            // other case) anywhere at all, which may cross the bar.
            if (next(4) != 0) level = next(3) != 0 ? top - next(2) : k % 2 ? 5 + next(350) : 5 + next(std::max(1, top - 5));
            bars.push_back({BarX(n), top, level});
        }
        const Rgb colour = colours[k % 3];
        const platform::Rect clip = k % 4 ? platform::Rect{0, 0, 640, 440} : platform::Rect{next(200), next(200), 400 + next(240), 250 + next(190)};
        const auto rest = [&](Surface& s) { // what the charts draw between the frame and the bars
            DrawText(s, DarkRed, 50, 5, "Number of Times Numbers Drawn");
            DrawText(s, Purple, 3, 347 - next(330), "1234");
            DrawLine(s, 35, 100, 39, 100, PenStyle::Solid, 1, Purple);
        };
        for (int paint = 0; paint < 2; ++paint) { // drawn, then the label rows copied
            Surface inTurn(640, 440), withFrame(640, 440);
            inTurn.setClip(clip);
            withFrame.setClip(clip);
            const std::uint32_t restSeed = seed;
            DrawBarChartFrameWithLabels(inTurn, labels);
            rest(inTurn);
            for (const Bar& b : bars) {
                DrawLine(inTurn, b.x, kBarFoot, b.x, b.top, PenStyle::Solid, 3, colour);
                if (b.level) DrawLine(inTurn, levelLeft, *b.level, b.x, *b.level, PenStyle::Dotted, 1, Magenta);
            }
            seed = restSeed;
            ChartBars chart(colour, levelLeft);
            for (const Bar& b : bars) chart.add(b.x, b.top, b.level);
            DrawBarChartFrameWithLabels(withFrame, labels, chart.runs());
            rest(withFrame);
            chart.draw(withFrame);
            for (int y = 0; y < 440; ++y)
                for (int x = 0; x < 640; ++x)
                    ASSERT_EQ(withFrame.pixel(x, y), inTurn.pixel(x, y)) << "case " << k << " paint " << paint << " at " << x << "," << y;
        }
    }
}

} // namespace
} // namespace tk
