// tarnwick-history: what a user does with the draw history in bulk, on the same store as the
// program. Each subcommand is one function in the table below; exit status 0 on success, 1 with a
// message on standard error when the work could not be done (writing the output included) or
// when a dry run finds the file would be refused, 2 for a command line it does not know, and 3
// when an import or undo was stored but something after its commit failed (the disk's error
// making it durable, or the output): the change is made, and running the command again would
// make it a second time.
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "history/DrawCalendar.h"
#include "history/DrawCsv.h"
#include "history/DrawHistory.h"
#include "store/DrawStore.h"
#include "history/FairnessReport.h"
#include "history/Printable.h"
#include "store/InstanceLock.h"
#include "tools/Show.h"

namespace {

using Args = std::vector<std::string>;

int failWith(const std::string& message) {
    std::cerr << "tarnwick-history: " << message << '\n';
    return 1;
}

// The store's lock for a command that writes; a message for why it cannot run, or empty.
// Notes about loose modes mended on the way go to standard error.
std::string lockRefusal(const tk::StoreLock& lock, const std::string& doing) {
    for (const std::string& note : lock.notes()) std::cerr << "tarnwick-history: note: " << note << '\n';
    if (lock.held()) return {};
    if (lock.state() == tk::StoreLock::State::Unusable)
        return "the draw store cannot be guarded against a second writer: " + lock.problem() + ".";
    if (lock.holder() == tk::kProgramHolder || lock.holder().empty())
        return "the Tarnwick Lottery Analyzer is running; close it before " + doing +
               ", so that it does not overwrite the changed draws.";
    return "tarnwick-history " + lock.holder() + " is already running on the store; wait until it has finished.";
}

// The reason of the first failed write, kept for finishOutput: later calls may change errno.
int writeErrno = 0;
// Set once an import or undo has committed: what finishOutput must say was done all the same.
std::string committed;

constexpr int kStoredButFailedAfter = 3;

bool writeOut(const std::string& text) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size()) return true;
    if (!writeErrno) writeErrno = errno;
    return false;
}

// Standard output is checked once a command is done, whatever it wrote with: a full disk or a
// closed pipe is a failure with a message, not a success with half a report.
int finishOutput(int status) {
    errno = 0;
    std::cout.flush();
    if (std::fflush(stdout) == 0 && !std::ferror(stdout) && std::cout.good()) return status;
    if (status != 0) return status; // the command has said what went wrong
    const int err = writeErrno ? writeErrno : errno;
    const std::string why = std::string("cannot write to standard output") + (err ? std::string(": ") + std::strerror(err) : "");
    if (!committed.empty()) {
        failWith(committed + ", but its report could not be written: " + why + ".");
        return kStoredButFailedAfter;
    }
    return failWith(why);
}

// The options of one command: each at most once, a value where it takes one, and the rest as
// positional arguments ("--" ends the options). False with a message for anything else.
struct OptionSpec {
    const char* name;
    bool takesValue;
};

struct Options {
    std::map<std::string, std::string> given;
    Args positional;
    bool has(const std::string& name) const { return given.count(name) != 0; }
};

bool parseOptions(const Args& args, std::initializer_list<OptionSpec> specs, Options* out, std::string* error) {
    *out = Options{};
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (optionsEnded || a.size() < 2 || a[0] != '-') {
            out->positional.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsEnded = true;
            continue;
        }
        const OptionSpec* option = nullptr;
        for (const OptionSpec& s : specs)
            if (a == s.name) option = &s;
        if (!option) {
            *error = "unknown option " + a;
            return false;
        }
        if (out->has(a)) {
            *error = a + " is given twice";
            return false;
        }
        if (option->takesValue && i + 1 >= args.size()) {
            *error = a + " needs a value";
            return false;
        }
        out->given[a] = option->takesValue ? args[++i] : std::string();
    }
    return true;
}

// A command line that is wrong in a way the usage does not show: the message, status 2.
int commandLineError(const std::string& message) {
    failWith(message);
    return 2;
}

int exportCsv(const Args&) {
    tk::DrawStore store(tk::DefaultStorePath());
    tk::DrawHistory history = tk::DrawHistory::builtin();
    std::string error;
    if (!store.load(&history, &error)) return failWith(error);
    writeOut(tk::HistoryCsv(history)); // a failed write is reported by finishOutput
    return 0;
}

// What an import of the file would do, on standard output; status 1 when it would be refused.
int dryRunReport(const std::string& shown, const tk::DrawCsv& csv, const tk::ImportPlan* plan, const tk::CsvProblem& problem) {
    std::string out = "Dry run of " + shown + ": nothing is stored.\n";
    if (!plan) {
        if (problem.line > 1) out += tk::FormatSummary(csv.format, true);
        out += "First bad line: " + problem.text() + "\nThe import would refuse the whole file.\n";
        writeOut(out);
        return 1;
    }
    out += tk::ImportSummary(csv.format, *plan, true);
    out += "The history would end at draw " + std::to_string(plan->totalDraws) + ".\n";
    writeOut(out);
    return 0;
}

