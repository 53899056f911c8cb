// The lock beside the store: one writer at a time, whatever sits at its path, and a start of the
// program that finds tarnwick-history at work says so.
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/StoredDraws.h"
#include "store/InstanceLock.h"
#include "platform/Window.h"

namespace tk {
namespace {

namespace fs = std::filesystem;

// These tests take StoreLock on a store path in a fresh temporary folder and check its state, the
// holder it reports, its messages and the modes and contents left on disk. Rivals for the lock are
// a second StoreLock in the same process or a forked child. holdInChild returns once the child has
// reported on its lock and leaves the pipe's write end in release; endChild closes that end and
// waits. Each holdInChild therefore needs its endChild before another child is started or the
// fixture ends.
class StoreLockTest : public ::testing::Test {
protected:
    static std::string makeDir() {
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // string.
        std::string pattern = (fs::temp_directory_path() / "tk-lock-XXXXXX").string();
        return mkdtemp(pattern.data());
    }
    ~StoreLockTest() override { fs::remove_all(dir); }

    // Holds the lock in a child process, as a running program or tool would, until the child is
    // told to end by closing the pipe.
    pid_t holdInChild(const std::string& holder) {
        // The parent closes go to end the child, without writing to it; ready carries one byte
        // back, 'y' if the child got the lock.
        int go[2], ready[2];
        EXPECT_EQ(pipe(go), 0);
        EXPECT_EQ(pipe(ready), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            // Were this copy of the write end left open, the child's read on go would never see
            // end of file and the child would never finish.
            close(go[1]);
            close(ready[0]);
            StoreLock lock(store, holder);
            const char held = lock.held() ? 'y' : 'n';
            if (write(ready[1], &held, 1) != 1) _exit(2);
            char c;
            (void)!read(go[0], &c, 1);
            // _exit runs no destructors, so the lock is never released by StoreLock itself, and
            // the child's copy of the fixture does not delete the folder.
            _exit(0);
        }
        close(go[0]);
        // With the parent's copy closed, a child that dies early makes the read below return 0
        // instead of blocking for good.
        close(ready[1]);
        char held = 0;
        EXPECT_EQ(read(ready[0], &held, 1), 1);
        EXPECT_EQ(held, 'y');
        close(ready[0]);
        release = go[1];
        return pid;
    }
    void endChild(pid_t pid) {
        close(release);
        int status = 0;
        // After this wait the process is gone and its descriptors are closed, so a caller can take
        // the lock at once.
        waitpid(pid, &status, 0);
    }

