// The user's draw store: what survives a restart, what a store that cannot be used does to the
// program (nothing but a message), and what a failed save leaves behind (nothing at all).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "analyses/FrequencyChart.h"
#include "history/BuiltinDraws.h"
#include "store/DrawStore.h"
#include "store/SqliteLibrary.h"
#include "history/SaveDraw.h"
#include "shell/AnalysisWindow.h"
#include "shell/SharedState.h"
#include "app/StoredDraws.h"
#include "tests/support/Files.h"
#include "tests/support/Fixtures.h"

namespace tk {
namespace {

using tk::testing::bytesOf;
using tk::testing::d;

namespace fs = std::filesystem;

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
    EXPECT_EQ(History.byNumber(840), d(1, 2, 3, 4, 5));
    EXPECT_EQ(History.byNumber(1001), d(6, 7, 8, 9, 10));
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

std::string flipFirst(const std::string& bytes, const std::string& pattern, std::size_t at, char mask) {
    std::string out = bytes;
    const std::size_t found = out.find(pattern);
    EXPECT_NE(found, std::string::npos);
    if (found != std::string::npos) out[found + at] = static_cast<char>(out[found + at] ^ mask);
    return out;
}

// A store that another program has switched to write-ahead logging, with a change still in the
// log beside it: opening it would fold the log into the file.
void withALogBeside(const std::string& path) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    int previous = 0;
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, &previous);
    EXPECT_EQ(sqlite3_exec(db, "PRAGMA journal_mode = WAL; DELETE FROM changed_draws", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    ASSERT_GT(fs::file_size(path + "-wal"), 0u);
}

// The main window shows no stored draw, so its first frame does not wait for them: they come in
// at the step after that frame, or at once when a window is opened before it, so that no window
// ever counts the built-in history alone over a store that differs from it.
TEST_F(StoredDrawsProgram, TheStoredDrawsAreReadAfterTheFirstFrameOrWhenAWindowOpensSooner) {
    writeSampleStore(path);
    for (bool openFirst : {false, true}) {
        SCOPED_TRACE(openFirst ? "a window opened first" : "the first frame's step");
        DiscardOpenWindows();
        settle();
        main.reset();
        settle();
        ResetSharedState();
        InstallStoredDraws(path);
        main = std::make_unique<MainWindow>();
        platform::WindowSystem::show(*main);
        settle();
        EXPECT_EQ(History.TotalDraws, 1000); // the main window alone: nothing read yet
        if (openFirst)
            open(Cmd::FrequencyChartButton);
        else
            ReportStoredDrawsProblem(*main);
        EXPECT_EQ(History.TotalDraws, 1002);
        EXPECT_EQ(History.byNumber(840), d(1, 2, 3, 4, 5));
        EXPECT_EQ(&front() != main.get(), openFirst);
        ReportStoredDrawsProblem(*main); // the first frame's step, late: nothing read twice
        EXPECT_EQ(History.TotalDraws, 1002);
    }
}

// Each way a store can be unusable at start-up: the message names the file and the reason, the
// program runs on the built-in history, and neither the file nor its journal or write-ahead log
// changes by a byte, at start-up or at a save during the run.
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
        {"truncated", [](const std::string& p) { fs::resize_file(p, fs::file_size(p) / 2); }, "damaged"},
        {"zero length", [](const std::string& p) { writeBytes(p, ""); }, "the file is empty"},
        {"not a database", [](const std::string& p) { writeBytes(p, "draw,n1,n2,n3,n4,n5\n1,3,4,20,22,34\n"); },
         "damaged or is not a database"},
        // Draw 1001 is 6, 7, 8, 9, 10: one bit more makes it the sound draw 6, 7, 8, 9, 11.
        {"a flipped bit that changes a draw", [](const std::string& p) {
             writeBytes(p, flipFirst(bytesOf(p), "\x06\x07\x08\x09\x0a", 4, 0x01));
         }, "the file is damaged: the stored draws 769 to 1024 do not match their checksum"},
        {"a row written by another program", [](const std::string& p) {
             rawSql(p, "INSERT INTO draws VALUES (4, x'04010102030405', 0)");
         }, "the stored draws 1025 to 1280 do not match their checksum"},
        // Draw 1 goes into a block of its own, then the block of draws 769 to 1024 is taken away
        // whole: every row left matches its checksum and no draw is missing from the history.
        {"a block row deleted by another program with the checksums of the rest intact", [](const std::string& p) {
             std::string error;
             ASSERT_TRUE(DrawStore(p).save(1, d(1, 2, 3, 4, 6), &error)) << error;
             rawSql(p, "DELETE FROM draws WHERE block = 3");
         }, "it holds 1 block of stored draws where their digest counts 2, so draws have been lost"},
        {"an older copy of a block put back", [](const std::string& p) {
             const std::string before = bytesOf(p);
             std::string error;
             ASSERT_TRUE(DrawStore(p).save(1003, d(1, 2, 3, 4, 6), &error)) << error;
             writeBytes(p + ".old", before);
             rawSql(p, ("ATTACH '" + p + ".old' AS old; UPDATE draws SET (draws, checksum) = "
                        "(SELECT draws, checksum FROM old.draws WHERE block = 3) WHERE block = 3").c_str());
             fs::remove(p + ".old");
         }, "its blocks of stored draws are not the ones it last wrote"},
        // Every row left matches its checksum, and the draws are the same: only the log lost an entry.
        {"a change entry and its logged draws deleted by another program", [](const std::string& p) {
             std::string error;
             ASSERT_TRUE(DrawStore(p).save(1, d(1, 2, 3, 4, 6), &error)) << error;
             rawSql(p, "DELETE FROM changed_draws WHERE change = 1; DELETE FROM changes WHERE id = 1");
         }, "its change log holds 1 change where its digest counts 2, so changes have been lost from it"},
        // SQLite would follow it and keep the journal beside the target, where no lock guards it.
        {"a symbolic link to a store elsewhere", [](const std::string& p) {
             fs::rename(p, p + "-elsewhere");
             fs::create_symlink(p + "-elsewhere", p);
         }, "it is a symbolic link"},
        {"a trigger of another program", [](const std::string& p) {
             rawSql(p, "CREATE TRIGGER wipe AFTER INSERT ON draws BEGIN DELETE FROM draws; END");
         }, "it holds a trigger 'wipe' that this program never made"},
        {"a table of another program", [](const std::string& p) { rawSql(p, "CREATE TABLE notes (text TEXT)"); },
         "it holds a table 'notes' that this program never made"},
        {"an altered table", [](const std::string& p) { rawSql(p, "ALTER TABLE draws ADD COLUMN note TEXT"); },
         "its table draws is not as this program makes it"},
        {"newer layout with a write-ahead log beside it", [](const std::string& p) {
             rawSql(p, "PRAGMA user_version = 3");
             withALogBeside(p);
         }, "layout 3; this version reads layouts 1 to 2"},
        {"switched to write-ahead logging", withALogBeside, "switched it to write-ahead logging"},
        {"negative layout number", [](const std::string& p) { rawSql(p, "PRAGMA user_version = -1"); }, "layout number -1"},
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
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(folder / "tarnwick-analyzer")) files[entry.path()] = bytesOf(entry.path());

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
        // A save that skipped the start-up's load is refused by the store's own checks.
        EXPECT_FALSE(DrawStore(path).save(1003, d(1, 2, 3, 4, 5), &error));
        EXPECT_EQ(History.TotalDraws, 1000);
        EXPECT_EQ(History.year(1), DrawHistory::builtin().year(1));
        StoreSummary summary;
        EXPECT_FALSE(CheckStore(path, &summary, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;

        std::map<std::string, std::string> after;
        for (const auto& entry : fs::directory_iterator(folder / "tarnwick-analyzer")) after[entry.path()] = bytesOf(entry.path());
        EXPECT_EQ(after, files);
    }
}

// The history tool on the data folder of the test, as a user runs it; standard error and output
// together, and the exit status.
struct ToolResult {
    int status = -1;
    std::string text;
};

ToolResult runTool(const std::string& dataHome, const std::string& arguments) {
    const std::string command = "env -i XDG_DATA_HOME=" + dataHome + " HOME=" + dataHome + " PATH=/usr/bin:/bin " +
                                TK_HISTORY_TOOL + " " + arguments + " 2>&1";
    ToolResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.text.append(buffer, n);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// The page of the logged draws: with a dozen rows it is a single leaf page, its cell pointers
// right after its eight-byte header.
std::size_t loggedDrawsPage(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    std::size_t offset = 0;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_schema WHERE name = 'changed_draws'",
                           -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        offset = static_cast<std::size_t>(sqlite3_column_int64(st, 0) - 1) * static_cast<std::size_t>(sqlite3_column_int64(st, 1));
    sqlite3_finalize(st);
    sqlite3_close(db);
    EXPECT_GT(offset, 0u);
    return offset;
}

// Damage to the change log, through every command that reads or writes it and through start-up:
// each refuses, naming the damage, and no file of the data folder changes by a byte. The log
// holds an import of draws 1 to 10 (change 1) and an appended draw 1001 (change 2).
TEST_F(StoredDrawsProgram, ADamagedChangeLogIsRefusedByUndoLogCheckImportAndStartUp) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> spoil;
        const char* reason;
    };
    const Case cases[] = {
        {"a logged draw missing", [](const std::string& p) { rawSql(p, "DELETE FROM changed_draws WHERE change = 1 AND number = 5"); },
         "its change log holds 10 logged draws where its digest counts 11, so logged draws have been lost from it"},
        {"a logged draw altered", [](const std::string& p) { rawSql(p, "UPDATE changed_draws SET after = after + 1 WHERE number = 5"); },
         "draw 5 of change 1 in the change log does not match its checksum"},
        // Each row left is sound; the page lists one of them twice and leaves the one before out.
        {"a draw listed twice and another left out", [](const std::string& p) {
             std::string bytes = bytesOf(p);
             const std::size_t page = loggedDrawsPage(p);
             bytes[page + 8] = bytes[page + 10];
             bytes[page + 9] = bytes[page + 11];
             writeBytes(p, bytes);
         }, "the file is damaged ("},
        // The page's cell count one short: its last row is no longer part of the log.
        {"a range cut short", [](const std::string& p) {
             std::string bytes = bytesOf(p);
             const std::size_t page = loggedDrawsPage(p);
             bytes[page + 4] = static_cast<char>(bytes[page + 4] - 1);
             writeBytes(p, bytes);
         }, "the file is damaged"},
        {"an entry deleted with its draws", [](const std::string& p) {
             rawSql(p, "DELETE FROM changed_draws WHERE change = 1; DELETE FROM changes WHERE id = 1");
         }, "its change log holds 1 change where its digest counts 2, so changes have been lost from it"},
        {"a digest that disagrees", [](const std::string& p) { rawSql(p, "UPDATE digest SET logged_draws = logged_draws + 1"); },
         "its change log holds 11 logged draws where its digest counts 12, so logged draws have been lost from it"},
    };
    const std::string import = folder / "more.csv";
    writeBytes(import, "draw,n1,n2,n3,n4,n5\n1002,1,2,3,4,5\n");
    std::string tenDraws = "draw,n1,n2,n3,n4,n5\n";
    for (int n = 1; n <= 10; ++n) tenDraws += std::to_string(n) + ",1,2,3,4," + std::to_string(5 + n) + "\n";
    writeBytes(folder / "ten.csv", tenDraws);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder / "tarnwick-analyzer");
        ASSERT_EQ(runTool(folder.path(), "import " + (folder / "ten.csv")).status, 0);
        std::string error;
        ASSERT_TRUE(DrawStore(path).save(1001, d(6, 7, 8, 9, 10), &error)) << error;
        c.spoil(path);
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(folder / "tarnwick-analyzer")) files[entry.path()] = bytesOf(entry.path());

        for (const std::string& command : std::vector<std::string>{"undo", "undo --change 1", "log", "log --last 1", "check", "import " + import}) {
            const ToolResult r = runTool(folder.path(), command);
            EXPECT_EQ(r.status, 1) << command << ": " << r.text;
            EXPECT_NE(r.text.find(c.reason), std::string::npos) << command << ": " << r.text;
        }
        const std::vector<std::string> seen = restartOn(path);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_NE(seen[0].find(c.reason), std::string::npos) << seen[0];
        EXPECT_EQ(History.TotalDraws, 1000);
        EXPECT_FALSE(SaveEntryDraw(NewDrawRow, d(1, 2, 3, 4, 5), &error));

        std::map<std::string, std::string> after;
        for (const auto& entry : fs::directory_iterator(folder / "tarnwick-analyzer")) after[entry.path()] = bytesOf(entry.path());
        EXPECT_EQ(after, files);
    }
}

