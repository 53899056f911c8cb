// tarnwick-history: what a user does with the draw history in bulk, on the same store as the
// program. Each subcommand is one function in the table below; exit status 0 on success, 1 with a
// message on standard error when the work could not be done, 2 for a command line it does not know.
#include <charconv>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "history/DrawHistory.h"
#include "history/DrawStore.h"
#include "history/FairnessReport.h"
#include "history/InstanceLock.h"
#include "tools/Show.h"

namespace {

using Args = std::vector<std::string>;

int failWith(const std::string& message) {
    std::cerr << "tarnwick-history: " << message << '\n';
    return 1;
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
    if (!tk::AcquireInstanceLock(tk::kProgramLockName))
        return failWith("the Tarnwick Lottery Analyzer is running; close it before importing, so that it does not "
                        "overwrite the imported draws. Nothing was imported.");
    tk::DrawStore store(tk::DefaultStorePath());
    tk::DrawHistory current = tk::DrawHistory::builtin();
    std::string error, text;
    if (!store.load(&current, &error)) return failWith(error + " Nothing was imported.");
    if (!tk::ReadTextFile(file, &text, &error)) return failWith(error);
    std::vector<tk::StoredDraw> rows;
    if (!tk::ParseDrawCsv(text, current, &rows, &error))
        return failWith(file + ": " + error + ". Nothing was imported.");
    if (!store.saveAll(rows, &error)) return failWith(error);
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
              << "History: draws 1 to " << summary.totalDraws << '\n';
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
    {"show", " WHAT [options] [--csv|--json]", kOwnArguments,
     "the figures of one analysis window, as text, CSV or JSON; 'show' alone lists them", tk::ShowCommand},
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