// The file is read and checked on its own before the lock is taken, so that a slow pipe or a
// terminal on standard input never holds it; it is then checked against the history as the
// store holds it under the lock, and stored in one transaction. A dry run takes no lock and
// writes nothing.
int importCsv(const Args& args) {
    Options options;
    std::string error;
    if (!parseOptions(args, {{"--dry-run", false}}, &options, &error)) return commandLineError(error);
    if (options.positional.size() != 1) return -1;
    const std::string& file = options.positional[0];
    // The name goes into messages, the summary and the change log: escaped, so that a terminal
    // never takes part of it for a control sequence.
    const std::string shown = file == "-" ? "standard input" : tk::Printable(file);
    const bool dryRun = options.has("--dry-run");

    tk::DrawCsv csv;
    tk::CsvProblem problem;
    const bool read = tk::ReadDrawCsvFile(file, &csv, &problem);
    if (!read && problem.line == 0) return failWith(problem.reason + ". Nothing was imported.");
    if (!read && !dryRun) return failWith(shown + ": " + problem.text() + ". Nothing was imported.");
    if (!read) return dryRunReport(shown, csv, nullptr, problem);

    std::optional<tk::StoreLock> lock;
    if (!dryRun) {
        lock.emplace(tk::DefaultStorePath(), "import");
        if (const std::string refusal = lockRefusal(*lock, "importing"); !refusal.empty())
            return failWith(refusal + " Nothing was imported.");
    }
    tk::DrawStore store(tk::DefaultStorePath());
    tk::DrawHistory current = tk::DrawHistory::builtin();
    if (!store.load(&current, &error)) return failWith(error + " Nothing was imported.");
    tk::ImportPlan plan;
    const bool planned = tk::PlanImport(csv, current, &plan, &problem);
    if (dryRun) return dryRunReport(shown, csv, planned ? &plan : nullptr, problem);
    if (!planned) return failWith(shown + ": " + problem.text() + ". Nothing was imported.");

    // Rows the history already holds are not written: an import of them changes nothing.
    const std::vector<tk::StoredDraw> rows = plan.toStore();
    if (!rows.empty() && !store.saveAll(rows, "import " + shown, &error)) return failWith(error);
    if (!rows.empty()) committed = "The import of " + shown + " was stored";
    writeOut(tk::ImportSummary(csv.format, plan) +
             (rows.empty() ? "Nothing to import from " + shown + ": the history holds every row already.\n"
                           : "Imported from " + shown + ": the history now ends at draw " + std::to_string(plan.totalDraws) + ".\n"));
    if (!rows.empty() && !store.durable()) {
        failWith(error);
        return kStoredButFailedAfter;
    }
    return 0;
}

int check(const Args&) {
    const std::string path = tk::DefaultStorePath();
    tk::StoreSummary summary;
    std::string error;
    if (!tk::CheckStore(path, &summary, &error)) return failWith(error);
    std::cout << "Store: " << path << '\n';
    if (!summary.exists) {
        std::cout << "No stored draws yet: the history is the built-in one, draws 1 to " << summary.totalDraws << ".\n";
        return 0;
    }
    std::cout << "Layout: " << summary.schemaVersion << '\n'
              << "Integrity: " << summary.integrity << '\n'
              << "Changed built-in draws: " << summary.changedDraws << '\n'
              << "Appended draws: " << summary.appendedDraws << '\n'
              << "History: draws 1 to " << summary.totalDraws << '\n'
              << "Change log: " << summary.loggedChanges << (summary.loggedChanges == 1 ? " change\n" : " changes\n");
    return 0;
}

// A whole argument as a draw number; false for anything else, so "12x" is not read as 12.
bool parseDrawNumber(const std::string& text, int* value) {
    const char* end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, *value);
    return ec == std::errc() && at == end;
}

// The whole history unless --from or --to narrow it. -1 for an option it does not know, so that
// main shows the usage as for any other wrong command line.
int report(const Args& args) {
    tk::DrawHistory history = tk::DrawHistory::builtin();
    std::string error;
    if (!tk::LoadCurrentHistory(tk::DefaultStorePath(), &history, &error)) return failWith(error);
    int from = 1, to = history.TotalDraws;
    Options options;
    if (!parseOptions(args, {{"--from", true}, {"--to", true}, {"--json", false}}, &options, &error))
        return commandLineError(error);
    if (!options.positional.empty()) return -1;
    const bool json = options.has("--json");
    for (const auto& [name, value] : options.given)
        if (name != "--json" && !parseDrawNumber(value, name == "--from" ? &from : &to))
            return commandLineError(name + " needs a draw number, not " + tk::Excerpt(value));
    const auto built = tk::BuildFairnessReport(history.Archive, from, to, error);
    if (!built) return failWith(error);
    const std::string out = json ? tk::FairnessReportJson(*built) : tk::FairnessReportText(*built);
    writeOut(out); // a failed write is reported by finishOutput
    return 0;
}

