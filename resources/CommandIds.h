#pragma once
// Every command id of the program, by name: menu items, buttons and the internal commands a
// window sends itself. A range is named by its first and last id; the arithmetic that reads an
// id inside a range (a number, a period, a step) sits beside the range.
namespace tk {

namespace Cmd {

// Menu items.
inline constexpr int About = 12;
inline constexpr int PeriodMenuFirst = 101, PeriodMenuLast = 106; // "Time-Period": period id - 100
// The main window's Help items, one for each window it opens.
inline constexpr int FrequencyAnalyzerHelp = 109, RegressionAnalyzerHelp = 110, ConjunctionAnalyzerHelp = 111;
inline constexpr int OverdueChartHelp = 112, FrequencyChartMainHelp = 113, PatternsHelp = 114;
inline constexpr int EnterChangeMainHelp = 115, ArchivesMainHelp = 116, SkipTableHelp = 117, RandomGeneratorHelp = 118;
inline constexpr int GoBackFirst = 301, GoBackLast = 304;         // back 100, 200, 500, 1000 draws
inline constexpr int GoForwardFirst = 401, GoForwardLast = 404;   // forward as many
inline constexpr int NumberFirst = 601, NumberLast = 639;         // "Number to Test": number id - 600
// The Help items of the date windows and their views.
inline constexpr int FrequencyChartSelectHelp = 1131, FrequencyChartHelp = 1132;
inline constexpr int EnterChangeSelectHelp = 1151, DataEntryHelp = 1152;
inline constexpr int ArchivesSelectHelp = 1161, TrendGraphHelp = 1162;

// Buttons.
inline constexpr int PeriodButtonFirst = 717, PeriodButtonLast = 721; // "Year" .. "3 Weeks": period id - 716
// The main window's buttons, one for each window it opens.
inline constexpr int FrequencyAnalyzerButton = 1000, RegressionAnalyzerButton = 1001, ConjunctionAnalyzerButton = 1002;
inline constexpr int OverdueChartButton = 1003, FrequencyChartButton = 1004, PatternsButton = 1005;
inline constexpr int EnterChangeButton = 1006, ArchivesButton = 1007, SkipTableButton = 1008;
inline constexpr int RandomGeneratorButton = 1009;
inline constexpr int SaveEntry = 1000; // "Save New Data and Exit"
inline constexpr int ExitProgram = 1010;
inline constexpr int Exit = 1013;     // of windows the main window opens
inline constexpr int NumberDown = 1015;
inline constexpr int NumberUp = 1016;
inline constexpr int ExitView = 1017; // of views a date window opens
inline constexpr int GenerateRandom = 1019;
inline constexpr int ViewButton = 1020;
inline constexpr int OneBack = 1021;
inline constexpr int OneAhead = 1022;
inline constexpr int EightBack = 1023;
inline constexpr int EightAhead = 1024;
inline constexpr int First = 1025;
inline constexpr int Last = 1026;

inline constexpr bool InRange(int id, int first, int last) { return id >= first && id <= last; }

} // namespace Cmd

// Commands a window sends to itself, performed before the send returns.
namespace InternalCommand {
inline constexpr int RedrawCalendar = 11115;
inline constexpr int RedrawPatterns = 11116;
inline constexpr int RedrawSkipTable = 11117;
inline constexpr int EntryGridClick = 11118;
// To a date window from the view it opened: a new draw was saved.
inline constexpr int FollowNewDraw = 11119;
} // namespace InternalCommand

} // namespace tk
