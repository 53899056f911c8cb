#include "history/DrawStore.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "history/BuiltinDraws.h"

namespace tk {

namespace {

constexpr int kBuiltinCount = static_cast<int>(kBuiltinDraws.size());
// Marks the file as ours in its header, so a database of some other program is never taken for
// a draw store, nor written into.
constexpr int kApplicationId = 0x544b4452; // "TKDR"

// Strict typing and range checks in the table itself, so that a row the program would refuse to
// read cannot be written by any SQLite client that honours them.
constexpr const char* kCreateSchema =
    "CREATE TABLE draws ("
    " number INTEGER PRIMARY KEY CHECK (number BETWEEN 1 AND 32767),"
    " n1 INTEGER NOT NULL CHECK (n1 BETWEEN 0 AND 39),"
    " n2 INTEGER NOT NULL CHECK (n2 BETWEEN 0 AND 39),"
    " n3 INTEGER NOT NULL CHECK (n3 BETWEEN 0 AND 39),"
    " n4 INTEGER NOT NULL CHECK (n4 BETWEEN 0 AND 39),"
    " n5 INTEGER NOT NULL CHECK (n5 BETWEEN 0 AND 39)"
    ") STRICT;"
    "PRAGMA user_version = 1;"
    "PRAGMA application_id = 1414218834;";
static_assert(kApplicationId == 1414218834 && kStoreSchemaVersion == 1, "schema text out of step");

class Database {
public:
    Database() = default;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database() {
        if (db_) sqlite3_close_v2(db_);
    }
    int open(const std::string& path, int flags) { return sqlite3_open_v2(path.c_str(), &db_, flags, nullptr); }
    sqlite3* get() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

class Statement {
public:
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt_); }
    bool ok() const { return rc_ == SQLITE_OK; }
    int prepareResult() const { return rc_; }
    sqlite3_stmt* get() const { return stmt_; }
    int step() { return sqlite3_step(stmt_); }
    void reset() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    void bind(int index, int value) { sqlite3_bind_int(stmt_, index, value); }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_ERROR;
};

// What went wrong, in words a user can act on. For a failed open, read or write the operating
// system's reason is the useful one, since SQLite's own texts ("unable to open database file")
// hide whether a folder was read-only or a disk was full; for other failures its errno may be a
// stale one, so it is not consulted.
std::string reasonOf(sqlite3* db, int rc) {
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return "the file is locked by another program";
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return "the file is damaged or is not a database";
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_FULL:
    case SQLITE_PERM: break;
    default: return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    }
    switch (db ? sqlite3_system_errno(db) : 0) {
    case EACCES:
    case EPERM: return "permission denied: the folder or the file is read-only";
    case EROFS: return "the disk is read-only";
    case ENOSPC:
    case EDQUOT: return "the disk is full";
    case EFBIG: return "the file would grow past the size this system allows";
    default: break;
    }
    switch (rc & 0xff) {
    case SQLITE_READONLY: return "the file is read-only";
    case SQLITE_FULL: return "the disk is full";
    case SQLITE_CANTOPEN: return "the file cannot be opened or created";
    default: break;
    }
    const int sys = db ? sqlite3_system_errno(db) : 0;
    return std::string("reading or writing the disk failed") + (sys ? std::string(" (") + std::strerror(sys) + ")" : "");
}

std::string drawText(const Draw& d) {
    std::string s;
    for (std::size_t i = 0; i < d.n.size(); ++i) {
        if (i) s += ", ";
        s += std::to_string(d.n[i]);
    }
    return s;
}

bool exec(sqlite3* db, const char* sql, int* rc) {
    *rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    return *rc == SQLITE_OK;
}

bool singleInt(sqlite3* db, const char* sql, int* value, int* rc) {
    Statement st(db, sql);
    if (!st.ok()) {
        *rc = st.prepareResult();
        return false;
    }
    *rc = st.step();
    if (*rc != SQLITE_ROW) return false;
    *value = sqlite3_column_int(st.get(), 0);
    *rc = SQLITE_OK;
    return true;
}

enum class Layout { Empty, Current, Refused };

// Reads the file's header fields: an empty database (a store being created, or one whose first
// save was cut short) holds no draws; ours is read; anything else is refused with a reason.
Layout layoutOf(sqlite3* db, int* version, std::string* reason) {
    int rc = SQLITE_OK, appId = 0, tables = 0;
    if (!singleInt(db, "PRAGMA application_id", &appId, &rc) || !singleInt(db, "PRAGMA user_version", version, &rc) ||
        !singleInt(db, "SELECT count(*) FROM sqlite_schema", &tables, &rc)) {
        *reason = reasonOf(db, rc);
        return Layout::Refused;
    }
    if (appId != 0 && appId != kApplicationId) {
        *reason = "it belongs to another program";
        return Layout::Refused;
    }
    if (*version > kStoreSchemaVersion) {
        *reason = "it was written by a newer version of the program (layout " + std::to_string(*version) +
                  "; this version reads layout " + std::to_string(kStoreSchemaVersion) + ")";
        return Layout::Refused;
    }
    if (*version == 0) {
        if (tables == 0) return Layout::Empty;
        *reason = "it is not a draw store of this program";
        return Layout::Refused;
    }
    return Layout::Current;
}

