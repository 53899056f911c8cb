#pragma once
// Draw CSV files: the history written out as CSV, and a CSV read back and checked against the
// current history before anything is stored. Plain C++ without UI includes.
//
// A file is read a line at a time and never held whole: a line longer than kMaxCsvLineLength
// is refused when it is reached, and what is kept per row is its draw, so that memory stays
// bounded by the kMaxDraws rows a file can give without repeating a draw. Rows whose slashed
// dates read two ways wait for a date that tells the form; they are distinct dates of the
// calendar's years, so they are bounded too (12 x 12 a year).
#include <string>
#include <string_view>
#include <vector>

#include "history/Draw.h"
#include "history/DrawHistory.h"
#include "history/StoredDraw.h"

namespace tk {

// The header line of every draw CSV the program writes, the built-in one in history/ included.
inline constexpr const char* kDrawCsvHeader = "draw,n1,n2,n3,n4,n5";
// A row needs a few dozen characters even with quotes and padding.
constexpr std::size_t kMaxCsvLineLength = 1000;

// How the dates of a date column are written: named by the header, or told from the first date.
// DD/MM/YYYY and MM/DD/YYYY read the same text two ways: without a form in the header, a day
// past 12 in one place or the other tells which.
enum class DateForm { None, YearMonthDay, DayMonthYear, MonthDayYear, DaySlashMonthYear };

// One column of a file: its name as the file gives it (blanks around it left out, control and
// non-ASCII bytes escaped) and what the reader takes from it.
struct CsvColumn {
    enum Kind { Number, Numbers, Draw, Date, Ignored };
    std::string name;
    Kind kind = Ignored;
    int number = 0; // 0..4 for the columns n1 to n5
};

// What the header line says about the file.
struct CsvFormat {
    char separator = ',';
    bool exportHeader = false;       // the header is kDrawCsvHeader to the letter
    bool quoted = false;             // the header's names are in double quotes
    bool hasDraw = false;            // a draw number column
    bool hasDate = false;            // a date column
    bool dateFromValues = false;     // its header names no form: the first date tells it
    DateForm date = DateForm::None;  // how its dates are written; None until a date tells it
    std::vector<CsvColumn> columns;  // in file order, the ignored ones included
    // A column as the summary names it: n1, numbers, draw, date, date (DD.MM.YYYY); empty for
    // an ignored one.
    std::string nameOf(const CsvColumn& column) const;
    // "the export format (draw,n1,n2,n3,n4,n5)", or e.g. "semicolon-separated, quoted; columns
    // date (DD.MM.YYYY), n1, n2, n3, n4, n5", the columns read in file order.
    std::string describe() const;
    // One line per column, each ended by '\n': its place and name in the file and how it was
    // read, e.g. "  column 2, 'Ball 1': n1".
    std::string columnsRead() const;
    // The names of the columns left out, as in "bonus, jackpot"; empty when none is.
    std::string ignored() const;
};

// One row of a file: the line it stands on, its draw number (given or found from its date) and
// its numbers in the order of the columns n1 to n5.
struct CsvRow {
    int line = 0;
    int number = 0;
    Draw draw;
};

struct DrawCsv {
    CsvFormat format;
    std::vector<CsvRow> rows; // in file order
};

// Why a file is refused: the line (0 for the file as a whole, as when it cannot be read) and
// the reason, in which any text taken from the file is a short excerpt with control and
// non-ASCII bytes escaped.
struct CsvProblem {
    int line = 0;
    std::string reason;
    // "line 4: 44 is no number from 1 to 39", or the reason alone for line 0.
    std::string text() const;
};

// Reads a CSV on its own terms, up to its first bad line. The first line names the columns,
// separated by commas, semicolons or tabs (whichever it holds most of outside quotes), each
// name in any case, with or without blanks, dots or underscores, and optionally in double
// quotes: the five numbers (n1 to n5, ball 1 to ball 5, number 1 to number 5, no. 1 to no. 5)
// once each in any order, or one column holding all five (numbers, winning numbers); and the
// draw (draw, draw number, draw no.), the date (date, draw date) or both. A date column may
// name its form, "date (YYYY-MM-DD)", "date (DD.MM.YYYY)", "date (MM/DD/YYYY)" or
// "date (DD/MM/YYYY)"; otherwise the first date's shape tells it and every later date must
// have it, and slashed dates whose days are all 12 or less refuse the file, since they read
// two ways. Any other column is
// read past and named in the summary. Every later line that is not blank is a row:
// as many fields as columns, a field in double quotes may hold the separator ("" is a quote),
// blanks around a field do not count. A row's draw number is from 1 to kMaxDraws, its date a
// day of the draw calendar (and the day of its draw number when both are given), its numbers
// five different ones from 1 to 39 or all zero for a draw without a result; no draw twice.
bool ReadDrawCsvText(std::string_view text, DrawCsv* csv, CsvProblem* problem);

// The same streamed from a file: "-" is standard input; anything else must be a regular file,
// which is opened without waiting, so that a FIFO or a device is refused and never read.
bool ReadDrawCsvFile(const std::string& path, DrawCsv* csv, CsvProblem* problem);

struct DrawChange {
    int number = 0;
    Draw before, after;
};

// What importing a file into the current history does. A row with the same five numbers as
// the history's draw, in whatever order, is identical and leaves the draw as it is stored.
struct ImportPlan {
    std::vector<StoredDraw> appended; // in draw order
    std::vector<DrawChange> changed;  // in draw order
    int identical = 0;
    int totalDraws = 0;               // the newest draw once imported
    // The rows to store: the changed and the appended draws, in draw order.
    std::vector<StoredDraw> toStore() const;
};

// Checks a read file against the current history: appended draws must continue it without a
// gap. On a gap: false, and the problem names the line of the first draw past it.
bool PlanImport(const DrawCsv& csv, const DrawHistory& current, ImportPlan* plan, CsvProblem* problem);

// The summary the history tool prints for a dry run and after an import, each line ended by
// '\n': the format, the columns left out, the draws appended, every draw changed (before ->
// after), the identical rows. With columns, a dry run's: how each column was read, too.
std::string ImportSummary(const CsvFormat& format, const ImportPlan& plan, bool columns = false);

// The lines of the summary about the file itself: "Format: ...", with columns how each column
// was read (unless every column is named as the format line names it and no date form was
// told from the values), and the columns left out.
std::string FormatSummary(const CsvFormat& format, bool columns);

// At most a short excerpt of text taken from a file, in single quotes, with every byte outside
// printable ASCII (terminal escape sequences among them) written as \xNN.
std::string Excerpt(std::string_view text);

// The whole history as CSV: the header, then "number,n1,n2,n3,n4,n5" per draw in stored order,
// each line ended by '\n'. For the built-in history it is byte for byte history/draws.csv.
std::string HistoryCsv(const DrawHistory& history);

// ReadDrawCsvText and PlanImport in one, for the fuzz target and the tests: every row of the
// file, identical ones included, in draw order. On the first bad row: false, and its message.
bool ParseDrawCsv(const std::string& text, const DrawHistory& current, std::vector<StoredDraw>* rows,
                  std::string* error);

// Reads a whole file; false with a message naming it when it cannot be read.
bool ReadTextFile(const std::string& path, std::string* text, std::string* error);

} // namespace tk
