#include "store/FileFormat.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "store/Blocks.h"
#include "store/ChangeLog.h"
#include "store/Folders.h"

namespace tk::store {

namespace {

// Marks the file as ours in its header, so a database of some other program is never taken for
// a draw store, nor written into.
constexpr int kApplicationId = 0x544b4452; // "TKDR"

// Strict typing and range checks in the tables themselves, so that a row the program would refuse
// to read cannot be written by any SQLite client that honours them. Layout 1 is the first
// release's, kept to read its stores and to recognise them for the upgrade.
constexpr const char* kLayout1Schema =
    "CREATE TABLE draws ("
    " number INTEGER PRIMARY KEY CHECK (number BETWEEN 1 AND 32767),"
    " n1 INTEGER NOT NULL CHECK (n1 BETWEEN 0 AND 39),"
    " n2 INTEGER NOT NULL CHECK (n2 BETWEEN 0 AND 39),"
    " n3 INTEGER NOT NULL CHECK (n3 BETWEEN 0 AND 39),"
    " n4 INTEGER NOT NULL CHECK (n4 BETWEEN 0 AND 39),"
    " n5 INTEGER NOT NULL CHECK (n5 BETWEEN 0 AND 39)"
    ") STRICT;";
// Layout 2 keeps the stored draws in blocks of 256 draw numbers, one row a block, so that start-up
// reads a hundred rows rather than thirty thousand; each block carries a checksum over its number
// and contents, since a changed byte inside a row is damage that SQLite's own checks cannot see.
// A block's checksum cannot tell that its whole row has gone, or that an older copy of the row,
// sound in itself, has come back, so one row of a table of its own holds the digest of the
// blocks (see BlockDigest), written in the same transaction as they are. The same row counts the
// entries of the change log, its logged draws and names its newest entry, so that an entry taken
// away whole, or the newest ones cut off, is damage as well (see logDigestMatches).
// It also holds the change log: one row per save, import or undo, and one per draw it changed
// with the numbers before and after (packed, see packDraw; NULL before: the draw was appended,
// NULL after: it was taken away again).
constexpr const char* kLayout2Schema =
    "CREATE TABLE draws ("
    " block INTEGER PRIMARY KEY CHECK (block BETWEEN 0 AND 127),"
    " draws BLOB NOT NULL CHECK (length(draws) BETWEEN 7 AND 1792 AND length(draws) % 7 = 0),"
    " checksum INTEGER NOT NULL"
    ") STRICT;"
    "CREATE TABLE digest ("
    " id INTEGER PRIMARY KEY CHECK (id = 1),"
    " blocks INTEGER NOT NULL CHECK (blocks BETWEEN 0 AND 128),"
    " checksum INTEGER NOT NULL,"
    " changes INTEGER NOT NULL CHECK (changes >= 0),"
    " newest_change INTEGER NOT NULL CHECK (newest_change >= 0),"
    " logged_draws INTEGER NOT NULL CHECK (logged_draws >= 0)"
    ") STRICT;"
    "CREATE TABLE changes ("
    " id INTEGER PRIMARY KEY CHECK (id >= 1),"
    " made TEXT NOT NULL,"
    " source TEXT NOT NULL,"
    " checksum INTEGER NOT NULL"
    ") STRICT;"
    "CREATE TABLE changed_draws ("
    " change INTEGER NOT NULL,"
    " number INTEGER NOT NULL CHECK (number BETWEEN 1 AND 32767),"
    " before INTEGER CHECK (before BETWEEN 0 AND 1073741823),"
    " after INTEGER CHECK (after BETWEEN 0 AND 1073741823),"
    " checksum INTEGER NOT NULL,"
    " PRIMARY KEY (change, number)"
    ") STRICT, WITHOUT ROWID;";
static_assert(kApplicationId == 1414218834 && kStoreSchemaVersion == 2, "schema text out of step");
constexpr const char* kLayout2Header = "PRAGMA user_version = 2; PRAGMA application_id = 1414218834;";

// Compared whole with the schema of a file, so that a trigger, table or index someone added is
// never run.
const std::vector<std::string>& expectedSchema(int layout) {
    static const std::array<std::vector<std::string>, 2> schemas = [] {
        std::array<std::vector<std::string>, 2> out;
        const char* texts[2] = {kLayout1Schema, kLayout2Schema};
        for (std::size_t i = 0; i < out.size(); ++i) {
            Database db;
            int rc = db.open(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY);
            if (rc == SQLITE_OK) exec(db.get(), texts[i], &rc);
            out[i] = schemaOf(db.get(), &rc);
        }
        return out;
    }();
    return schemas[static_cast<std::size_t>(layout == 1 ? 0 : 1)];
}

// Layout 1 to layout 2 inside the caller's transaction: the draws are read, the table is made
// again in blocks with checksums, and the change log starts empty. The tables are made from the
// same text as a new store's, so that the upgraded file is exactly what a new one would be.
bool upgradeFromLayout1(sqlite3* db, const std::string& denied, std::string* reason) {
    std::vector<StoredDraw> rows;
    if (!readDraws(db, 1, &rows, reason)) return false;
    int rc;
    if (!exec(db, "DROP TABLE draws", &rc) || !exec(db, kLayout2Schema, &rc) || !exec(db, kLayout2Header, &rc)) {
        *reason = reasonOf(db, rc, denied);
        return false;
    }
    StoredBlocks blocks(db, denied);
    for (const StoredDraw& r : rows) {
        std::optional<Draw> before;
        if (!blocks.current(r.number, &before, reason)) return false;
        blocks.set(r.number, r.draw);
    }
    return blocks.write(reason);
}

} // namespace

bool readHeader(const std::string& path, Header* header, std::string* reason) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        *reason = fileProblem(path, errno, false);
        return false;
    }
    unsigned char b[100];
    ssize_t got = 0;
    while (got < static_cast<ssize_t>(sizeof b)) {
        const ssize_t n = ::pread(fd, b + got, sizeof b - static_cast<std::size_t>(got), got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += n;
    }
    const int readErrno = got < 0 ? errno : 0;
    ::close(fd);
    if (readErrno) {
        *reason = std::string("reading the disk failed (") + std::strerror(readErrno) + ")";
        return false;
    }
    if (got == 0) {
        // No version of the program leaves an empty store behind, so this is damage.
        *reason = "the file is empty, so whatever it held is lost (if no draw was ever saved, the file can simply be removed)";
        return false;
    }
    if (got < static_cast<ssize_t>(sizeof b) || std::memcmp(b, "SQLite format 3", 16) != 0) {
        *reason = "the file is damaged or is not a database";
        return false;
    }
    const auto be32 = [&](int at) {
        return static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
               static_cast<std::uint32_t>(b[at + 2]) << 8 | b[at + 3];
    };
    header->writeAheadLog = b[18] == 2 || b[19] == 2;
    header->version = static_cast<int>(static_cast<std::int32_t>(be32(60)));
    header->applicationId = be32(68);
    header->changeCounter = be32(24);
    return true;
}

