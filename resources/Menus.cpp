// Every menu of the program, as data. Texts stand exactly as the user sees them, leading blanks
// included; the "Help" pop-up goes to the right end of the bar.
#include <algorithm>
#include <string>

#include "resources/Resources.h"

namespace tk {

using platform::MenuItem;
using platform::MenuPopup;
using platform::MenuResource;

namespace {

MenuPopup help(int id, const char* text) { return {"Help", {{id, text, {}}}, true}; }

MenuPopup numberToTest() {
    static const char* const titles[] = {"   1    2    3    4    5    6    7", "   8    9  10  11  12  13  14",
                                         " 15  16  17  18  19  20  21",        " 22  23  24  25  26  27  28",
                                         " 29  30  31  32  33  34  35",        " 36  37  38  39"};
    MenuPopup popup{"Number to Test", {}, false};
    for (int group = 0; group < 6; ++group) {
        MenuItem sub{0, titles[group], {}};
        for (int n = 7 * group + 1; n <= std::min(39, 7 * group + 7); ++n) {
            std::string text = std::to_string(n);
            if (n == 8 || n == 9) text = "  " + text;
            sub.items.push_back({600 + n, text, {}});
        }
        popup.items.push_back(std::move(sub));
    }
    return popup;
}

MenuPopup goBack() {
    return {"Go Back", {{301, "  100 Draws", {}}, {302, "  200 Draws", {}}, {303, "  500 Draws", {}}, {304, "1000 Draws", {}}}, false};
}

MenuPopup goForward() {
    return {"Go Forward", {{401, "  100 Draws", {}}, {402, "  200 Draws", {}}, {403, "  500 Draws", {}}, {404, "1000 Draws", {}}}, false};
}

MenuPopup timePeriod() {
    return {"Time-Period",
            {{101, "Past Year - 260 Draws", {}},
             {102, "Past 6 Months - 130 Draws", {}},
             {103, "Past 3 Months - 65 Draws", {}},
             {104, "Past 6 Weeks - 30 Draws", {}},
             {105, "Past 3 Weeks - 15 Draws", {}},
             {106, "Since March 20, 1992", {}}},
            false};
}

} // namespace

const std::vector<MenuResource>& AllMenus() {
    static const std::vector<MenuResource> menus{
        {"menum",
         {{"About", {{12, "About Tarnwick Lottery Analyzer", {}}}, false},
          {"Help",
           {{109, "Frequency Analyzer Help", {}},
            {110, "Regression Analyzer Help", {}},
            {111, "Conjunction Analyzer Help", {}},
            {112, "'OVERDUE' Chart Help", {}},
            {113, "Frequency Chart Help", {}},
            {114, "'Patterns' Help", {}},
            {117, "Skipping Habit Table Help", {}},
            {116, "Archives and Trend Graph Help", {}},
            {115, "Enter New or Change Old Data Help", {}},
            {118, "Random Generator Help", {}}},
           true}}},
        {"menu1", {help(109, "Frequency Analyzer Help")}},
        {"menu2", {numberToTest(), help(110, "Regression Analyzer Help")}},
        {"menu3", {help(111, "Conjunction Analyzer Help")}},
        {"menu4", {help(112, "'OVERDUE' Chart Help")}},
        {"menu5", {goBack(), goForward(), help(1131, "Frequency Chart - Select Date Help")}},
        {"menu6", {help(114, "Patterns Help")}},
        {"menu7", {help(1151, "Entering New or Changing Old Data Help")}},
        {"menu8", {goBack(), goForward(), help(1161, "Archives and Trend Graph - Select Date Help")}},
        {"menu9", {numberToTest(), timePeriod(), help(117, "Skipping Habit Table Help")}},
        {"menu0", {help(118, "Random Number Generator Help")}},
        {"menu_1", {help(1132, "Frequency Chart Help")}},
        {"menu_2", {numberToTest(), help(1162, "Trend Graph Help")}},
        {"menu_3", {help(1152, "Enter New or Change Old Data Help")}},
    };
    return menus;
}

} // namespace tk