struct Contents {
    bool exists = false;
    int version = 0;
    std::vector<StoredDraw> rows;
    std::string integrity;
};

bool validateRows(const std::vector<StoredDraw>& rows, std::string* reason) {
    int expectedAppend = kBuiltinCount + 1;
    for (const StoredDraw& r : rows) {
        if (!r.draw.wellFormed()) {
            *reason = "draw " + std::to_string(r.number) + " is not five different numbers from 1 to 39 (" +
                      drawText(r.draw) + ")";
            return false;
        }
        if (r.number > kBuiltinCount) {
            if (r.number != expectedAppend) {
                *reason = "draw " + std::to_string(expectedAppend) + " is missing: the stored draws jump from draw " +
                          std::to_string(expectedAppend - 1) + " to draw " + std::to_string(r.number);
                return false;
            }
            ++expectedAppend;
        }
    }
    return true;
}

// Opens and reads the whole store. Never creates or changes the file: a missing file is an empty
// store, and the connection is read-write only so that SQLite can roll back the journal of a
// save that a crash cut short, which restores the file to its last committed state.
bool readContents(const std::string& path, bool fullCheck, Contents* out, std::string* error) {
    const auto fail = [&](const std::string& reason) {
        if (error) *error = "The draw store " + path + " cannot be used: " + reason + ".";
        return false;
    };
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return true;
        return fail(std::strerror(errno));
    }
    if (!S_ISREG(st.st_mode)) return fail("it is not a file");
    out->exists = true;

    Database db;
    int rc = db.open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
    if (rc != SQLITE_OK) return fail(reasonOf(db.get(), rc));
    // A save of the history tool running at this moment is waited for, not taken for damage.
    sqlite3_busy_timeout(db.get(), 2000);
    std::string reason;
    const Layout layout = layoutOf(db.get(), &out->version, &reason);
    if (layout == Layout::Refused) return fail(reason);

    {
        Statement check(db.get(), fullCheck ? "PRAGMA integrity_check" : "PRAGMA quick_check");
        if (!check.ok()) return fail(reasonOf(db.get(), check.prepareResult()));
        while ((rc = check.step()) == SQLITE_ROW) {
            if (!out->integrity.empty()) out->integrity += "; ";
            out->integrity += reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        }
        if (rc != SQLITE_DONE) return fail(reasonOf(db.get(), rc));
        if (out->integrity != "ok") return fail("the file is damaged (" + out->integrity + ")");
    }
    if (layout == Layout::Empty) return true;

    Statement select(db.get(), "SELECT number, n1, n2, n3, n4, n5 FROM draws ORDER BY number");
    if (!select.ok()) return fail(reasonOf(db.get(), select.prepareResult()));
    while ((rc = select.step()) == SQLITE_ROW) {
        StoredDraw row;
        bool typed = true;
        for (int c = 0; c < 6; ++c) typed = typed && sqlite3_column_type(select.get(), c) == SQLITE_INTEGER;
        const sqlite3_int64 number = sqlite3_column_int64(select.get(), 0);
        if (!typed) return fail("a row near draw " + std::to_string(number) + " holds something other than numbers");
        if (number < 1 || number > kMaxDraws)
            return fail("it holds a draw numbered " + std::to_string(number) + ", outside 1 to " + std::to_string(kMaxDraws));
        row.number = static_cast<int>(number);
        for (int c = 1; c <= 5; ++c) {
            const sqlite3_int64 v = sqlite3_column_int64(select.get(), c);
            if (v < 0 || v > 39)
                return fail("draw " + std::to_string(number) + " holds " + std::to_string(v) + ", which is no number from 1 to 39");
            row.draw.n[static_cast<std::size_t>(c - 1)] = static_cast<std::uint8_t>(v);
        }
        out->rows.push_back(row);
    }
    if (rc != SQLITE_DONE) return fail(reasonOf(db.get(), rc));
    if (!validateRows(out->rows, &reason)) return fail(reason);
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

// Creates every missing folder on the way, owner only, as the XDG base directory rules ask.
bool makeFolders(const std::string& folder, std::string* failed) {
    if (folder.empty()) return true;
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        *failed = folder + " is not a folder";
        return false;
    }
    const std::size_t slash = folder.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !makeFolders(folder.substr(0, slash), failed)) return false;
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        *failed = "the folder " + folder + " cannot be created (" + std::strerror(errno) + ")";
        return false;
    }
    return true;
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return {};
    return path.substr(0, slash == 0 ? 1 : slash);
}

} // namespace

std::string DefaultStoreFolder() {
    // The XDG rules say a relative XDG_DATA_HOME is to be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return std::string(xdg) + "/tarnwick-analyzer";
    std::string home;
    if (const char* h = std::getenv("HOME"); h && h[0] == '/')
        home = h;
    else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
        home = pw->pw_dir;
    return home + "/.local/share/tarnwick-analyzer";
}

