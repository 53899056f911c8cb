// The help dialogs and the About box, as data. Positions and sizes are dialog units.
#include "resources/Resources.h"

namespace tk {

using platform::DialogControl;
using platform::DialogResource;
using Kind = DialogControl::Kind;

// The resource is a function-local static: the first call builds it, later calls return the same
// object, and it lives until the program ends, so its address can be kept, as AllDialogs does. The
// other dialog functions here work the same way.
const DialogResource& FrequencyAnalyzerHelpDialog() {
    // After the name and title come left, top, width and height; the controls use the same order,
    // measured from the dialog's own corner. The 40-unit OK button is centred by hand: (164 - 40)
    // / 2 = 62, so a new width means a new left edge for the button.
    static const DialogResource dialog{"DIALOG_1", "Frequency Analyses Help", 74, 14, 164, 43,
        {
            {Kind::Text, 6, 3, 157, 18,
                "Analyze how many Times Numbers were drawn during Indicated Number of Draws."},
            {Kind::OkButton, 62, 22, 40, 18, "OK"},
        }};
    return dialog;
}

// Seven paragraphs, each placed by its own fixed top. Nothing flows: a text that grows by a line
// needs about 9 more units of height, and the paragraphs and button below it, and the dialog's
// height, must grow or move by as much.
const DialogResource& RegressionAnalyzerHelpDialog() {
    // The button ends at 132 + 18 = 150 in a dialog 151 high, so there is no spare room for
    // another line. The closing paragraph quotes the title of the pop-up that numberToTest builds
    // for RegressionAnalyzerMenu; the two have to be renamed together.
    static const DialogResource dialog{"DIALOG_2", "Regression Analyses Help", 22, 14, 274, 151,
        {
            {Kind::Text, 6, 3, 264, 9,
                "Analyze Frequency and Regression of Drawings for Indicated Number of Draws."},
            {Kind::Text, 6, 16, 254, 18,
                "Colored Text show Regression Factor, Correlation Coefficient, and Frequency (Expected Frequency in Brackets) of Drawing for Indicated Number."},
            {Kind::Text, 6, 35, 213, 9,
                "Each Color is attributed to a Particular Number of Tested Draws."},
            {Kind::Text, 6, 45, 259, 18,
                "Positive Regression Factor means Increasing the Number Drawing Frequency in Tested Drawings, Negative means Decreasing."},
            {Kind::Text, 6, 64, 265, 27,
                "Correlation Coefficient indicates how Closely the Line of Regression is Related to Actual Increasing or Decreasing of Drawing Frequency. In Brackets Correlation Coefficient shown in Percents. The Best Possible Correlation = 1 or -1 (100 %)."},
            {Kind::Text, 6, 92, 244, 18,
                "Graphic Representation of Regression for Particular Set of Drawings is shown on Graph as a Colored Line. Vertical Lines show Actual Drawings."},
            {Kind::Text, 6, 113, 250, 18,
                "To select Number for Testing use: Up/Dn Buttons, or choose a Number from Pop-Up 'Number to Test' Menu."},
            {Kind::OkButton, 117, 132, 40, 18, "OK"},
        }};
    return dialog;
}

// Explains selection by mouse only, in line with ConjunctionAnalyzerMenu, which has a Help pop-up
// but no 'Number to Test' one. Giving that menu such a pop-up would leave this text incomplete.
const DialogResource& ConjunctionAnalyzerHelpDialog() {
    static const DialogResource dialog{"DIALOG_3", "Conjunction Analyses Help", 68, 14, 182, 69,
        {
            {Kind::Text, 6, 3, 177, 18,
                "Analyze how many Times Numbers were drawn with Particular Number during Indicated Number of Draws."},
            {Kind::Text, 6, 24, 164, 24,
                "Select Number to test by Clicking the Left Mouse Button over the Number or Vertical Line on Graph for that Number."},
            {Kind::OkButton, 71, 47, 40, 18, "OK"},
        }};
    return dialog;
}

// The rating scale appears here only as prose, so a change to its ends or its direction has to be
// repeated in this string by hand.
const DialogResource& OverdueChartHelpDialog() {
    static const DialogResource dialog{"DIALOG_4", "'OVERDUE' Chart Analyses Help", 67, 14, 186, 86,
        {
            {Kind::Text, 6, 3, 172, 26,
                "Analyze which Numbers are 'OVERDUE' for Drawing and Should be drawn in Near Future, if there is a Tendency for the Frequencies to become 'Equal'."},
            {Kind::Text, 6, 35, 180, 28,
                "Numbers are rated from 0 to 10, 0 meaning very 'HOT' Number, drawn very Often Recently, and 10 meaning very 'COLD' Number, 'OVERDUE' for Drawing(?)."},
            {Kind::OkButton, 73, 67, 40, 18, "OK"},
        }};
    return dialog;
}

// The frequency chart has three help texts to go with three command ids: 113 in MainWindowMenu,
// 1131 in FrequencyChartSelectMenu and 1132 in FrequencyChartMenu. This one gives just the order
// of the two steps, date first and chart second; how to pick the date is left to the next dialog.
const DialogResource& FrequencyChartMainHelpDialog() {
    // With an odd width the centring drops the half unit: (187 - 40) / 2 = 73.5, and the button
    // stands at 73. The other odd-width dialogs do the same.
    static const DialogResource dialog{"DIALOG_5", "Frequency Chart Help", 67, 14, 187, 52,
        {
            {Kind::Text, 6, 3, 175, 18,
                "Analyze Number of Times Numbers were drawn from Friday March 20, 1992 to Selected Date."},
            {Kind::Text, 6, 24, 185, 9,
                "First select End-Date for the Chart, then View the Chart."},
            {Kind::OkButton, 73, 34, 40, 18, "OK"},
        }};
    return dialog;
}

// The distances quoted here are those of goBack and goForward (100, 200, 500 and 1000 draws), and
// the button steps of 1 and 8 are those of Cmd::OneBack to Cmd::EightAhead. They are plain text,
// so a change to a menu or button has to be made here too.
const DialogResource& FrequencyChartSelectHelpDialog() {
    // A left edge of 12 instead of 6 indents the two ways of moving under "To select Date:"; the
    // closing instruction returns to 6 because it applies after either of them.
    static const DialogResource dialog{"DIALOG_5a", "Frequency Chart - Select Date Help", 65, 14, 191, 149,
        {
            {Kind::Text, 6, 3, 172, 18,
                "Analyze Number of Times Numbers were drawn from Friday March 20, 1992 to Selected Date."},
            {Kind::Text, 6, 23, 118, 9,
                "First select End-Date for the Chart."},
            {Kind::Text, 6, 35, 53, 9,
                "To select Date:"},
            {Kind::Text, 12, 47, 169, 27,
                "Use 'Go Back' or/and 'Go Forward' Pop-Up Menus. Choose: go 100, 200, 500, or 1000 Draws Back or Forward, or/and"},
            {Kind::Text, 12, 73, 178, 36,
                "Click Left Mouse Button over Buttons Indicating to go: 1 Draw Back, 8 Draws Back, 1 Draw Ahead,8 Draws Ahead, to First Entered Draw (Friday March 20, 1992), or to Last Entered Draw."},
            {Kind::Text, 6, 115, 169, 18,
                "When Date is selected click on 'View Chart' Button to View the Chart."},
            {Kind::OkButton, 75, 131, 40, 18, "OK"},
        }};
    return dialog;
}

// Repeats the opening sentence of the two dialogs before it and drops the selection steps, as the
// date is already chosen once the chart is open. The date of the first draw is written out in each
// of these strings, in two later dialogs and in the timePeriod menu, so changing it means editing
// them all.
const DialogResource& FrequencyChartHelpDialog() {
    static const DialogResource dialog{"DIALOG_5b", "Frequency Chart Help", 67, 14, 181, 42,
        {
            {Kind::Text, 6, 3, 172, 18,
                "Analyze Number of Times Numbers were drawn from Friday March 20, 1992 to Selected Date."},
            {Kind::OkButton, 70, 23, 40, 18, "OK"},
        }};
    return dialog;
}

// The text names the magenta lines and the yellow highlight, and a span of 260 draws, so
// recolouring the window or changing its span means rewording this dialog.
const DialogResource& PatternsHelpDialog() {
    static const DialogResource dialog{"DIALOG_6", "'PATTERNS' Analyses Help", 63, 14, 197, 86,
        {
            {Kind::Text, 6, 3, 173, 9,
                "Analyze 'Patterns' composed from Past 260 Draws."},
            {Kind::Text, 6, 17, 189, 27,
                "Each Small Vertical Magenta Line represents one Draw of a Number. Numbers are each in One Row of Magenta Lines. Indicated Number is Highlighted with Yellow Color."},
            {Kind::Text, 6, 49, 184, 18,
                "To change Indicated Number click the Left Mouse Button over the Row or Draw of Interest."},
            {Kind::OkButton, 78, 67, 40, 18, "OK"},
        }};
    return dialog;
}

// First of three texts for data entry, matching ids 115, 1151 and 1152. It gives the order that
// the windows follow: select the date, enter the numbers, save.
const DialogResource& EnterChangeMainHelpDialog() {
    static const DialogResource dialog{"DIALOG_7", "Enter New or Change Old Data Help", 95, 14, 132, 74,
        {
            {Kind::Text, 6, 3, 116, 18,
                "Entering Numbers of New Draw or Changing Number(s) of Old Data."},
            {Kind::Text, 6, 25, 123, 27,
                "First Select Date for Input, then Enter New or Change Old Number(s), and Finally Save the Input."},
            {Kind::OkButton, 46, 54, 40, 18, "OK"},
        }};
    return dialog;
}

// Mentions buttons and no pop-up menus, because EnterChangeSelectMenu holds only Help: goBack and
// goForward are not part of it. The limit of 260 draws back is stated here as text and is not
// enforced by this data.
const DialogResource& EnterChangeSelectHelpDialog() {
    static const DialogResource dialog{"DIALOG_7a", "Enter New or Change Old Data - Select Date Help", 57, 14, 207, 112,
        {
            {Kind::Text, 6, 3, 198, 9,
                "Enter New or Change Old Number(s) (up to 260 Draws Back)."},
            {Kind::Text, 6, 16, 102, 9,
                "First select Date for Changes."},
            {Kind::Text, 17, 29, 58, 9,
                "To select Date:"},
            {Kind::Text, 17, 42, 177, 27,
                "Click Left Mouse Button over Buttons Indicating to go: 1 Draw Back, 8 Draws Back, 1 Draw Ahead, 8 Draws Ahead, or to Last Entered Draw."},
            {Kind::Text, 6, 74, 192, 18,
                "When Date is selected click on 'Enter/Change Data' Button to do the Input."},
            {Kind::OkButton, 83, 92, 40, 18, "OK"},
        }};
    return dialog;
}

// Quotes a status message and two button captions that the user has to find on the screen, so they
// must match the entry window's wording exactly. 'Save New Data and Exit' is the caption noted
// beside Cmd::SaveEntry.
const DialogResource& DataEntryHelpDialog() {
    // The button ends at 103 + 18 = 121, exactly the dialog's height, so anything added above it
    // needs a taller dialog.
    static const DialogResource dialog{"DIALOG_7b", "Enter New or Change Old Data Help", 19, 14, 280, 121,
        {
            {Kind::Text, 6, 3, 181, 9,
                "Enter New or Change Old Numbers for Selected Date."},
            {Kind::Text, 6, 17, 250, 18,
                "New Numbers: to enter Number click Left Mouse Button over the Number. Selected Number will be inside Red Rectangle."},
            {Kind::Text, 6, 38, 262, 27,
                "Old Numbers: to change Number First deselect Unwanted Number by clicking Left Mouse Button over the Number. Red Rectangle should disappear. Select New Number by Clicking Left Mouse Button over Desired Number."},
            {Kind::Text, 6, 62, 260, 9,
                "Selected Number will be Inside a Red Rectangle."},
            {Kind::Text, 6, 74, 265, 27,
                "When done, and Input is Valid, Message: 'Data is VALID and CAN be Saved' appears. Now, save New Input by Clicking 'Save New Data and Exit' (top) Button. To abandon Entering just Click 'Exit without Saving' Button."},
            {Kind::OkButton, 120, 103, 40, 18, "OK"},
        }};
    return dialog;
}

// Runs parallel to FrequencyChartMainHelpDialog with one difference to preserve when editing: here
// the selected date is where the graph starts, while there it is where the chart ends.
const DialogResource& ArchivesMainHelpDialog() {
    static const DialogResource dialog{"DIALOG_8", "Archives and Trend Graph Help", 86, 14, 149, 63,
        {
            {Kind::Text, 6, 3, 143, 18,
                "Analyze Frequency Trend Graph of Number Drawing from Selected Date."},
            {Kind::Text, 6, 24, 140, 18,
                "First select Start-Date for Graph, then View the Graph."},
            {Kind::OkButton, 54, 42, 40, 18, "OK"},
        }};
    return dialog;
}

// Gives the same navigation advice as FrequencyChartSelectHelpDialog, since ArchivesSelectMenu
// also combines goBack and goForward. The strings are separate copies, so a change to the
// navigation has to be made in both dialogs.
const DialogResource& ArchivesSelectHelpDialog() {
    static const DialogResource dialog{"DIALOG_8a", "Archives and Trend Graph - Select Date Help", 65, 14, 190, 151,
        {
            {Kind::Text, 6, 3, 170, 18,
                "Analyze Frequency Trend of Numbers Drawing from Selected Date."},
            {Kind::Text, 6, 27, 122, 9,
                "First select Start-Date for the Graph."},
            {Kind::Text, 6, 39, 57, 9,
                "To select Date:"},
            {Kind::Text, 10, 49, 165, 27,
                "Use 'Go Back' or/and 'Go Forward' Pop-Up Menus. Choose: go 100, 200, 500, or 1000 Draws Back or Forward, or/and"},
            {Kind::Text, 10, 74, 176, 36,
                "Click Left Mouse Button over Buttons Indicating to go: 1 Draw Back, 8 Draws Back, 1 Draw Ahead, 8 Draws Ahead, to First Entered Draw (Friday March 20, 1992), or to the Last Entered Draw."},
            {Kind::Text, 6, 112, 167, 18,
                "When Date is Selected click on 'View Graph' Button to View the Graph."},
            {Kind::OkButton, 75, 130, 40, 18, "OK"},
        }};
    return dialog;
}

// Leaves out date selection, which is done before the graph opens, and explains choosing a number
// instead, because TrendGraphMenu carries the numberToTest pop-up. The red line is named in the
// text and has to stay red for the explanation to hold.
const DialogResource& TrendGraphHelpDialog() {
    static const DialogResource dialog{"DIALOG_8b", "Trend Graph Help", 76, 14, 169, 102,
        {
            {Kind::Text, 6, 3, 141, 17,
                "Graph shows Frequency Trend of Number Drawing between two Indicated Dates."},
            {Kind::Text, 6, 25, 164, 27,
                "When Red Line goes Up, it means the Frequency of Drawing a Particular Number was Increasing, when it goes Down, Frequency was Decreasing."},
            {Kind::Text, 6, 55, 128, 27,
                "To select Number for Testing use: Up/Dn Buttons, or choose a Number from Pop-Up 'Number to Test' Menu."},
            {Kind::OkButton, 64, 83, 40, 18, "OK"},
        }};
    return dialog;
}

// The numbers 1 to 6 in the list equal the period ids of the timePeriod menu: command 101 - 100 is
// period 1, the past 260 draws, and 106 - 100 is period 6, everything since the first draw.
// Reordering the menu means renumbering this list.
const DialogResource& SkipTableHelpDialog() {
    // The selections form a grid with columns at 15, 82 and 152 and rows at 40, 52 and 64. The
    // heading "Possible Selections:" takes the first cell, ending at 6 + 71 = 77, which is why
    // items 1 and 2 start in the second column.
    static const DialogResource dialog{"DIALOG_9", "Skipping Habit Table Help", 54, 14, 217, 117,
        {
            {Kind::Text, 6, 4, 205, 18,
                "Analyze Skipping Habit of Drawing of Particular Number during Indicated Number of Draws."},
            {Kind::Text, 6, 27, 195, 9,
                "Select Number of Draws from 'Draws to Test' Pop-Up Menu."},
            {Kind::Text, 6, 40, 71, 9,
                "Possible Selections:"},
            {Kind::Text, 82, 40, 62, 9,
                "1. Past 260 Draws"},
            {Kind::Text, 152, 40, 63, 9,
                "2. Past 130 Draws"},
            {Kind::Text, 15, 52, 59, 9,
                "3. Past 65 Draws"},
            {Kind::Text, 82, 52, 60, 9,
                "4. Past 30 Draws"},
            {Kind::Text, 152, 52, 60, 9,
                "5. Past 15 Draws"},
            {Kind::Text, 15, 64, 122, 9,
                "6. Since Friday March 20, 1992"},
            {Kind::Text, 6, 77, 200, 18,
                "To select Number for Testing use: Up/Dn Buttons, or choose a Number from Pop-Up 'Number to Test' Menu."},
            {Kind::OkButton, 88, 96, 40, 18, "OK"},
        }};
    return dialog;
}

// The name ends in 0, following 1 to 9 for the windows before it; RandomGeneratorMenu is named
// "menu0" in the same way.
const DialogResource& RandomGeneratorHelpDialog() {
    static const DialogResource dialog{"DIALOG_0", "Random Number Generator Help", 79, 14, 163, 61,
        {
            {Kind::Text, 6, 3, 129, 9,
                "Generate a Set of 5 Random Numbers."},
            {Kind::Text, 6, 16, 155, 18,
                "To generate New Set of Random Numbers click on 'Generate New Random Numbers' Button."},
            {Kind::OkButton, 61, 38, 40, 18, "OK"},
        }};
    return dialog;
}

// Unlike the help dialogs, this one uses a frame, centred texts and an icon. The trailing blank in
// the title "About " is part of the string, so a comparison with the title has to include it.
const DialogResource& AboutDialog() {
    // The layout is symmetric about the middle of the 141-unit width: the frame leaves 5 units on
    // each side (5 + 131 + 5), and the icon's centre lies at 62 + 8 = 70. The frame ends at 8 +
    // 106 = 114, which keeps the button at 121 outside it.
    static const DialogResource dialog{"About", "About ", 89, 14, 141, 145,
        {
            {Kind::BlackFrame, 5, 8, 131, 106, ""},
            {Kind::CentredText, 7, 15, 127, 9, "Tarnwick Lottery Analyzer"},
            {Kind::Icon, 62, 40, 16, 16, "TK"},
            {Kind::CentredText, 20, 64, 100, 10, "for MS-Windows 3.0 and Up"},
            {Kind::OkButton, 50, 121, 40, 18, "OK"},
        }};
    return dialog;
}

// Collects the dialogs in the order they are defined above. Nothing registers itself, so a new
// dialog function has to be added to this list by hand or code that walks the list will miss it.
const std::vector<const DialogResource*>& AllDialogs() {
    // Filling the list calls each dialog function, so the first use builds all the dialogs at
    // once. The pointers refer to their statics and are never null; the list is finished after
    // them and therefore destroyed before them at exit.
    static const std::vector<const DialogResource*> dialogs{
        &FrequencyAnalyzerHelpDialog(), &RegressionAnalyzerHelpDialog(),
        &ConjunctionAnalyzerHelpDialog(), &OverdueChartHelpDialog(),
        &FrequencyChartMainHelpDialog(), &FrequencyChartSelectHelpDialog(),
        &FrequencyChartHelpDialog(), &PatternsHelpDialog(),
        &EnterChangeMainHelpDialog(), &EnterChangeSelectHelpDialog(),
        &DataEntryHelpDialog(), &ArchivesMainHelpDialog(),
        &ArchivesSelectHelpDialog(), &TrendGraphHelpDialog(),
        &SkipTableHelpDialog(), &RandomGeneratorHelpDialog(),
        &AboutDialog(),
    };
    return dialogs;
}

} // namespace tk
