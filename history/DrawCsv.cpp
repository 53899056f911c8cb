// The rows of a draw CSV and their rules, read a line at a time from text, a file or standard
// input, and the history written out as CSV.
#include "history/DrawCsv.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "history/CsvReading.h"
#include "history/DrawCalendar.h"
#include "history/Printable.h"

namespace tk {

namespace {

using csv::YearMonthDay;

long dateKey(const CalendarDate& d) { return d.year * 10000L + d.month * 100L + d.day; }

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
        *reason = shown + " is no draw day: the draws around it are " + csv::DrawAndDate(lo) + " and " + csv::DrawAndDate(lo + 1);
    return 0;
}

// One row as its fields give it, before the rules that need its draw are applied.
struct RawRow {
    int line = 0;
    long number = 0;             // the draw column's, 0 without one
    std::array<long, 5> values{};
    std::string date;            // the date field, blanks around it left out; empty without one
};

// Reads the lines of one file in order and keeps what its rows say. Rows whose slashed dates
// read both day first and month first wait until a date tells the form; the rules a row needs
// no date for are applied to it at once.
class Reader {
public:
    explicit Reader(DrawCsv* out) : out_(out) {}

    // The next line, without its line end.
    bool line(std::string_view text, CsvProblem* problem) {
        ++lineNo_;
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        if (lineNo_ == 1 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3); // a spreadsheet's byte-order mark
        if (haveHeader_) return row(text, problem);
        std::string reason;
        haveHeader_ = csv::ReadHeader(text, &out_->format, &reason);
        if (!haveHeader_) *problem = CsvProblem{lineNo_, reason};
        return haveHeader_;
    }

    bool finish(CsvProblem* problem) {
        if (!haveHeader_) {
            *problem = CsvProblem{1, std::string("the file is empty: its first line must name the columns, as in ") + kDrawCsvHeader};
            return false;
        }
        if (pending_.empty()) return true;
        *problem = CsvProblem{pending_.front().line,
                              "every date of the file, as " + Excerpt(pending_.front().date) +
                                  ", reads both day first and month first; name the form in the header, as in "
                                  "date (DD/MM/YYYY) or date (MM/DD/YYYY)"};
        return false;
    }

    int lineNo() const { return lineNo_; }

private:
    bool row(std::string_view text, CsvProblem* problem) {
        if (csv::Trimmed(text).empty()) return true;
        std::string reason;
        RawRow raw;
        raw.line = lineNo_;
        if (!fields(text, &raw, &reason)) {
            *problem = CsvProblem{lineNo_, reason};
            return false;
        }
        CsvFormat& format = out_->format;
        if (format.hasDate && format.date == DateForm::None) {
            // A header without a form leaves it to the dates, and every later date is held to
            // the form they tell, so that one file is never read two ways.
            const DateForm shape = csv::DateFormOf(raw.date);
            if (shape == DateForm::None) {
                *problem = CsvProblem{lineNo_, Excerpt(raw.date) + " is not a date written YYYY-MM-DD, DD.MM.YYYY, "
                                                                   "MM/DD/YYYY or DD/MM/YYYY"};
                return false;
            }
            DateForm form = shape;
            if (shape == DateForm::MonthDayYear) {
                csv::YearMonthDay monthFirst, dayFirst;
                const bool asMonthFirst = csv::ParseDate(raw.date, DateForm::MonthDayYear, &monthFirst);
                const bool asDayFirst = csv::ParseDate(raw.date, DateForm::DaySlashMonthYear, &dayFirst);
                if (asMonthFirst && asDayFirst) return wait(std::move(raw), monthFirst.year, problem);
                form = asDayFirst ? DateForm::DaySlashMonthYear : DateForm::MonthDayYear;
            }
            format.date = form;
            formLine_ = lineNo_;
            for (const RawRow& earlier : pending_)
                if (!place(earlier, problem)) return false;
            pending_.clear();
            waiting_.clear();
        }
        return place(raw, problem);
    }

    // A row whose date reads two ways waits; the same date twice is the same draw either way.
    bool wait(RawRow raw, int year, CsvProblem* problem) {
        // Only the years of the draw calendar can wait, which bounds the waiting rows.
        if (year < DrawDate(0).year || year > DrawDate(kMaxDraws - 1).year) {
            out_->format.date = DateForm::MonthDayYear; // either form gives the same reason
            const bool ok = place(raw, problem);
            out_->format.date = DateForm::None;
            return ok;
        }
        const auto [at, added] = waiting_.emplace(raw.date, raw.line);
        if (!added) {
            *problem = CsvProblem{raw.line, Excerpt(raw.date) + " appears again (first on line " + std::to_string(at->second) + ")"};
            return false;
        }
        pending_.push_back(std::move(raw));
        return true;
    }