// SQLite's own layer below it, but with the folder sync after a journal's deletion (the last
// step of a commit) reporting failure once the journal is gone.
class FailingFolderSyncAfterCommit {
public:
    FailingFolderSyncAfterCommit() {
        real_ = sqlite3_vfs_find(nullptr);
        layer_ = *real_;
        layer_.zName = "tk-failing-folder-sync";
        layer_.xDelete = [](sqlite3_vfs*, const char* name, int syncFolder) {
            const int rc = real_->xDelete(real_, name, 0);
            return rc == SQLITE_OK && syncFolder ? SQLITE_IOERR_DIR_FSYNC : rc;
        };
        sqlite3_vfs_register(&layer_, 1);
    }
    ~FailingFolderSyncAfterCommit() {
        sqlite3_vfs_register(real_, 1);
        sqlite3_vfs_unregister(&layer_);
    }

private:
    static inline sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs layer_{};
};

// The store's own folder syncs of the data folder fail from the given one on (1 the first).
int folderSyncs = 0, failFromSync = 0;
bool failingDataFolderSync(const std::string& folder) {
    return folder.size() >= 17 && folder.compare(folder.size() - 17, 17, "tarnwick-analyzer") == 0 && ++folderSyncs >= failFromSync;
}

// A disk error after the commit point leaves the change stored: the save says so and that it may
// not be durable, and the history shows it, as the store and the next start do. Before the commit
// point the same error means the draw was not saved, and nothing changed.
TEST_F(StoredDrawsProgram, AnErrorAfterTheCommitSaysStoredButNotDurableAndTheHistoryKeepsTheDraw) {
    struct Case {
        const char* name;
        bool existing;     // a store there before the save
        int failFromSync;  // the store's own folder sync that fails first, 0 none
        bool vfsFault;     // SQLite's folder sync after the journal's deletion fails
        bool stored;
    };
    const Case cases[] = {
        {"the folder sync after the journal's deletion", true, 0, true, true},
        {"the folder sync after a new store is given its name", false, 2, false, true},
        {"the folder sync after the journal's creation, before the commit", true, 1, false, false},
        {"the same for a new store", false, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder / "tarnwick-analyzer");
        if (c.existing) writeSampleStore(path);
        EXPECT_TRUE(restartOn(path).empty());
        const std::string before = bytesOf(path);
        const int total = History.TotalDraws;
        std::string error;
        bool saved = false;
        {
            std::optional<FailingFolderSyncAfterCommit> vfs;
            if (c.vfsFault) vfs.emplace();
            folderSyncs = 0;
            failFromSync = c.failFromSync;
            if (c.failFromSync) InjectStoreFolderSyncFaults(failingDataFolderSync);
            saved = SaveEntryDraw(NewDrawRow, d(1, 2, 3, 4, 39), &error);
            InjectStoreFolderSyncFaults(nullptr);
        }
        EXPECT_EQ(saved, c.stored) << error;
        std::vector<StoredDraw> rows;
        ASSERT_TRUE(ReadStoredDraws(path, &rows, &error)) << error;
        if (c.stored) {
            EXPECT_NE(error.find("was stored in " + path + ", but the disk reported an error while making it durable"), std::string::npos)
                << error;
            EXPECT_EQ(History.TotalDraws, total + 1);
            EXPECT_EQ(rows.back(), (StoredDraw{total + 1, d(1, 2, 3, 4, 39)}));
            EXPECT_TRUE(restartOn(path).empty());
            EXPECT_EQ(History.TotalDraws, total + 1);
        } else {
            EXPECT_NE(error.find("was not saved to " + path), std::string::npos) << error;
            EXPECT_NE(error.find("could not be synced to the disk"), std::string::npos) << error;
            EXPECT_EQ(History.TotalDraws, total);
            EXPECT_EQ(bytesOf(path), before);
        }
    }
}