std::string DefaultStorePath() { return DefaultStoreFolder() + "/draws.sqlite"; }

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
    for (const StoredDraw& r : contents.rows) (r.number <= kBuiltinCount ? summary->changedDraws : summary->appendedDraws)++;
    summary->totalDraws = kBuiltinCount + summary->appendedDraws;
    return true;
}

bool DrawStore::load(DrawHistory* history, std::string* error) {
    loadFailed_ = !LoadCurrentHistory(path_, history, error);
    return !loadFailed_;
}

bool DrawStore::save(int number, const Draw& draw, std::string* error) { return saveAll({StoredDraw{number, draw}}, error); }

bool DrawStore::saveAll(const std::vector<StoredDraw>& unsorted, std::string* error) {
    const std::string what = unsorted.size() == 1 ? "Draw " + std::to_string(unsorted.front().number) + " was not saved"
                                                   : "The draws were not saved";
    const auto fail = [&](const std::string& reason) {
        if (error) *error = what + " to " + path_ + ": " + reason + ".";
        return false;
    };
    if (loadFailed_)
        return fail("that file could not be read when the program started, so it is left as it was for this run");
    std::vector<StoredDraw> rows = unsorted;
    std::stable_sort(rows.begin(), rows.end(), [](const StoredDraw& a, const StoredDraw& b) { return a.number < b.number; });
    for (const StoredDraw& r : rows) {
        if (r.number < 1 || r.number > kMaxDraws)
            return fail("draw numbers run from 1 to " + std::to_string(kMaxDraws));
        if (!r.draw.wellFormed()) return fail("draw " + std::to_string(r.number) + " is not five different numbers from 1 to 39");
    }

    std::string failed;
    if (!makeFolders(folderOf(path_), &failed)) return fail(failed);
    // SQLite would create the file readable by everyone; an empty file is an empty database, and
    // its journal takes the file's permissions.
    if (const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600); fd >= 0)
        ::close(fd);
    else if (errno != EEXIST)
        return fail(std::string("the file cannot be created (") + std::strerror(errno) + ")");
    Database db;
    int rc = db.open(path_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
    if (rc != SQLITE_OK) return fail(reasonOf(db.get(), rc));
    sqlite3_busy_timeout(db.get(), busyTimeoutMs_);
    // A save has returned only once the journal and the file are on the disk.
    if (!exec(db.get(), "PRAGMA synchronous = FULL", &rc)) return fail(reasonOf(db.get(), rc));
    if (!exec(db.get(), "BEGIN IMMEDIATE", &rc)) return fail(reasonOf(db.get(), rc));
    const auto rollback = [&](const std::string& reason) {
        sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        return fail(reason);
    };

    int version = 0;
    std::string reason;
    const Layout layout = layoutOf(db.get(), &version, &reason);
    if (layout == Layout::Refused) return rollback(reason);
    if (layout == Layout::Empty && !exec(db.get(), kCreateSchema, &rc)) return rollback(reasonOf(db.get(), rc));

    int newest = 0;
    if (!singleInt(db.get(), "SELECT coalesce(max(number), 0) FROM draws", &newest, &rc)) return rollback(reasonOf(db.get(), rc));
    newest = std::max(newest, kBuiltinCount);

    Statement upsert(db.get(),
                     "INSERT INTO draws (number, n1, n2, n3, n4, n5) VALUES (?1, ?2, ?3, ?4, ?5, ?6) "
                     "ON CONFLICT (number) DO UPDATE SET n1 = excluded.n1, n2 = excluded.n2, n3 = excluded.n3, "
                     "n4 = excluded.n4, n5 = excluded.n5");
    Statement remove(db.get(), "DELETE FROM draws WHERE number = ?1");
    if (!upsert.ok() || !remove.ok()) return rollback(reasonOf(db.get(), upsert.ok() ? remove.prepareResult() : upsert.prepareResult()));
    for (const StoredDraw& r : rows) {
        if (r.number > newest + 1)
            return rollback("the stored history ends at draw " + std::to_string(newest) + ", so draw " +
                            std::to_string(r.number) + " would leave a gap");
        newest = std::max(newest, r.number);
        // A draw changed back to its built-in numbers needs no row: the store holds differences.
        const bool asBuiltin = r.number <= kBuiltinCount && r.draw == kBuiltinDraws[static_cast<std::size_t>(r.number - 1)];
        Statement& st = asBuiltin ? remove : upsert;
        st.reset();
        st.bind(1, r.number);
        if (!asBuiltin)
            for (int c = 0; c < 5; ++c) st.bind(c + 2, r.draw.n[static_cast<std::size_t>(c)]);
        if ((rc = st.step()) != SQLITE_DONE) return rollback(reasonOf(db.get(), rc));
    }
    if (!exec(db.get(), "COMMIT", &rc)) return rollback(reasonOf(db.get(), rc));
    return true;
}

} // namespace tk
