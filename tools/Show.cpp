/*
 * Turns the arguments of one `show` request into a chosen kind of figures, computes them and
 * renders them as text, CSV or JSON. ShowCommand loads the history and reads the clock, Show
 * parses the options against the table from AllFigureKinds() and calls the kind's compute
 * function, and ShowCommand prints the outcome. Show itself does no input or output: a refusal
 * travels back as status 2 with a message. Draws are counted from 1 in arguments and messages but
 * from 0 inside, and readDraw and drawAndDate convert between the two.
 */
#include "tools/Show.h"

#include <charconv>
#include <cstdio>
#include <iostream>
#include <optional>
#include <set>
#include <string>

#include "analyses/AnalysisFigures.h"
#include "analyses/FigureKinds.h"
#include "history/DrawCalendar.h"
#include "history/DrawDateLookup.h"
#include "store/DrawStore.h"

namespace tk {

namespace {

ShowOutcome refused(std::string message) { return {2, {}, std::move(message)}; }

std::string whatList() {
    std::string list;
    for (const FigureKind* s : AllFigureKinds()) list += std::string(list.empty() ? "" : ", ") + s->name;
    return list;
}


// A whole argument as a number; "12x" and "" are not numbers.
std::optional<int> wholeNumber(const std::string& text) {
    // from_chars stops at the first character that is no digit, so "12x" leaves `at` short of
    // `end`, and a number too large for int sets `ec`. It would accept a leading minus, hence the
    // test of the first character, which must come after the one for empty text.
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || at != end || text[0] == '-' || text[0] == '+') return std::nullopt;
    return value;
}

// Takes an index from 0 and prints the number from 1: index 0 reads "draw 1 on ...".
std::string drawAndDate(int index) { return "draw " + std::to_string(index + 1) + " on " + DateTextOf(index); }

// A draw number 1..TotalDraws or the date of one, as a draw index; the reason otherwise.
bool readDraw(const std::string& option, const std::string& text, int total, int* index, std::string* why) {
    // Writes *index only on success and *why only on failure, so the caller's default draw
    // survives a refusal.
    const std::string range = "1 to " + std::to_string(total);
    // The number is tried first. A date such as 1997-02-27 fails here because parsing stops at the
    // dash, and goes on to ParseIsoDate; digits too long for an int take the same way and end in
    // the "neither" message.
    if (const std::optional<int> n = wholeNumber(text)) {
        if (*n >= 1 && *n <= total) {
            *index = *n - 1;
            return true;
        }
        *why = option + ": draw " + text + (*n > total ? " is past the history, which ends with " + drawAndDate(total - 1)
                                                       : " is not in the history, which holds draws " + range);
        return false;
    }
    const std::optional<CalendarDate> date = ParseIsoDate(text);
    if (!date) {
        *why = option + ": '" + text + "' is neither a draw number " + range + " nor a date as YYYY-MM-DD";
        return false;
    }
    const DrawOnDate found = FindDrawOnDate(*date, total);
    if (found.index >= 0) {
        *index = found.index;
        return true;
    }
    // A negative neighbour means there is no draw on that side, so the messages tell apart a date
    // before the history, one after it and one between two draws.
    if (found.before < 0)
        *why = option + ": " + text + " is before the first draw, " + drawAndDate(0);
    else if (found.after < 0)
        *why = option + ": " + text + " is past the history, which ends with " + drawAndDate(total - 1);
    else
        *why = option + ": " + text + " is no draw day; the draws around it are " + drawAndDate(found.before) + " and " +
               drawAndDate(found.after);
    return false;
}

// HH:MM:SS.hh, each part in its clock range.
std::optional<TimeOfDay> readTime(const std::string& text) {
    // The exact length comes first: it makes the fixed positions below valid to index.
    if (text.size() != 11 || text[2] != ':' || text[5] != ':' || text[8] != '.') return std::nullopt;
    const auto part = [&text](std::size_t at) { return wholeNumber(text.substr(at, 2)); };
    const auto h = part(0), m = part(3), s = part(6), hh = part(9);
    // The hundredths need no upper check, since two characters without a sign cannot exceed 99.
    if (!h || !m || !s || !hh || *h > 23 || *m > 59 || *s > 59) return std::nullopt;
    return TimeOfDay{*h, *m, *s, *hh};
}

} // namespace

std::string ShowUsage() {
    std::string text = "usage: tarnwick-history show WHAT [options] [--csv|--json]\n";
    for (const FigureKind* s : AllFigureKinds()) text += "  " + std::string(s->name) + (*s->options ? " " : "") + s->options + "\n";
    return text + "DRAW is a draw number or a date as YYYY-MM-DD; N is 1..39.\n";
}