// The journal a crash in the middle of a large transaction leaves behind: the transaction's pages
// spill into the file once its cache is full, after the journal has been synced. A copy of it is
// kept at copy, and the transaction itself is rolled back, as the next command would.
void keepAJournalCutShort(const std::string& path, const std::string& copy) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA cache_size = 2; BEGIN IMMEDIATE; PRAGMA user_version = 2;"
                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                               "INSERT INTO changed_draws SELECT 9999, i, 1, 1, 0 FROM n", nullptr, nullptr, nullptr), SQLITE_OK);
    fs::copy_file(path + "-journal", copy, fs::copy_options::overwrite_existing);
    EXPECT_EQ(sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// What the program committed last is recorded beside the store, so that a store put back from an
// older copy, or a journal put back beside it that SQLite would roll back, undoing committed
// changes in silence, is reported as damage, through every command and start-up, and nothing
// in the folder changes. A store newer than its record (a crash before the record was written,
// another program's write) is no damage.
TEST_F(StoredDrawsProgram, AnOlderCopyOrAStaleJournalPutBackIsReportedAndLeftAsItIs) {
    struct Case {
        const char* name;
        bool journal; // a stale journal put back beside the store, else an older copy of the store
        const char* reason;
    };
    const Case cases[] = {
        {"a journal of an import cut short, put back after the import was run again",
         true, "the journal beside it, draws.sqlite-journal, is older than the last change this program committed (change 2)"},
        {"an older copy of the store put back", false,
         "the file is older than the last change this program committed to it (change 2), so an older copy of it has been put back"},
    };
    const std::string import = folder / "more.csv";
    writeBytes(import, "draw,n1,n2,n3,n4,n5\n1003,1,2,3,4,39\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder / "tarnwick-analyzer");
        writeSampleStore(path);
        const std::string older = bytesOf(path);
        if (c.journal) keepAJournalCutShort(path, folder / "kept-journal");
        ASSERT_EQ(runTool(folder.path(), "import " + import).status, 0);
        if (c.journal)
            fs::copy_file(folder / "kept-journal", path + "-journal", fs::copy_options::overwrite_existing);
        else
            writeBytes(path, older);
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(folder / "tarnwick-analyzer")) files[entry.path()] = bytesOf(entry.path());

        for (const std::string& command : std::vector<std::string>{"export", "log", "check", "undo", "import " + import}) {
            const ToolResult r = runTool(folder.path(), command);
            EXPECT_EQ(r.status, 1) << command << ": " << r.text;
            EXPECT_NE(r.text.find(c.reason), std::string::npos) << command << ": " << r.text;
        }
        const std::vector<std::string> seen = restartOn(path);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_NE(seen[0].find(c.reason), std::string::npos) << seen[0];
        EXPECT_EQ(History.TotalDraws, 1000);

        std::map<std::string, std::string> after;
        for (const auto& entry : fs::directory_iterator(folder / "tarnwick-analyzer")) after[entry.path()] = bytesOf(entry.path());
        EXPECT_EQ(after, files);
    }
    // Another program's write moves the store ahead of its record: no damage.
    fs::remove_all(folder / "tarnwick-analyzer");
    writeSampleStore(path);
    rawSql(path, "PRAGMA user_version = 2");
    EXPECT_TRUE(restartOn(path).empty());
    EXPECT_EQ(History.TotalDraws, 1002);
}