bool acceptHeader(const Header& h, std::string* reason) {
    if (h.applicationId != static_cast<std::uint32_t>(kApplicationId)) {
        *reason = h.applicationId == 0 ? "it is not a draw store of this program" : "it belongs to another program";
        return false;
    }
    if (h.version > kStoreSchemaVersion) {
        *reason = "it was written by a newer version of the program (layout " + std::to_string(h.version) +
                  "; this version reads layouts 1 to " + std::to_string(kStoreSchemaVersion) + ")";
        return false;
    }
    if (h.version < 1) {
        *reason = "it is not a draw store of this program (its layout number " + std::to_string(h.version) +
                  " is none that any version of the program writes)";
        return false;
    }
    if (h.writeAheadLog) {
        *reason = "another program has switched it to write-ahead logging, which this program never uses";
        return false;
    }
    return true;
}

bool createCurrentLayout(sqlite3* db, int* rc) { return exec(db, kLayout2Schema, rc) && exec(db, kLayout2Header, rc); }

std::vector<std::string> schemaOf(sqlite3* db, int* rc) {
    std::vector<std::string> lines;
    Statement st(db, "SELECT type, name, tbl_name, coalesce(sql, '') FROM sqlite_schema ORDER BY type, name");
    if (!st.ok()) {
        *rc = st.prepareResult();
        return lines;
    }
    while ((*rc = st.step()) == SQLITE_ROW) lines.push_back(st.text(0) + ' ' + st.text(1) + ' ' + st.text(2) + ' ' + st.text(3));
    if (*rc == SQLITE_DONE) *rc = SQLITE_OK;
    return lines;
}