// A positive whole number, as --last and undo take it.
bool parseCount(const std::string& text, int* value) { return parseDrawNumber(text, value) && *value > 0; }

std::string numbersOf(const std::optional<tk::Draw>& d) {
    if (!d) return "none";
    std::string text;
    for (std::uint8_t n : d->n) text += (text.empty() ? "" : ", ") + std::to_string(n);
    return text;
}

// One entry of the change log as `log` shows it: a heading line, then a line a draw.
std::string changeText(const tk::StoreChange& c) {
    // Stores of earlier versions may hold a file's name as it was given, control bytes and all.
    std::string text = "Change " + std::to_string(c.id) + ", " + tk::Printable(c.made) + ", " + tk::Printable(c.source) + ": " +
                       (c.draws.empty() ? std::string("no draw changed") :
                                          std::to_string(c.draws.size()) + (c.draws.size() == 1 ? " draw" : " draws")) + "\n";
    for (const tk::LoggedDraw& d : c.draws)
        text += "  draw " + std::to_string(d.number) + " (" + tk::FormatDrawDate(tk::DrawDate(d.number - 1)) + "): " +
                numbersOf(d.before) + " -> " + numbersOf(d.after) + "\n";
    return text;
}

// The change log, newest first, all of it or the newest K entries.
int showLog(const Args& args) {
    int last = 0;
    if (!args.empty() && !(args.size() == 2 && args[0] == "--last" && parseCount(args[1], &last))) return -1;
    std::vector<tk::StoreChange> changes;
    std::string error;
    if (!tk::ReadChangeLog(tk::DefaultStorePath(), last, &changes, &error)) return failWith(error);
    std::string text = changes.empty() ? "The change log is empty.\n" : "";
    for (const tk::StoreChange& c : changes) text += changeText(c);
    writeOut(text); // a failed write is reported by finishOutput
    return 0;
}

// Takes back the newest K changes (1 without K), or with --change N that one change.
int undo(const Args& args) {
    int count = 1, only = 0;
    if (args.size() == 1) {
        if (!parseCount(args[0], &count)) return -1;
    } else if (args.size() == 2) {
        if (args[0] != "--change" || !parseCount(args[1], &only)) return -1;
        count = 0;
    } else if (!args.empty()) {
        return -1;
    }
    const tk::StoreLock lock(tk::DefaultStorePath(), "undo");
    if (const std::string refusal = lockRefusal(lock, "undoing changes"); !refusal.empty())
        return failWith(refusal + " Nothing was undone.");
    tk::DrawStore store(tk::DefaultStorePath());
    tk::DrawHistory history = tk::DrawHistory::builtin();
    std::string error;
    if (!store.load(&history, &error)) return failWith(error + " Nothing was undone.");
    tk::StoreChange done;
    if (!store.undo(count, only, &done, &error)) return failWith(error);
    committed = "The undo was done, as change " + std::to_string(done.id);
    if (!store.durable()) {
        writeOut("Undone as " + changeText(done));
        failWith(error);
        return kStoredButFailedAfter;
    }
    if (!store.load(&history, &error)) {
        failWith(committed + ", but the store could not be read again afterwards: " + error);
        return kStoredButFailedAfter;
    }
    writeOut("Undone as " + changeText(done) + "The history now ends at draw " + std::to_string(history.TotalDraws) + ".\n");
    return 0;
}

// A command that takes any number of arguments and checks them itself.
constexpr std::size_t kOwnArguments = static_cast<std::size_t>(-1);

struct Command {
    const char* name;
    const char* arguments; // as shown in the usage text
    std::size_t argumentCount;
    const char* summary;
    int (*run)(const Args&);
    std::string (*usage)(); // what a help request shows; null for the tool's whole usage
};

constexpr Command kCommands[] = {
    {"export", "", 0, "write the whole current history as CSV to standard output", exportCsv, nullptr},
    {"import", " [--dry-run] FILE", kOwnArguments,
     "append or change draws from a CSV file or - (standard input), all or none", importCsv, nullptr},
    {"check", "", 0, "verify the store and show what it holds", check, nullptr},
    {"report", " [--from N] [--to M] [--json]", kOwnArguments,
     "test whether the draws look like a fair draw, as text or JSON", report, nullptr},
    {"log", " [--last K]", kOwnArguments, "the changes to the history, newest first, with the draws each touched", showLog, nullptr},
    {"undo", " [K | --change N]", kOwnArguments,
     "take back the newest K changes (1 without K), or change N alone; an undo is a change too", undo, nullptr},
    {"show", " WHAT [options] [--csv|--json]", kOwnArguments,
     "the figures of one analysis window, as text, CSV or JSON; 'show' alone lists them", tk::ShowCommand, tk::ShowUsage},
};

