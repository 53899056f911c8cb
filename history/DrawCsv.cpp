#include "history/DrawCsv.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "history/DrawCalendar.h"
#include "history/Printable.h"

namespace tk {

namespace {

// The most characters of a bad field a message shows, escapes counted; the rest is left out.
constexpr std::size_t kExcerptLength = 40;
// Column kinds beside the five numbers, which are 0..4.
constexpr int kDrawColumn = -1, kDateColumn = -2;

std::string drawText(const Draw& d) {
    if (d.empty()) return "no result";
    std::string s;
    for (std::size_t i = 0; i < d.n.size(); ++i) {
        if (i) s += ", ";
        s += std::to_string(d.n[i]);
    }
    return s;
}

bool sameNumbers(const Draw& a, const Draw& b) {
    std::array<std::uint8_t, 5> x = a.n, y = b.n;
    std::sort(x.begin(), x.end());
    std::sort(y.begin(), y.end());
    return x == y;
}

std::string_view trimmed(std::string_view s) {
    const std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t") + 1 - b);
}

std::string lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool parseField(std::string_view field, long* value) {
    field = trimmed(field);
    if (field.empty() || field.size() > 6) return false;
    long v = 0;
    for (char c : field) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    *value = v;
    return true;
}

// Splits a line at the separator, outside double quotes; a quoted field loses its quotes and
// reads "" as one quote. False with a reason for a quote left open or text after a closing one.
bool splitFields(std::string_view line, char separator, std::vector<std::string>* fields, bool* anyQuoted,
                 std::string* reason) {
    fields->clear();
    std::size_t i = 0;
    for (;;) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t') && line[i] != separator) ++i;
        std::string field;
        if (i < line.size() && line[i] == '"') {
            *anyQuoted = true;
            const std::size_t open = i++;
            for (;;) {
                if (i >= line.size()) {
                    *reason = "the quote opened at " + Excerpt(line.substr(open)) + " is not closed";
                    return false;
                }
                if (line[i] == '"') {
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
            if (i < line.size() && line[i] != separator) {
                *reason = "text follows the closing quote of " + Excerpt(field) + ": " +
                          Excerpt(line.substr(i, line.find(separator, i) - i));
                return false;
            }
        } else {
            const std::size_t end = std::min(line.find(separator, i), line.size());
            field = std::string(line.substr(i, end - i));
            i = end;
        }
        fields->push_back(std::move(field));
        if (i >= line.size()) return true;
        ++i; // the separator
    }
}

// Whichever of comma, semicolon and tab the header holds most of outside quotes; comma when
// it holds none.
char separatorOf(std::string_view header) {
    int counts[3] = {0, 0, 0};
    bool inQuotes = false;
    for (char c : header) {
        if (c == '"') inQuotes = !inQuotes;
        if (inQuotes) continue;
        counts[0] += c == ',';
        counts[1] += c == ';';
        counts[2] += c == '\t';
    }
    if (counts[1] > counts[0] && counts[1] >= counts[2]) return ';';
    if (counts[2] > counts[0] && counts[2] > counts[1]) return '\t';
    return ',';
}

const char* dateFormName(DateForm form) {
    switch (form) {
    case DateForm::DayMonthYear: return "DD.MM.YYYY";
    case DateForm::MonthDayYear: return "MM/DD/YYYY";
    default: return "YYYY-MM-DD";
    }
}

// "date", or "date" followed by the form of its dates, in parentheses or not.
bool dateColumn(const std::string& name, DateForm* form) {
    if (name.rfind("date", 0) != 0) return false;
    std::string_view rest = trimmed(std::string_view(name).substr(4));
    if (rest.size() >= 2 && rest.front() == '(' && rest.back() == ')') rest = trimmed(rest.substr(1, rest.size() - 2));
    if (rest.empty() || rest == "yyyy-mm-dd")
        *form = DateForm::YearMonthDay;
    else if (rest == "dd.mm.yyyy")
        *form = DateForm::DayMonthYear;
    else if (rest == "mm/dd/yyyy")
        *form = DateForm::MonthDayYear;
    else
        *form = DateForm::None;
    return true;
}

// Digits, 1 to maxDigits of them (exactly 4 for a year), then the separator or the end.
bool datePart(std::string_view s, std::size_t* at, std::size_t minDigits, std::size_t maxDigits, int* value) {
    std::size_t n = 0;
    int v = 0;
    while (*at + n < s.size() && s[*at + n] >= '0' && s[*at + n] <= '9' && n < maxDigits) v = v * 10 + (s[*at + n++] - '0');
    if (n < minDigits) return false;
    *at += n;
    *value = v;
    return true;
}

struct YearMonthDay {
    int year = 0, month = 0, day = 0;
    long key() const { return year * 10000L + month * 100L + day; }
};

bool parseDate(std::string_view text, DateForm form, YearMonthDay* date) {
    text = trimmed(text);
    const char sep = form == DateForm::DayMonthYear ? '.' : form == DateForm::MonthDayYear ? '/' : '-';
    int parts[3];
    const bool yearFirst = form == DateForm::YearMonthDay;
    std::size_t at = 0;
    for (int p = 0; p < 3; ++p) {
        const bool year = yearFirst ? p == 0 : p == 2;
        if (p > 0) {
            if (at >= text.size() || text[at] != sep) return false;
            ++at;
        }
        if (!datePart(text, &at, year ? 4 : 1, year ? 4 : 2, &parts[p])) return false;
    }
    if (at != text.size()) return false;
    switch (form) {
    case DateForm::DayMonthYear: *date = {parts[2], parts[1], parts[0]}; break;
    case DateForm::MonthDayYear: *date = {parts[2], parts[0], parts[1]}; break;
    default: *date = {parts[0], parts[1], parts[2]}; break;
    }
    return date->month >= 1 && date->month <= 12 && date->day >= 1 && date->day <= 31;
}

long dateKey(const CalendarDate& d) { return d.year * 10000L + d.month * 100L + d.day; }

std::string drawAndDate(int number) { return "draw " + std::to_string(number) + " (" + DateTextOf(number - 1) + ")"; }

// The draw number whose day the date is, by the draw calendar; 0 with a reason for a date on
// which no draw falls.
int drawOnDate(const YearMonthDay& date, const std::string& shown, std::string* reason) {
    const long key = date.key();
    if (key < dateKey(DrawDate(0))) {
        *reason = shown + " is before the first draw, on " + DateTextOf(0);
        return 0;
    }
    if (key > dateKey(DrawDate(kMaxDraws - 1))) {
        *reason = shown + " is past the " + std::to_string(kMaxDraws) + " draws the history can hold (the last on " +
                  DateTextOf(kMaxDraws - 1) + ")";
        return 0;
    }
    // Draw dates rise with the draw index, so the first index not before the date is the one.
    int lo = 0, hi = kMaxDraws - 1;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (dateKey(DrawDate(mid)) < key)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (dateKey(DrawDate(lo)) == key) return lo + 1;
    if (date.day > GridMonthLength(date.month, date.year))
        *reason = shown + " is not a date";
    else
        *reason = shown + " is no draw day: the draws around it are " + drawAndDate(lo) + " and " + drawAndDate(lo + 1);
    return 0;
}

// Reads the lines of one file in order and keeps what its rows say.
class Reader {
public:
    explicit Reader(DrawCsv* out) : out_(out) {}

    // The next line, without its line end.
    bool line(std::string_view text, CsvProblem* problem) {
        ++lineNo_;
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        if (lineNo_ == 1 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3); // a spreadsheet's byte-order mark
        std::string reason;
        const bool ok = haveHeader_ ? row(text, &reason) : header(text, &reason);
        if (!ok) *problem = CsvProblem{lineNo_, reason};
        return ok;
    }

    bool finish(CsvProblem* problem) {
        if (haveHeader_) return true;
        *problem = CsvProblem{1, std::string("the file is empty: its first line must name the columns, as in ") + kDrawCsvHeader};
        return false;
    }

    int lineNo() const { return lineNo_; }

private:
    bool header(std::string_view text, std::string* reason) {
        CsvFormat& format = out_->format;
        format.exportHeader = text == kDrawCsvHeader;
        format.separator = separatorOf(text);
        if (!splitFields(text, format.separator, &fields_, &format.quoted, reason)) return false;
        const std::string shape = std::string(" (the columns are draw or date, and n1 to n5, as in ") + kDrawCsvHeader + ")";
        int seen[5] = {0, 0, 0, 0, 0};
        for (const std::string& field : fields_) {
            const std::string name = lowered(trimmed(field));
            DateForm form = DateForm::None;
            int kind = 0;
            if (name == "draw") {
                if (format.hasDraw) return named(reason, "the column draw is named twice");
                format.hasDraw = true;
                kind = kDrawColumn;
                format.columns.push_back("draw");
            } else if (dateColumn(name, &form)) {
                if (form == DateForm::None)
                    return named(reason, "the column " + Excerpt(field) +
                                             " does not say how its dates are written: date, date (DD.MM.YYYY) or "
                                             "date (MM/DD/YYYY)");
                if (format.date != DateForm::None) return named(reason, "the column date is named twice");
                format.date = form;
                kind = kDateColumn;
                format.columns.push_back(form == DateForm::YearMonthDay ? "date" : std::string("date (") + dateFormName(form) + ")");
            } else if (name.size() == 2 && name[0] == 'n' && name[1] >= '1' && name[1] <= '5') {
                kind = name[1] - '1';
                if (seen[kind]++) return named(reason, "the column " + name + " is named twice");
                format.columns.push_back(name);
            } else {
                if (fields_.size() == 1)
                    return named(reason, "the first line must name the columns, separated by commas, semicolons or tabs, "
                                         "as in " + std::string(kDrawCsvHeader) + "; it is " + Excerpt(text));
                return named(reason, Excerpt(field) + " is no column of a draw file" + shape);
            }
            kinds_.push_back(kind);
        }
        for (int k = 0; k < 5; ++k)
            if (!seen[k]) return named(reason, "the first line names no column n" + std::to_string(k + 1) + shape);
        if (!format.hasDraw && format.date == DateForm::None) return named(reason, "the first line names neither draw nor date" + shape);
        haveHeader_ = true;
        return true;
    }

    bool row(std::string_view text, std::string* reason) {
        if (trimmed(text).empty()) return true;
        CsvFormat& format = out_->format;
        bool quoted = false;
        if (!splitFields(text, format.separator, &fields_, &quoted, reason)) return false;
        if (fields_.size() != kinds_.size()) {
            std::string names;
            for (const std::string& c : format.columns) names += (names.empty() ? "" : ", ") + c;
            *reason = "expected " + std::to_string(kinds_.size()) + " fields (" + names + "), found " + std::to_string(fields_.size());
            return false;
        }
        long number = 0;
        std::array<long, 5> values{};
        YearMonthDay date;
        std::string dateShown;
        for (std::size_t f = 0; f < fields_.size(); ++f) {
            const std::string& field = fields_[f];
            const int kind = kinds_[f];
            if (kind == kDateColumn) {
                dateShown = Excerpt(trimmed(field));
                if (!parseDate(field, format.date, &date)) {
                    *reason = dateShown + " is not a date written " + dateFormName(format.date);
                    return false;
                }
            } else if (!parseField(field, kind == kDrawColumn ? &number : &values[static_cast<std::size_t>(kind)])) {
                *reason = Excerpt(field) + " is not a whole number";
                return false;
            }
        }
        if (format.hasDraw) {
            if (number < 1) return named(reason, "draw numbers start at 1");
            if (number > kMaxDraws)
                return named(reason, "draw " + std::to_string(number) + " is past the " + std::to_string(kMaxDraws) +
                                         " draws the history can hold");
        }
        CsvRow row;
        row.line = lineNo_;
        for (std::size_t k = 0; k < 5; ++k) {
            if (values[k] > 39) return named(reason, std::to_string(values[k]) + " is no number from 1 to 39");
            row.draw.n[k] = static_cast<std::uint8_t>(values[k]);
        }
        if (format.date != DateForm::None) {
            const int onDate = drawOnDate(date, dateShown, reason);
            if (onDate == 0) return false;
            if (format.hasDraw && onDate != number)
                return named(reason, dateShown + " is the day of " + drawAndDate(onDate) + ", not of " +
                                         drawAndDate(static_cast<int>(number)));
            number = onDate;
        }
        row.number = static_cast<int>(number);
        if (!row.draw.wellFormed())
            return named(reason, "draw " + std::to_string(row.number) + " is not five different numbers from 1 to 39 (" +
                                     drawText(row.draw) + ")");
        if (lineOf_.size() <= static_cast<std::size_t>(row.number)) lineOf_.resize(static_cast<std::size_t>(row.number) + 1, 0);
        int& first = lineOf_[static_cast<std::size_t>(row.number)];
        if (first) return named(reason, "draw " + std::to_string(row.number) + " appears again (first on line " + std::to_string(first) + ")");
        first = lineNo_;
        out_->rows.push_back(row);
        return true;
    }

    static bool named(std::string* reason, std::string text) {
        *reason = std::move(text);
        return false;
    }

    DrawCsv* out_;
    int lineNo_ = 0;
    bool haveHeader_ = false;
    std::vector<int> kinds_;     // per column: kDrawColumn, kDateColumn or the number 0..4
    std::vector<int> lineOf_;    // per draw number up to the largest seen: its line, 0 for none yet
    std::vector<std::string> fields_;
};

// Cuts what read() gives into lines and hands them to the reader, holding no more than one
// line of at most kMaxCsvLineLength characters (and the line end) between reads.
template <class ReadFn>
bool readLines(ReadFn read, DrawCsv* csv, CsvProblem* problem) {
    *csv = DrawCsv{};
    Reader reader(csv);
    std::string pending;
    char buffer[65536];
    const auto tooLong = [&] {
        *problem = CsvProblem{reader.lineNo() + 1, "the line is longer than " + std::to_string(kMaxCsvLineLength) +
                                                       " characters: " + Excerpt(pending)};
        return false;
    };
    for (;;) {
        const long got = read(buffer, sizeof buffer);
        if (got < 0) return false; // read() has said why
        if (got == 0) break;
        std::string_view chunk(buffer, static_cast<std::size_t>(got));
        for (;;) {
            const std::size_t end = chunk.find('\n');
            const std::string_view piece = chunk.substr(0, end);
            // One more character is room for the '\r' of a Windows line end.
            if (pending.size() + piece.size() > kMaxCsvLineLength + 1) {
                pending.append(piece.substr(0, kExcerptLength + 1)); // enough for the excerpt and its "..."
                return tooLong();
            }
            if (end == std::string_view::npos) {
                pending.append(piece);
                break;
            }
            // A whole line: the room kept for a '\r' counts only when the line ends with one.
            const char last = !piece.empty() ? piece.back() : !pending.empty() ? pending.back() : '\0';
            if (pending.size() + piece.size() - (last == '\r') > kMaxCsvLineLength) {
                pending.append(piece.substr(0, kExcerptLength + 1));
                return tooLong();
            }
            bool ok;
            if (pending.empty()) {
                ok = reader.line(piece, problem);
            } else {
                pending.append(piece);
                ok = reader.line(pending, problem);
                pending.clear();
            }
            if (!ok) return false;
            chunk.remove_prefix(end + 1);
        }
    }
    if (pending.size() - (!pending.empty() && pending.back() == '\r') > kMaxCsvLineLength) return tooLong();
    if (!pending.empty() && !reader.line(pending, problem)) return false;
    return reader.finish(problem);
}

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a regular file";
}

// Appended draws continue the history: in draw order they follow on from TotalDraws.
bool checkContinuation(const DrawCsv& csv, const DrawHistory& current, std::vector<const CsvRow*>* sorted, CsvProblem* problem) {
    sorted->clear();
    sorted->reserve(csv.rows.size());
    for (const CsvRow& r : csv.rows) sorted->push_back(&r);
    std::sort(sorted->begin(), sorted->end(), [](const CsvRow* a, const CsvRow* b) { return a->number < b->number; });
    int next = current.TotalDraws + 1;
    for (const CsvRow* r : *sorted) {
        if (r->number < next) continue;
        if (r->number != next) {
            *problem = CsvProblem{r->line, "draw " + std::to_string(r->number) + " leaves a gap: the history ends at draw " +
                                               std::to_string(next - 1)};
            return false;
        }
        ++next;
    }
    return true;
}

} // namespace

std::string CsvProblem::text() const { return line > 0 ? "line " + std::to_string(line) + ": " + reason : reason; }

std::string Excerpt(std::string_view text) {
    std::string out = "'";
    static const char kHex[] = "0123456789abcdef";
    std::size_t i = 0;
    for (; i < text.size() && out.size() <= kExcerptLength; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += static_cast<char>(c);
        } else if (c == '\\') {
            out += "\\\\";
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    if (i < text.size()) out += "...";
    out += '\'';
    return out;
}

std::string CsvFormat::describe() const {
    if (exportHeader)
        return std::string("the export format (") + kDrawCsvHeader + ")";
    std::string text = separator == ';' ? "semicolon-separated" : separator == '\t' ? "tab-separated" : "comma-separated";
    if (quoted) text += ", quoted";
    text += "; columns ";
    for (std::size_t i = 0; i < columns.size(); ++i) text += (i ? ", " : "") + columns[i];
    return text;
}

bool ReadDrawCsvText(std::string_view text, DrawCsv* csv, CsvProblem* problem) {
    std::size_t at = 0;
    return readLines(
        [&](char* buffer, std::size_t size) {
            const std::size_t n = std::min(size, text.size() - at);
            std::memcpy(buffer, text.data() + at, n);
            at += n;
            return static_cast<long>(n);
        },
        csv, problem);
}

bool ReadDrawCsvFile(const std::string& path, DrawCsv* csv, CsvProblem* problem) {
    const bool standardInput = path == "-";
    const std::string name = standardInput ? "standard input" : Printable(path);
    const auto fail = [&](const std::string& reason) {
        *problem = CsvProblem{0, "cannot read " + name + ": " + reason};
        return false;
    };
    int fd = STDIN_FILENO;
    if (!standardInput) {
        // Looked at before it is opened, since opening a device can already do something, and
        // opened without waiting for a writer, since a FIFO would otherwise block right here.
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) return fail(std::strerror(errno));
        if (!S_ISREG(st.st_mode)) return fail(std::string("it is ") + kindOf(st.st_mode) + ", not a regular file");
        fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return fail(std::strerror(errno));
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, O_RDONLY) != 0) {
            const std::string reason = S_ISREG(st.st_mode) ? std::strerror(errno) : std::string("it is ") + kindOf(st.st_mode) + ", not a regular file";
            ::close(fd);
            return fail(reason);
        }
    }
    const bool ok = readLines(
        [&](char* buffer, std::size_t size) -> long {
            for (;;) {
                const ssize_t got = ::read(fd, buffer, size);
                if (got >= 0) return got;
                if (errno == EINTR) continue;
                fail(std::strerror(errno));
                return -1;
            }
        },
        csv, problem);
    if (!standardInput) ::close(fd);
    return ok;
}

