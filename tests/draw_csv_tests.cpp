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

std::string refusalOf(const std::string& text) {
    std::vector<StoredDraw> rows;
    std::string error;
    return ParseDrawCsv(text, DrawHistory::builtin(), &rows, &error) ? "accepted" : error;
}

TEST(DrawCsv, TheBuiltinHistoryGivesTheCsvOfHistoryFolder) {
    EXPECT_EQ(HistoryCsv(DrawHistory::builtin()), bytesOf(TK_DRAWS_CSV));
}

TEST(DrawCsv, EveryBadRowIsRefusedWithItsLine) {
    const std::string header = "draw,n1,n2,n3,n4,n5\n";
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"", "line 1: the file is empty: its first line must name the columns, as in draw,n1,n2,n3,n4,n5"},
        {"1001,1,2,3,4,5\n", "line 1: '1001' is no column of a draw file (the columns are draw or date, and n1 to n5"},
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
    for (const Case& c : cases) EXPECT_EQ(refusalOf(c.text).rfind(c.error, 0), 0u) << refusalOf(c.text);
}

TEST(DrawCsv, RowsInAnyOrderWithWindowsLineEndsAndEmptyEntries) {
    std::vector<StoredDraw> rows;
    std::string error;
    ASSERT_TRUE(ParseDrawCsv("draw,n1,n2,n3,n4,n5\r\n1002,5,4,3,2,1\r\n\r\n1001, 0,0,0,0,0\r\n7,1,2,3,4,5\r\n",
                             DrawHistory::builtin(), &rows, &error))
        << error;
    EXPECT_EQ(rows, (std::vector<StoredDraw>{{7, d(1, 2, 3, 4, 5)}, {1001, Draw{}}, {1002, d(5, 4, 3, 2, 1)}}));
}

TEST(DrawCsv, ALineOfTheLimitIsReadWithOrWithoutACarriageReturnAndOneMoreIsNot) {
    const std::string row = "1001,1,2,3,4," + std::string(kMaxCsvLineLength - 14, ' ') + "5";
    ASSERT_EQ(row.size(), kMaxCsvLineLength);
    EXPECT_EQ(refusalOf("draw,n1,n2,n3,n4,n5\n" + row + "\n"), "accepted");
    EXPECT_EQ(refusalOf("draw,n1,n2,n3,n4,n5\r\n" + row + "\r\n"), "accepted");
    EXPECT_EQ(refusalOf("draw,n1,n2,n3,n4,n5\n" + row), "accepted");
    // One character more is refused, whatever ends the line: the room for a '\r' is for a '\r'.
    const std::string longer = "1001,1,2,3,4," + std::string(kMaxCsvLineLength - 13, ' ') + "5";
    for (const char* end : {"\n", "\r\n", ""})
        EXPECT_EQ(refusalOf("draw,n1,n2,n3,n4,n5\n" + longer + end).rfind("line 2: the line is longer than 1000 characters", 0), 0u) << std::string(end).size();
}

// The history built-in: draw 2 is 1, 7, 12, 25, 27 on Tuesday March 24, 1992; draw 1000 on
// Wednesday February 26, 1997 is the newest, and the calendar goes on with 1001 on Thursday
// February 27, 1002 on Friday February 28 and 1003 on Monday March 3, 1997.
TEST(DrawCsv, TheFormatsPeopleHaveGiveTheirRowsOrTheLineAndReason) {
    struct Case {
        const char* name;
        std::string text;
        std::string format;             // as the summary tells it; empty for a refused file
        std::vector<StoredDraw> rows;   // the rows it gives, in draw order
        std::string error;              // or why it is refused
    };
    const std::string numbers = "n1,n2,n3,n4,n5";
    const std::vector<StoredDraw> draw1001{{1001, d(1, 2, 3, 4, 5)}};
    const Case cases[] = {
        {"export format", "draw,n1,n2,n3,n4,n5\n1001,1,2,3,4,5\n", "the export format (draw,n1,n2,n3,n4,n5)", draw1001, ""},
        {"semicolons", "draw;n1;n2;n3;n4;n5\n1001;1;2;3;4;5\n", "semicolon-separated; columns draw, n1, n2, n3, n4, n5", draw1001, ""},
        {"tabs", "draw\tn1\tn2\tn3\tn4\tn5\n1001\t5\t4\t3\t2\t1\n", "tab-separated; columns draw, n1, n2, n3, n4, n5",
         {{1001, d(5, 4, 3, 2, 1)}}, ""},
        {"quoted", "\"draw\",\"n1\",\"n2\",\"n3\",\"n4\",\"n5\"\n\"1001\",\"1\",\" 2 \",3,\"4\",\"5\"\n",
         "comma-separated, quoted; columns draw, n1, n2, n3, n4, n5", draw1001, ""},
        {"quoted separator", "\"draw;nr\";n1;n2;n3;n4;n5\n", "", {}, "line 1: 'draw;nr' is no column of a draw file"},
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
        {"date in another form", "date," + numbers + "\n27.02.1997,1,2,3,4,5\n", "", {},
         "line 2: '27.02.1997' is not a date written YYYY-MM-DD"},
        {"date form not known", "date (YY/MM/DD)," + numbers + "\n", "", {},
         "line 1: the column 'date (YY/MM/DD)' does not say how its dates are written"},
        {"one draw day twice", "date," + numbers + "\n1997-02-27,1,2,3,4,5\n1997-02-27,1,2,3,4,6\n", "", {},
         "line 3: draw 1001 appears again (first on line 2)"},
        {"past the last draw", "date," + numbers + "\n2119-01-02,1,2,3,4,5\n", "", {},
         "line 2: '2119-01-02' is past the 32767 draws the history can hold"},
        {"a sixth number", "draw," + numbers + ",n6\n", "", {}, "line 1: 'n6' is no column of a draw file"},
        {"a number missing", "draw,n1,n2,n3,n5\n", "", {}, "line 1: the first line names no column n4"},
        {"a column twice", "draw,n1,n2,N2,n4,n5\n", "", {}, "line 1: the column n2 is named twice"},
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
        const bool read = ReadDrawCsvText(c.text, &csv, &problem);
        std::vector<StoredDraw> rows;
        std::string error;
        const bool parsed = ParseDrawCsv(c.text, DrawHistory::builtin(), &rows, &error);
        if (c.error.empty()) {
            ASSERT_TRUE(read && parsed) << error;
            EXPECT_EQ(csv.format.describe(), c.format);
            EXPECT_EQ(rows, c.rows);
        } else {
            EXPECT_FALSE(parsed);
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        }
    }
}

} // namespace
} // namespace tk