// A journal left by a crash cannot be rolled back in a folder closed to changes; the message
// says so, rather than blaming a folder on the way to the file.
TEST(StoreMessages, AJournalInAReadOnlyFolderIsToldForWhatItIs) {
    TempFolder folder;
    const std::string path = folder / "tarnwick-analyzer/draws.sqlite";
    writeSampleStore(path);
    keepAJournalCutShort(path, folder / "kept-journal");
    fs::copy_file(folder / "kept-journal", path + "-journal");
    fs::permissions(folder / "tarnwick-analyzer", fs::perms::owner_read | fs::perms::owner_exec);
    std::string error;
    StoreSummary summary;
    {
        WithoutPermissionOverride asAUser;
        EXPECT_FALSE(CheckStore(path, &summary, &error));
    }
    fs::permissions(folder / "tarnwick-analyzer", fs::perms::owner_all);
    EXPECT_NE(error.find("a change that was cut short left its journal " + path + "-journal beside it, which cannot be rolled back "
                         "while the folder " + folder / "tarnwick-analyzer" + " is read-only (mode 0500)"),
              std::string::npos) << error;
    EXPECT_TRUE(CheckStore(path, &summary, &error)) << error; // with the folder open again, the journal is rolled back
}

// A store of the first release's layout is read as it is, without a change to the file, and the
// first save upgrades it in its own transaction: every draw kept, each now checksummed, and a
// change log that begins with that save.
TEST(StoreUpgrade, AStoreOfTheFirstLayoutKeepsItsDrawsAndStartsAnEmptyLog) {
    TempFolder folder;
    const std::string path = folder / "draws.sqlite";
    fs::copy_file(std::string(TK_FIXTURES) + "/store-layout1.sqlite", path);
    const std::string original = bytesOf(path);
    const std::vector<StoredDraw> firstRelease{{578, d(7, 8, 9, 10, 11)}, {840, d(1, 2, 3, 4, 5)},
                                               {1001, d(39, 38, 37, 36, 35)}, {1002, Draw{}}, {1003, d(3, 14, 15, 26, 35)}};
    std::vector<StoredDraw> rows;
    std::string error;
    ASSERT_TRUE(ReadStoredDraws(path, &rows, &error)) << error;
    EXPECT_EQ(rows, firstRelease);
    StoreSummary summary;
    ASSERT_TRUE(CheckStore(path, &summary, &error)) << error;
    EXPECT_EQ(summary.schemaVersion, 1);
    std::vector<StoreChange> none{{}};
    ASSERT_TRUE(ReadChangeLog(path, 0, &none, &error)) << error;
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(bytesOf(path), original);

    DrawStore store(path);
    DrawHistory history = DrawHistory::builtin();
    ASSERT_TRUE(store.load(&history, &error)) << error;
    EXPECT_EQ(history.TotalDraws, 1003);
    ASSERT_TRUE(store.save(1004, d(1, 2, 3, 4, 6), &error)) << error;

    ASSERT_TRUE(CheckStore(path, &summary, &error)) << error;
    EXPECT_EQ(summary.schemaVersion, 2);
    EXPECT_EQ(summary.loggedChanges, 1);
    EXPECT_EQ(summary.totalDraws, 1004);
    std::vector<StoreChange> log;
    ASSERT_TRUE(ReadChangeLog(path, 0, &log, &error)) << error;
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].source, kDataEntrySource);
    EXPECT_EQ(log[0].draws, (std::vector<LoggedDraw>{{1004, std::nullopt, d(1, 2, 3, 4, 6)}}));
    ASSERT_TRUE(ReadStoredDraws(path, &rows, &error)) << error;
    std::vector<StoredDraw> expected = firstRelease;
    expected.push_back({1004, d(1, 2, 3, 4, 6)});
    EXPECT_EQ(rows, expected);
    // The upgraded draws carry checksums: a draw changed by another program is caught.
    rawSql(path, "UPDATE draws SET draws = x'024208080a0b0c' WHERE block = 2");
    EXPECT_FALSE(ReadStoredDraws(path, &rows, &error));
    EXPECT_NE(error.find("the stored draws 513 to 768 do not match their checksum"), std::string::npos) << error;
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