    // The fields of a row, each read as its column says; no rule that needs the date yet.
    bool fields(std::string_view text, RawRow* raw, std::string* reason) {
        const CsvFormat& format = out_->format;
        bool quoted = false;
        if (!csv::SplitFields(text, format.separator, &fields_, &quoted, reason)) return false;
        const std::vector<CsvColumn>& columns = format.columns;
        if (fields_.size() != columns.size()) {
            std::string names;
            for (const CsvColumn& c : columns) names += (names.empty() ? "" : ", ") + c.name;
            return named(reason, "expected " + std::to_string(columns.size()) + " fields (" + names + "), found " +
                                     std::to_string(fields_.size()));
        }
        for (std::size_t f = 0; f < fields_.size(); ++f) {
            const std::string& field = fields_[f];
            const CsvColumn& column = columns[f];
            switch (column.kind) {
            case CsvColumn::Ignored: break;
            case CsvColumn::Date: raw->date = std::string(csv::Trimmed(field)); break;
            case CsvColumn::Numbers:
                if (!csv::ParseNumberList(field, &raw->values, reason)) return false;
                break;
            case CsvColumn::Draw:
            case CsvColumn::Number:
                if (!csv::ParseWhole(field, column.kind == CsvColumn::Draw ? &raw->number
                                                                            : &raw->values[static_cast<std::size_t>(column.number)]))
                    return named(reason, Excerpt(field) + " is not a whole number");
                break;
            }
        }
        if (format.hasDraw) {
            if (raw->number < 1) return named(reason, "draw numbers start at 1");
            if (raw->number > kMaxDraws)
                return named(reason, "draw " + std::to_string(raw->number) + " is past the " + std::to_string(kMaxDraws) +
                                         " draws the history can hold");
        }
        for (long v : raw->values)
            if (v > 39) return named(reason, std::to_string(v) + " is no number from 1 to 39");
        return true;
    }

    // The rules of a row that need its draw: the date's day, the draw it names, no draw twice.
    bool place(const RawRow& raw, CsvProblem* problem) {
        std::string reason;
        if (!placed(raw, &reason)) {
            *problem = CsvProblem{raw.line, reason};
            return false;
        }
        return true;
    }

    bool placed(const RawRow& raw, std::string* reason) {
        const CsvFormat& format = out_->format;
        CsvRow row;
        row.line = raw.line;
        long number = raw.number;
        for (std::size_t k = 0; k < 5; ++k) row.draw.n[k] = static_cast<std::uint8_t>(raw.values[k]);
        if (format.hasDate) {
            const std::string shown = Excerpt(raw.date);
            YearMonthDay date;
            if (!csv::ParseDate(raw.date, format.date, &date)) {
                std::string why = shown + " is not a date written " + csv::DateFormName(format.date);
                if (format.dateFromValues && formLine_ != raw.line)
                    why += ", as the first date (line " + std::to_string(formLine_) + ") is";
                else if (!format.dateFromValues)
                    why += ", as the header says";
                return named(reason, why);
            }
            const int onDate = drawOnDate(date, shown, reason);
            if (onDate == 0) return false;
            if (format.hasDraw && onDate != number)
                return named(reason, shown + " is the day of " + csv::DrawAndDate(onDate) + ", not of " +
                                         csv::DrawAndDate(static_cast<int>(number)));
            number = onDate;
        }
        row.number = static_cast<int>(number);
        if (!row.draw.wellFormed())
            return named(reason, "draw " + std::to_string(row.number) + " is not five different numbers from 1 to 39 (" +
                                     csv::DrawText(row.draw) + ")");
        if (lineOf_.size() <= static_cast<std::size_t>(row.number)) lineOf_.resize(static_cast<std::size_t>(row.number) + 1, 0);
        int& first = lineOf_[static_cast<std::size_t>(row.number)];
        if (first) return named(reason, "draw " + std::to_string(row.number) + " appears again (first on line " + std::to_string(first) + ")");
        first = raw.line;
        out_->rows.push_back(row);
        return true;
    }

    static bool named(std::string* reason, std::string text) {
        *reason = std::move(text);
        return false;
    }

    DrawCsv* out_;
    int lineNo_ = 0;
    int formLine_ = 0;           // the line whose date told the form, when the header did not
    bool haveHeader_ = false;
    std::vector<int> lineOf_;    // per draw number up to the largest seen: its line, 0 for none yet
    std::vector<std::string> fields_;
    std::vector<RawRow> pending_;              // rows waiting for the form of their dates, in file order
    std::map<std::string, int> waiting_;       // their dates, with the line of each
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
                pending.append(piece.substr(0, csv::kExcerptLength + 1)); // enough for the excerpt and its "..."
                return tooLong();
            }
            if (end == std::string_view::npos) {
                pending.append(piece);
                break;
            }
            // A whole line: the room kept for a '\r' counts only when the line ends with one.
            const char last = !piece.empty() ? piece.back() : !pending.empty() ? pending.back() : '\0';
            if (pending.size() + piece.size() - (last == '\r') > kMaxCsvLineLength) {
                pending.append(piece.substr(0, csv::kExcerptLength + 1));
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

} // namespace

std::string CsvProblem::text() const { return line > 0 ? "line " + std::to_string(line) + ": " + reason : reason; }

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
