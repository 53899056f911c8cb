// The dialect of a draw CSV and its header: which character separates the fields, how quotes
// work, and which column holds what, by the names the program's own files and results sites
// give them. A column the reader has no use for is kept by name so that the summary says it was
// left out, never silently.
#include <algorithm>

#include "history/CsvReading.h"

namespace tk {

namespace csv {

// Each pass of the outer loop reads one field and stops at the end of the line or on a separator.
// anyQuoted is only ever switched on here, so it must come in as false, and it can gather over
// several lines. After a false return, fields holds just the fields before the bad one.
bool SplitFields(std::string_view line, char separator, std::vector<std::string>* fields, bool* anyQuoted,
                 std::string* reason) {
    fields->clear();
    std::size_t i = 0;
    for (;;) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t') && line[i] != separator) ++i;
        // Blanks before the field are skipped by now, but not a tab that is itself the separator:
        // it ends the field at once, so empty columns of a tab-separated line keep their place.
        std::string field;
        if (i < line.size() && line[i] == '"') {
            *anyQuoted = true;
            // The position of the opening quote is kept for the message, because i has run to the
            // end of the line by the time a missing closing quote is noticed.
            const std::size_t open = i++;
            for (;;) {
                if (i >= line.size()) {
                    *reason = "the quote opened at " + Excerpt(line.substr(open)) + " is not closed";
                    return false;
                }
                if (line[i] == '"') {
                    // The doubled quote has to be tested before the single one is taken as the
                    // end: "a""b" in the line reads as a"b.
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line[i++];
            }
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t') && line[i] != separator) ++i;
            // Past the closing quote only blanks may come before the separator or the end, so "3"
            // 4,5 is refused with 4 shown as the text that follows.
            if (i < line.size() && line[i] != separator) {
                *reason = "text follows the closing quote of " + Excerpt(field) + ": " +
                          Excerpt(line.substr(i, line.find(separator, i) - i));
                return false;
            }
        } else {
            // With no separator ahead, find gives npos, which min cuts to the line's length.
            // Blanks at the end of an unquoted field stay in it, and a quote after its first
            // character is plain text.
            const std::size_t end = std::min(line.find(separator, i), line.size());
            field = std::string(line.substr(i, end - i));
            i = end;
        }
        fields->push_back(std::move(field));
        // Tested before the separator is stepped over, so "a," runs one more pass and gives "a"
        // and an empty field. An empty line gives one empty field, so fields is never empty on
        // success.
        if (i >= line.size()) return true;
        ++i; // the separator
    }
}

char SeparatorOf(std::string_view header) {
    int counts[3] = {0, 0, 0};
    bool inQuotes = false;
    for (char c : header) {
        // A doubled quote inside a quoted name flips the flag twice and so leaves it as it was.
        if (c == '"') inQuotes = !inQuotes;
        if (inQuotes) continue;
        counts[0] += c == ',';
        counts[1] += c == ';';
        counts[2] += c == '\t';
    }
    // Ties go to the comma first, then to the semicolon: one comma and one semicolon give a comma,
    // two semicolons and two tabs give a semicolon.
    if (counts[1] > counts[0] && counts[1] >= counts[2]) return ';';
    if (counts[2] > counts[0] && counts[2] > counts[1]) return '\t';
    return ',';
}

namespace {

// What every refusal of a header ends with: the names a column is read by.
constexpr const char* kNamesRead =
    "the five numbers are read from n1 to n5, ball 1 to ball 5, number 1 to number 5 or no. 1 to no. 5, or from one "
    "column (numbers, winning numbers, drawn numbers, balls) holding all five; the draw number from draw, draw number or draw no.; the day "
    "from date or draw date";

// A name with case, blanks, dots, dashes, underscores and number signs left out, so that
// "Draw No.", "draw_no" and "DRAW NO" are one name.
std::string keyOf(std::string_view name) {
    // Parentheses are kept, so "date (dd.mm.yyyy)" does not shrink to "date"; dateColumn has to
    // cut the form off before it asks for the key.
    std::string key;
    for (char c : Lowered(Trimmed(name)))
        if (c != ' ' && c != '\t' && c != '.' && c != '_' && c != '-' && c != '#') key += c;
    return key;
}

// Compares whole keys, not beginnings, so "drawdate" is not taken for "draw".
bool oneOf(const std::string& key, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&key](const char* n) { return key == n; });
}

// A date column ("date", "draw date"), and the form its header names, if any: in parentheses
// or after the name. Unknown is a form named that the reader does not know.
enum class NamedForm { Absent, Known, Unknown };

// On false, form and named are left untouched. A form in parentheses is split off whatever it
// says, but one written without them only if it is a known form: "date (xyz)" is a date column
// with an Unknown form, while "date xyz" is no date column at all.
bool dateColumn(std::string_view field, DateForm* form, NamedForm* named) {
    const std::string name = Lowered(Trimmed(field));
    std::string head = name, formText;
    if (const std::size_t open = name.find('('); open != std::string::npos && name.back() == ')') {
        head = name.substr(0, open);
        // The length leaves out both parentheses: "date (yyyy-mm-dd)" has 17 characters with the
        // opening one at 5, so 10 characters from position 6 are taken.
        formText = std::string(Trimmed(std::string_view(name).substr(open + 1, name.size() - open - 2)));
    } else {
        for (DateForm f : {DateForm::YearMonthDay, DateForm::DayMonthYear, DateForm::MonthDayYear, DateForm::DaySlashMonthYear}) {
            const std::string written = Lowered(DateFormName(f));
            // The name must be longer than the form, so that something is left in front of it to
            // be checked as the head.
            if (name.size() > written.size() && name.compare(name.size() - written.size(), written.size(), written) == 0) {
                head = name.substr(0, name.size() - written.size());
                formText = written;
            }
        }
    }
    if (!oneOf(keyOf(head), {"date", "drawdate"})) return false;
    *named = NamedForm::Absent;
    *form = DateForm::None;
    // Empty parentheses, as in "date ()", end here too and count as no form named.
    if (formText.empty()) return true;
    *named = NamedForm::Unknown;
    for (DateForm f : {DateForm::YearMonthDay, DateForm::DayMonthYear, DateForm::MonthDayYear, DateForm::DaySlashMonthYear})
        if (formText == Lowered(DateFormName(f))) {
            *form = f;
            *named = NamedForm::Known;
        }
    return true;
}

// n1 .. n5 by the names sites give them: 1..5 for a number column, 0 for none, and a larger
// count for a column that names a number past the fifth ("Ball 6").
int numberColumn(const std::string& key) {
    // A prefix that fits is not final: "number3" begins with "n", but "umber3" is no whole number,
    // so the loop goes on to "number" and finds 3.
    for (const char* prefix : {"n", "ball", "number", "no", "num"}) {
        const std::size_t length = std::char_traits<char>::length(prefix);
        if (key.size() <= length || key.compare(0, length, prefix) != 0) continue;
        long value = 0;
        // ParseWhole takes at most six digits, so the value fits an int. A zero, as in "n0", is
        // passed over and the key ends up as no number column.
        if (ParseWhole(std::string_view(key).substr(length), &value) && value >= 1) return static_cast<int>(value);
    }
    return 0;
}

// Returns false without exception, so that a caller can set the reason and leave in one statement.
bool refuse(std::string* reason, std::string text) {
    *reason = std::move(text);
    return false;
}

} // namespace

