// tarnwick-history run as a user runs it: a separate process on a data folder of its own.
#include <filesystem>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "store/DrawStore.h"
#include "store/InstanceLock.h"
#include "tests/support/Files.h"

namespace {

using tk::testing::bytesOf;

namespace fs = std::filesystem;

struct ToolRun {
    int status = -1; // the exit status, 128 + the signal, or -2 when it did not end in time
    std::string out, err;
    long peakKb = 0; // the tool's peak resident memory
};

// Where the tool's standard streams go, and a file size limit for it.
struct Streams {
    std::string in = "/dev/null";
    std::string out; // empty: a file the run reads back into ToolRun::out
    rlim_t fileSizeLimit = RLIM_INFINITY;
};

class HistoryTool : public ::testing::Test {
protected:
    HistoryTool() {
        std::string pattern = (fs::temp_directory_path() / "tk-tool-XXXXXX").string();
        dir = mkdtemp(pattern.data());
    }
    ~HistoryTool() override { fs::remove_all(dir); }

    // Starts the tool on the test's own data and runtime folders. Everything the child does
    // before exec is async-signal-safe, as it must be after a fork of a threaded program.
    pid_t start(std::vector<std::string> args, const Streams& streams = {}) {
        args.insert(args.begin(), TK_HISTORY_TOOL);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        env = {"XDG_DATA_HOME=" + dir + "/data", "HOME=" + dir, "PATH=/usr/bin:/bin"};
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        const std::string outPath = streams.out.empty() ? dir + "/stdout" : streams.out, errPath = dir + "/stderr";
        const pid_t pid = fork();
        if (pid == 0) {
            const int in = open(streams.in.c_str(), O_RDONLY);
            const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(126);
            const rlimit limit{streams.fileSizeLimit, streams.fileSizeLimit};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        return pid;
    }

    // Waits for it, at most 30 s: a tool that blocks is killed and reported, not waited for.
    ToolRun finish(pid_t pid, const Streams& streams = {}) {
        ToolRun result;
        int status = 0;
        rusage usage{};
        for (int waited = 0;; waited += 10) {
            if (wait4(pid, &status, WNOHANG, &usage) == pid) {
                result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                break;
            }
            if (waited >= 30000) {
                kill(pid, SIGKILL);
                wait4(pid, &status, 0, &usage);
                result.status = -2;
                break;
            }
            usleep(10000);
        }
        result.peakKb = usage.ru_maxrss;
        if (streams.out.empty()) result.out = bytesOf(dir + "/stdout");
        result.err = bytesOf(dir + "/stderr");
        return result;
    }

    ToolRun run(std::vector<std::string> args, const Streams& streams = {}) { return finish(start(std::move(args), streams), streams); }

    std::string csvFile(const std::string& text) {
        const std::string path = dir + "/import-" + std::to_string(++files) + ".csv";
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    std::string store() const { return dir + "/data/tarnwick-analyzer/draws.sqlite"; }

    std::string dir;
    std::vector<std::string> env;
    int files = 0;
};

TEST_F(HistoryTool, ExportOfTheBuiltinHistoryIsTheCsvOfHistoryFolder) {
    const ToolRun r = run({"export"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, bytesOf(TK_DRAWS_CSV));
    EXPECT_FALSE(fs::exists(dir + "/data")); // reading creates nothing
}

TEST_F(HistoryTool, ImportThenExportRoundTripsAndCheckCountsTheRows) {
    const std::string rows = "840,1,2,3,4,5\n1001,39,38,37,36,35\n1002,0,0,0,0,0\n";
    ToolRun r = run({"import", csvFile(std::string("draw,n1,n2,n3,n4,n5\n") + rows)});
    ASSERT_EQ(r.status, 0) << r.err;

    std::string expected = bytesOf(TK_DRAWS_CSV);
    const std::size_t line840 = expected.find("\n840,") + 1;
    expected.replace(line840, expected.find('\n', line840) + 1 - line840, "840,1,2,3,4,5\n");
    expected += "1001,39,38,37,36,35\n1002,0,0,0,0,0\n";
    r = run({"export"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, expected);

    // The exported file imported again changes nothing.
    r = run({"import", csvFile(r.out)});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(run({"export"}).out, expected);

    r = run({"check"});
    EXPECT_EQ(r.status, 0) << r.err;
    for (const char* line : {"Integrity: ok\n", "Changed built-in draws: 1\n", "Appended draws: 2\n", "History: draws 1 to 1002\n"})
        EXPECT_NE(r.out.find(line), std::string::npos) << r.out;
}

TEST_F(HistoryTool, ABadRowRefusesTheWholeFileAndNamesItsLine) {
    ASSERT_EQ(run({"import", csvFile("draw,n1,n2,n3,n4,n5\n1001,1,2,3,4,5\n")}).status, 0);
    const std::string before = bytesOf(store());
    const std::string file = csvFile("draw,n1,n2,n3,n4,n5\n900,1,2,3,4,5\n1002,1,2,3,4,5\n1003,1,2,3,4,44\n1004,1,2,3,4,6\n");
    const ToolRun r = run({"import", file});
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.err, "tarnwick-history: " + file + ": line 4: 44 is no number from 1 to 39. Nothing was imported.\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(bytesOf(store()), before);
}

TEST_F(HistoryTool, FailuresExitNonZeroWithAMessage) {
    ToolRun r = run({"import", dir + "/missing.csv"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot read " + dir + "/missing.csv"), std::string::npos) << r.err;

    fs::create_directories(dir + "/data/tarnwick-analyzer");
    std::ofstream(store()) << "not a database at all, just text";
    for (const char* command : {"export", "check"}) {
        r = run({command});
        EXPECT_EQ(r.status, 1) << command;
        EXPECT_EQ(r.out, "") << command;
        EXPECT_EQ(r.err, "tarnwick-history: The draw store " + store() + " cannot be used: the file is damaged or is not a database.\n");
    }
    r = run({"frobnicate"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("usage: tarnwick-history COMMAND"), std::string::npos);
}

// The program and an import never both write: the import is refused while the program runs,
// and a second import while the first one runs is told that, not that the program runs.
TEST_F(HistoryTool, ImportIsRefusedWhileTheProgramOrAnotherImportHoldsTheStore) {
    const std::string file = csvFile("draw,n1,n2,n3,n4,n5\n1001,1,2,3,4,5\n");
    for (const char* holder : {tk::kProgramHolder, "import"}) {
        SCOPED_TRACE(holder);
        const tk::StoreLock lock(store(), holder);
        ASSERT_TRUE(lock.held()) << lock.problem();
        const ToolRun r = run({"import", file});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, std::string("tarnwick-history: ") +
                             (holder == std::string("import")
                                  ? "tarnwick-history import is already running on the store; wait until it has finished."
                                  : "the Tarnwick Lottery Analyzer is running; close it before importing, so that it does not "
                                    "overwrite the changed draws.") +
                             " Nothing was imported.\n");
        EXPECT_EQ(run({"export"}).out.find("1001,"), std::string::npos);
    }
    // Once the holder has gone the import runs (and no runtime folder is set: the lock lies beside the store).
    EXPECT_EQ(run({"import", file}).status, 0);
}

// A save from the data-entry window, an import and undos, each in the log with the draws it
// touched; undo of the last two changes gives the history before them, byte for byte, and the
// undo can itself be undone.
TEST_F(HistoryTool, EveryChangeIsLoggedAndUndoTakesItBack) {
    const std::string before = run({"export"}).out;
    std::string error;
    ASSERT_TRUE(tk::DrawStore(store()).save(840, tk::Draw{{1, 2, 3, 4, 5}}, &error)) << error;
    const std::string file = csvFile("draw,n1,n2,n3,n4,n5\n840,6,7,8,9,10\n1001,39,38,37,36,35\n");
    ASSERT_EQ(run({"import", file}).status, 0);
    const std::string changed = run({"export"}).out;

    ToolRun r = run({"log"});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string dated840 = "  draw 840 (Wednesday July 17, 1996): ";
    const auto expectLines = [](const std::string& out, const std::vector<std::string>& lines) {
        std::size_t at = 0;
        for (const std::string& line : lines) {
            const std::size_t found = out.find(line, at);
            EXPECT_NE(found, std::string::npos) << "missing or out of order: " << line << "\nin:\n" << out;
            if (found != std::string::npos) at = found + line.size();
        }
    };
    expectLines(r.out, {"Change 2, ", ", import " + file + ": 2 draws\n", dated840 + "1, 2, 3, 4, 5 -> 6, 7, 8, 9, 10\n",
                        "  draw 1001 (Thursday February 27, 1997): none -> 39, 38, 37, 36, 35\n",
                        "Change 1, ", ", data entry: 1 draw\n", dated840 + "4, 7, 8, 31, 36 -> 1, 2, 3, 4, 5\n"});

    r = run({"undo", "2"});
    EXPECT_EQ(r.status, 0) << r.err;
    expectLines(r.out, {"Undone as Change 3, ", ", undo of changes 1 to 2: 2 draws\n",
                        dated840 + "6, 7, 8, 9, 10 -> 4, 7, 8, 31, 36\n",
                        "  draw 1001 (Thursday February 27, 1997): 39, 38, 37, 36, 35 -> none\n",
                        "The history now ends at draw 1000.\n"});
    EXPECT_EQ(run({"export"}).out, before);
    r = run({"log", "--last", "1"});
    expectLines(r.out, {"Change 3, "});
    EXPECT_EQ(r.out.find("Change 2, "), std::string::npos) << r.out;

    r = run({"undo"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("undo of change 3: 2 draws"), std::string::npos) << r.out;
    EXPECT_EQ(run({"export"}).out, changed);
    EXPECT_NE(run({"check"}).out.find("Change log: 4 changes\n"), std::string::npos);
}

// An older change is taken back alone only while its draws are as it left them: a later change
// of the same draw, or an append after its own, refuses it by name and changes nothing.
TEST_F(HistoryTool, UndoOfAChangeThatALaterChangeTouchedIsRefused) {
    ASSERT_EQ(run({"import", csvFile("draw,n1,n2,n3,n4,n5\n840,1,2,3,4,5\n1001,1,2,3,4,6\n")}).status, 0);
    ASSERT_EQ(run({"import", csvFile("draw,n1,n2,n3,n4,n5\n840,6,7,8,9,10\n")}).status, 0);
    ASSERT_EQ(run({"import", csvFile("draw,n1,n2,n3,n4,n5\n1002,1,2,3,4,7\n")}).status, 0);
    const std::string bytes = bytesOf(store());
    ToolRun r = run({"undo", "--change", "1"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Nothing was undone in " + store() + ": draw 840 was changed again by change 2 ("), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find(", which is not undone with change 1 ("), std::string::npos) << r.err;
    EXPECT_EQ(bytesOf(store()), bytes);

    // With change 2 taken back, the append of draw 1002 stands in the way.
    ASSERT_EQ(run({"undo", "--change", "2"}).status, 0);
    r = run({"undo", "--change", "1"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("taking back the append of draw 1001 would leave a gap in the history, since draw 1002 follows it"),
              std::string::npos)
        << r.err;
    r = run({"undo", "9"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("the change log holds only 4 changes"), std::string::npos) << r.err;
    EXPECT_EQ(run({"undo", "0"}).status, 2);
}

// The log is checksummed like the draws, and counted in the store's digest: an entry changed by
// another program, or taken away whole, is damage for log, check and undo alike (an undo would
// otherwise take back the change before the lost one), and nothing is written.
TEST_F(HistoryTool, ADamagedLogIsReportedAsDamage) {
    struct Case {
        const char* name;
        const char* spoil;
        const char* reason;
    };
    const Case cases[] = {
        {"an entry changed", "UPDATE changes SET source = 'import elsewhere.csv' WHERE id = 2",
         "change 2 of the change log does not match its checksum"},
        {"the newest entry deleted with its logged draws", "DELETE FROM changed_draws WHERE change = 2; DELETE FROM changes WHERE id = 2",
         "its change log holds 1 change where its digest counts 2, so changes have been lost from it"},
        {"the logged draws of an entry deleted", "DELETE FROM changed_draws WHERE change = 1",
         "its change log holds 1 logged draw where its digest counts 3, so logged draws have been lost from it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(store());
        ASSERT_EQ(run({"import", csvFile("draw,n1,n2,n3,n4,n5\n840,1,2,3,4,5\n1001,1,2,3,4,5\n")}).status, 0);
        ASSERT_EQ(run({"import", csvFile("draw,n1,n2,n3,n4,n5\n840,6,7,8,9,10\n")}).status, 0);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(store().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, c.spoil, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        const std::string bytes = bytesOf(store());
        for (const char* command : {"log", "check", "undo"}) {
            const ToolRun r = run({command});
            EXPECT_EQ(r.status, 1) << command;
            EXPECT_NE(r.err.find(std::string("the file is damaged: ") + c.reason), std::string::npos) << command << ": " << r.err;
        }
        EXPECT_EQ(bytesOf(store()), bytes);
    }
}

TEST_F(HistoryTool, UndoIsRefusedWhileTheProgramRuns) {
    ASSERT_EQ(run({"import", csvFile("draw,n1,n2,n3,n4,n5\n1001,1,2,3,4,5\n")}).status, 0);
    const tk::StoreLock program(store(), tk::kProgramHolder);
    ASSERT_TRUE(program.held());
    const ToolRun r = run({"undo"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "tarnwick-history: the Tarnwick Lottery Analyzer is running; close it before undoing changes, so that it "
                     "does not overwrite the changed draws. Nothing was undone.\n");
    EXPECT_NE(run({"export"}).out.find("\n1001,1,2,3,4,5\n"), std::string::npos);
}

// The report covers the stored draws too, and its JSON is JSON whatever the range.
TEST_F(HistoryTool, ReportReadsTheStoreAndItsJsonParses) {
    ASSERT_EQ(run({"import", csvFile("draw,n1,n2,n3,n4,n5\n1001,1,2,3,4,5\n")}).status, 0);
    ToolRun r = run({"report", "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json whole = nlohmann::json::parse(r.out);
    EXPECT_EQ(whole["to"], 1001);
    EXPECT_EQ(whole["draws_tested"], 998);
    EXPECT_TRUE(whole["most_extreme_number"]["p_value"].is_number());

    r = run({"report", "--from", "578", "--to", "578", "--json"}); // one empty draw: nothing to test
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(nlohmann::json::parse(r.out)["skips"]["p_value"].is_null());
    EXPECT_NE(run({"report", "--to", "1001"}).out.find("Statistics report for draws 1 to 1001"), std::string::npos);

    r = run({"report", "--to", "1002"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("holds draws 1 to 1001"), std::string::npos) << r.err;
    EXPECT_EQ(run({"report", "--from", "x"}).status, 2);
}

TEST_F(HistoryTool, ADryRunTellsWhatAnImportWouldDoAndLeavesTheStoreByteForByte) {
    const std::string first = csvFile("draw,n1,n2,n3,n4,n5\n840,1,2,3,4,5\n1001,39,38,37,36,35\n");
    ToolRun r = run({"import", "--dry-run", first});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(fs::exists(dir + "/data")); // no store is made for a dry run
    ASSERT_EQ(run({"import", first}).status, 0);
    const std::string before = bytesOf(store()), exported = run({"export"}).out;

    // Appends 1002 to 1004, changes 7 and the stored 1001, and repeats 1 (in another order),
    // 2, 3, 1000 and the stored 840.
    const std::string file = csvFile("draw;n1;n2;n3;n4;n5\n1003;9;8;7;6;5\n1;34;22;20;4;3\n2;1;7;12;25;27\n"
                                     "7;1;2;3;4;5\n1002;1;2;3;4;5\n3;2;14;19;24;26\n840;1;2;3;4;5\n"
                                     "1001;1;2;3;4;6\n1000;13;16;18;19;23\n1004;0;0;0;0;0\n");
    const std::string summary = "Format: semicolon-separated; columns draw, n1, n2, n3, n4, n5\n"
                                "Draws appended: 3 (draws 1002 to 1004)\n"
                                "Draws changed: 2\n"
                                "  draw 7 (Friday April 10, 1992): 3, 6, 13, 19, 30 -> 1, 2, 3, 4, 5\n"
                                "  draw 1001 (Thursday February 27, 1997): 39, 38, 37, 36, 35 -> 1, 2, 3, 4, 6\n"
                                "Rows identical to the history: 5\n";
    r = run({"import", "--dry-run", file});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Dry run of " + file + ": nothing is stored.\n" + summary + "The history would end at draw 1004.\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(bytesOf(store()), before);
    for (const char* beside : {"-journal", "-wal", "-shm"}) EXPECT_FALSE(fs::exists(store() + beside)) << beside;
    EXPECT_EQ(run({"export"}).out, exported);

    // A file that would be refused: its first bad line, status 1, and still nothing stored.
    r = run({"import", "--dry-run", csvFile("DRAW,N1,N2,N3,N4,N5\n1002,1,2,3,4,5\n1004,1,2,3,4,5\n")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("Format: comma-separated; columns draw, n1, n2, n3, n4, n5\n"
                         "First bad line: line 3: draw 1004 leaves a gap: the history ends at draw 1002\n"
                         "The import would refuse the whole file.\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(bytesOf(store()), before);

    // The import itself tells the same, and does it.
    r = run({"import", file});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, summary + "Imported from " + file + ": the history now ends at draw 1004.\n");
    r = run({"check"});
    for (const char* line : {"Changed built-in draws: 2\n", "Appended draws: 4\n", "History: draws 1 to 1004\n"})
        EXPECT_NE(r.out.find(line), std::string::npos) << r.out;
    // Again, it changes nothing and says so.
    const std::string after = bytesOf(store());
    r = run({"import", file});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Draws appended: 0\nDraws changed: 0\nRows identical to the history: 10\n"
                         "Nothing to import from " + file + ": the history holds every row already.\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(bytesOf(store()), after);
}

// The worked example of the help: a results site's file as it comes, read without a hand edit.
TEST_F(HistoryTool, ASiteFileIsReadAsItComesAndItsDryRunTellsHowEachColumnWasRead) {
    const std::string file = csvFile("Draw Date,Ball 1,Ball 2,Ball 3,Ball 4,Ball 5,Bonus Ball,Jackpot\n"
                                     "28.02.1997,6,7,8,9,10,1,\"1,250,000\"\n27.02.1997,3,4,20,22,34,39,500000\n");
    const std::string format = "Format: comma-separated; columns date (DD.MM.YYYY), n1, n2, n3, n4, n5\n";
    const std::string counts = "Ignored columns: Bonus Ball, Jackpot\nDraws appended: 2 (draws 1001 to 1002)\n"
                               "Draws changed: 0\nRows identical to the history: 0\n";
    ToolRun r = run({"import", "--dry-run", file});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Dry run of " + file + ": nothing is stored.\n" + format +
                         "Columns:\n  column 1, 'Draw Date': the date, written DD.MM.YYYY (told from its values)\n"
                         "  column 2, 'Ball 1': n1\n  column 3, 'Ball 2': n2\n  column 4, 'Ball 3': n3\n"
                         "  column 5, 'Ball 4': n4\n  column 6, 'Ball 5': n5\n  column 7, 'Bonus Ball': ignored\n"
                         "  column 8, 'Jackpot': ignored\n" +
                         counts + "The history would end at draw 1002.\n");
    r = run({"import", file});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, format + counts + "Imported from " + file + ": the history now ends at draw 1002.\n");
    r = run({"export"});
    EXPECT_NE(r.out.find("\n1000,13,16,18,19,23\n1001,3,4,20,22,34\n1002,6,7,8,9,10\n"), std::string::npos);
}

// Whatever the input, the tool reads at most a line at a time, refuses what is no file, and
// ends: the peak memory of each run stays that of a small program.
TEST_F(HistoryTool, InputWithoutBoundsIsRefusedQuicklyInLittleMemory) {
    const std::string header = "draw,n1,n2,n3,n4,n5\n";
    const std::string hugeLine = dir + "/huge-line.csv"; // 100 MB, most of it a hole of zero bytes
    {
        std::ofstream(hugeLine, std::ios::binary) << header << "1001,1,2,";
        ASSERT_EQ(truncate(hugeLine.c_str(), 100 << 20), 0);
    }
    const std::string commas = csvFile(header + std::string(10 << 20, ','));
    const std::string fifo = dir + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(dir + "/folder");
    std::string allDraws = header;
    for (int n = 1001; n <= 32767; ++n) allDraws += std::to_string(n) + ",1,2,3,4,5\n";
    const std::string full = csvFile(allDraws);
    const std::string escapes = csvFile(header + "1001,1,\x1b]0;owned\x07\x1b[2J,3,4,5\n");

    struct Case {
        const char* name;
        std::string file, in;
        std::string err; // the whole of standard error; empty for a file that is imported
    };
    const std::string zeros = "'\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00...'";
    const Case cases[] = {
        {"a 100 MB line", hugeLine, "/dev/null",
         hugeLine + ": line 2: the line is longer than 1000 characters: '1001,1,2,\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00...'"},
        {"10 MB of commas", commas, "/dev/null",
         commas + ": line 2: the line is longer than 1000 characters: '" + std::string(40, ',') + "...'"},
        {"/dev/zero by name", "/dev/zero", "/dev/null", "cannot read /dev/zero: it is a device, not a regular file"},
        {"/dev/zero on standard input", "-", "/dev/zero", "standard input: line 1: the line is longer than 1000 characters: " + zeros},
        {"a FIFO without a writer", fifo, "/dev/null", "cannot read " + fifo + ": it is a FIFO, not a regular file"},
        {"a folder", dir + "/folder", "/dev/null", "cannot read " + dir + "/folder: it is a folder, not a regular file"},
        {"escape sequences in a field", escapes, "/dev/null", escapes + ": line 2: '\\x1b]0;owned\\x07\\x1b[2J' is not a whole number"},
        {"every draw up to the limit", full, "/dev/null", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun r = run({"import", c.file}, Streams{c.in, "", RLIM_INFINITY});
        std::printf("[ figure   ] %s: peak resident memory %ld kB\n", c.name, r.peakKb);
        // A refused input costs the memory of a small program. The largest file the history can
        // take costs more, in proportion to its rows and their entries in the change log (about
        // 10 MB here, 76 MB under the sanitizers), still far from the hundreds of megabytes of a
        // file held whole.
        EXPECT_LT(r.peakKb, (c.err.empty() ? 160 : 64) * 1024);
        if (c.err.empty()) {
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_NE(r.out.find("the history now ends at draw 32767"), std::string::npos) << r.out;
        } else {
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.err, "tarnwick-history: " + c.err + ". Nothing was imported.\n");
            EXPECT_FALSE(fs::exists(store()));
        }
    }
}

TEST_F(HistoryTool, StandardInputIsReadBeforeTheLockIsTaken) {
    const std::string pipe = dir + "/input";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const pid_t pid = start({"import", "-"}, Streams{pipe, "", RLIM_INFINITY});
    ASSERT_GT(pid, 0);
    const int writer = open(pipe.c_str(), O_WRONLY); // meets the tool opening its end
    ASSERT_GE(writer, 0);
    usleep(300000);
    // While the tool waits for its input, the program could start: the lock is free.
    EXPECT_TRUE(tk::StoreLock(store(), tk::kProgramHolder).held());
    const std::string text = "draw,n1,n2,n3,n4,n5\n1001,1,2,3,4,5\n";
    ASSERT_EQ(write(writer, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(writer);
    const ToolRun r = finish(pid);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Imported from standard input: the history now ends at draw 1001.\n"), std::string::npos) << r.out;
}

TEST_F(HistoryTool, EveryOutputErrorExitsNonZeroWithItsReason) {
    for (const char* command : {"export", "check", "report"}) {
        const ToolRun r = run({command}, Streams{"/dev/null", "/dev/full", RLIM_INFINITY});
        EXPECT_EQ(r.status, 1) << command;
        EXPECT_EQ(r.err, "tarnwick-history: cannot write to standard output: No space left on device\n");
    }
    // Past the file size limit the write fails with a message; the signal does not end the tool.
    ToolRun r = run({"export"}, Streams{"/dev/null", dir + "/limited.csv", 4096});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "tarnwick-history: cannot write to standard output: File too large\n");
    std::string rows = "draw,n1,n2,n3,n4,n5\n";
    for (int n = 1001; n <= 3000; ++n) rows += std::to_string(n) + ",1,2,3,4,5\n";
    r = run({"import", csvFile(rows)}, Streams{"/dev/null", "", 8192});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("tarnwick-history: The draws were not saved to " + store() + ": ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("size limit this system sets on the files of this program (8192 bytes)"), std::string::npos) << r.err;
    EXPECT_EQ(run({"export"}).out, bytesOf(TK_DRAWS_CSV));

    // A change made before its report failed is told as made, with a status of its own, so that
    // no one runs it a second time.
    r = run({"import", csvFile("draw,n1,n2,n3,n4,n5\n1001,1,2,3,4,5\n")}, Streams{"/dev/null", "/dev/full", RLIM_INFINITY});
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find("was stored, but its report could not be written: cannot write to standard output"), std::string::npos) << r.err;
    r = run({"undo"}, Streams{"/dev/null", "/dev/full", RLIM_INFINITY});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err, "tarnwick-history: The undo was done, as change 2, but its report could not be written: "
                     "cannot write to standard output: No space left on device.\n");
    EXPECT_EQ(run({"export"}).out, bytesOf(TK_DRAWS_CSV));
    EXPECT_EQ(run({"log"}).out.find("Change 3"), std::string::npos);
}

// A file's name reaches the terminal escaped wherever it is shown: in the import's messages and
// summary, in the change log as stored and as `log` prints it. A name in another language stays
// readable; a control character of any range does not.
TEST_F(HistoryTool, ControlCharactersInAFileNameAreEscapedWhereverItIsShown) {
    const std::string name = dir + "/draws\x1b]0;owned\x07\x1b[2J M\xc3\xa4rz \xc2\x9b" "31m.csv";
    const std::string shown = dir + "/draws\\x1b]0;owned\\x07\\x1b[2J M\xc3\xa4rz \\xc2\\x9b" "31m.csv";
    std::ofstream(name, std::ios::binary) << "draw,n1,n2,n3,n4,n5\n1001,1,2,3,4,5\n";
    std::ofstream(name + ".bad", std::ios::binary) << "draw,n1,n2,n3,n4,n5\n1001,1,2,3,4\n";
    const auto raw = [](const ToolRun& r) {
        return (r.out + r.err).find_first_of(std::string("\x1b\x07\x9b", 3)) != std::string::npos;
    };
    ToolRun r = run({"import", name + ".bad"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(shown + ".bad: line 2"), std::string::npos) << r.err;
    EXPECT_FALSE(raw(r)) << r.err;
    r = run({"import", name + ".missing"});
    EXPECT_NE(r.err.find("cannot read " + shown + ".missing"), std::string::npos) << r.err;
    EXPECT_FALSE(raw(r)) << r.err;
    for (const std::vector<std::string>& command : {std::vector<std::string>{"import", "--dry-run", name}, {"import", name}, {"log"}}) {
        r = run(command);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find(shown), std::string::npos) << r.out;
        EXPECT_FALSE(raw(r)) << r.out;
    }
    std::vector<tk::StoreChange> log;
    std::string error;
    ASSERT_TRUE(tk::ReadChangeLog(store(), 0, &log, &error)) << error;
    EXPECT_EQ(log.at(0).source, "import " + shown);
}

TEST_F(HistoryTool, AnOptionGivenTwiceOrNotKnownIsRefused) {
    const std::string file = csvFile("draw,n1,n2,n3,n4,n5\n1001,1,2,3,4,5\n");
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const Case cases[] = {
        {{"report", "--to", "500", "--to", "700"}, "tarnwick-history: --to is given twice\n"},
        {{"report", "--from", "x"}, "tarnwick-history: --from needs a draw number, not 'x'\n"},
        {{"import", "--dry-run", "--dry-run", file}, "tarnwick-history: --dry-run is given twice\n"},
        {{"import", "--force", file}, "tarnwick-history: unknown option --force\n"},
        {{"import", file, file}, "usage: tarnwick-history COMMAND\n"},
    };
    for (const Case& c : cases) {
        const ToolRun r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.args[1];
        EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
        EXPECT_EQ(r.out, "");
    }
    EXPECT_FALSE(fs::exists(store()));
}

TEST_F(HistoryTool, AHelpRequestPrintsTheWholeUsageOnStandardOutput) {
    const std::vector<const char*> whole{"usage: tarnwick-history COMMAND", "import [--dry-run] FILE", "Files import reads:",
                                         "date (DD.MM.YYYY)", "date (MM/DD/YYYY)", "date (DD/MM/YYYY)",
                                         "ball 1 .. ball 5", "winning numbers", "draw no.", "draw date",
                                         "Ignored columns: Bonus Ball, Jackpot", "  skips [--number N|all] [--period 1..6]\n"};
    const std::vector<const char*> show{"usage: tarnwick-history show WHAT", "  frequency [--period 1..5]\n",
                                        "  random [--time HH:MM:SS.hh]\n", "DRAW is a draw number or a date"};
    const std::pair<std::vector<std::string>, std::vector<const char*>> cases[] = {
        {{"--help"}, whole},         {{"-h"}, whole},       {{"import", "--help"}, whole},
        {{"undo", "-h"}, whole},     {{"show"}, show},      {{"show", "--help"}, show},
        {{"show", "chart", "-h"}, show},
    };
    for (const auto& [args, texts] : cases) {
        const ToolRun r = run(args);
        EXPECT_EQ(r.status, 0) << args.back();
        EXPECT_EQ(r.err, "") << args.back();
        for (const char* text : texts) EXPECT_NE(r.out.find(text), std::string::npos) << args.back() << ": " << text;
    }
    EXPECT_FALSE(fs::exists(store()));
}

} // namespace

namespace {

TEST_F(HistoryTool, ShowAnswersOverTheStoredDrawsAndRefusesWithAStatus) {
    ASSERT_EQ(run({"import", csvFile("draw,n1,n2,n3,n4,n5\n1001,2,27,3,4,5\n")}).status, 0);
    ToolRun r = run({"show", "chart", "--to", "1997-02-27", "--json"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"to_draw\":1001,"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("{\"number\":2,\"count\":109,"), std::string::npos) << r.out;

    r = run({"show", "skips", "--number", "40"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "tarnwick-history: show skips: --number must be 1..39 or all, not '40'\n");
    EXPECT_EQ(r.out, "");
}

} // namespace
