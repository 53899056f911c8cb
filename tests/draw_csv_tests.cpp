// Draw CSV files: the history written out, and the files people have read back, each giving
// exactly its rows or refused at its first bad line with a reason a user can act on.
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "history/DrawCsv.h"
#include "tests/support/Files.h"

namespace tk {
namespace {

using tk::testing::bytesOf;
using tk::testing::d;

// Folds the outcome into one string so a test can compare it in one line: "accepted" when
// ParseDrawCsv returns true, otherwise the message it left in error. The rows read are dropped
// here, so a test using this checks whether a text is taken, not what it gives.
std::string refusalOf(const std::string& text) {
    std::vector<StoredDraw> rows;
    std::string error;
    // Rows are judged against the built-in history, which ends at draw 1000: a file may change
    // draws up to 1000 or go on from 1001, and a row further on needs the ones between.
    return ParseDrawCsv(text, DrawHistory::builtin(), &rows, &error) ? "accepted" : error;
}

// The comparison is byte for byte with the file that TK_DRAWS_CSV names, so header, field order
// and line ends all count. A change to the built-in draws or to what HistoryCsv writes needs the
// same change in that file.
TEST(DrawCsv, TheBuiltinHistoryGivesTheCsvOfHistoryFolder) {
    EXPECT_EQ(HistoryCsv(DrawHistory::builtin()), bytesOf(TK_DRAWS_CSV));
}

TEST(DrawCsv, EveryBadRowIsRefusedWithItsLine) {
    const std::string header = "draw,n1,n2,n3,n4,n5\n";
    struct Case {
        std::string text;
        // Only the beginning of the message; an entry may stop before the message does.
        std::string error;
    };
    // The last two long lines fail for different reasons. The one with 900 sevens has 913
    // characters, so it passes the length check and fails as a field. The one with 995 blanks has
    // 13 + 995 + 1 = 1009 characters and is refused for its length, though its fields are good. A
    // 40 is refused as a number by itself, while a 0 gets as far as the check of the whole draw,
    // because five zeros are an empty entry.
    const Case cases[] = {
        {"", "line 1: the file is empty: its first line must name the columns, as in draw,n1,n2,n3,n4,n5"},
        {"1001,1,2,3,4,5\n", "line 1: the first line must name the columns, as in draw,n1,n2,n3,n4,n5; it holds no names but "
                              "'1001,1,2,3,4,5'"},
        {"draw n1 n2 n3 n4 n5\n", "line 1: the first line must name the columns, separated by commas, semicolons or tabs"},
        {header + "1001,1,2,3,4\n", "line 2: expected 6 fields (draw, n1, n2, n3, n4, n5), found 5"},
        {header + "1001,1,2,x,4,5\n", "line 2: 'x' is not a whole number"},
        {header + "1001,1,2,-3,4,5\n", "line 2: '-3' is not a whole number"},
        {header + "0,1,2,3,4,5\n", "line 2: draw numbers start at 1"},
        {header + "32768,1,2,3,4,5\n", "line 2: draw 32768 is past the 32767 draws"},
        {header + "1001,1,2,3,4,40\n", "line 2: 40 is no number from 1 to 39"},
        {header + "5,1,2,3,4,5\n1001,1,2,3,4,4\n", "line 3: draw 1001 is not five different numbers from 1 to 39 (1, 2, 3, 4, 4)"},
        {header + "1001,0,2,3,4,5\n", "line 2: draw 1001 is not five different numbers"},
        {header + "1001,1,2,3,4,5\n1001,1,2,3,4,6\n", "line 3: draw 1001 appears again (first on line 2)"},
        {header + "1001,1,2,3,4,5\n1003,1,2,3,4,6\n", "line 3: draw 1003 leaves a gap: the history ends at draw 1001"},
        // What a message shows of a field is short, and escapes what a terminal would act on.
        {header + "1001,1,2,\x1b[2J\x07\\,4,5\n", "line 2: '\\x1b[2J\\x07\\\\' is not a whole number"},
        {header + "1001,1," + std::string(900, '7') + ",4,5,6\n",
         "line 2: '7777777777777777777777777777777777777777...' is not a whole number"},
        {header + "1001,1,2,3,4," + std::string(995, ' ') + "5\n",
         "line 2: the line is longer than 1000 characters: '1001,1,2,3,4,"},
    };
    // rfind with position 0 can match only at the start, so it gives 0 exactly when the message
    // begins with the expected text. A text taken by mistake gives "accepted", which begins with
    // none of these errors, and so fails as well.
    for (const Case& c : cases) EXPECT_EQ(refusalOf(c.text).rfind(c.error, 0), 0u) << refusalOf(c.text);
}

// The file gives draws 1002, 1001 and 7 with a blank line between. Draw 1002 standing before 1001
// is no gap, so the gap rule holds for the rows taken together and not for their order in the
// file.
TEST(DrawCsv, RowsInAnyOrderWithWindowsLineEndsAndEmptyEntries) {
    std::vector<StoredDraw> rows;
    std::string error;
    ASSERT_TRUE(ParseDrawCsv("draw,n1,n2,n3,n4,n5\r\n1002,5,4,3,2,1\r\n\r\n1001, 0,0,0,0,0\r\n7,1,2,3,4,5\r\n",
                             DrawHistory::builtin(), &rows, &error))
        << error;
    // The rows come back sorted by draw number, but the five numbers within a draw keep the order
    // of the file: 5, 4, 3, 2, 1 is not sorted. Five zeros give the empty Draw{}.
    EXPECT_EQ(rows, (std::vector<StoredDraw>{{7, d(1, 2, 3, 4, 5)}, {1001, Draw{}}, {1002, d(5, 4, 3, 2, 1)}}));
}

TEST(DrawCsv, ALineOfTheLimitIsReadWithOrWithoutACarriageReturnAndOneMoreIsNot) {
    // The text before the padding has 13 characters and the closing 5 is one more, hence the 14:
    // at a limit of 1000 that is 986 blanks. Blanks around a number are ignored, so the padding
    // changes the length of the line and not its value.
    const std::string row = "1001,1,2,3,4," + std::string(kMaxCsvLineLength - 14, ' ') + "5";
    // Guards the sum above: with another prefix and the same 14, the lines below would no longer
    // test the exact limit.
    ASSERT_EQ(row.size(), kMaxCsvLineLength);
    EXPECT_EQ(refusalOf("draw,n1,n2,n3,n4,n5\n" + row + "\n"), "accepted");
    // Here 1001 characters stand before the line feed, and the row is still taken because the
    // carriage return belongs to the line end.
    EXPECT_EQ(refusalOf("draw,n1,n2,n3,n4,n5\r\n" + row + "\r\n"), "accepted");
    EXPECT_EQ(refusalOf("draw,n1,n2,n3,n4,n5\n" + row), "accepted");
    // One character more is refused, whatever ends the line: the room for a '\r' is for a '\r'.
    const std::string longer = "1001,1,2,3,4," + std::string(kMaxCsvLineLength - 13, ' ') + "5";
    // The size printed on failure tells which line end was in use: 1 for a line feed, 2 with a
    // carriage return, 0 for none.
    for (const char* end : {"\n", "\r\n", ""})
        EXPECT_EQ(refusalOf("draw,n1,n2,n3,n4,n5\n" + longer + end).rfind("line 2: the line is longer than 1000 characters", 0), 0u) << std::string(end).size();
}

// The history built-in: draw 2 is 1, 7, 12, 25, 27 on Tuesday March 24, 1992; draw 1000 on
// Wednesday February 26, 1997 is the newest, and the calendar goes on with 1001 on Thursday
// February 27, 1002 on Friday February 28 and 1003 on Monday March 3, 1997.
TEST(DrawCsv, TheFormatsPeopleHaveGiveTheirRowsOrTheLineAndReason) {
    struct Case {
        // Shown by SCOPED_TRACE with a failure, as the checks below are shared by all cases.
        const char* name;
        std::string text;
        std::string format;             // as the summary tells it; empty for a refused file
        std::vector<StoredDraw> rows;   // the rows it gives, in draw order
        std::string error;              // or why it is refused
    };
    // Without a comma before it or a line end after it, so that a case can put draw or date in
    // front and a sixth column behind.
    const std::string numbers = "n1,n2,n3,n4,n5";
    const std::vector<StoredDraw> draw1001{{1001, d(1, 2, 3, 4, 5)}};
    // Dates become draw numbers through the calendar: 1997-02-27 is draw 1001, and 1997-03-01 is
    // refused because it falls between draw 1002 on Friday and draw 1003 on Monday. In the upper
    // case entry the literal is split after the byte order mark, since the D of DRAW is a
    // hexadecimal digit and would otherwise be taken into the \xBF escape. In the quoted separator
    // entry the semicolon inside the quotes stays part of the name.
    const Case cases[] = {
        {"export format", "draw,n1,n2,n3,n4,n5\n1001,1,2,3,4,5\n", "the export format (draw,n1,n2,n3,n4,n5)", draw1001, ""},
        {"semicolons", "draw;n1;n2;n3;n4;n5\n1001;1;2;3;4;5\n", "semicolon-separated; columns draw, n1, n2, n3, n4, n5", draw1001, ""},
        {"tabs", "draw\tn1\tn2\tn3\tn4\tn5\n1001\t5\t4\t3\t2\t1\n", "tab-separated; columns draw, n1, n2, n3, n4, n5",
         {{1001, d(5, 4, 3, 2, 1)}}, ""},
        {"quoted", "\"draw\",\"n1\",\"n2\",\"n3\",\"n4\",\"n5\"\n\"1001\",\"1\",\" 2 \",3,\"4\",\"5\"\n",
         "comma-separated, quoted; columns draw, n1, n2, n3, n4, n5", draw1001, ""},
        {"quoted separator", "\"draw;nr\";n1;n2;n3;n4;n5\n", "", {},
         "line 1: the first line names neither draw nor date (the first line names 'draw;nr', 'n1',"},
        {"upper case and blanks", "\xEF\xBB\xBF" "DRAW , N1,N2 ,N3,N4,N5\r\n1001,1,2,3,4,5\r\n",
         "comma-separated; columns draw, n1, n2, n3, n4, n5", draw1001, ""},
        {"columns in any order", "N5;n4;n3;Draw;n2;n1\n5;4;3;1001;2;1\n", "semicolon-separated; columns n5, n4, n3, draw, n2, n1",
         draw1001, ""},
        {"date YYYY-MM-DD", "Date," + numbers + "\n1997-02-28,6,7,8,9,10\n1997-02-27,1,2,3,4,5\n",
         "comma-separated; columns date, n1, n2, n3, n4, n5", {{1001, d(1, 2, 3, 4, 5)}, {1002, d(6, 7, 8, 9, 10)}}, ""},
        {"date DD.MM.YYYY", "date (DD.MM.YYYY);n1;n2;n3;n4;n5\n27.02.1997;1;2;3;4;5\n24.3.1992;1;2;3;4;5\n",
         "semicolon-separated; columns date (DD.MM.YYYY), n1, n2, n3, n4, n5", {{2, d(1, 2, 3, 4, 5)}, {1001, d(1, 2, 3, 4, 5)}}, ""},
        {"date MM/DD/YYYY", "DATE(MM/DD/YYYY)\t" "n1\tn2\tn3\tn4\tn5\n02/27/1997\t1\t2\t3\t4\t5\n",
         "tab-separated; columns date (MM/DD/YYYY), n1, n2, n3, n4, n5", draw1001, ""},
        {"date and draw agreeing", "draw,date," + numbers + "\n1001,1997-02-27,1,2,3,4,5\n2,1992-03-24,27,25,12,7,1\n",
         "comma-separated; columns draw, date, n1, n2, n3, n4, n5", {{2, d(27, 25, 12, 7, 1)}, {1001, d(1, 2, 3, 4, 5)}}, ""},
        {"date and draw disagreeing", "draw,date," + numbers + "\n1001,1997-02-27,1,2,3,4,5\n1002,1997-03-03,1,2,3,4,5\n", "", {},
         "line 3: '1997-03-03' is the day of draw 1003 (Monday March  3, 1997), not of draw 1002 (Friday February 28, 1997)"},
        {"no draw day", "date," + numbers + "\n1997-03-01,1,2,3,4,5\n", "", {},
         "line 2: '1997-03-01' is no draw day: the draws around it are draw 1002 (Friday February 28, 1997) and draw 1003 "
         "(Monday March  3, 1997)"},
        {"before the first draw", "date," + numbers + "\n1992-03-19,1,2,3,4,5\n", "", {},
         "line 2: '1992-03-19' is before the first draw, on Friday March 20, 1992"},
        {"no such day", "date," + numbers + "\n1997-02-30,1,2,3,4,5\n", "", {}, "line 2: '1997-02-30' is not a date"},
        {"date in another form than its name says", "date (yyyy-mm-dd)," + numbers + "\n27.02.1997,1,2,3,4,5\n", "", {},
         "line 2: '27.02.1997' is not a date written YYYY-MM-DD, as the header says"},
        {"date form not known", "date (YY/MM/DD)," + numbers + "\n", "", {},
         "line 1: the column 'date (YY/MM/DD)' does not say how its dates are written"},
        {"one draw day twice", "date," + numbers + "\n1997-02-27,1,2,3,4,5\n1997-02-27,1,2,3,4,6\n", "", {},
         "line 3: draw 1001 appears again (first on line 2)"},
        {"past the last draw", "date," + numbers + "\n2119-01-02,1,2,3,4,5\n", "", {},
         "line 2: '2119-01-02' is past the 32767 draws the history can hold"},
        {"a sixth number", "draw," + numbers + ",n6\n", "", {}, "line 1: 'n6' would be a number past the fifth: a draw is five numbers"},
        {"a number missing", "draw,n1,n2,n3,n5\n", "", {}, "line 1: the first line names no column n4"},
        {"a column twice", "draw,n1,n2,N2,n4,n5\n", "", {}, "line 1: n2 is named twice, by 'n2' and 'N2'"},
        {"neither draw nor date", numbers + "\n1,2,3,4,5\n", "", {}, "line 1: the first line names neither draw nor date"},
        {"quote not closed", "draw," + numbers + "\n1001,\"1,2,3,4,5\n", "", {},
         "line 2: the quote opened at '\"1,2,3,4,5' is not closed"},
        {"text after a quote", "draw," + numbers + "\n1001,\"1\"2,3,4,5,6\n", "", {},
         "line 2: text follows the closing quote of '1': '2'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawCsv csv;
        CsvProblem problem;
        // Both entry points get the same text. This one is given no history and fills csv, whose
        // format is checked below; ParseDrawCsv also takes the history and gives the rows and the
        // message.
        const bool read = ReadDrawCsvText(c.text, &csv, &problem);
        std::vector<StoredDraw> rows;
        std::string error;
        const bool parsed = ParseDrawCsv(c.text, DrawHistory::builtin(), &rows, &error);
        // An empty error is what marks a case as one to be read; format and rows are compared only
        // then.
        if (c.error.empty()) {
            // An ASSERT, since format and rows mean nothing after a failed read. It leaves the
            // whole test, so the cases after a failing one do not run.
            ASSERT_TRUE(read && parsed) << error;
            EXPECT_EQ(csv.format.describe(), c.format);
            EXPECT_EQ(rows, c.rows);
        } else {
            // Only parsed has to be false: a text may read well as CSV and still be refused
            // against the history, as a date on no draw day can be.
            EXPECT_FALSE(parsed);
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        }
    }
}

// Files as results sites give them: their own names for the columns, the five numbers in one
// field, dates in the form their values show, columns the history has no use for, newest
// first. Each gives its rows and the lines a dry run prints about the file, or its refusal.
TEST(DrawCsv, ResultsFilesAsTheyComeGiveTheirRowsAndHowEachColumnWasRead) {
    struct Case {
        const char* name;
        std::string text;
        std::string summary;           // FormatSummary with the columns; empty for a refused file
        std::vector<StoredDraw> rows;  // in draw order
        std::string error;             // or the refusal
    };
    // The draws of February 27, February 28 and March 3, 1997, oldest first, while the files that
    // give them list the newest first.
    const std::vector<StoredDraw> threeDraws{{1001, d(1, 2, 3, 4, 5)}, {1002, d(6, 7, 8, 9, 10)}, {1003, d(3, 4, 20, 22, 34)}};
    // The column numbers are fixed at 2 to 6, so this fits only a file with one column before the
    // five balls.
    const std::string balls = "  column 2, 'Ball 1': n1\n  column 3, 'Ball 2': n2\n  column 4, 'Ball 3': n3\n"
                              "  column 5, 'Ball 4': n4\n  column 6, 'Ball 5': n5\n";
    const Case cases[] = {
        {"a site's file, newest first, with a bonus ball and a jackpot",
         "Draw Date,Ball 1,Ball 2,Ball 3,Ball 4,Ball 5,Bonus Ball,Jackpot\n03.03.1997,3,4,20,22,34,7,\"1,250,000\"\n"
         "28.02.1997,6,7,8,9,10,1,\n27.02.1997,1,2,3,4,5,39,500000\n",
         "Format: comma-separated; columns date (DD.MM.YYYY), n1, n2, n3, n4, n5\nColumns:\n"
         "  column 1, 'Draw Date': the date, written DD.MM.YYYY (told from its values)\n" + balls +
             "  column 7, 'Bonus Ball': ignored\n  column 8, 'Jackpot': ignored\nIgnored columns: Bonus Ball, Jackpot\n",
         threeDraws, ""},
        {"draw no. and no. 1 to no. 5 as they are written",
         "Draw No.;No. 1;No.2;NO 3;no_4;#;No. 5\n1001;1;2;3;4;0;5\n",
         "Format: semicolon-separated; columns draw, n1, n2, n3, n4, n5\nColumns:\n"
         "  column 1, 'Draw No.': the draw number\n  column 2, 'No. 1': n1\n  column 3, 'No.2': n2\n  column 4, 'NO 3': n3\n"
         "  column 5, 'no_4': n4\n  column 6, '#': ignored\n  column 7, 'No. 5': n5\nIgnored columns: #\n",
         {{1001, d(1, 2, 3, 4, 5)}}, ""},
        {"draw number and number 1 to number 5, tabs", "draw number\tNumber 1\tnumber 2\tNUMBER3\tn 4\tN5\n1001\t5\t4\t3\t2\t1\n",
         "Format: tab-separated; columns draw, n1, n2, n3, n4, n5\nColumns:\n  column 1, 'draw number': the draw number\n"
         "  column 2, 'Number 1': n1\n  column 3, 'number 2': n2\n  column 4, 'NUMBER3': n3\n  column 5, 'n 4': n4\n"
         "  column 6, 'N5': n5\n",
         {{1001, d(5, 4, 3, 2, 1)}}, ""},
        {"the five numbers in one field, by dashes, blanks or commas, month first by a day past 12",
         "Date;Winning Numbers\n03/03/1997;3-4-20-22-34\n02/28/1997; 6 7 8 9 10 \n02/27/1997;1, 2,3 ,4,5\n",
         "Format: semicolon-separated; columns date (MM/DD/YYYY), numbers\nColumns:\n"
         "  column 1, 'Date': the date, written MM/DD/YYYY (told from its values)\n"
         "  column 2, 'Winning Numbers': n1 to n5, all five in one field\n",
         threeDraws, ""},
        {"day first, told by a later date past 12", "Draw,Draw Date,Numbers\n1003,03/03/1997,3 4 20 22 34\n1002,28/02/1997,6-7-8-9-10\n",
         "Format: comma-separated; columns draw, date (DD/MM/YYYY), numbers\nColumns:\n  column 1, 'Draw': the draw number\n"
         "  column 2, 'Draw Date': the date, written DD/MM/YYYY (told from its values)\n"
         "  column 3, 'Numbers': n1 to n5, all five in one field\n",
         {}, "line 3: draw 1002 leaves a gap: the history ends at draw 1000"},
        {"day first, named", "Date (DD/MM/YYYY),n1,n2,n3,n4,n5\n01/03/1997,1,2,3,4,5\n", "", {},
         "line 2: '01/03/1997' is no draw day: the draws around it are draw 1002"},
        {"slashed dates that read two ways", "Date,n1,n2,n3,n4,n5\n03/03/1997,1,2,3,4,5\n02/03/1997,1,2,3,4,6\n", "", {},
         "line 2: every date of the file, as '03/03/1997', reads both day first and month first; name the form in the "
         "header, as in date (DD/MM/YYYY) or date (MM/DD/YYYY)"},
        {"the same two-way date twice", "Date,n1,n2,n3,n4,n5\n03/03/1997,1,2,3,4,5\n03/03/1997,1,2,3,4,6\n", "", {},
         "line 3: '03/03/1997' appears again (first on line 2)"},
        {"a two-way date then one that tells the form wrong for it",
         "Date,n1,n2,n3,n4,n5\n02/01/1997,1,2,3,4,5\n02/27/1997,1,2,3,4,6\n", "", {},
         "line 2: '02/01/1997' is no draw day"},
        {"dates in two forms", "date,n1,n2,n3,n4,n5\n27.02.1997,1,2,3,4,5\n1997-02-28,1,2,3,4,6\n", "", {},
         "line 3: '1997-02-28' is not a date written DD.MM.YYYY, as the first date (line 2) is"},
        {"a date in no form it reads", "Draw Date,n1,n2,n3,n4,n5\n27 Feb 1997,1,2,3,4,5\n", "", {},
         "line 2: '27 Feb 1997' is not a date written YYYY-MM-DD, DD.MM.YYYY, MM/DD/YYYY or DD/MM/YYYY"},
        {"four numbers in the one field", "draw,numbers\n1001,3-4-20-22\n", "", {},
         "line 2: '3-4-20-22' holds 4 numbers, not five separated by blanks, dashes or commas"},
        {"the numbers twice", "draw,numbers,n1\n", "", {}, "line 1: the numbers are named twice, by 'numbers' and 'n1'"},
        {"names it cannot place", "Draw Date,First,Second,Third,Fourth,Fifth\n", "", {},
         "line 1: the first line names no column n1 (the first line names 'Draw Date', 'First', 'Second', 'Third', 'Fourth', "
         "'Fifth'; the five numbers are read from n1 to n5, ball 1 to ball 5, number 1 to number 5 or no. 1 to no. 5, or from "
         "one column (numbers, winning numbers, drawn numbers, balls) holding all five; the draw number from draw, draw number or draw no.; the "
         "day from date or draw date)"},
        {"numbers without a draw or a date", "Ball 1,Ball 2,Ball 3,Ball 4,Ball 5,Bonus\n", "", {},
         "line 1: the first line names neither draw nor date (the first line names 'Ball 1',"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawCsv csv;
        CsvProblem problem;
        const bool read = ReadDrawCsvText(c.text, &csv, &problem);
        std::vector<StoredDraw> rows;
        std::string error;
        const bool parsed = ParseDrawCsv(c.text, DrawHistory::builtin(), &rows, &error);
        // Checked apart from the outcome, because a file can have both: the one with draws 1003
        // and 1002 has its columns and date form recognised, and is then refused for the gap after
        // draw 1000.
        if (!c.summary.empty()) {
            EXPECT_EQ(FormatSummary(csv.format, true), c.summary);
        }
        if (c.error.empty()) {
            // Both calls must succeed, but the text shown on failure comes from ParseDrawCsv
            // alone.
            ASSERT_TRUE(read && parsed) << error;
            EXPECT_EQ(rows, c.rows);
        } else {
            EXPECT_FALSE(parsed);
            // A prefix again: several expected errors stop partway, as the one ending after 'Ball
            // 1', does within the list of column names.
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        }
    }
}

} // namespace
} // namespace tk
