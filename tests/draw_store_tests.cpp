// The user's draw store: what survives a restart, what a store that cannot be used does to the
// program (nothing but a message), and what a failed save leaves behind (nothing at all).
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "analyses/FrequencyChart.h"
#include "history/BuiltinDraws.h"
#include "history/DrawStore.h"
#include "history/SaveDraw.h"
#include "shell/AnalysisWindow.h"
#include "shell/SharedState.h"
#include "app/StoredDraws.h"
#include "tests/support/Fixtures.h"

namespace tk {
namespace {

namespace fs = std::filesystem;

Draw d(int a, int b, int c, int e, int f) {
    return Draw{{static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(c),
                 static_cast<std::uint8_t>(e), static_cast<std::uint8_t>(f)}};
}

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void rawSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

// A private data folder per test, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "tk-store-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::permissions(path_, fs::perms::owner_all, ignored);
        fs::remove_all(path_, ignored);
    }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Root passes every permission check through CAP_DAC_OVERRIDE. Capabilities belong to a thread,
// so this thread sets them aside for a while and the folder's mode bits apply to it again.
class WithoutPermissionOverride {
public:
    WithoutPermissionOverride() {
        if (syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) reduced[0].effective &= ~(1u << cap);
        active_ = syscall(SYS_capset, &header_, reduced) == 0;
    }
    ~WithoutPermissionOverride() {
        if (active_) syscall(SYS_capset, &header_, saved_);
    }

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool active_ = false;
};

bool canCreateIn(const std::string& folder) {
    const std::string probe = folder + "/probe";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

// A store holding a changed built-in draw and two appended draws: the fixture of most tests.
void writeSampleStore(const std::string& path) {
    DrawStore store(path);
    std::string error;
    ASSERT_TRUE(store.saveAll({{840, d(1, 2, 3, 4, 5)}, {1001, d(6, 7, 8, 9, 10)}, {1002, d(11, 12, 13, 14, 15)}}, &error))
        << error;
}

class StoredDrawsProgram : public testing::ProgramTest {
protected:
    void TearDown() override {
        RemoveStoredDraws();
        ProgramTest::TearDown();
    }

    // Ends the running program and starts a new one on the store at path; returns the message
    // boxes the start-up showed, each answered with OK.
    std::vector<std::string> restartOn(const std::string& path) {
        DiscardOpenWindows();
        settle();
        main.reset();
        settle();
        ResetSharedState();
        InstallStoredDraws(path);
        main = std::make_unique<MainWindow>();
        platform::WindowSystem::show(*main);
        settle();
        std::vector<std::string> seen;
        platform::WindowSystem::setDialogHook([&seen](platform::OpenDialog& box) {
            seen.push_back(box.caption + ": " + (box.texts.empty() ? "" : box.texts.front()));
            box.clickOk();
        });
        ReportStoredDrawsProblem(*main);
        ReportStoredDrawsProblem(*main); // the problem is told once, not at every call
        platform::WindowSystem::setDialogHook(nullptr);
        return seen;
    }

    TempFolder folder;
    std::string path = folder / "tarnwick-analyzer/draws.sqlite";
};

TEST_F(StoredDrawsProgram, SavedDrawsAreThereAfterARestartAndTheAnalysesCountThem) {
    EXPECT_TRUE(restartOn(path).empty()); // no store yet: no message, and no file made
    EXPECT_FALSE(fs::exists(folder / "tarnwick-analyzer"));

    std::string error;
    ASSERT_TRUE(SaveEntryDraw(100, d(1, 2, 3, 4, 5), &error)) << error; // draw 840
    ASSERT_TRUE(SaveEntryDraw(NewDrawRow, d(6, 7, 8, 9, 10), &error)) << error;
    ASSERT_TRUE(SaveEntryDraw(NewDrawRow, d(38, 11, 20, 5, 39), &error)) << error; // kept in stored order
    EXPECT_EQ(fs::status(folder / "tarnwick-analyzer").permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

    EXPECT_TRUE(restartOn(path).empty());
    EXPECT_EQ(History.TotalDraws, 1002);
    EXPECT_TRUE(History.invariantsHold());
    EXPECT_EQ(History.archive(840), d(1, 2, 3, 4, 5));
    EXPECT_EQ(History.archive(1001), d(6, 7, 8, 9, 10));
    EXPECT_EQ(History.year(260), d(38, 11, 20, 5, 39));
    EXPECT_TRUE(History.year(NewDrawRow).empty());

    const FrequencyChart before = ComputeFrequencyChart(DrawHistory::builtin(), 999);
    const FrequencyChart after = ComputeFrequencyChart(History, 1001);
    const Draw old = kBuiltinDraws[839];
    for (int n = 1; n <= 39; ++n) {
        const int expected = before.counts[static_cast<std::size_t>(n)] - old.contains(n) + d(1, 2, 3, 4, 5).contains(n) +
                             d(6, 7, 8, 9, 10).contains(n) + d(38, 11, 20, 5, 39).contains(n);
        EXPECT_EQ(after.counts[static_cast<std::size_t>(n)], expected) << n;
    }

    // Changing draw 840 back to its built-in numbers leaves nothing of it in the store.
    ASSERT_TRUE(SaveEntryDraw(100 - 2, old, &error)) << error; // two draws appended: row 98 is draw 840
    std::vector<StoredDraw> rows;
    ASSERT_TRUE(ReadStoredDraws(path, &rows, &error)) << error;
    EXPECT_EQ(rows, (std::vector<StoredDraw>{{1001, d(6, 7, 8, 9, 10)}, {1002, d(38, 11, 20, 5, 39)}}));
}

// Each way a store can be unusable at start-up: the message names the file and the reason, the
// program runs on the built-in history, and no save touches the file during the run.
TEST_F(StoredDrawsProgram, AStoreThatCannotBeUsedIsReportedOnceAndLeftAsItWas) {
    struct Case {
        const char* name;
        void (*spoil)(const std::string& path);
        const char* reason;
    };
    const Case cases[] = {
        {"damaged page", [](const std::string& p) {
             std::string bytes = bytesOf(p);
             for (std::size_t i = 4096; i < 4096 + 64; ++i) bytes[i] = '\x7f';
             writeBytes(p, bytes);
         }, "damaged"},
        {"not a database", [](const std::string& p) { writeBytes(p, "draw,n1,n2,n3,n4,n5\n1,3,4,20,22,34\n"); },
         "damaged or is not a database"},
        {"invalid row", [](const std::string& p) { rawSql(p, "INSERT INTO draws VALUES (1003, 1, 1, 2, 3, 4)"); },
         "draw 1003 is not five different numbers from 1 to 39 (1, 1, 2, 3, 4)"},
        {"gap", [](const std::string& p) { rawSql(p, "INSERT INTO draws VALUES (1005, 1, 2, 3, 4, 5)"); },
         "draw 1003 is missing"},
        {"newer schema", [](const std::string& p) { rawSql(p, "PRAGMA user_version = 2"); }, "newer version"},
        {"another program's database", [](const std::string& p) {
             writeBytes(p, "");
             rawSql(p, "CREATE TABLE notes (text TEXT)");
         }, "not a draw store"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder / "tarnwick-analyzer");
        writeSampleStore(path);
        c.spoil(path);
        const std::string bytes = bytesOf(path);

        const std::vector<std::string> seen = restartOn(path);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_NE(seen[0].find(std::string(kStoreProblemCaption) + ": The draw store " + path + " cannot be used"),
                  std::string::npos) << seen[0];
        EXPECT_NE(seen[0].find(c.reason), std::string::npos) << seen[0];
        EXPECT_NE(seen[0].find("built-in history of 1000 draws"), std::string::npos) << seen[0];
        EXPECT_EQ(History.TotalDraws, 1000);
        EXPECT_EQ(History.Archive, DrawHistory::builtin().Archive);
        EXPECT_TRUE(History.invariantsHold());

        std::string error;
        EXPECT_FALSE(SaveEntryDraw(NewDrawRow, d(1, 2, 3, 4, 5), &error));
        EXPECT_FALSE(SaveEntryDraw(1, d(1, 2, 3, 4, 5), &error));
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_EQ(History.TotalDraws, 1000);
        EXPECT_EQ(History.year(1), DrawHistory::builtin().year(1));
        EXPECT_EQ(bytesOf(path), bytes);
        EXPECT_FALSE(fs::exists(path + "-journal"));
    }
}

// A save whose write fails: the message says what and where, the history in memory and the file
// on the disk are as they were before.
class FailedSave : public ::testing::Test {
protected:
    void SetUp() override {
        History = DrawHistory::builtin();
        writeSampleStore(path);
        std::string error;
        ASSERT_TRUE(store.load(&History, &error)) << error;
        store.setBusyTimeoutMs(50);
        DurableDrawWriter = [this](int n, const Draw& draw, std::string* e) { return store.save(n, draw, e); };
        before = bytesOf(path);
    }
    void TearDown() override {
        DurableDrawWriter = nullptr;
        History = DrawHistory::builtin();
    }
    void expectNothingChanged(const std::string& error, const char* reason) {
        EXPECT_NE(error.find("Draw 1003 was not saved to " + path + ": "), std::string::npos) << error;
        EXPECT_NE(error.find(reason), std::string::npos) << error;
        EXPECT_EQ(History.TotalDraws, 1002);
        EXPECT_TRUE(History.year(NewDrawRow).empty());
        EXPECT_EQ(bytesOf(path), before);
    }

    TempFolder folder;
    std::string path = folder / "draws.sqlite";
    DrawStore store{path};
    std::string before;
};

TEST_F(FailedSave, InAReadOnlyFolder) {
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
    std::optional<WithoutPermissionOverride> asUser;
    if (canCreateIn(folder.path())) asUser.emplace();
    if (canCreateIn(folder.path())) GTEST_SKIP() << "this user writes into read-only folders and cannot give that up";
    std::string error;
    EXPECT_FALSE(SaveEntryDraw(NewDrawRow, d(1, 2, 3, 4, 5), &error));
    expectNothingChanged(error, "read-only");
}

TEST_F(FailedSave, OnAFullDisk) {
    // The file-size limit cuts every write short, as a full disk does.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    const auto previous = signal(SIGXFSZ, SIG_IGN);
    rlimit tight = saved;
    tight.rlim_cur = 1024;
    setrlimit(RLIMIT_FSIZE, &tight);
    std::string error;
    const bool saved_ok = SaveEntryDraw(NewDrawRow, d(1, 2, 3, 4, 5), &error);
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);
    EXPECT_FALSE(saved_ok);
    expectNothingChanged(error, "");
    EXPECT_TRUE(error.find("full") != std::string::npos || error.find("size") != std::string::npos) << error;
}

TEST_F(FailedSave, WhileAnotherProgramHoldsTheFile) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::string error;
    EXPECT_FALSE(SaveEntryDraw(NewDrawRow, d(1, 2, 3, 4, 5), &error));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    expectNothingChanged(error, "locked by another program");
}

TEST(DrawCsv, TheBuiltinHistoryGivesTheCsvOfHistoryFolder) {
    EXPECT_EQ(HistoryCsv(DrawHistory::builtin()), bytesOf(TK_DRAWS_CSV));
}

TEST(DrawCsv, EveryBadRowIsRefusedWithItsLine) {
    const std::string header = "draw,n1,n2,n3,n4,n5\n";
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"draw,a,b,c,d,e\n", "line 1: the first line must be draw,n1,n2,n3,n4,n5"},
        {"", "line 1: the first line must be"},
        {header + "1001,1,2,3,4\n", "line 2: expected 6 fields"},
        {header + "1001,1,2,x,4,5\n", "line 2: 'x' is not a whole number"},
        {header + "1001,1,2,-3,4,5\n", "line 2: '-3' is not a whole number"},
        {header + "0,1,2,3,4,5\n", "line 2: draw numbers start at 1"},
        {header + "32768,1,2,3,4,5\n", "line 2: draw 32768 is past the 32767 draws"},
        {header + "1001,1,2,3,4,40\n", "line 2: 40 is no number from 1 to 39"},
        {header + "5,1,2,3,4,5\n1001,1,2,3,4,4\n", "line 3: draw 1001 is not five different numbers"},
        {header + "1001,0,2,3,4,5\n", "line 2: draw 1001 is not five different numbers"},
        {header + "1001,1,2,3,4,5\n1001,1,2,3,4,6\n", "line 3: draw 1001 appears again (first on line 2)"},
        {header + "1001,1,2,3,4,5\n1003,1,2,3,4,6\n", "line 3: draw 1003 leaves a gap: the history ends at draw 1001"},
    };
    for (const Case& c : cases) {
        std::vector<StoredDraw> rows{{1, Draw{}}};
        std::string error;
        EXPECT_FALSE(ParseDrawCsv(c.text, DrawHistory::builtin(), &rows, &error)) << c.text;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

TEST(DrawCsv, RowsInAnyOrderWithWindowsLineEndsAndEmptyEntries) {
    std::vector<StoredDraw> rows;
    std::string error;
    ASSERT_TRUE(ParseDrawCsv("draw,n1,n2,n3,n4,n5\r\n1002,5,4,3,2,1\r\n\r\n1001, 0,0,0,0,0\r\n7,1,2,3,4,5\r\n",
                             DrawHistory::builtin(), &rows, &error))
        << error;
    EXPECT_EQ(rows, (std::vector<StoredDraw>{{7, d(1, 2, 3, 4, 5)}, {1001, Draw{}}, {1002, d(5, 4, 3, 2, 1)}}));
}

TEST(DrawStoreLimits, NoStoredDrawPastTheLimitAndNoGap) {
    TempFolder folder;
    DrawStore store(folder / "draws.sqlite");
    std::string error;
    EXPECT_FALSE(store.save(kMaxDraws + 1, d(1, 2, 3, 4, 5), &error));
    EXPECT_NE(error.find("draw numbers run from 1 to 32767"), std::string::npos) << error;
    EXPECT_FALSE(store.save(1002, d(1, 2, 3, 4, 5), &error));
    EXPECT_NE(error.find("the stored history ends at draw 1000, so draw 1002 would leave a gap"), std::string::npos) << error;
    EXPECT_FALSE(store.save(1001, d(1, 1, 3, 4, 5), &error));
    std::vector<StoredDraw> rows;
    ASSERT_TRUE(ReadStoredDraws(folder / "draws.sqlite", &rows, &error)) << error;
    EXPECT_TRUE(rows.empty());
}

} // namespace
} // namespace tk