std::vector<StoredDraw> ImportPlan::toStore() const {
    std::vector<StoredDraw> rows;
    rows.reserve(changed.size() + appended.size());
    for (const DrawChange& c : changed) rows.push_back({c.number, c.after});
    rows.insert(rows.end(), appended.begin(), appended.end());
    return rows;
}

bool PlanImport(const DrawCsv& csv, const DrawHistory& current, ImportPlan* plan, CsvProblem* problem) {
    std::vector<const CsvRow*> sorted;
    if (!checkContinuation(csv, current, &sorted, problem)) return false;
    *plan = ImportPlan{};
    for (const CsvRow* r : sorted) {
        if (r->number > current.TotalDraws) {
            plan->appended.push_back({r->number, r->draw});
        } else if (const Draw& before = current.byNumber(r->number); sameNumbers(before, r->draw)) {
            ++plan->identical;
        } else {
            plan->changed.push_back({r->number, before, r->draw});
        }
    }
    plan->totalDraws = current.TotalDraws + static_cast<int>(plan->appended.size());
    return true;
}

std::string ImportSummary(const CsvFormat& format, const ImportPlan& plan) {
    std::string out = "Format: " + format.describe() + "\n";
    out += "Draws appended: " + std::to_string(plan.appended.size());
    if (!plan.appended.empty())
        out += plan.appended.size() == 1 ? " (draw " + std::to_string(plan.appended.front().number) + ")"
                                         : " (draws " + std::to_string(plan.appended.front().number) + " to " +
                                               std::to_string(plan.appended.back().number) + ")";
    out += "\nDraws changed: " + std::to_string(plan.changed.size()) + "\n";
    for (const DrawChange& c : plan.changed)
        out += "  " + drawAndDate(c.number) + ": " + drawText(c.before) + " -> " + drawText(c.after) + "\n";
    out += "Rows identical to the history: " + std::to_string(plan.identical) + "\n";
    return out;
}

