// A program killed in the middle of saving: whatever moment the kill comes, the store opens,
// SQLite finds it sound, every save that returned is in it and nothing that was never saved.
#include <chrono>
#include <filesystem>
#include <functional>
#include <algorithm>
#include <random>
#include <thread>

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "store/DrawStore.h"

namespace tk {
namespace {

namespace fs = std::filesystem;

// The numbers the saver gives draw n, so that a stored draw can be told from any other.
Draw drawFor(int n) {
    const int a = n % 35 + 1;
    return Draw{{static_cast<std::uint8_t>(a + 4), static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(a + 2),
                 static_cast<std::uint8_t>(a + 1), static_cast<std::uint8_t>(a + 3)}};
}

// Kills come at random moments over a few saves' time, so that each child has time to finish some
// saves whatever this machine's disk costs (its syncs take from a millisecond to tens of them).
// The time of one save is measured on a store of its own.
int killWindowUs() {
    std::string pattern = (fs::temp_directory_path() / "tk-timing-XXXXXX").string();
    const std::string dir = mkdtemp(pattern.data());
    DrawStore store(dir + "/draws.sqlite");
    std::string error;
    const auto start = std::chrono::steady_clock::now();
    for (int n = 1001; n <= 1005; ++n) store.save(n, Draw{{1, 2, 3, 4, 5}}, &error);
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
    fs::remove_all(dir);
    return static_cast<int>(std::clamp<long long>(2 * us, 12000, 100000)); // ten saves, within 12 to 100 ms
}

// Runs child(fd) in a process of its own, which reports down the pipe fd, and kills it after
// delayUs; *readEnd is left holding what it reported before the kill (the caller reads and closes it).
void runAndKill(int delayUs, const std::function<void(int)>& child, int* readEnd) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        child(fds[1]);
        _exit(6); // the children run until they are killed
    }
    close(fds[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    *readEnd = fds[0];
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself, status " << WEXITSTATUS(status);
}

// The child: loads the store as start-up does and appends draw after draw, telling the parent
// each draw number once its save has returned.
[[noreturn]] void saveForever(const std::string& path, int reportFd) {
    DrawStore store(path);
    DrawHistory history = DrawHistory::builtin();
    std::string error;
    if (!store.load(&history, &error)) _exit(3);
    for (;;) {
        const int n = history.TotalDraws + 1;
        if (!store.save(n, drawFor(n), &error)) _exit(4);
        history.EnterNextDraw(drawFor(n));
        if (write(reportFd, &n, sizeof n) != sizeof n) _exit(5);
    }
}

TEST(StoreCrashSafety, KilledWhileSavingTheStoreKeepsEverySaveThatReturned) {
    std::string pattern = (fs::temp_directory_path() / "tk-crash-XXXXXX").string();
    const std::string dir = mkdtemp(pattern.data());
    const std::string path = dir + "/draws.sqlite";
    std::mt19937 random(20240229);
    std::uniform_int_distribution<int> delayUs(0, killWindowUs());

    int newest = 1000; // the newest draw in the store
    int committedUnreported = 0, kills = 0;
    for (; kills < 220; ++kills) {
        int reports = -1;
        ASSERT_NO_FATAL_FAILURE(runAndKill(delayUs(random), [&path](int fd) { saveForever(path, fd); }, &reports));
        int reported = newest, n = 0;
        while (read(reports, &n, sizeof n) == sizeof n) {
            EXPECT_EQ(n, reported + 1);
            reported = n;
        }
        close(reports);

        StoreSummary summary;
        std::string error;
        ASSERT_TRUE(CheckStore(path, &summary, &error)) << "after kill " << kills << ": " << error;
        // Killed before the first save returned, there is no store at all, never an empty one.
        ASSERT_EQ(summary.integrity, summary.exists ? "ok" : "no file");
        DrawHistory history = DrawHistory::builtin();
        ASSERT_TRUE(LoadCurrentHistory(path, &history, &error)) << error;
        // Every reported save is there; at most the one draw in flight when the kill came is
        // there too, since its commit may have reached the disk before its report was written.
        ASSERT_GE(history.TotalDraws, reported) << "after kill " << kills;
        ASSERT_LE(history.TotalDraws, reported + 1) << "after kill " << kills;
        committedUnreported += history.TotalDraws == reported + 1;
        for (int k = newest + 1; k <= history.TotalDraws; ++k) ASSERT_EQ(history.byNumber(k), drawFor(k)) << k;
        newest = history.TotalDraws;
    }
    EXPECT_GT(newest, 1000 + kills / 4) << "too few saves returned to show anything";
    RecordProperty("kills", kills);
    RecordProperty("draws_saved", newest - 1000);
    RecordProperty("committed_unreported", committedUnreported);
    std::printf("%d kills, %d draws saved, %d committed before their report\n", kills, newest - 1000, committedUnreported);
    fs::remove_all(dir);
}

// The child for undo: appends a draw, undoes the append, undoes that undo (the draw is back),
// and so on, telling the parent after each step the history's length and the log's.
struct UndoState {
    int total = 1000;
    int changes = 0;
    int step = 0; // 0 an append comes next, 1 the undo, 2 the undo of the undo
    UndoState next() const {
        return {step == 1 ? total - 1 : total + 1, changes + 1, (step + 1) % 3};
    }
    friend bool operator==(const UndoState&, const UndoState&) = default;
};

[[noreturn]] void undoForever(const std::string& path, UndoState state, int reportFd) {
    DrawStore store(path);
    DrawHistory history = DrawHistory::builtin();
    std::string error;
    if (!store.load(&history, &error)) _exit(3);
    for (;;) {
        const bool done = state.step == 0 ? store.save(state.total + 1, drawFor(state.total + 1), &error)
                                          : store.undo(1, 0, nullptr, &error);
        if (!done) _exit(4);
        state = state.next();
        if (write(reportFd, &state, sizeof state) != sizeof state) _exit(5);
    }
}

TEST(StoreCrashSafety, KilledWhileUndoingTheStoreHoldsAllOrNoneOfTheUndo) {
    std::string pattern = (fs::temp_directory_path() / "tk-crash-XXXXXX").string();
    const std::string dir = mkdtemp(pattern.data());
    const std::string path = dir + "/draws.sqlite";
    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> delayUs(0, killWindowUs());

    UndoState state; // as the store holds it
    int undos = 0, kills = 0;
    for (; kills < 150; ++kills) {
        int reports = -1;
        ASSERT_NO_FATAL_FAILURE(runAndKill(delayUs(random), [&path, state](int fd) { undoForever(path, state, fd); }, &reports));
        UndoState reported = state, r;
        while (read(reports, &r, sizeof r) == sizeof r) {
            EXPECT_EQ(r, reported.next());
            undos += reported.step != 0;
            reported = r;
        }
        close(reports);

        StoreSummary summary;
        std::string error;
        ASSERT_TRUE(CheckStore(path, &summary, &error)) << "after kill " << kills << ": " << error;
        ASSERT_EQ(summary.integrity, summary.exists ? "ok" : "no file");
        // The step reported last is in the store; the one in flight is there whole or not at all.
        const UndoState found{summary.totalDraws, summary.loggedChanges, 0};
        const UndoState done{reported.total, reported.changes, 0}, inFlight{reported.next().total, reported.next().changes, 0};
        ASSERT_TRUE(found == done || found == inFlight)
            << "after kill " << kills << ": " << found.total << " draws, " << found.changes << " changes; reported "
            << done.total << ", " << done.changes;
        state = found == done ? reported : reported.next();
        DrawHistory history = DrawHistory::builtin();
        ASSERT_TRUE(LoadCurrentHistory(path, &history, &error)) << error;
        for (int k = 1001; k <= history.TotalDraws; ++k) ASSERT_EQ(history.byNumber(k), drawFor(k)) << k;
    }
    EXPECT_GT(undos, kills / 2) << "too few undos returned to show anything";
    std::printf("%d kills, %d undos returned, %d changes logged\n", kills, undos, state.changes);
    fs::remove_all(dir);
}

// A power cut keeps what was synced and may lose the rest. In rollback-journal mode the commit is
// the deletion of the journal, and a deletion lies in the folder, so a commit that does not sync
// its folder can come back after a power cut as a hot journal, and the next open rolls the save
// away. The operating system layer below SQLite is wrapped here to record every deletion and
// whether SQLite asked for the folder to be synced after it.
std::vector<std::pair<std::string, int>> deletions;
sqlite3_vfs* systemLayer = nullptr;

int recordDeletion(sqlite3_vfs*, const char* name, int syncFolder) {
    deletions.emplace_back(name, syncFolder);
    return systemLayer->xDelete(systemLayer, name, syncFolder);
}

TEST(StorePowerCut, EveryCommitSyncsTheFolderAfterDeletingItsJournal) {
    systemLayer = sqlite3_vfs_find(nullptr);
    ASSERT_NE(systemLayer, nullptr);
    sqlite3_vfs recording = *systemLayer;
    recording.zName = "tk-recording";
    recording.xDelete = recordDeletion;
    ASSERT_EQ(sqlite3_vfs_register(&recording, 1), SQLITE_OK);

    std::string pattern = (fs::temp_directory_path() / "tk-power-XXXXXX").string();
    const std::string dir = mkdtemp(pattern.data());
    DrawStore store(dir + "/draws.sqlite");
    std::string error;
    bool saved = store.save(1001, drawFor(1001), &error); // the first save makes the store
    for (int n = 1002; saved && n <= 1004; ++n) saved = store.save(n, drawFor(n), &error);
    saved = saved && store.saveAll({{1, drawFor(1)}, {1005, drawFor(1005)}}, "import test.csv", &error);
    sqlite3_vfs_register(systemLayer, 1);
    sqlite3_vfs_unregister(&recording);
    fs::remove_all(dir);
    ASSERT_TRUE(saved) << error;

    int commits = 0;
    for (const auto& [name, syncFolder] : deletions)
        if (name.size() > 8 && name.compare(name.size() - 8, 8, "-journal") == 0) {
            ++commits;
            EXPECT_EQ(syncFolder, 1) << name;
        }
    EXPECT_EQ(commits, 5);
}

} // namespace
} // namespace tk