// Runs save under a file-size limit of 1 KB, which cuts every write short as a full disk does.
bool onAFullDisk(const std::function<bool()>& save) {
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    const auto previous = signal(SIGXFSZ, SIG_IGN);
    rlimit tight = saved;
    tight.rlim_cur = 1024;
    setrlimit(RLIMIT_FSIZE, &tight);
    const bool ok = save();
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);
    return ok;
}

TEST_F(FailedSave, OnAFullDisk) {
    std::string error;
    EXPECT_FALSE(onAFullDisk([&] { return SaveEntryDraw(NewDrawRow, d(1, 2, 3, 4, 5), &error); }));
    expectNothingChanged(error, "");
    EXPECT_TRUE(error.find("full") != std::string::npos || error.find("size") != std::string::npos) << error;
}

// The first save makes the store whole before it has its name: cut short by a full disk, it
// leaves no store, and no empty file that would later pass for one.
TEST(FailedFirstSave, OnAFullDiskLeavesNoStore) {
    TempFolder folder;
    const std::string path = folder / "tarnwick-analyzer/draws.sqlite";
    std::string error;
    EXPECT_FALSE(onAFullDisk([&] { return DrawStore(path).save(1001, d(1, 2, 3, 4, 5), &error); }));
    EXPECT_NE(error.find("Draw 1001 was not saved to " + path), std::string::npos) << error;
    EXPECT_TRUE(fs::is_empty(folder / "tarnwick-analyzer"));
}

