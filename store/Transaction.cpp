#include "store/Transaction.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "store/CommitRecord.h"
#include "store/FileFormat.h"
#include "store/Folders.h"
#include "store/Sqlite.h"

namespace tk::store {

namespace {

// Gives a finished new store its name, never over a store that appeared meanwhile: a hard link
// where the file system has them, else a rename that refuses to replace; 0 or the errno.
int nameNewStore(const std::string& fresh, const std::string& path) {
    if (::link(fresh.c_str(), path.c_str()) == 0) {
        told(FolderChange::Linked, fresh, path);
        return 0;
    }
    if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP && errno != EMLINK) return errno;
    if (::renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) {
        told(FolderChange::Renamed, fresh, path);
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS) return errno;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return EEXIST;
    if (::rename(fresh.c_str(), path.c_str()) != 0) return errno;
    told(FolderChange::Renamed, fresh, path);
    return 0;
}

} // namespace

namespace {

// The digest row as one text: a transaction's own, read before its commit, names it, since each
// commit leaves a newest change of its own.
bool digestRow(sqlite3* db, std::string* row) {
    Statement select(db, "SELECT blocks, checksum, changes, newest_change, logged_draws FROM digest");
    if (!select.ok() || select.step() != SQLITE_ROW) return false;
    row->clear();
    for (int c = 0; c < 5; ++c) *row += std::to_string(select.integer(c)) + ' ';
    return true;
}

// After a COMMIT that failed: whether the file holds the transaction all the same, which is so
// when the failure came after the journal was deleted (its folder's sync, or a lock call). A
// journal still there is rolled back by this open, as by any next one.
bool holdsCommit(const std::string& target, int busyTimeoutMs, const std::string& expected) {
    Database db;
    if (db.open(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX) != SQLITE_OK) return false;
    Sqlite().busy_timeout(db.get(), busyTimeoutMs);
    std::string row;
    return digestRow(db.get(), &row) && row == expected;
}

} // namespace

Written writeTransaction(const std::string& target, bool fresh, int busyTimeoutMs, const TransactionBody& body, std::string* reason) {
    const std::string denied = folderProblem(folderOf(target));
    Database db;
    int rc = db.open(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
    if (rc != SQLITE_OK) {
        *reason = reasonOf(db.get(), rc, denied);
        return Written::No;
    }
    Sqlite().busy_timeout(db.get(), busyTimeoutMs);
    // A save has returned only once it is on the disk. The commit is the deletion of the
    // journal, and EXTRA syncs the folder after it; FULL alone would leave the deletion in the
    // disk's cache, and a power cut would bring the journal back and roll the save away.
    if (!exec(db.get(), "PRAGMA synchronous = EXTRA", &rc) || !exec(db.get(), "BEGIN IMMEDIATE", &rc)) {
        *reason = reasonOf(db.get(), rc, denied);
        return Written::No;
    }
    const auto rollback = [&](const std::string& why) {
        Sqlite().exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        *reason = why;
        return Written::No;
    };
    if (fresh) {
        if (!createCurrentLayout(db.get(), &rc)) return rollback(reasonOf(db.get(), rc, denied));
    } else if (std::string why; !requireSoundStore(db.get(), denied, &why)) {
        return rollback(why);
    }
    if (std::string why; !body(db.get(), denied, &why)) return rollback(why);
    std::string expected;
    if (!digestRow(db.get(), &expected)) return rollback("the digest of the store cannot be read back");
    // The journal exists from the body's first write. SQLite syncs its folder once the journal
    // is first synced, but ignores a failure of that sync, after which a power cut could lose
    // the journal while the file is half written; so the folder is synced here first, while a
    // failure can still roll everything back.
    if (!syncFolder(folderOf(target)))
        return rollback(std::string("the folder ") + folderOf(target) + " could not be synced to the disk (" + std::strerror(errno) + ")");
    if (exec(db.get(), "COMMIT", &rc)) return Written::Yes;
    const std::string why = reasonOf(db.get(), rc, denied);
    rollback(why);
    db.close();
    return holdsCommit(target, busyTimeoutMs, expected) ? Written::NotDurable : Written::No;
}

int mayWriteExisting(const std::string& path, std::string* reason) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        *reason = kStoreIsALink;
        return EIO;
    }
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return ENOENT;
        *reason = fileProblem(path, errno, true);
        return EIO;
    }
    if (!S_ISREG(st.st_mode)) {
        *reason = "it is not a file";
        return EIO;
    }
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        *reason = fileProblem(path, errno, true);
        return EIO;
    }
    ::close(fd);
    Header header;
    return readHeader(path, &header, reason) && acceptHeader(header, reason) && agreesWithRecord(path, header.changeCounter, reason) ? 0 : EIO;
}

Written saveInto(const std::string& path, int busyTimeoutMs, const TransactionBody& body, std::string* reason) {
    if (const int found = mayWriteExisting(path, reason); found != ENOENT) {
        const Written written = found == 0 ? writeTransaction(path, false, busyTimeoutMs, body, reason) : Written::No;
        if (written == Written::Yes) recordCommit(path);
        return written;
    }
    const std::string fresh = path + ".new", freshJournal = fresh + "-journal";
    const auto removeFresh = [&] {
        for (const std::string& name : {freshJournal, fresh})
            if (::unlink(name.c_str()) == 0) told(FolderChange::Removed, name);
    };
    removeFresh(); // what a first save cut short may have left
    const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        *reason = errno == EACCES || errno == EPERM ? folderProblem(folderOf(path))
                                                    : std::string("the file cannot be created (") + std::strerror(errno) + ")";
        return Written::No;
    }
    ::close(fd);
    told(FolderChange::CreatedFile, fresh);
    // Once the new store has its name the change is stored, whatever the syncs after it say; the
    // folder's sync below then makes everything before it durable as well.
    Written written = writeTransaction(fresh, true, busyTimeoutMs, body, reason);
    if (written != Written::No && (errno = nameNewStore(fresh, path)) != 0) {
        written = Written::No;
        *reason = errno == EEXIST ? "another program made the store at the same moment; try again"
                                  : std::string("the new store could not be given its name (") + std::strerror(errno) + ")";
    }
    removeFresh();
    if (written == Written::No) return written;
    if (!syncFolder(folderOf(path))) {
        *reason = std::string("its folder could not be synced to the disk (") + std::strerror(errno) + ")";
        return Written::NotDurable;
    }
    recordCommit(path);
    return Written::Yes;
}

} // namespace tk::store