ShowOutcome Show(const DrawHistory& history, const std::vector<std::string>& args, const TimeOfDay& now) {
    if (args.empty()) return refused(ShowUsage());
    const FigureKind* kind = nullptr;
    for (const FigureKind* s : AllFigureKinds())
        if (args[0] == s->name) kind = s;
    if (!kind) return refused("show: no figures called '" + args[0] + "'; WHAT is one of " + whatList());

    const std::string what = kind->name;
    TimeOfDay time = now;
    FigureChoice choice;
    // A pointer to the local, so a --time read later in the loop reaches compute without setting
    // this again. `time` must therefore outlive the compute call.
    choice.time = &time;
    choice.drawLimit = history.TotalDraws;
    // An index from 0: with 1001 draws the default is 1000 or 0, depending on the kind.
    choice.draw = kind->lastDrawByDefault ? history.TotalDraws - 1 : 0;
    enum class Form { Text, Csv, Json } form = Form::Text;
    bool formGiven = false;
    std::set<std::string> given;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "--csv" || option == "--json") {
            if (formGiven) return refused("show: give one of --csv and --json");
            form = option == "--csv" ? Form::Csv : Form::Json;
            formGiven = true;
            continue;
        }
        // An option counts as known only if this kind takes it. drawOption may be null, so it is
        // tested before the comparison, as a string cannot be compared with a null pointer.
        const bool known = (option == "--period" && kind->periods > 0) || (option == "--number" && kind->number) ||
                           (kind->drawOption && option == kind->drawOption) || (option == "--time" && kind->time);
        if (!known) {
            const std::string takes = *kind->options ? std::string("; it takes ") + kind->options : "; it takes no options";
            return refused("show " + what + ": unknown option '" + option + "'" + takes + " [--csv|--json]");
        }
        // Each option once: a second --period would otherwise quietly win over the first.
        if (!given.insert(option).second) return refused("show " + what + ": " + option + " is given twice");
        if (i + 1 >= args.size()) return refused("show " + what + ": " + option + " needs a value");
        // Steps past the value, so that the loop does not read it as an option.
        const std::string& value = args[++i];
        if (option == "--period") {
            const std::optional<int> p = wholeNumber(value);
            if (!p || *p < 1 || *p > kind->periods)
                return refused("show " + what + ": --period must be 1.." + std::to_string(kind->periods) + ", not '" + value + "'");
            choice.period = *p;
        } else if (option == "--number") {
            const std::optional<int> n = wholeNumber(value);
            if (value == "all") {
                choice.number = kAllNumbers;
            } else if (n && *n >= 1 && *n <= 39) {
                choice.number = *n;
            } else {
                return refused("show " + what + ": --number must be 1..39 or all, not '" + value + "'");
            }
        } else if (option == "--time") {
            const std::optional<TimeOfDay> t = readTime(value);
            if (!t) return refused("show random: --time must be HH:MM:SS.hh, 00:00:00.00 to 23:59:59.99, not '" + value + "'");
            time = *t;
        } else {
            // Only the kind's own draw option is left here, as unknown ones were refused above.
            // The reason already begins with the option's name.
            std::string why;
            if (!readDraw(option, value, history.TotalDraws, &choice.draw, &why)) return refused("show " + what + " " + why);
        }
    }

    const Figures figures = kind->compute(history, choice);
    switch (form) {
    case Form::Csv: return {0, FiguresCsv(figures), {}};
    case Form::Json: return {0, FiguresJson(figures), {}};
    case Form::Text: break;
    }
    return {0, FiguresText(figures), {}};
}

int ShowCommand(const std::vector<std::string>& args) {
    // 'show' alone asks what it can show.
    if (args.empty()) {
        std::fputs(ShowUsage().c_str(), stdout);
        return 0;
    }
    DrawHistory history = DrawHistory::builtin();
    std::string error;
    if (!LoadCurrentHistory(DefaultStorePath(), &history, &error)) {
        std::cerr << "tarnwick-history: " << error << '\n';
        return 1;
    }
    const ShowOutcome outcome = Show(history, args, LocalTimeOfDay());
    if (outcome.status != 0) {
        std::cerr << (outcome.message.rfind("usage:", 0) == 0 ? "" : "tarnwick-history: ") << outcome.message << '\n';
        return outcome.status;
    }
    // Output is buffered, so a full disk may show only at the flush; both calls are checked before
    // success is returned.
    if (std::fwrite(outcome.out.data(), 1, outcome.out.size(), stdout) != outcome.out.size() || std::fflush(stdout) != 0) {
        std::cerr << "tarnwick-history: cannot write to standard output\n";
        return 1;
    }
    return 0;
}

} // namespace tk