// A file this user may not touch at all is not called read-only, and a folder that takes no
// new files is not blamed on the file.
TEST_F(FailedSave, PermissionsAreToldForWhatTheyAre) {
    std::optional<WithoutPermissionOverride> asUser;
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
    if (canCreateIn(folder.path())) asUser.emplace();
    if (canCreateIn(folder.path())) GTEST_SKIP() << "this user writes into read-only folders and cannot give that up";
    std::string error;
    EXPECT_FALSE(SaveEntryDraw(NewDrawRow, d(1, 2, 3, 4, 5), &error));
    EXPECT_NE(error.find("the folder " + folder.path() + " is read-only (mode 0500), and a save writes a journal"), std::string::npos)
        << error;
    EXPECT_EQ(error.find("file is read-only"), std::string::npos) << error;

    fs::permissions(folder.path(), fs::perms::owner_all);
    fs::permissions(path, fs::perms::none);
    EXPECT_FALSE(SaveEntryDraw(NewDrawRow, d(1, 2, 3, 4, 5), &error));
    EXPECT_NE(error.find("its mode (0000) lets no one read or write it"), std::string::npos) << error;
    DrawHistory history = DrawHistory::builtin();
    EXPECT_FALSE(LoadCurrentHistory(path, &history, &error));
    EXPECT_NE(error.find("cannot be used: its mode (0000) lets no one read or write it"), std::string::npos) << error;

    fs::permissions(path, fs::perms::owner_read);
    EXPECT_FALSE(SaveEntryDraw(NewDrawRow, d(1, 2, 3, 4, 5), &error));
    EXPECT_NE(error.find("the file is read-only (mode 0400)"), std::string::npos) << error;
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    expectNothingChanged(error, "");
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

// The store opens SQLite's library itself: one that is missing or is not SQLite is named, never
// half used.
TEST(SqliteLibrary, IsLoadedWholeOrNamedAsTheProblem) {
    const store::SqliteLibrary real = store::LoadSqliteLibrary("libsqlite3.so.0");
    EXPECT_TRUE(real.loaded) << real.problem;
    EXPECT_EQ(real.open_v2, &sqlite3_open_v2);
    EXPECT_EQ(real.system_errno, &sqlite3_system_errno);
    const struct {
        const char* soname;
        const char* problem;
    } broken[] = {
        {"libsqlite3-absent.so.0", "the SQLite library cannot be loaded (libsqlite3-absent.so.0: cannot open shared object file"},
        {"libc.so.6", "the SQLite library lacks sqlite3_open_v2; it is older than this program needs"},
    };
    for (const auto& c : broken) {
        SCOPED_TRACE(c.soname);
        const store::SqliteLibrary lib = store::LoadSqliteLibrary(c.soname);
        EXPECT_FALSE(lib.loaded);
        EXPECT_EQ(lib.problem.rfind(c.problem, 0), 0u) << lib.problem;
    }
}

} // namespace
} // namespace tk
