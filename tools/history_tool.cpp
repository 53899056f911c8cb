// tarnwick-history: what a user does with the draw history in bulk, on the same store as the
// program. Each subcommand is one function in the table below; exit status 0 on success, 1 with a
// message on standard error when the work could not be done, 2 for a command line it does not know.
#include <charconv>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "history/DrawCalendar.h"
#include "history/DrawHistory.h"
#include "history/DrawStore.h"
#include "history/FairnessReport.h"
#include "history/InstanceLock.h"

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

int exportCsv(const Args&) {
    tk::DrawStore store(tk::DefaultStorePath());
    tk::DrawHistory history = tk::DrawHistory::builtin();
    std::string error;
    if (!store.load(&history, &error)) return failWith(error);
    const std::string csv = tk::HistoryCsv(history);
    if (std::fwrite(csv.data(), 1, csv.size(), stdout) != csv.size() || std::fflush(stdout) != 0)
        return failWith("cannot write to standard output");
    return 0;
}

int importCsv(const Args& args) {
    const std::string& file = args[0];
    const tk::StoreLock lock(tk::DefaultStorePath(), "import");
    if (const std::string refusal = lockRefusal(lock, "importing"); !refusal.empty())
        return failWith(refusal + " Nothing was imported.");
    tk::DrawStore store(tk::DefaultStorePath());
    tk::DrawHistory current = tk::DrawHistory::builtin();
    std::string error, text;
    if (!store.load(&current, &error)) return failWith(error + " Nothing was imported.");
    if (!tk::ReadTextFile(file, &text, &error)) return failWith(error);
    std::vector<tk::StoredDraw> rows;
    if (!tk::ParseDrawCsv(text, current, &rows, &error))
        return failWith(file + ": " + error + ". Nothing was imported.");
    if (!store.saveAll(rows, "import " + file, &error)) return failWith(error);
    int appended = 0;
    for (const tk::StoredDraw& r : rows) appended += r.number > current.TotalDraws;
    std::cout << "Imported " << rows.size() << " draws from " << file << " (" << rows.size() - static_cast<std::size_t>(appended)
              << " changed, " << appended << " appended); the history now ends at draw " << current.TotalDraws + appended
              << ".\n";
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
    bool json = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--json") {
            json = true;
        } else if ((args[i] == "--from" || args[i] == "--to") && i + 1 < args.size()) {
            if (!parseDrawNumber(args[i + 1], args[i] == "--from" ? &from : &to)) {
                failWith(args[i] + " needs a draw number, not '" + args[i + 1] + "'");
                return 2;
            }
            ++i;
        } else {
            return -1;
        }
    }
    const auto built = tk::BuildFairnessReport(history.Archive, from, to, error);
    if (!built) return failWith(error);
    const std::string out = json ? tk::FairnessReportJson(*built) : tk::FairnessReportText(*built);
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0)
        return failWith("cannot write to standard output");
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
    std::string text = "Change " + std::to_string(c.id) + ", " + c.made + ", " + c.source + ": " +
                       (c.draws.empty() ? std::string("no draw changed") :
                                          std::to_string(c.draws.size()) + (c.draws.size() == 1 ? " draw" : " draws")) + "\n";
    for (const tk::LoggedDraw& d : c.draws)
        text += "  draw " + std::to_string(d.number) + " (" + tk::FormatDrawDate(tk::DrawDate(d.number - 1)) + "): " +
                numbersOf(d.before) + " -> " + numbersOf(d.after) + "\n";
    return text;
}

int writeOut(const std::string& text) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
        return failWith("cannot write to standard output");
    return 0;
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
    return writeOut(text);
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
    if (!store.load(&history, &error)) return failWith(error);
    return writeOut("Undone as " + changeText(done) + "The history now ends at draw " + std::to_string(history.TotalDraws) + ".\n");
}

// A command that takes any number of arguments and checks them itself.
constexpr std::size_t kOwnArguments = static_cast<std::size_t>(-1);

struct Command {
    const char* name;
    const char* arguments; // as shown in the usage text
    std::size_t argumentCount;
    const char* summary;
    int (*run)(const Args&);
};

constexpr Command kCommands[] = {
    {"export", "", 0, "write the whole current history as CSV to standard output", exportCsv},
    {"import", " FILE", 1, "append or change draws from a CSV file, all of them or none", importCsv},
    {"check", "", 0, "verify the store and show what it holds", check},
    {"report", " [--from N] [--to M] [--json]", kOwnArguments,
     "test whether the draws look like a fair draw, as text or JSON", report},
    {"log", " [--last K]", kOwnArguments, "the changes to the history, newest first, with the draws each touched", showLog},
    {"undo", " [K | --change N]", kOwnArguments,
     "take back the newest K changes (1 without K), or change N alone; an undo is a change too", undo},
};

int usage() {
    std::cerr << "usage: tarnwick-history COMMAND\n\n";
    for (const Command& c : kCommands) {
        const std::string left = std::string(c.name) + c.arguments;
        // A long argument list puts its summary on a line of its own rather than out of the column.
        const std::string gap = left.size() < 14 ? std::string(14 - left.size(), ' ') : "\n" + std::string(16, ' ');
        std::cerr << "  " << left << gap << c.summary << '\n';
    }
    std::cerr << "\nThe store is $XDG_DATA_HOME/tarnwick-analyzer/draws.sqlite (default ~/.local/share/...).\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string name = argv[1];
    const Args args(argv + 2, argv + argc);
    for (const Command& c : kCommands)
        if (name == c.name) {
            if (c.argumentCount != kOwnArguments && args.size() != c.argumentCount) return usage();
            const int status = c.run(args);
            return status < 0 ? usage() : status;
        }
    return usage();
}