std::string HistoryCsv(const DrawHistory& history) {
    std::string out = kDrawCsvHeader;
    out += '\n';
    out.reserve(out.size() + history.Archive.size() * 20);
    char line[64];
    for (std::size_t i = 0; i < history.Archive.size(); ++i) {
        const Draw& d = history.Archive[i];
        const int len = std::snprintf(line, sizeof line, "%zu,%d,%d,%d,%d,%d\n", i + 1, d.n[0], d.n[1], d.n[2], d.n[3], d.n[4]);
        out.append(line, static_cast<std::size_t>(len));
    }
    return out;
}

bool ParseDrawCsv(const std::string& text, const DrawHistory& current, std::vector<StoredDraw>* rows, std::string* error) {
    DrawCsv csv;
    CsvProblem problem;
    std::vector<const CsvRow*> sorted;
    if (!ReadDrawCsvText(text, &csv, &problem) || !checkContinuation(csv, current, &sorted, &problem)) {
        if (error) *error = problem.text();
        return false;
    }
    rows->clear();
    for (const CsvRow* r : sorted) rows->push_back({r->number, r->draw});
    return true;
}

bool ReadTextFile(const std::string& path, std::string* text, std::string* error) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        if (error) *error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    std::string out;
    char buffer[65536];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, got);
    const bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (bad) {
        if (error) *error = "cannot read " + path;
        return false;
    }
    *text = std::move(out);
    return true;
}

} // namespace tk
