// tarnwick-history run as a user runs it: a separate process on a data folder of its own.
#include <filesystem>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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
        std::vector<std::string> env{"XDG_DATA_HOME=" + dir + "/data", "XDG_RUNTIME_DIR=" + dir, "HOME=" + dir,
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

TEST_F(HistoryTool, ImportIsRefusedWhileTheProgramRuns) {
    // The running program holds its lock in the same runtime folder.
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    ASSERT_TRUE(tk::AcquireInstanceLock(tk::kProgramLockName));
    unsetenv("XDG_RUNTIME_DIR");
    const ToolRun r = run({"import", csvFile("draw,n1,n2,n3,n4,n5\n1001,1,2,3,4,5\n")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("is running"), std::string::npos) << r.err;
    EXPECT_EQ(run({"export"}).out.find("1001,"), std::string::npos);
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
