// The fields of a draw CSV row: whole numbers, five numbers in one field, dates in their three
// forms, and the excerpts through which any text of the file reaches a message.
#include <algorithm>

#include "history/CsvReading.h"

namespace tk {

// Printable ASCII is kept, a backslash is doubled and any other byte becomes \x with two hex
// digits, so a tab shows as \x09 and cannot be confused with a typed backslash sequence. Length is
// checked before each byte and counts the opening quote and the escapes, so the last escape may
// run slightly past the limit, but is not cut in half.
std::string Excerpt(std::string_view text) {
    std::string out = "'";
    static const char kHex[] = "0123456789abcdef";
    std::size_t i = 0;
    for (; i < text.size() && out.size() <= csv::kExcerptLength; ++i) {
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

namespace csv {

std::string Shown(std::string_view name) {
    const std::string quoted = Excerpt(Trimmed(name));
    // Excerpt puts a quote at both ends even for empty text, so there are at least two characters
    // to strip.
    return quoted.substr(1, quoted.size() - 2);
}

std::string_view Trimmed(std::string_view s) {
    const std::size_t b = s.find_first_not_of(" \t");
    // Blank text has to leave here, since substr would throw for a start at npos.
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t") + 1 - b);
}

std::string Lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool ParseWhole(std::string_view field, long* value) {
    field = Trimmed(field);
    // Six characters at most keep the value at 999999 or below, so the sum below cannot overflow a
    // long. Leading zeros count towards the six.
    if (field.empty() || field.size() > 6) return false;
    long v = 0;
    for (char c : field) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    *value = v;
    return true;
}

// A run of gap characters counts as one separator, so "3 - 12, 17 25 39" yields five numbers. A
// dash is a gap too, which means "-3" reads as 3. On failure, values may already be partly filled.
bool ParseNumberList(std::string_view field, std::array<long, 5>* values, std::string* reason) {
    const std::string_view all = Trimmed(field);
    std::size_t count = 0, at = 0;
    const auto isGap = [](char c) { return c == ' ' || c == '\t' || c == '-' || c == ','; };
    while (at < all.size()) {
        while (at < all.size() && isGap(all[at])) ++at;
        if (at >= all.size()) break;
        std::size_t end = at;
        while (end < all.size() && !isGap(all[end])) ++end;
        long v = 0;
        if (!ParseWhole(all.substr(at, end - at), &v)) {
            *reason = Excerpt(all.substr(at, end - at)) + " in " + Excerpt(all) + " is not a whole number";
            return false;
        }
        // Numbers past the fifth are counted but not stored, so the message can give the real
        // total.
        if (count < values->size()) (*values)[count] = v;
        ++count;
        at = end;
    }
    if (count != values->size()) {
        *reason = Excerpt(all) + " holds " + std::to_string(count) +
                  " numbers, not five separated by blanks, dashes or commas";
        return false;
    }
    return true;
}

const char* DateFormName(DateForm form) {
    switch (form) {
    case DateForm::DayMonthYear: return "DD.MM.YYYY";
    case DateForm::MonthDayYear: return "MM/DD/YYYY";
    case DateForm::DaySlashMonthYear: return "DD/MM/YYYY";
    default: return "YYYY-MM-DD";
    }
}

namespace {

// Digits, minDigits to maxDigits of them, from *at on.
bool datePart(std::string_view s, std::size_t* at, std::size_t minDigits, std::size_t maxDigits, int* value) {
    // Reads greedily up to maxDigits and moves *at only on success; a further digit stays in the
    // text for the caller's next check to refuse.
    std::size_t n = 0;
    int v = 0;
    while (*at + n < s.size() && s[*at + n] >= '0' && s[*at + n] <= '9' && n < maxDigits) v = v * 10 + (s[*at + n++] - '0');
    if (n < minDigits) return false;
    *at += n;
    *value = v;
    return true;
}

} // namespace

// The parts are read in written order and rearranged at the end: "7.3.2010" as DayMonthYear gives
// 7, 3, 2010 and becomes year 2010, month 3, day 7. The year needs four digits, day and month one
// or two.
bool ParseDate(std::string_view text, DateForm form, YearMonthDay* date) {
    text = Trimmed(text);
    const char sep = form == DateForm::DayMonthYear ? '.' : form == DateForm::YearMonthDay ? '-' : '/';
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
    // Refuses leftovers, such as the fifth digit of the year in "7.3.20105".
    if (at != text.size()) return false;
    switch (form) {
    case DateForm::DayMonthYear:
    case DateForm::DaySlashMonthYear: *date = {parts[2], parts[1], parts[0]}; break;
    case DateForm::MonthDayYear: *date = {parts[2], parts[0], parts[1]}; break;
    default: *date = {parts[0], parts[1], parts[2]}; break;
    }
    // Only ranges are tested, not the length of the month, and *date has been written even when
    // this returns false.
    return date->month >= 1 && date->month <= 12 && date->day >= 1 && date->day <= 31;
}

DateForm DateFormOf(std::string_view text) {
    text = Trimmed(text);
    // DaySlashMonthYear is not tried because its shape equals that of MonthDayYear: "25/12/2010"
    // is reported as MonthDayYear, and telling the two apart is left to the caller.
    for (DateForm form : {DateForm::YearMonthDay, DateForm::DayMonthYear, DateForm::MonthDayYear}) {
        // The shape alone decides: a month 13 in the right shape is a bad date of that form.
        std::string shape(text);
        // Folding digits to 9 turns "2010-06-01" into "9999-99-99", so one comparison covers all
        // digits below.
        for (char& c : shape)
            if (c >= '0' && c <= '9') c = '9';
        const char sep = form == DateForm::DayMonthYear ? '.' : form == DateForm::MonthDayYear ? '/' : '-';
        const std::size_t first = shape.find(sep), second = shape.find(sep, first + 1);
        if (first == std::string::npos || second == std::string::npos || shape.find(sep, second + 1) != std::string::npos)
            continue;
        const std::size_t yearLength = form == DateForm::YearMonthDay ? first : shape.size() - second - 1;
        const bool digitsOnly = std::all_of(shape.begin(), shape.end(), [sep](char c) { return c == '9' || c == sep; });
        // The lengths of day and month are not looked at here; ParseDate refuses a part that is
        // too long.
        if (digitsOnly && yearLength == 4) return form;
    }
    return DateForm::None;
}

} // namespace csv
} // namespace tk