    // Initialised in declaration order: folder and store are built from dir, so the order must
    // stay. Only dir exists on disk at first.
    std::string dir = makeDir();
    std::string folder = dir + "/tarnwick-analyzer";
    std::string store = folder + "/draws.sqlite";
    int release = -1;
};

TEST_F(StoreLockTest, OneHolderAtATimeAndTheOtherIsToldWho) {
    {
        StoreLock first(store, kProgramHolder);
        ASSERT_TRUE(first.held()) << first.problem();
        EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
        // Both locks belong to this process, so exclusion has to work between two objects, not
        // just between processes.
        StoreLock second(store, "import");
        EXPECT_EQ(second.state(), StoreLock::State::Taken);
        EXPECT_EQ(second.holder(), kProgramHolder);
        EXPECT_TRUE(IsSecondStart(second));
    }
    // Gone with its holder, even one that never let go (a process that ended).
    const pid_t child = holdInChild("import");
    StoreLock program(store, kProgramHolder);
    EXPECT_EQ(program.state(), StoreLock::State::Taken);
    EXPECT_EQ(program.holder(), "import");
    // Taken alone does not make a second start: the holder must be the program, and here it is an
    // import.
    EXPECT_FALSE(IsSecondStart(program));
    endChild(child);
    EXPECT_TRUE(StoreLock(store, kProgramHolder).held());
}

// Whatever the file held before, the holder's word is all it holds once the lock is taken.
TEST_F(StoreLockTest, TheLockFileHoldsJustTheHoldersWord) {
    // Longer and shorter leftovers both matter: writing "program\n" over "programme\n" without
    // truncating would leave "program\ne\n".
    for (const char* before : {"", "program\n", "import\n", "program\nimport\n", "programme\n", "progra\n"}) {
        SCOPED_TRACE(before);
        fs::create_directories(folder);
        std::ofstream(StoreLockPath(store), std::ios::binary) << before;
        {
            StoreLock lock(store, kProgramHolder);
            ASSERT_TRUE(lock.held()) << lock.problem();
            std::ifstream in(StoreLockPath(store), std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "program\n");
        }
    }
}

// Whatever else sits at the lock's path is refused by name, and nothing runs unguarded.
TEST_F(StoreLockTest, AnythingButOurOwnFileAtTheLockPathIsRefused) {
    struct Case {
        const char* name;
        void (*plant)(const std::string& lockPath);
        const char* problem;
    };
    const Case cases[] = {
        {"a folder", [](const std::string& p) { fs::create_directory(p); }, "is a folder"},
        {"a symbolic link", [](const std::string& p) { fs::create_symlink("/tmp/elsewhere.lock", p); }, "is a symbolic link"},
        {"a pipe", [](const std::string& p) { mkfifo(p.c_str(), 0600); }, "is not a regular file"},
        {"another user's file", [](const std::string& p) {
             std::ofstream(p) << "program\n";
             if (chown(p.c_str(), 65534, 65534) != 0) GTEST_SKIP() << "cannot give a file to another user here";
         }, "belongs to another user"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's plant, which would otherwise occupy the path; a symbolic link
        // is removed without touching its target.
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::owner_all);
        const std::string lockPath = StoreLockPath(store);
        c.plant(lockPath);
        StoreLock lock(store, kProgramHolder);
        EXPECT_EQ(lock.state(), StoreLock::State::Unusable);
        EXPECT_EQ(lock.problem(), "the lock file " + lockPath + " " + c.problem);
        EXPECT_FALSE(IsSecondStart(lock));
    }
}

TEST_F(StoreLockTest, LooseModesAreTightenedWithANote) {
    fs::create_directories(folder);
    std::ofstream(store) << "";
    // Set by chmod because modes given at creation are reduced by the umask.
    chmod(folder.c_str(), 0777);
    chmod(store.c_str(), 0666);
    StoreLock lock(store, kProgramHolder);
    ASSERT_TRUE(lock.held()) << lock.problem();
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(store).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(lock.notes(), (std::vector<std::string>{
                                "the folder " + folder + " was open to other users (mode 0777); it is now 0700.",
                                "the file " + store + " was open to other users (mode 0666); it is now 0600."}));
}

TEST_F(StoreLockTest, TheProgramStartedDuringAnImportSaysSoInAMessageBox) {
    const pid_t child = holdInChild("import");
    std::vector<std::string> seen;
    platform::WindowSystem::setDialogHook([&seen](platform::OpenDialog& box) {
        seen.push_back(box.caption + ": " + box.texts.front());
        box.clickOk();
    });
    {
        StoreLock lock(store, kProgramHolder);
        EXPECT_EQ(ReportStoreLockProblem(lock), 1);
    }
    // Built under a side name while the child's lock file still occupies the path; a folder cannot
    // be renamed over a file, hence the removal first.
    fs::create_directory(StoreLockPath(store) + ".d");
    endChild(child);
    fs::remove(StoreLockPath(store));
    fs::rename(StoreLockPath(store) + ".d", StoreLockPath(store));
    {
        StoreLock lock(store, kProgramHolder);
        EXPECT_EQ(ReportStoreLockProblem(lock), 1);
    }
    // The hook refers to the local vector seen, so it must be gone before this test returns.
    platform::WindowSystem::setDialogHook(nullptr);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::string(kStoreProblemCaption) + ": tarnwick-history import is changing the stored draws in " + folder +
                           ". Start the program again when it has finished.");
    EXPECT_NE(seen[1].find("cannot be guarded against a second writer: the lock file " + StoreLockPath(store) +
                           " is a folder. The program does not start"),
              std::string::npos)
        << seen[1];
}

} // namespace
} // namespace tk
