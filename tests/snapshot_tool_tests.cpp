// tarnwick-snapshot run as a user runs it: the steps it refuses, with their status and reason, the
// dialogs it pictures or closes and ends after, and its usage.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "store/DrawStore.h"
#include "tests/support/Files.h"

namespace {

using tk::testing::bytesOf;

namespace fs = std::filesystem;

struct ToolRun {
    int status = -1; // the exit status, 128 + the signal, or -2 when it did not end in 60 s
    std::string out, err;
};

class SnapshotTool : public ::testing::Test {
protected:
    SnapshotTool() {
        std::string pattern = (fs::temp_directory_path() / "tk-snapshot-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        fs::create_directory(dir + "/run");
        fs::permissions(dir + "/run", fs::perms::owner_all);
    }
    ~SnapshotTool() override { fs::remove_all(dir); }

    // The snapshot tool over the built-in history, on data folders of the test's own.
    // withDisplay false leaves out the environment the window system reads, as a plain shell may.
    ToolRun run(std::vector<std::string> args, bool withDisplay = true) {
        args.insert(args.begin(), "--builtin");
        return runProgram(TK_SNAPSHOT_TOOL, std::move(args), withDisplay);
    }

    ToolRun runProgram(const char* program, std::vector<std::string> args, bool withDisplay = true) {
        args.insert(args.begin(), program);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env{"XDG_DATA_HOME=" + dir + "/data", "HOME=" + dir, "PATH=/usr/bin:/bin"};
        if (withDisplay) {
            env.push_back("XDG_RUNTIME_DIR=" + dir + "/run");
            env.push_back("QT_QPA_PLATFORM=offscreen");
        }
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        const std::string outPath = dir + "/stdout", errPath = dir + "/stderr";
        const pid_t pid = fork();
        if (pid == 0) {
            const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(126);
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        ToolRun result;
        int status = 0;
        // A tool that waits for a user, as a help dialog would, is killed and reported.
        for (int waited = 0;; waited += 10) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                break;
            }
            if (waited >= 60000) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                result.status = -2;
                break;
            }
            usleep(10000);
        }
        result.out = bytesOf(outPath);
        result.err = bytesOf(errPath);
        return result;
    }

    std::string picture(const std::string& name) const { return dir + "/" + name + ".png"; }

    std::string dir;
};