bool schemaIs(sqlite3* db, int layout, std::string* reason) {
    int rc = SQLITE_OK;
    const std::vector<std::string> found = schemaOf(db, &rc);
    if (rc != SQLITE_OK) {
        *reason = reasonOf(db, rc);
        return false;
    }
    const std::vector<std::string>& expected = expectedSchema(layout);
    if (found == expected) return true;
    for (const std::string& line : found)
        if (std::find(expected.begin(), expected.end(), line) == expected.end()) {
            const std::size_t a = line.find(' '), b = line.find(' ', a + 1);
            const std::string type = line.substr(0, a), name = line.substr(a + 1, b - a - 1);
            const bool ours = std::any_of(expected.begin(), expected.end(),
                                          [&](const std::string& e) { return e.rfind(type + ' ' + name + ' ', 0) == 0; });
            *reason = ours ? "its " + type + " " + name + " is not as this program makes it, so it is taken for another program's file"
                           : "it holds a " + type + " '" + name + "' that this program never made, so it is taken for another program's file";
            return false;
        }
    *reason = "it lacks part of what this program makes, so it is taken for another program's file";
    return false;
}

bool checkIntegrity(sqlite3* db, bool whole, std::string* integrity, std::string* reason) {
    Statement check(db, whole ? "PRAGMA integrity_check" : "PRAGMA quick_check(draws)");
    if (!check.ok()) {
        *reason = reasonOf(db, check.prepareResult());
        return false;
    }
    int rc;
    integrity->clear();
    while ((rc = check.step()) == SQLITE_ROW) {
        if (!integrity->empty()) *integrity += "; ";
        *integrity += check.text(0);
    }
    if (rc != SQLITE_DONE) {
        *reason = reasonOf(db, rc);
        return false;
    }
    if (*integrity == "ok") return true;
    *reason = "the file is damaged (" + *integrity + ")";
    return false;
}

bool requireSoundStore(sqlite3* db, const std::string& denied, std::string* reason) {
    sqlite3_int64 version = 0;
    int rc;
    if (!singleInt(db, "PRAGMA user_version", &version, &rc)) {
        *reason = reasonOf(db, rc, denied);
        return false;
    }
    if (version != 1 && version != kStoreSchemaVersion) {
        *reason = "its layout changed while it was opened; try again";
        return false;
    }
    if (!schemaIs(db, static_cast<int>(version), reason)) return false;
    std::string integrity;
    if (!checkIntegrity(db, true, &integrity, reason)) return false;
    if (version != kStoreSchemaVersion) return upgradeFromLayout1(db, denied, reason);
    std::vector<StoredDraw> rows;
    std::vector<StoreChange> log;
    return readDraws(db, static_cast<int>(version), &rows, reason) && readLog(db, &log, reason);
}

int openForReading(Database* db, const std::string& path, std::vector<std::string>* schema) {
    for (int flags : {SQLITE_OPEN_READONLY, SQLITE_OPEN_READWRITE}) {
        int rc = db->open(path, flags | SQLITE_OPEN_NOMUTEX);
        if (rc != SQLITE_OK) return rc;
        Sqlite().extended_result_codes(db->get(), 1);
        // A save of the history tool running at this moment is waited for, not taken for damage.
        Sqlite().busy_timeout(db->get(), 2000);
        *schema = schemaOf(db->get(), &rc);
        if (rc != SQLITE_READONLY_ROLLBACK) return rc;
    }
    return SQLITE_READONLY_ROLLBACK;
}

} // namespace tk::store