// Classifies the fields from left to right, then checks that the columns found are enough to read
// a draw. quoted, hasDraw and hasDate are only switched on here, so the format must come in with
// them off. After a false return the format may be partly filled.
bool ReadHeader(std::string_view line, CsvFormat* format, std::string* reason) {
    std::vector<CsvColumn>* columns = &format->columns;
    format->exportHeader = line == kDrawCsvHeader;
    format->separator = SeparatorOf(line);
    std::vector<std::string> fields;
    if (!SplitFields(line, format->separator, &fields, &format->quoted, reason)) return false;
    columns->clear();
    // Built before any column is judged, so that the later refusals can quote the whole header and
    // not just the names read so far.
    std::string seen;
    for (const std::string& field : fields) seen += (seen.empty() ? "" : ", ") + Excerpt(Trimmed(field));
    const std::string shape = " (the first line names " + seen + "; " + kNamesRead + ")";
    int numberAt[5] = {0, 0, 0, 0, 0}; // the column of each number, 1-based; 0 for none yet
    // Positions are 1-based like those in numberAt, which leaves 0 free to mean not seen yet.
    std::size_t numbersAt = 0, drawAt = 0, dateAt = 0;
    // The current field's column is not pushed until the end of the loop body, so columns->size()
    // is still the 0-based index of that field. Pushing it earlier would make the message name the
    // wrong field.
    const auto twice = [&](const std::string& what, std::size_t first) {
        return refuse(reason, what + " named twice, by " + Excerpt(Trimmed(fields[first - 1])) + " and " +
                                  Excerpt(Trimmed(fields[columns->size()])));
    };
    for (const std::string& field : fields) {
        const std::size_t at = columns->size() + 1;
        const std::string key = keyOf(field);
        // A field that no branch below claims keeps the default kind and goes into columns with
        // just its name, so columns and fields stay in step.
        CsvColumn column;
        column.name = Shown(field);
        DateForm form = DateForm::None;
        NamedForm named = NamedForm::Absent;
        if (const int n = numberColumn(key); n != 0) {
            if (n > 5)
                return refuse(reason, Excerpt(Trimmed(field)) + " would be a number past the fifth: a draw is five numbers");
            if (numberAt[n - 1]) return twice("n" + std::to_string(n) + " is", static_cast<std::size_t>(numberAt[n - 1]));
            // Separate number columns and one column holding all five exclude each other,
            // whichever comes first; this catches "numbers, n1" and the loop in the next branch
            // catches "n1, numbers".
            if (numbersAt) return twice("the numbers are", numbersAt);
            numberAt[n - 1] = static_cast<int>(at);
            column.kind = CsvColumn::Number;
            // Stored 0-based, so "Ball 3" gives 2; nameOf adds the 1 back.
            column.number = n - 1;
        } else if (oneOf(key, {"numbers", "winningnumbers", "drawnnumbers", "numbersdrawn", "balls", "winningballs"})) {
            for (int k = 0; k < 5; ++k)
                if (numberAt[k]) return twice("the numbers are", static_cast<std::size_t>(numberAt[k]));
            if (numbersAt) return twice("the numbers are", numbersAt);
            numbersAt = at;
            column.kind = CsvColumn::Numbers;
        } else if (oneOf(key, {"draw", "drawnumber", "drawno", "drawnr", "drawnum"})) {
            if (drawAt) return twice("the draw number is", drawAt);
            drawAt = at;
            format->hasDraw = true;
            column.kind = CsvColumn::Draw;
        } else if (dateColumn(field, &form, &named)) {
            if (named == NamedForm::Unknown)
                return refuse(reason, "the column " + Excerpt(field) +
                                          " does not say how its dates are written: date, date (YYYY-MM-DD), "
                                          "date (DD.MM.YYYY), date (MM/DD/YYYY) or date (DD/MM/YYYY)");
            if (dateAt) return twice("the date is", dateAt);
            dateAt = at;
            format->hasDate = true;
            format->date = form;
            // A plain "date" leaves the form at None, and this flag records that the header did
            // not settle it.
            format->dateFromValues = named == NamedForm::Absent;
            column.kind = CsvColumn::Date;
        } else if (fields.size() == 1) {
            return refuse(reason, "the first line must name the columns, separated by commas, semicolons or tabs, as in " +
                                      std::string(kDrawCsvHeader) + "; it is " + Excerpt(line));
        }
        columns->push_back(std::move(column));
    }
    // True when no field was recognized, which is when a first line of plain data is possible.
    const bool noName =
        std::all_of(columns->begin(), columns->end(), [](const CsvColumn& c) { return c.kind == CsvColumn::Ignored; });
    // A line such as 7,3,4,20,22,34 has nothing but numbers and dates in it, so it is refused as a
    // row without a header and not for a missing n1.
    if (noName && std::all_of(fields.begin(), fields.end(), [](const std::string& f) {
            long v = 0;
            return ParseWhole(f, &v) || DateFormOf(f) != DateForm::None;
        }))
        return refuse(reason, "the first line must name the columns, as in " + std::string(kDrawCsvHeader) +
                                  "; it holds no names but " + Excerpt(line));
    // The lowest missing number is the one reported: n1, n2, n4, n5 is refused for n3.
    if (!numbersAt)
        for (int k = 0; k < 5; ++k)
            if (!numberAt[k]) return refuse(reason, "the first line names no column n" + std::to_string(k + 1) + shape);
    // Either one is enough to tell which draw a row belongs to, so only a header with neither is
    // refused.
    if (!drawAt && !dateAt) return refuse(reason, "the first line names neither draw nor date" + shape);
    return true;
}

} // namespace csv

