// tarnwick-history run as a user runs it: a separate process on a data folder of its own.
#include <filesystem>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "history/DrawStore.h"
#include "history/InstanceLock.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct ToolRun {
    int status = -1;
    std::string out, err;
};

class HistoryTool : public ::testing::Test {
protected:
    HistoryTool() {
        std::string pattern = (fs::temp_directory_path() / "tk-tool-XXXXXX").string();
        dir = mkdtemp(pattern.data());
    }
    ~HistoryTool() override { fs::remove_all(dir); }

    ToolRun run(std::vector<std::string> args) {
        args.insert(args.begin(), TK_HISTORY_TOOL);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env{"XDG_DATA_HOME=" + dir + "/data", "HOME=" + dir,
                                     "PATH=/usr/bin:/bin"};
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);

        const std::string outPath = dir + "/stdout", errPath = dir + "/stderr";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = 0;
        ToolRun result;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
            int status = 0;
            waitpid(pid, &status, 0);
            result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        posix_spawn_file_actions_destroy(&actions);
        result.out = bytesOf(outPath);
        result.err = bytesOf(errPath);
        return result;
    }

    std::string csvFile(const std::string& text) {
        const std::string path = dir + "/import-" + std::to_string(++files) + ".csv";
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    std::string store() const { return dir + "/data/tarnwick-analyzer/draws.sqlite"; }

    std::string dir;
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

// The log is checksummed like the draws: an entry changed by another program is damage, for
// log, check and undo alike, and nothing is written.
TEST_F(HistoryTool, AChangedLogEntryIsReportedAsDamage) {
    ASSERT_EQ(run({"import", csvFile("draw,n1,n2,n3,n4,n5\n1001,1,2,3,4,5\n")}).status, 0);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(store().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "UPDATE changes SET source = 'import elsewhere.csv'", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    const std::string bytes = bytesOf(store());
    for (const char* command : {"log", "check", "undo"}) {
        const ToolRun r = run({command});
        EXPECT_EQ(r.status, 1) << command;
        EXPECT_NE(r.err.find("the file is damaged: change 1 of the change log does not match its checksum"), std::string::npos)
            << command << ": " << r.err;
    }
    EXPECT_EQ(bytesOf(store()), bytes);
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

} // namespace
