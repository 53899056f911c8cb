// Reading a store: the draws for start-up, the whole file for `check`, the change log for `log`.
// Reading never changes the file, beyond SQLite rolling back the journal of a save that a crash
// cut short; a missing file is an empty store, and a file that is not one of ours is refused
// before SQLite opens it.
#include "store/DrawStore.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "store/Blocks.h"
#include "store/ChangeLog.h"
#include "store/CommitRecord.h"
#include "store/FileFormat.h"
#include "store/Folders.h"
#include "store/Sqlite.h"

namespace tk {

using namespace store;

namespace {

struct Contents {
    bool exists = false;
    int version = 0;
    std::vector<StoredDraw> rows;
    std::string integrity;
    int loggedChanges = 0;
    std::vector<StoreChange> log; // with fullCheck
};

// Opens and reads the whole store. Never changes the file, beyond rolling back the journal of a
// save that was cut short; a missing file is an empty store.
// fullCheck: everything `check` verifies, the whole log read into out->log.
bool readContents(const std::string& path, bool fullCheck, Contents* out, std::string* error) {
    const auto fail = [&](const std::string& reason) {
        if (error) *error = "The draw store " + path + " cannot be used: " + reason + ".";
        return false;
    };
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        out->exists = true;
        return fail(kStoreIsALink);
    }
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return true;
        return fail(fileProblem(path, errno, false));
    }
    if (!S_ISREG(st.st_mode)) return fail("it is not a file");
    out->exists = true;

    Header header;
    std::string reason;
    if (!readHeader(path, &header, &reason) || !acceptHeader(header, &reason) || !agreesWithRecord(path, header.changeCounter, &reason))
        return fail(reason);
    out->version = header.version;
    Database db;
    std::vector<std::string> schema;
    int rc = openForReading(&db, path, &schema);
    if (rc != SQLITE_OK) {
        // Rolling back a journal that a crash left behind deletes it, which a folder closed to
        // changes does not allow: that is the cause then, not a folder on the way.
        std::string denied = fileProblem(path, EACCES, false);
        const std::string folder = folderOf(path);
        struct stat folderStat {};
        if (::access((path + "-journal").c_str(), F_OK) == 0 && ::faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) != 0 && ::stat(folder.c_str(), &folderStat) == 0)
            denied = "a change that was cut short left its journal " + path + "-journal beside it, which cannot be rolled back while the folder " +
                     folder + (folderStat.st_mode & S_IWUSR ? " is closed to changes by this user" : " is read-only (mode " + modeText(folderStat.st_mode) + ")");
        return fail(reasonOf(db.get(), rc, denied));
    }
    // The journal's rollback may have taken the file back to an earlier layout.
    sqlite3_int64 version = 0;
    if (!singleInt(db.get(), "PRAGMA user_version", &version, &rc)) return fail(reasonOf(db.get(), rc));
    out->version = static_cast<int>(version);
    if (out->version < 1 || out->version > kStoreSchemaVersion) return fail("it changed while it was read; try again");
    if (!schemaIs(db.get(), out->version, &reason)) return fail(reason);

    // Start-up reads the draws alone, so it checks their table alone, and the log only against
    // the digest's count of its entries; `check` and `log` verify everything.
    if (!checkIntegrity(db.get(), fullCheck, &out->integrity, &reason)) return fail(reason);
    if (!readDraws(db.get(), out->version, &out->rows, &reason)) return fail(reason);
    if (out->version >= 2 && !(fullCheck ? readLog(db.get(), &out->log, &reason) : logDigestMatches(db.get(), false, &reason)))
        return fail(reason);
    out->loggedChanges = static_cast<int>(out->log.size());
    return true;
}

DrawHistory historyWith(const std::vector<StoredDraw>& rows) {
    std::vector<Draw> archive(kBuiltinDraws.begin(), kBuiltinDraws.end());
    archive.reserve(static_cast<std::size_t>(kBuiltinCount) + rows.size());
    for (const StoredDraw& r : rows) {
        if (r.number <= kBuiltinCount)
            archive[static_cast<std::size_t>(r.number - 1)] = r.draw;
        else
            archive.push_back(r.draw); // validated: they follow on without a gap
    }
    return DrawHistory(std::move(archive));
}

} // namespace

bool ReadStoredDraws(const std::string& path, std::vector<StoredDraw>* rows, std::string* error) {
    Contents contents;
    if (!readContents(path, false, &contents, error)) return false;
    *rows = std::move(contents.rows);
    return true;
}

bool LoadCurrentHistory(const std::string& path, DrawHistory* history, std::string* error) {
    Contents contents;
    if (!readContents(path, false, &contents, error)) return false;
    DrawHistory loaded = historyWith(contents.rows);
    if (!loaded.invariantsHold()) {
        if (error) *error = "The draw store " + path + " cannot be used: its draws do not form a history.";
        return false;
    }
    *history = std::move(loaded);
    return true;
}

bool CheckStore(const std::string& path, StoreSummary* summary, std::string* error) {
    Contents contents;
    if (!readContents(path, true, &contents, error)) return false;
    *summary = StoreSummary{};
    summary->exists = contents.exists;
    summary->schemaVersion = contents.version;
    summary->integrity = contents.exists ? contents.integrity : "no file";
    summary->loggedChanges = contents.loggedChanges;
    for (const StoredDraw& r : contents.rows) (r.number <= kBuiltinCount ? summary->changedDraws : summary->appendedDraws)++;
    summary->totalDraws = kBuiltinCount + summary->appendedDraws;
    return true;
}

bool ReadChangeLog(const std::string& path, int newest, std::vector<StoreChange>* changes, std::string* error) {
    Contents contents;
    // The log is verified whole, as undo verifies it, whatever part of it is shown.
    if (!readContents(path, true, &contents, error)) return false;
    if (newest > 0 && contents.log.size() > static_cast<std::size_t>(newest)) contents.log.resize(static_cast<std::size_t>(newest));
    *changes = std::move(contents.log);
    return true;
}

} // namespace tk
