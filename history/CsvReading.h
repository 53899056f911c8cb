#pragma once
// The parts the draw CSV reader is made of, shared by its three files and by nothing else: the
// dialect and the header (CsvHeader.cpp), the fields of a row (CsvFields.cpp), the rows and
// their rules (DrawCsv.cpp), and what an import of them does (DrawImport.cpp). Plain C++
// without UI includes.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "history/DrawCsv.h"

namespace tk::csv {

// The most characters of a bad field a message shows, escapes counted; the rest is left out.
constexpr std::size_t kExcerptLength = 40;

std::string_view Trimmed(std::string_view s);
std::string Lowered(std::string_view s);

// Splits a line at the separator, outside double quotes; a quoted field loses its quotes and
// reads "" as one quote. False with a reason for a quote left open or text after a closing one.
bool SplitFields(std::string_view line, char separator, std::vector<std::string>* fields, bool* anyQuoted,
                 std::string* reason);

// Whichever of comma, semicolon and tab the header holds most of outside quotes; comma when
// it holds none.
char SeparatorOf(std::string_view header);

// Reads the header line into the format, one column per field. False with the reason a file is
// refused for at its first line.
bool ReadHeader(std::string_view line, CsvFormat* format, std::string* reason);

// A whole number of at most six digits, blanks around it allowed.
bool ParseWhole(std::string_view field, long* value);

// The five numbers of one field, separated by blanks, dashes or commas ("3-4-20-22-34").
// False with a reason when the field holds anything else or another count of numbers.
bool ParseNumberList(std::string_view field, std::array<long, 5>* values, std::string* reason);

struct YearMonthDay {
    int year = 0, month = 0, day = 0;
    long key() const { return year * 10000L + month * 100L + day; }
};

const char* DateFormName(DateForm form);

// The date in the given form; false when the text is not written so or names no month and day.
bool ParseDate(std::string_view text, DateForm form, YearMonthDay* date);

// The form a date is written in, told from its shape: a four-digit year first with dashes is
// YYYY-MM-DD, dots are DD.MM.YYYY; slashes are MM/DD/YYYY or DD/MM/YYYY, which the shape alone
// cannot tell apart, and give MM/DD/YYYY. None for any other shape.
DateForm DateFormOf(std::string_view text);

// A name taken from the file, as the summary shows it: blanks around it left out, at most
// kExcerptLength characters, bytes outside printable ASCII written as \xNN.
std::string Shown(std::string_view name);

// A draw's numbers as "3, 4, 20, 22, 34", or "no result".
std::string DrawText(const Draw& d);
// "draw 7 (Friday April 10, 1992)".
std::string DrawAndDate(int number);

} // namespace tk::csv