std::string usageText() {
    std::string text = "usage: tarnwick-history COMMAND\n\n";
    for (const Command& c : kCommands) {
        const std::string left = std::string(c.name) + c.arguments;
        // A long argument list puts its summary on a line of its own rather than out of the column.
        const std::string gap = left.size() < 14 ? std::string(14 - left.size(), ' ') : "\n" + std::string(16, ' ');
        text += "  " + left + gap + c.summary + '\n';
    }
    text += "\nThe store is $XDG_DATA_HOME/tarnwick-analyzer/draws.sqlite (default ~/.local/share/...).\n";
    return text;
}

int usage() {
    std::cerr << usageText();
    return 2;
}

// The files import reads; the README says the same.
constexpr const char* kImportFormats = R"(
Files import reads:
  The first line names the columns, separated by commas, semicolons or tabs, each perhaps in
  double quotes, in any order. Case, blanks, dots, dashes, underscores and # in a name do not
  count ("Draw No." is "draw no"):
    n1 .. n5, ball 1 .. ball 5,     the five numbers, one column each
    number 1 .. number 5, no. 1 .. no. 5
    numbers, winning numbers,       or all five in one column, apart by blanks, dashes or
    drawn numbers, balls            commas: 3-4-20-22-34
    draw, draw number, draw no.     the draw number, 1 to 32767
    date, draw date                 the day of the draw, written as the first date is:
                                    1992-03-20, 20.03.1992, or with slashes 03/20/1992 or
                                    20/03/1992, which a day past 12 tells apart
    date (YYYY-MM-DD), date (DD.MM.YYYY), date (MM/DD/YYYY), date (DD/MM/YYYY)
                                    the day, in the form the header names
  A file needs the five numbers and a draw, a date or both. Every other column (a bonus ball,
  a jackpot, ...) is read past and named in the summary; a column named past the fifth number
  (n6, ball 6) refuses the file. Dates with slashes whose days are all 12 or less read two
  ways: name the form in the header. A date must be a draw day of the draw calendar and,
  beside a draw number, the day of that draw; every date of a file is in one form.
  Each later line is one draw: its five different numbers from 1 to 39 in any order, or
  0,0,0,0,0 for a draw without a result; blank lines are skipped; lines in any order, newest
  first too. No draw twice, no line over 1000 characters; new draws continue the history
  without a gap. The file export writes (draw,n1,n2,n3,n4,n5) is always read.
  One bad line refuses the whole file, naming the line and the reason. A row with the same
  five numbers as the history, in any order, changes nothing.
  import --dry-run FILE tells what the import would append and change, and how it read each
  column, and stores nothing. For example, a results site's file

    Draw Date,Ball 1,Ball 2,Ball 3,Ball 4,Ball 5,Bonus Ball,Jackpot
    28.02.1997,6,7,8,9,10,1,"1,250,000"
    27.02.1997,3,4,20,22,34,39,500000

  is read as draws 1002 and 1001, the dates told DD.MM.YYYY by their dots, and its dry run
  says: Ignored columns: Bonus Ball, Jackpot.
)";

// The whole usage: the commands, what show shows and the files import reads.
std::string helpText() { return usageText() + "\n" + tk::ShowUsage() + kImportFormats; }

int help() {
    writeOut(helpText());
    return 0;
}

// --help or -h among a command's arguments (before a "--" that ends its options).
bool asksForHelp(const Args& args) {
    for (const std::string& a : args) {
        if (a == "--") return false;
        if (a == "--help" || a == "-h") return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    // Past the file size limit a write then fails with EFBIG and a message, instead of the
    // signal ending the tool without one.
    std::signal(SIGXFSZ, SIG_IGN);
    if (argc < 2) return usage();
    const std::string name = argv[1];
    const Args args(argv + 2, argv + argc);
    if (name == "--help" || name == "-h" || name == "help") return finishOutput(help());
    for (const Command& c : kCommands)
        if (name == c.name) {
            if (asksForHelp(args)) {
                writeOut(c.usage ? c.usage() : helpText());
                return finishOutput(0);
            }
            if (c.argumentCount != kOwnArguments && args.size() != c.argumentCount) return usage();
            const int status = c.run(args);
            return status < 0 ? usage() : finishOutput(status);
        }
    return usage();
}
