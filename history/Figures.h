#pragma once
// A window's figures as data: a few named values and one table, written as aligned text, as CSV
// with a header row, or as one JSON object. Plain C++ without UI includes; the analyses fill it,
// the history tool prints it and the windows copy it to the clipboard.
#include <string>
#include <utility>
#include <vector>

namespace tk {

// One figure: nothing (a cell the window leaves blank), a whole number, a real number with the
// decimals it is printed with, a text, or a list of whole numbers.
class FigureValue {
public:
    enum class Kind { Empty, Whole, Real, Text, List };

    FigureValue() = default;
    FigureValue(int v) : kind_(Kind::Whole), whole_(v) {}
    FigureValue(long long v) : kind_(Kind::Whole), whole_(v) {}
    FigureValue(double v, int decimals) : kind_(Kind::Real), real_(v), decimals_(decimals) {}
    FigureValue(std::string v) : kind_(Kind::Text), text_(std::move(v)) {}
    FigureValue(const char* v) : kind_(Kind::Text), text_(v) {}
    FigureValue(std::vector<long long> v) : kind_(Kind::List), list_(std::move(v)) {}

    // As text and CSV show it: empty for nothing (and for a real that is not a number), reals to
    // their decimals, lists joined by blanks.
    std::string text() const;

    Kind kind() const { return kind_; }
    long long whole() const { return whole_; }
    double real() const { return real_; }
    const std::vector<long long>& list() const { return list_; }

private:
    Kind kind_ = Kind::Empty;
    long long whole_ = 0;
    double real_ = 0.0;
    int decimals_ = 0;
    std::string text_;
    std::vector<long long> list_;
};

struct Figures {
    std::string command; // the show command that gives these figures
    std::vector<std::pair<std::string, FigureValue>> fields;
    std::vector<std::string> columns;
    // The CSV's header where a spreadsheet would read a column's name as something else ("+0"
    // is the number 0); empty when it is the columns.
    std::vector<std::string> csvColumns;
    std::vector<std::vector<FigureValue>> rows;

    void field(std::string name, FigureValue value) { fields.emplace_back(std::move(name), std::move(value)); }
};

// The fields as "name: value" lines, a blank line, then the table with every column right-aligned.
std::string FiguresText(const Figures& f);
// The table with the command and every field leading each row, so that a table read or pasted
// on its own still says what it holds: a header row (command, the fields' names, the columns'),
// then one line per row; a cell holding a comma, a quote or a line break is quoted. A field
// named like a column (the tested number beside a column of numbers) is headed tested_NAME.
std::string FiguresCsv(const Figures& f);
// {"command": ..., every field ..., "rows": [{column: value, ...}, ...]}; reals at full precision,
// a real that is not a number as null. One line, ending in a line break.
std::string FiguresJson(const Figures& f);

} // namespace tk