TEST_F(SnapshotTool, StepsNoRunOfTheProgramCouldTakeAreRefusedWithTheirRange) {
    struct Case {
        std::vector<std::string> steps;
        const char* reason;
    };
    const Case cases[] = {
        // Window 7 selects among its 261 year-table rows: draws 741 to 1000 and the next one.
        {{"--window", "7", "--select", "10"}, "--select must be a draw index 740..1000 in window 7, not '10'"},
        {{"--window", "7", "--select", "739"}, "--select must be a draw index 740..1000 in window 7, not '739'"},
        {{"--window", "7", "--select", "1001"}, "--select must be a draw index 740..1000 in window 7, not '1001'"},
        {{"--window", "7", "--select", "500", "--command", "1020"}, "--select must be a draw index 740..1000 in window 7, not '500'"},
        {{"--window", "5", "--select", "1000"}, "--select must be a draw index 0..999 in window 5, not '1000'"},
        {{"--window", "8", "--select", "-1"}, "--select must be a draw index 0..999 in window 8, not '-1'"},
        {{"--window", "11", "--select", "5"}, "--select needs a date window (5, 7 or 8) in front, with no view open over it"},
        {{"--window", "7", "--command", "1020", "--select", "900"}, "--select needs a date window (5, 7 or 8) in front, with no view"},
        {{"--window", "1", "--select", "5"}, "--select needs a date window"},
        // Help and About open over the window whose menu holds them, and only there.
        {{"--window", "5", "--help", "113"},
         "--help 113 opens no dialog over the window in front: the Help and About items of its menu are 1131"},
        {{"--window", "1", "--help", "12"}, "--help 12 opens no dialog over the window in front"},
        {{"--help", "1162"}, "--help 1162 opens no dialog over the window in front: the Help and About items of its menu are 12, 109,"},
        {{"--window", "2", "--command", "109"}, "--command 109 opens no dialog over the window in front: the Help and About items of its menu are 110"},
        {{"--window", "5", "--help", "1131", "--command", "1013"}, "--help 1131 opens no dialog over the window in front"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> steps = c.steps;
        steps.insert(steps.end(), {"--out", picture("refused")});
        const ToolRun r = run(steps);
        EXPECT_EQ(r.status, 2) << c.reason;
        EXPECT_NE(r.err.find(std::string("tarnwick-snapshot: ") + c.reason), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(picture("refused"))) << c.reason;
    }
    // A help dialog waits for its --out.
    const ToolRun pending = run({"--command", "109"});
    EXPECT_EQ(pending.status, 2);
    EXPECT_NE(pending.err.find("has no --out FILE after it"), std::string::npos) << pending.err;
}

TEST_F(SnapshotTool, AHelpItemSentAsACommandIsPicturedAndTheToolEnds) {
    const ToolRun command = run({"--command", "109", "--out", picture("command")});
    ASSERT_EQ(command.status, 0) << command.err;
    ASSERT_EQ(run({"--help", "109", "--out", picture("help")}).status, 0);
    const std::string dialog = bytesOf(picture("command"));
    EXPECT_FALSE(dialog.empty());
    EXPECT_EQ(dialog, bytesOf(picture("help")));
    ASSERT_EQ(run({"--out", picture("main")}).status, 0);
    EXPECT_NE(dialog, bytesOf(picture("main")));

    // The About box over the main window and a window's help over its window.
    EXPECT_EQ(run({"--command", "12", "--out", picture("about")}).status, 0);
    EXPECT_EQ(run({"--window", "13", "--command", "1152", "--out", picture("entry-help")}).status, 0);
}

TEST_F(SnapshotTool, AMessageBoxOfAStepIsClosedAndTold) {
    // A full history: saving the next draw is refused with a message box.
    std::string csv = "draw,n1,n2,n3,n4,n5\n";
    for (int n = 1001; n <= 32767; ++n) csv += std::to_string(n) + ",1,2,3,4," + std::to_string(5 + n % 30) + "\n";
    const std::string file = dir + "/full.csv";
    std::ofstream(file) << csv;
    ASSERT_EQ(runProgram(TK_HISTORY_TOOL, {"import", file}).status, 0);

    const ToolRun r = runProgram(TK_SNAPSHOT_TOOL, {"--window", "7", "--command", "1022", "--command", "1020", "--click", "72,197",
                                                    "--click", "113,197", "--click", "154,236", "--click", "195,353",
                                                    "--click", "277,158", "--command", "1000", "--out", picture("full")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("tarnwick-snapshot: closed the dialog 'Enter New Data: The history already holds 32767 draws"),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(fs::exists(picture("full")));
}

TEST_F(SnapshotTool, ASelectionIsTheOneTheNavigationMakes) {
    // Row 261, the next draw, as "1 Draw Ahead" reaches it from the newest draw.
    ASSERT_EQ(run({"--window", "7", "--select", "1000", "--out", picture("selected")}).status, 0);
    ASSERT_EQ(run({"--window", "7", "--command", "1022", "--out", picture("stepped")}).status, 0);
    EXPECT_EQ(bytesOf(picture("selected")), bytesOf(picture("stepped")));
    EXPECT_EQ(run({"--window", "7", "--select", "740", "--out", picture("first-row")}).status, 0);
}

// The tool loads the store as the program does and checks all of it, as the program does once
// its first frame is shown: a store whose change log is damaged gives no picture, only what
// `check` would say of it.
TEST_F(SnapshotTool, AStoreThatFailsItsCheckGivesNoPicture) {
    const std::string store = dir + "/data/tarnwick-analyzer/draws.sqlite";
    std::string error;
    ASSERT_TRUE(tk::DrawStore(store).saveAll({{1001, tk::testing::d(1, 2, 3, 4, 5)}, {1002, tk::testing::d(6, 7, 8, 9, 10)}}, &error)) << error;
    const std::string png = dir + "/picture.png";
    EXPECT_EQ(runProgram(TK_SNAPSHOT_TOOL, {"--window", "11", "--out", png}).status, 0);
    ASSERT_TRUE(fs::remove(png));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(store.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "DELETE FROM changed_draws WHERE number = 1002", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    const ToolRun r = runProgram(TK_SNAPSHOT_TOOL, {"--window", "11", "--out", png});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("its change log holds 1 logged draw where its digest counts 2"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(png));
}

TEST_F(SnapshotTool, AHelpRequestPrintsTheWholeUsageAndNothingElse) {
    for (const char* request : {"--help", "-h"}) {
        const ToolRun r = run({request}, false);
        EXPECT_EQ(r.status, 0) << request;
        EXPECT_EQ(r.err, "") << request;
        for (const char* text : {"usage: tarnwick-snapshot", "--select D", "--help ID", "--icon SIZE", "--out FILE",
                                 "13  Enter New Data (through window 7)", "Exit status:"})
            EXPECT_NE(r.out.find(text), std::string::npos) << request << ": " << text;
    }
    const ToolRun wrong = run({"--colour", "red"}, false);
    EXPECT_EQ(wrong.status, 2);
    EXPECT_EQ(wrong.out, "");
    EXPECT_EQ(wrong.err.rfind("tarnwick-snapshot: no step called '--colour'\nusage: tarnwick-snapshot", 0), 0u) << wrong.err;
}

} // namespace