std::string CsvFormat::nameOf(const CsvColumn& column) const {
    switch (column.kind) {
    case CsvColumn::Number: return "n" + std::to_string(column.number + 1);
    case CsvColumn::Numbers: return "numbers";
    case CsvColumn::Draw: return "draw";
    // The year-first form goes by the plain name, as does a form not known; other forms are
    // spelled out because the reader of the text could not guess them.
    case CsvColumn::Date: return date == DateForm::None || date == DateForm::YearMonthDay ? "date" : std::string("date (") + csv::DateFormName(date) + ")";
    case CsvColumn::Ignored: break;
    }
    return {};
}

std::string CsvFormat::describe() const {
    // The export header fixes separator and columns, so nothing more is listed.
    if (exportHeader) return std::string("the export format (") + kDrawCsvHeader + ")";
    std::string text = separator == ';' ? "semicolon-separated" : separator == '\t' ? "tab-separated" : "comma-separated";
    if (quoted) text += ", quoted";
    text += "; columns ";
    bool first = true;
    for (const CsvColumn& c : columns) {
        // Skipped before first is touched, so an ignored leading column leaves no stray comma.
        if (c.kind == CsvColumn::Ignored) continue;
        text += (first ? "" : ", ") + nameOf(c);
        first = false;
    }
    return text;
}

} // namespace tk
