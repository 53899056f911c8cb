// Every menu of the program, as data. Texts stand exactly as the user sees them, leading blanks
// included; the "Help" pop-up goes to the right end of the bar.
#include <algorithm>
#include <string>

#include "resources/CommandIds.h"
#include "resources/Resources.h"

namespace tk {

using platform::MenuItem;
using platform::MenuPopup;
using platform::MenuResource;

namespace {

// Wraps a single command in a "Help" pop-up. The inner empty braces mean the item has no sub-menu,
// and the final true is what marks the pop-up for the right end of the bar.
MenuPopup help(int id, const char* text) { return {"Help", {{id, text, {}}}, true}; }

// Splits the 39 numbers into sub-menus of seven, the last holding four: group 5 starts at 7 * 5 +
// 1 = 36, and std::min stops it at 39 instead of 42.
MenuPopup numberToTest() {
    static const char* const titles[] = {"   1    2    3    4    5    6    7", "   8    9  10  11  12  13  14",
                                         " 15  16  17  18  19  20  21",        " 22  23  24  25  26  27  28",
                                         " 29  30  31  32  33  34  35",        " 36  37  38  39"};
    MenuPopup popup{"Number to Test", {}, false};
    for (int group = 0; group < 6; ++group) {
        // A heading has id 0 because it opens a sub-menu and stands for no command. Its title
        // lists the numbers by hand and must agree with the loop below.
        MenuItem sub{0, titles[group], {}};
        for (int n = 7 * group + 1; n <= std::min(39, 7 * group + 7); ++n) {
            std::string text = std::to_string(n);
            // The blanks make up for the missing digit beside 10 to 14 in the same sub-menu; 1 to
            // 7 have a sub-menu to themselves and need none.
            if (n == 8 || n == 9) text = "  " + text;
            // Number 39 gets 601 - 1 + 39 = 639, which is Cmd::NumberLast.
            sub.items.push_back({Cmd::NumberFirst - 1 + n, text, {}});
        }
        popup.items.push_back(std::move(sub));
    }
    return popup;
}

// Ids 301 to 304 follow the order of the distances, so 303 means 500 draws. The leading blanks
// line the shorter numbers up with 1000.
MenuPopup goBack() {
    return {"Go Back", {{Cmd::GoBackFirst, "  100 Draws", {}},
                       {Cmd::GoBackFirst + 1, "  200 Draws", {}},
                       {Cmd::GoBackFirst + 2, "  500 Draws", {}},
                       {Cmd::GoBackLast, "1000 Draws", {}}}, false};
}

// Keeps the distances in the same order as goBack, so the same offset in either range means the
// same distance.
MenuPopup goForward() {
    return {"Go Forward", {{Cmd::GoForwardFirst, "  100 Draws", {}},
                          {Cmd::GoForwardFirst + 1, "  200 Draws", {}},
                          {Cmd::GoForwardFirst + 2, "  500 Draws", {}},
                          {Cmd::GoForwardLast, "1000 Draws", {}}}, false};
}

// The order is fixed by the ids: 103 - 100 is period 3, 65 draws, and the period buttons reach the
// same period as 719 - 716.
MenuPopup timePeriod() {
    return {"Time-Period",
            {{Cmd::PeriodMenuFirst, "Past Year - 260 Draws", {}},
             {Cmd::PeriodMenuFirst + 1, "Past 6 Months - 130 Draws", {}},
             {Cmd::PeriodMenuFirst + 2, "Past 3 Months - 65 Draws", {}},
             {Cmd::PeriodMenuFirst + 3, "Past 6 Weeks - 30 Draws", {}},
             {Cmd::PeriodMenuFirst + 4, "Past 3 Weeks - 15 Draws", {}},
             {Cmd::PeriodMenuLast, "Since March 20, 1992", {}}},
            false};
}

} // namespace

// The Help items do not stand in id order: 117 comes before 116 and 115. A command therefore has
// to be read from the item's id, not worked out from its position.
const MenuResource& MainWindowMenu() {
    static const MenuResource menu{"menum",
        {{"About", {{Cmd::About, "About Tarnwick Lottery Analyzer", {}}}, false},
         {"Help",
          {{Cmd::FrequencyAnalyzerHelp, "Frequency Analyzer Help", {}},
           {Cmd::RegressionAnalyzerHelp, "Regression Analyzer Help", {}},
           {Cmd::ConjunctionAnalyzerHelp, "Conjunction Analyzer Help", {}},
           {Cmd::OverdueChartHelp, "'OVERDUE' Chart Help", {}},
           {Cmd::FrequencyChartMainHelp, "Frequency Chart Help", {}},
           {Cmd::PatternsHelp, "'Patterns' Help", {}},
           {Cmd::SkipTableHelp, "Skipping Habit Table Help", {}},
           {Cmd::ArchivesMainHelp, "Archives and Trend Graph Help", {}},
           {Cmd::EnterChangeMainHelp, "Enter New or Change Old Data Help", {}},
           {Cmd::RandomGeneratorHelp, "Random Generator Help", {}}},
          true}}};
    return menu;
}

// Uses the same id as the matching item in MainWindowMenu, so one command covers both places.
const MenuResource& FrequencyAnalyzerMenu() {
    static const MenuResource menu{"menu1", {help(Cmd::FrequencyAnalyzerHelp, "Frequency Analyzer Help")}};
    return menu;
}

// numberToTest returns a fresh pop-up, so each menu that uses it owns its own copy.
const MenuResource& RegressionAnalyzerMenu() {
    static const MenuResource menu{"menu2", {numberToTest(), help(Cmd::RegressionAnalyzerHelp, "Regression Analyzer Help")}};
    return menu;
}

const MenuResource& ConjunctionAnalyzerMenu() {
    static const MenuResource menu{"menu3", {help(Cmd::ConjunctionAnalyzerHelp, "Conjunction Analyzer Help")}};
    return menu;
}

const MenuResource& OverdueChartMenu() {
    static const MenuResource menu{"menu4", {help(Cmd::OverdueChartHelp, "'OVERDUE' Chart Help")}};
    return menu;
}

// Has its own help id, 1131 instead of the main window's 113, because the help here also covers
// choosing the date.
const MenuResource& FrequencyChartSelectMenu() {
    static const MenuResource menu{"menu5", {goBack(), goForward(), help(Cmd::FrequencyChartSelectHelp, "Frequency Chart - Select Date Help")}};
    return menu;
}

const MenuResource& PatternsMenu() {
    static const MenuResource menu{"menu6", {help(Cmd::PatternsHelp, "Patterns Help")}};
    return menu;
}

const MenuResource& EnterChangeSelectMenu() {
    static const MenuResource menu{"menu7", {help(Cmd::EnterChangeSelectHelp, "Entering New or Changing Old Data Help")}};
    return menu;
}

const MenuResource& ArchivesSelectMenu() {
    static const MenuResource menu{"menu8", {goBack(), goForward(), help(Cmd::ArchivesSelectHelp, "Archives and Trend Graph - Select Date Help")}};
    return menu;
}

// The one menu with both a number and a period to choose.
const MenuResource& SkipTableMenu() {
    static const MenuResource menu{"menu9", {numberToTest(), timePeriod(), help(Cmd::SkipTableHelp, "Skipping Habit Table Help")}};
    return menu;
}

const MenuResource& RandomGeneratorMenu() {
    static const MenuResource menu{"menu0", {help(Cmd::RandomGeneratorHelp, "Random Number Generator Help")}};
    return menu;
}

const MenuResource& FrequencyChartMenu() {
    static const MenuResource menu{"menu_1", {help(Cmd::FrequencyChartHelp, "Frequency Chart Help")}};
    return menu;
}

const MenuResource& TrendGraphMenu() {
    static const MenuResource menu{"menu_2", {numberToTest(), help(Cmd::TrendGraphHelp, "Trend Graph Help")}};
    return menu;
}

const MenuResource& DataEntryMenu() {
    static const MenuResource menu{"menu_3", {help(Cmd::DataEntryHelp, "Enter New or Change Old Data Help")}};
    return menu;
}

// Lists the menus by hand, so a new one must be added here. The first call builds them all, and
// the pointers stay valid until the program exits.
const std::vector<const MenuResource*>& AllMenus() {
    static const std::vector<const MenuResource*> menus{
        &MainWindowMenu(), &FrequencyAnalyzerMenu(), &RegressionAnalyzerMenu(),
        &ConjunctionAnalyzerMenu(), &OverdueChartMenu(), &FrequencyChartSelectMenu(),
        &PatternsMenu(), &EnterChangeSelectMenu(), &ArchivesSelectMenu(),
        &SkipTableMenu(), &RandomGeneratorMenu(), &FrequencyChartMenu(),
        &TrendGraphMenu(), &DataEntryMenu(),
    };
    return menus;
}

} // namespace tk
