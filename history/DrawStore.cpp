#include "history/DrawStore.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <optional>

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

class Database {
public:
    Database() = default;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database() { close(); }
    int open(const std::string& path, int flags) {
        close();
        return sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    }
    void close() {
        if (db_) sqlite3_close_v2(db_);
        db_ = nullptr;
    }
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
    void bind(int index, sqlite3_int64 value) { sqlite3_bind_int64(stmt_, index, value); }
    void bindNull(int index) { sqlite3_bind_null(stmt_, index); }
    void bind(int index, const std::string& text) {
        sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    sqlite3_int64 integer(int column) const { return sqlite3_column_int64(stmt_, column); }
    bool isInteger(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_INTEGER; }
    bool isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
    std::string text(int column) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_ERROR;
};

std::string modeText(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return path.substr(0, slash == 0 ? 1 : slash);
}

// Why opening the file at path failed with err, naming the real cause: a mode that keeps this
// user out is not the same thing as a read-only file.
std::string fileProblem(const std::string& path, int err, bool writing) {
    struct stat st {};
    const bool known = ::stat(path.c_str(), &st) == 0;
    if ((err == EACCES || err == EPERM) && known) {
        if (st.st_uid != geteuid()) return "the file belongs to another user";
        const bool read = st.st_mode & S_IRUSR, write = st.st_mode & S_IWUSR;
        if (!read && !write) return "its mode (" + modeText(st.st_mode) + ") lets no one read or write it";
        if (!read) return "its mode (" + modeText(st.st_mode) + ") does not let this user read it";
        if (writing && !write) return "the file is read-only (mode " + modeText(st.st_mode) + ")";
    }
    switch (err) {
    case EACCES:
    case EPERM: return "permission denied on the way to the file (a folder above it is closed to this user)";
    case EROFS: return "the disk is read-only";
    default: return std::strerror(err);
    }
}

// A save writes a journal beside the store, so a folder that takes no new files stops it.
std::string folderProblem(const std::string& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0 && !(st.st_mode & S_IWUSR))
        return "the folder " + folder + " is read-only (mode " + modeText(st.st_mode) + "), and a save writes a journal file beside the store";
    return "this user may not create files in the folder " + folder + ", and a save writes a journal file beside the store";
}

// What went wrong, in words a user can act on. For a failed open, read or write the operating
// system's reason is the useful one, since SQLite's own texts ("unable to open database file")
// hide whether a folder was read-only or a disk was full; for other failures its errno may be a
// stale one, so it is not consulted. denied is the cause of a refused permission, when known.
std::string reasonOf(sqlite3* db, int rc, const std::string& denied = {}) {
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
    case EPERM: return denied.empty() ? "permission denied" : denied;
    case EROFS: return "the disk is read-only";
    case ENOSPC:
    case EDQUOT: return "the disk is full";
    case EFBIG: return "the file would grow past the size this system allows";
    default: break;
    }
    switch (rc & 0xff) {
    case SQLITE_READONLY: return denied.empty() ? "the store cannot be written" : denied;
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

bool singleInt(sqlite3* db, const char* sql, sqlite3_int64* value, int* rc) {
    Statement st(db, sql);
    if (!st.ok()) {
        *rc = st.prepareResult();
        return false;
    }
    *rc = st.step();
    if (*rc != SQLITE_ROW) return false;
    *value = st.integer(0);
    *rc = SQLITE_OK;
    return true;
}

// A 64-bit checksum taken eight bytes at a time: each step h = (h ^ word) * K, with K odd, is a
// one-to-one function of the word and of h alike, so any change within one word of the input,
// and a changed byte above all, always changes the result; other damage goes unnoticed with a
// chance of one in 2^64. It is quick enough to check every block at each start.
class Checksum {
public:
    explicit Checksum(char table) { mix(static_cast<std::uint8_t>(table)); }
    Checksum& add(sqlite3_int64 value) {
        mix(static_cast<std::uint64_t>(value));
        return *this;
    }
    Checksum& add(const std::string& bytes) {
        mix(bytes.size());
        // Little-endian words whatever the machine, so that a store moves between machines.
        for (std::size_t i = 0; i < bytes.size(); i += 8) {
            std::uint64_t word = 0;
            for (std::size_t k = 0; k < 8 && i + k < bytes.size(); ++k)
                word |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(bytes[i + k])) << (8 * k);
            mix(word);
        }
        return *this;
    }
    sqlite3_int64 value() const { return static_cast<sqlite3_int64>(h_ ^ (h_ >> 29)); }

private:
    void mix(std::uint64_t word) { h_ = (h_ ^ word) * 0x9E3779B97F4A7C15ull; }
    std::uint64_t h_ = 0xCBF29CE484222325ull;
};

// Draws 256b + 1 to 256b + 256 form block b; its row holds seven bytes a stored draw, in draw
// order: the draw number (two bytes, high first) and its five numbers.
constexpr int kBlockDraws = 256;
constexpr std::size_t kRecordBytes = 7;

int blockOf(int number) { return (number - 1) / kBlockDraws; }

sqlite3_int64 blockChecksum(sqlite3_int64 block, const std::string& blob) {
    return Checksum('B').add(block).add(blob).value();
}

// The digest of the draws table: how many blocks it holds, and each one's number and checksum
// in block order. A row lost, added or put back from an older state changes it.
class BlockDigest {
public:
    void add(sqlite3_int64 block, sqlite3_int64 checksum) {
        ++blocks_;
        sum_.add(block).add(checksum);
    }
    sqlite3_int64 blocks() const { return blocks_; }
    sqlite3_int64 value() const { return Checksum(sum_).add(blocks_).value(); }

private:
    sqlite3_int64 blocks_ = 0;
    Checksum sum_{'D'};
};

// Compares digest, taken from the draws table as it is, with the one the store keeps.
bool digestMatches(sqlite3* db, const BlockDigest& digest, std::string* reason) {
    Statement select(db, "SELECT blocks, checksum FROM digest");
    if (!select.ok()) {
        *reason = reasonOf(db, select.prepareResult());
        return false;
    }
    int rc = select.step();
    const bool one = rc == SQLITE_ROW && select.isInteger(0) && select.isInteger(1);
    const sqlite3_int64 blocks = one ? select.integer(0) : -1, checksum = one ? select.integer(1) : 0;
    if (rc == SQLITE_ROW) rc = select.step();
    if (rc != SQLITE_DONE) {
        *reason = rc == SQLITE_ROW ? "the file is damaged: its digest of the stored draws is given twice" : reasonOf(db, rc);
        return false;
    }
    if (!one) {
        *reason = "the file is damaged: the digest of its stored draws is missing";
        return false;
    }
    if (blocks != digest.blocks()) {
        *reason = "the file is damaged: it holds " + std::to_string(digest.blocks()) + (digest.blocks() == 1 ? " block" : " blocks") +
                  " of stored draws where their digest counts " + std::to_string(blocks) +
                  (blocks > digest.blocks() ? ", so draws have been lost" : "");
        return false;
    }
    if (checksum != digest.value()) {
        *reason = "the file is damaged: its blocks of stored draws are not the ones it last wrote (they do not match their digest)";
        return false;
    }
    return true;
}

// Compares the change log with what the digest row says of it: how many entries it holds, the
// id of the newest and, with countDraws, how many logged draws. Each entry and logged draw has a
// checksum of its own, but an entry deleted whole, or the newest entries cut off, leaves only
// sound rows behind. Counting the entries and finding the newest reads the changes table alone,
// cheap enough for every start; the logged draws are counted where the log is read anyway.
bool logDigestMatches(sqlite3* db, bool countDraws, std::string* reason) {
    Statement kept(db, "SELECT changes, newest_change, logged_draws FROM digest");
    Statement found(db, countDraws ? "SELECT count(*), coalesce(max(id), 0), (SELECT count(*) FROM changed_draws) FROM changes"
                                   : "SELECT count(*), coalesce(max(id), 0), 0 FROM changes");
    if (!kept.ok() || !found.ok()) {
        *reason = reasonOf(db, kept.ok() ? found.prepareResult() : kept.prepareResult());
        return false;
    }
    int rc = kept.step();
    if (rc != SQLITE_ROW) {
        *reason = rc == SQLITE_DONE ? "the file is damaged: the digest of its stored draws is missing" : reasonOf(db, rc);
        return false;
    }
    if ((rc = found.step()) != SQLITE_ROW) {
        *reason = reasonOf(db, rc);
        return false;
    }
    const auto plural = [](sqlite3_int64 n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); };
    const sqlite3_int64 changes = found.integer(0), newest = found.integer(1), draws = found.integer(2);
    const sqlite3_int64 keptChanges = kept.integer(0), keptNewest = kept.integer(1), keptDraws = kept.integer(2);
    if (changes != keptChanges) {
        *reason = "the file is damaged: its change log holds " + plural(changes, "change", "changes") + " where its digest counts " +
                  std::to_string(keptChanges) + (keptChanges > changes ? ", so changes have been lost from it" : "");
        return false;
    }
    if (newest != keptNewest) {
        *reason = "the file is damaged: the newest change of its change log is change " + std::to_string(newest) +
                  " where its digest names change " + std::to_string(keptNewest);
        return false;
    }
    if (countDraws && draws != keptDraws) {
        *reason = "the file is damaged: its change log holds " + plural(draws, "logged draw", "logged draws") +
                  " where its digest counts " + std::to_string(keptDraws) +
                  (keptDraws > draws ? ", so logged draws have been lost from it" : "");
        return false;
    }
    return true;
}

std::string encodeBlock(const std::map<int, Draw>& draws) {
    std::string blob;
    blob.reserve(draws.size() * kRecordBytes);
    for (const auto& [number, d] : draws) {
        blob += static_cast<char>(number >> 8);
        blob += static_cast<char>(number & 0xff);
        for (std::uint8_t v : d.n) blob += static_cast<char>(v);
    }
    return blob;
}

// The draws of one block's row, checked against its checksum and against the way this program
// writes a block; false with the reason otherwise.
bool decodeBlock(sqlite3_int64 block, const std::string& blob, sqlite3_int64 checksum, std::vector<StoredDraw>* out,
                 std::string* reason) {
    const auto range = [block] {
        return "the stored draws " + std::to_string(block * kBlockDraws + 1) + " to " + std::to_string(block * kBlockDraws + kBlockDraws);
    };
    if (checksum != blockChecksum(block, blob)) {
        *reason = "the file is damaged: " + range() + " do not match their checksum";
        return false;
    }
    int previous = 0;
    for (std::size_t i = 0; i < blob.size(); i += kRecordBytes) {
        const int number = static_cast<std::uint8_t>(blob[i]) << 8 | static_cast<std::uint8_t>(blob[i + 1]);
        if (blob.size() % kRecordBytes || number < 1 || number <= previous || blockOf(number) != block) {
            *reason = range() + " are not stored as this program stores them";
            return false;
        }
        StoredDraw row{number, Draw{}};
        for (std::size_t k = 0; k < row.draw.n.size(); ++k) {
            const auto v = static_cast<std::uint8_t>(blob[i + 2 + k]);
            if (v > 39) {
                *reason = "draw " + std::to_string(number) + " holds " + std::to_string(v) + ", which is no number from 1 to 39";
                return false;
            }
            row.draw.n[k] = v;
        }
        out->push_back(row);
        previous = number;
    }
    return true;
}

// A draw in one integer for the change log, six bits a number; -1 stands for no draw.
sqlite3_int64 packDraw(const std::optional<Draw>& d) {
    if (!d) return -1;
    sqlite3_int64 packed = 0;
    for (std::size_t i = 0; i < d->n.size(); ++i) packed |= static_cast<sqlite3_int64>(d->n[i]) << (6 * i);
    return packed;
}

std::optional<Draw> unpackDraw(sqlite3_int64 packed) {
    if (packed < 0) return std::nullopt;
    Draw d;
    for (std::size_t i = 0; i < d.n.size(); ++i) d.n[i] = static_cast<std::uint8_t>((packed >> (6 * i)) & 63);
    return d;
}

sqlite3_int64 changeChecksum(sqlite3_int64 id, const std::string& made, const std::string& source) {
    return Checksum('C').add(id).add(made).add(source).value();
}

sqlite3_int64 changedDrawChecksum(sqlite3_int64 change, sqlite3_int64 number, sqlite3_int64 before, sqlite3_int64 after) {
    return Checksum('R').add(change).add(number).add(before).add(after).value();
}

// The fields of the file's first 100 bytes that decide whether it is ours, read before SQLite
// opens it: opening would roll back a journal or fold a write-ahead log into the file, and a
// file this program refuses must stay exactly as it is, with whatever lies beside it.
struct Header {
    int version = 0;
    std::uint32_t applicationId = 0;
    bool writeAheadLog = false;
};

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

// The objects of a database as lines "type name table sql", sorted: compared whole with what
// the program itself makes, so that a trigger, table or index someone added is never run.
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

// True when the database holds exactly the objects of the given layout; otherwise the reason.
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

struct Contents {
    bool exists = false;
    int version = 0;
    std::vector<StoredDraw> rows;
    std::string integrity;
    int loggedChanges = 0;
    std::vector<StoreChange> log; // when asked for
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

// Reads the draws table of an open store of the given layout, checking types and ranges and, from
// layout 2 on, each block's checksum.
bool readDraws(sqlite3* db, int layout, std::vector<StoredDraw>* rows, std::string* reason) {
    Statement select(db, layout == 1 ? "SELECT number, n1, n2, n3, n4, n5 FROM draws ORDER BY number"
                                     : "SELECT block, draws, checksum FROM draws ORDER BY block");
    if (!select.ok()) {
        *reason = reasonOf(db, select.prepareResult());
        return false;
    }
    int rc;
    BlockDigest digest;
    while ((rc = select.step()) == SQLITE_ROW) {
        if (layout >= 2) {
            if (!select.isInteger(0) || sqlite3_column_type(select.get(), 1) != SQLITE_BLOB || !select.isInteger(2)) {
                *reason = "a row of its draws holds something other than a block of draws";
                return false;
            }
            const auto* data = static_cast<const char*>(sqlite3_column_blob(select.get(), 1));
            const std::string blob(data, static_cast<std::size_t>(sqlite3_column_bytes(select.get(), 1)));
            if (!decodeBlock(select.integer(0), blob, select.integer(2), rows, reason)) return false;
            digest.add(select.integer(0), select.integer(2));
            continue;
        }
        StoredDraw row;
        bool typed = true;
        for (int c = 0; c < 6; ++c) typed = typed && select.isInteger(c);
        const sqlite3_int64 number = select.integer(0);
        if (!typed) {
            *reason = "a row near draw " + std::to_string(number) + " holds something other than numbers";
            return false;
        }
        if (number < 1 || number > kMaxDraws) {
            *reason = "it holds a draw numbered " + std::to_string(number) + ", outside 1 to " + std::to_string(kMaxDraws);
            return false;
        }
        row.number = static_cast<int>(number);
        for (int c = 1; c <= 5; ++c) {
            const sqlite3_int64 v = select.integer(c);
            if (v < 0 || v > 39) {
                *reason = "draw " + std::to_string(number) + " holds " + std::to_string(v) + ", which is no number from 1 to 39";
                return false;
            }
            row.draw.n[static_cast<std::size_t>(c - 1)] = static_cast<std::uint8_t>(v);
        }
        rows->push_back(row);
    }
    if (rc != SQLITE_DONE) {
        *reason = reasonOf(db, rc);
        return false;
    }
    return (layout < 2 || digestMatches(db, digest, reason)) && validateRows(*rows, reason);
}

// The digest of the draws table as it is now, inside a write transaction.
bool currentDigest(sqlite3* db, BlockDigest* digest, int* rc) {
    Statement select(db, "SELECT block, checksum FROM draws ORDER BY block");
    if (!select.ok()) {
        *rc = select.prepareResult();
        return false;
    }
    while ((*rc = select.step()) == SQLITE_ROW) digest->add(select.integer(0), select.integer(1));
    if (*rc != SQLITE_DONE) return false;
    *rc = SQLITE_OK;
    return true;
}

// Opens a store for reading. Read-only, so that reading never changes the file; only when SQLite
// finds the journal of a save that a crash cut short, which a read-only connection may not roll
// back, is the file opened for writing, and the rollback restores its last committed state.
// The header has been checked by then, so the file is one of ours.
int openForReading(Database* db, const std::string& path, std::vector<std::string>* schema) {
    for (int flags : {SQLITE_OPEN_READONLY, SQLITE_OPEN_READWRITE}) {
        int rc = db->open(path, flags | SQLITE_OPEN_NOMUTEX);
        if (rc != SQLITE_OK) return rc;
        sqlite3_extended_result_codes(db->get(), 1);
        // A save of the history tool running at this moment is waited for, not taken for damage.
        sqlite3_busy_timeout(db->get(), 2000);
        *schema = schemaOf(db->get(), &rc);
        if (rc != SQLITE_READONLY_ROLLBACK) return rc;
    }
    return SQLITE_READONLY_ROLLBACK;
}

// Reads the newest entries of the change log (all of them for newest 0) from change sinceId on,
// with their draws, newest first, checking every checksum.
bool readLog(sqlite3* db, int newest, int sinceId, std::vector<StoreChange>* changes, std::string* reason) {
    const auto damaged = [&](const std::string& what) {
        *reason = "the file is damaged: " + what;
        return false;
    };
    Statement entries(db, "SELECT id, made, source, checksum FROM changes WHERE id >= ?2 ORDER BY id DESC LIMIT ?1");
    Statement draws(db, "SELECT number, before, after, checksum FROM changed_draws WHERE change = ?1 ORDER BY number");
    if (!entries.ok() || !draws.ok()) {
        *reason = reasonOf(db, entries.ok() ? draws.prepareResult() : entries.prepareResult());
        return false;
    }
    entries.bind(1, newest > 0 ? newest : -1);
    entries.bind(2, sinceId);
    int rc;
    while ((rc = entries.step()) == SQLITE_ROW) {
        StoreChange change;
        const sqlite3_int64 id = entries.integer(0);
        change.made = entries.text(1);
        change.source = entries.text(2);
        if (!entries.isInteger(3) || entries.integer(3) != changeChecksum(id, change.made, change.source))
            return damaged("change " + std::to_string(id) + " of the change log does not match its checksum");
        change.id = static_cast<int>(id);
        draws.reset();
        draws.bind(1, id);
        while ((rc = draws.step()) == SQLITE_ROW) {
            LoggedDraw d;
            const sqlite3_int64 number = draws.integer(0);
            const sqlite3_int64 before = draws.isNull(1) ? -1 : draws.integer(1), after = draws.isNull(2) ? -1 : draws.integer(2);
            if (!draws.isInteger(3) || draws.integer(3) != changedDrawChecksum(id, number, before, after))
                return damaged("draw " + std::to_string(number) + " of change " + std::to_string(id) +
                               " in the change log does not match its checksum");
            d.number = static_cast<int>(number);
            d.before = unpackDraw(before);
            d.after = unpackDraw(after);
            if (number < 1 || number > kMaxDraws || (d.before && !d.before->wellFormed()) || (d.after && !d.after->wellFormed()))
                return damaged("draw " + std::to_string(number) + " of change " + std::to_string(id) +
                               " in the change log is no draw this program writes");
            change.draws.push_back(d);
        }
        if (rc != SQLITE_DONE) break;
        changes->push_back(std::move(change));
    }
    if (rc != SQLITE_DONE) {
        *reason = reasonOf(db, rc);
        return false;
    }
    if (newest == 0 && sinceId == 0) {
        sqlite3_int64 orphans = 0;
        if (!singleInt(db, "SELECT count(*) FROM changed_draws WHERE change NOT IN (SELECT id FROM changes)", &orphans, &rc)) {
            *reason = reasonOf(db, rc);
            return false;
        }
        if (orphans) return damaged("the change log holds draws of a change it does not hold");
    }
    return true;
}

// Opens and reads the whole store. Never changes the file, beyond rolling back the journal of a
// save that was cut short; a missing file is an empty store.
// logNewest: how many of the newest log entries to read into out->log (0 all, -1 none).
bool readContents(const std::string& path, bool fullCheck, int logNewest, Contents* out, std::string* error) {
    const auto fail = [&](const std::string& reason) {
        if (error) *error = "The draw store " + path + " cannot be used: " + reason + ".";
        return false;
    };
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return true;
        return fail(fileProblem(path, errno, false));
    }
    if (!S_ISREG(st.st_mode)) return fail("it is not a file");
    out->exists = true;

    Header header;
    std::string reason;
    if (!readHeader(path, &header, &reason) || !acceptHeader(header, &reason)) return fail(reason);
    out->version = header.version;
    Database db;
    std::vector<std::string> schema;
    int rc = openForReading(&db, path, &schema);
    if (rc != SQLITE_OK) return fail(reasonOf(db.get(), rc, fileProblem(path, EACCES, false)));
    // The journal's rollback may have taken the file back to an earlier layout.
    sqlite3_int64 version = 0;
    if (!singleInt(db.get(), "PRAGMA user_version", &version, &rc)) return fail(reasonOf(db.get(), rc));
    out->version = static_cast<int>(version);
    if (out->version < 1 || out->version > kStoreSchemaVersion) return fail("it changed while it was read; try again");
    if (!schemaIs(db.get(), out->version, &reason)) return fail(reason);

    {
        // Start-up reads the draws alone, so it checks their table alone; `check` checks everything.
        Statement check(db.get(), fullCheck ? "PRAGMA integrity_check" : "PRAGMA quick_check(draws)");
        if (!check.ok()) return fail(reasonOf(db.get(), check.prepareResult()));
        while ((rc = check.step()) == SQLITE_ROW) {
            if (!out->integrity.empty()) out->integrity += "; ";
            out->integrity += check.text(0);
        }
        if (rc != SQLITE_DONE) return fail(reasonOf(db.get(), rc));
        if (out->integrity != "ok") return fail("the file is damaged (" + out->integrity + ")");
    }
    if (!readDraws(db.get(), out->version, &out->rows, &reason)) return fail(reason);
    const bool readsLog = fullCheck || logNewest >= 0;
    if (out->version >= 2 && !logDigestMatches(db.get(), readsLog, &reason)) return fail(reason);
    if (out->version >= 2 && readsLog) {
        if (!readLog(db.get(), fullCheck ? 0 : logNewest, 0, &out->log, &reason)) return fail(reason);
        out->loggedChanges = static_cast<int>(out->log.size());
    }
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

FolderChangeObserver folderObserver = nullptr; // the tests' view of the folder changes below

void told(FolderChange change, const std::string& path, const std::string& to = {}) {
    if (folderObserver) folderObserver(change, path, to);
}

// A folder's entries reach the disk only when the folder itself is synced.
bool syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    if (ok) told(FolderChange::Synced, folder);
    return ok;
}

// Creates every missing folder on the way, owner only, as the XDG base directory rules ask, each
// synced into its parent so that it survives a power cut with the store made inside it.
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
    if (::mkdir(folder.c_str(), 0700) != 0) {
        if (errno == EEXIST) return true;
        *failed = "the folder " + folder + " cannot be created (" + std::strerror(errno) + ")";
        return false;
    }
    told(FolderChange::MadeFolder, folder);
    if (!syncFolder(folderOf(folder))) {
        *failed = "the folder " + folder + " was created but could not be synced to the disk (" + std::strerror(errno) + ")";
        return false;
    }
    return true;
}

std::string nowText() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
    return text;
}

// The stored draws inside a write transaction: read a block at a time as a change needs them,
// changed in memory, and written back block by block.
class StoredBlocks {
public:
    StoredBlocks(sqlite3* db, const std::string& denied) : db_(db), denied_(denied) {}

    // The newest draw of the history: the newest stored one, or the last built-in one.
    bool newest(int* number, std::string* reason) {
        sqlite3_int64 block = -1;
        int rc;
        if (!singleInt(db_, "SELECT coalesce(max(block), -1) FROM draws", &block, &rc)) return failed(rc, reason);
        *number = kBuiltinCount;
        if (block < 0) return true;
        if (!load(static_cast<int>(block), reason)) return false;
        const auto& draws = blocks_[static_cast<int>(block)];
        if (!draws.empty()) *number = std::max(*number, draws.rbegin()->first);
        return true;
    }
    // The draw as the history has it: stored, built in, or none past the end.
    bool current(int number, std::optional<Draw>* draw, std::string* reason) {
        if (!load(blockOf(number), reason)) return false;
        const auto& draws = blocks_[blockOf(number)];
        if (auto it = draws.find(number); it != draws.end())
            *draw = it->second;
        else if (number <= kBuiltinCount)
            *draw = kBuiltinDraws[static_cast<std::size_t>(number - 1)];
        else
            *draw = std::nullopt;
        return true;
    }
    // After current(): the draw's new numbers. The store holds differences, so a draw changed
    // back to its built-in numbers, or taken away again, keeps no record.
    void set(int number, const std::optional<Draw>& after) {
        auto& draws = blocks_[blockOf(number)];
        if (!after || (number <= kBuiltinCount && *after == kBuiltinDraws[static_cast<std::size_t>(number - 1)]))
            draws.erase(number);
        else
            draws[number] = *after;
        changed_.push_back(blockOf(number));
    }
    bool write(std::string* reason) {
        Statement upsert(db_, "INSERT INTO draws (block, draws, checksum) VALUES (?1, ?2, ?3) "
                              "ON CONFLICT (block) DO UPDATE SET draws = excluded.draws, checksum = excluded.checksum");
        Statement remove(db_, "DELETE FROM draws WHERE block = ?1");
        if (!upsert.ok() || !remove.ok()) return failed(upsert.ok() ? remove.prepareResult() : upsert.prepareResult(), reason);
        std::sort(changed_.begin(), changed_.end());
        changed_.erase(std::unique(changed_.begin(), changed_.end()), changed_.end());
        for (int block : changed_) {
            const std::string blob = encodeBlock(blocks_[block]);
            Statement& st = blob.empty() ? remove : upsert;
            st.reset();
            st.bind(1, block);
            if (!blob.empty()) {
                sqlite3_bind_blob(st.get(), 2, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
                st.bind(3, blockChecksum(block, blob));
            }
            if (const int rc = st.step(); rc != SQLITE_DONE) return failed(rc, reason);
        }
        // The digest is taken again from the table as written, so that it describes the rows
        // the commit leaves whatever they are.
        BlockDigest digest;
        int rc;
        if (!currentDigest(db_, &digest, &rc)) return failed(rc, reason);
        Statement keep(db_, "INSERT INTO digest (id, blocks, checksum, changes, newest_change, logged_draws) VALUES (1, ?1, ?2, 0, 0, 0) "
                            "ON CONFLICT (id) DO UPDATE SET blocks = excluded.blocks, checksum = excluded.checksum");
        if (!keep.ok()) return failed(keep.prepareResult(), reason);
        keep.bind(1, digest.blocks());
        keep.bind(2, digest.value());
        if ((rc = keep.step()) != SQLITE_DONE) return failed(rc, reason);
        return true;
    }

private:
    bool failed(int rc, std::string* reason) const {
        *reason = reasonOf(db_, rc, denied_);
        return false;
    }
    bool load(int block, std::string* reason) {
        if (blocks_.count(block)) return true;
        Statement select(db_, "SELECT draws, checksum FROM draws WHERE block = ?1");
        if (!select.ok()) return failed(select.prepareResult(), reason);
        select.bind(1, block);
        std::map<int, Draw>& draws = blocks_[block];
        const int rc = select.step();
        if (rc == SQLITE_DONE) return true;
        if (rc != SQLITE_ROW) return failed(rc, reason);
        const auto* data = static_cast<const char*>(sqlite3_column_blob(select.get(), 0));
        const std::string blob(data ? data : "", static_cast<std::size_t>(sqlite3_column_bytes(select.get(), 0)));
        std::vector<StoredDraw> rows;
        if (!decodeBlock(block, blob, select.integer(1), &rows, reason)) return false;
        for (const StoredDraw& r : rows) draws[r.number] = r.draw;
        return true;
    }

    sqlite3* db_;
    const std::string& denied_;
    std::map<int, std::map<int, Draw>> blocks_;
    std::vector<int> changed_;
};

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

// The log entry of a change, inside the caller's transaction.
bool logChange(sqlite3* db, const std::vector<LoggedDraw>& changes, const std::string& source, const std::string& denied,
               std::string* reason, StoreChange* written = nullptr) {
    int rc = SQLITE_OK;
    const auto failed = [&](int code) {
        *reason = reasonOf(db, code, denied);
        return false;
    };
    Statement logEntry(db, "INSERT INTO changes (id, made, source, checksum) VALUES (?1, ?2, ?3, ?4)");
    Statement logDraw(db, "INSERT INTO changed_draws (change, number, before, after, checksum) VALUES (?1, ?2, ?3, ?4, ?5)");
    if (!logEntry.ok() || !logDraw.ok()) return failed(logEntry.ok() ? logDraw.prepareResult() : logEntry.prepareResult());
    sqlite3_int64 id = 0;
    if (!singleInt(db, "SELECT coalesce(max(id), 0) + 1 FROM changes", &id, &rc)) return failed(rc);
    const std::string made = nowText();
    logEntry.bind(1, id);
    logEntry.bind(2, made);
    logEntry.bind(3, source);
    logEntry.bind(4, changeChecksum(id, made, source));
    if ((rc = logEntry.step()) != SQLITE_DONE) return failed(rc);
    for (const LoggedDraw& c : changes) {
        const sqlite3_int64 before = packDraw(c.before), after = packDraw(c.after);
        logDraw.reset();
        logDraw.bind(1, id);
        logDraw.bind(2, c.number);
        if (before < 0) logDraw.bindNull(3); else logDraw.bind(3, before);
        if (after < 0) logDraw.bindNull(4); else logDraw.bind(4, after);
        logDraw.bind(5, changedDrawChecksum(id, c.number, before, after));
        if ((rc = logDraw.step()) != SQLITE_DONE) return failed(rc);
    }
    // The digest row is there: the blocks were written before, in this same transaction.
    Statement count(db, "UPDATE digest SET changes = changes + 1, newest_change = ?1, logged_draws = logged_draws + ?2");
    if (!count.ok()) return failed(count.prepareResult());
    count.bind(1, id);
    count.bind(2, static_cast<sqlite3_int64>(changes.size()));
    if ((rc = count.step()) != SQLITE_DONE) return failed(rc);
    if (sqlite3_changes(db) != 1) {
        *reason = "the digest of the store is missing";
        return false;
    }
    if (written) *written = StoreChange{static_cast<int>(id), made, source, changes};
    return true;
}

} // namespace

// Saving, from the opening of the file to its commit.
namespace {

// Inside the caller's transaction: the store must be exactly one of our layouts; layout 1 is
// upgraded on the spot, in the same transaction as the change that needs it.
bool requireCurrentLayout(sqlite3* db, const std::string& denied, std::string* reason) {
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
    if (version != kStoreSchemaVersion) return upgradeFromLayout1(db, denied, reason);
    // A store whose digest fails would have its damage written over by the new digest.
    BlockDigest digest;
    if (!currentDigest(db, &digest, &rc)) {
        *reason = reasonOf(db, rc, denied);
        return false;
    }
    return digestMatches(db, digest, reason) && logDigestMatches(db, false, reason);
}

// The work of one write transaction: given the open database and the cause to name for a refused
// permission; false, with the reason, rolls everything back.
using TransactionBody = std::function<bool(sqlite3* db, const std::string& denied, std::string* reason)>;

// Runs body in one transaction on the file at target, which holds a store of ours or, when
// fresh, is an empty file about to become one, and commits it durably.
bool writeTransaction(const std::string& target, bool fresh, int busyTimeoutMs, const TransactionBody& body, std::string* reason) {
    const std::string denied = folderProblem(folderOf(target));
    Database db;
    int rc = db.open(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
    if (rc != SQLITE_OK) {
        *reason = reasonOf(db.get(), rc, denied);
        return false;
    }
    sqlite3_busy_timeout(db.get(), busyTimeoutMs);
    // A save has returned only once it is on the disk. The commit is the deletion of the
    // journal, and EXTRA syncs the folder after it; FULL alone would leave the deletion in the
    // disk's cache, and a power cut would bring the journal back and roll the save away.
    if (!exec(db.get(), "PRAGMA synchronous = EXTRA", &rc) || !exec(db.get(), "BEGIN IMMEDIATE", &rc)) {
        *reason = reasonOf(db.get(), rc, denied);
        return false;
    }
    const auto rollback = [&](const std::string& why) {
        sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        *reason = why;
        return false;
    };
    if (fresh) {
        if (!exec(db.get(), kLayout2Schema, &rc) || !exec(db.get(), kLayout2Header, &rc)) return rollback(reasonOf(db.get(), rc, denied));
    } else if (std::string why; !requireCurrentLayout(db.get(), denied, &why)) {
        return rollback(why);
    }
    if (std::string why; !body(db.get(), denied, &why)) return rollback(why);
    if (!exec(db.get(), "COMMIT", &rc)) return rollback(reasonOf(db.get(), rc, denied));
    return true;
}

// Writes rows as one change, with its log entry.
TransactionBody saveRows(const std::vector<StoredDraw>& rows, const std::string& source) {
    return [&rows, &source](sqlite3* db, const std::string& denied, std::string* reason) {
        StoredBlocks blocks(db, denied);
        int newest = 0;
        if (!blocks.newest(&newest, reason)) return false;
        std::vector<LoggedDraw> changes;
        changes.reserve(rows.size());
        for (const StoredDraw& r : rows) {
            if (r.number > newest + 1) {
                *reason = "the stored history ends at draw " + std::to_string(newest) + ", so draw " + std::to_string(r.number) +
                          " would leave a gap";
                return false;
            }
            newest = std::max(newest, r.number);
            LoggedDraw change{r.number, std::nullopt, r.draw};
            if (!blocks.current(r.number, &change.before, reason)) return false;
            if (change.before == change.after) continue;
            blocks.set(r.number, change.after);
            changes.push_back(change);
        }
        return blocks.write(reason) && logChange(db, changes, source, denied, reason);
    };
}

std::string changeName(const StoreChange& c) {
    return "change " + std::to_string(c.id) + " (" + c.made + ", " + c.source + ")";
}

// Takes back the changes of the log named by ids (newest first) as one new change, so that an
// undo can itself be undone. Each draw must be as the change left it: one that a later change,
// not taken back with it, changed again is refused by name, and so is a gap in the appended
// draws that taking back an append would leave.
TransactionBody undoChanges(int newest, int onlyId, StoreChange* done) {
    return [newest, onlyId, done](sqlite3* db, const std::string& denied, std::string* reason) {
        std::vector<StoreChange> log;
        if (!logDigestMatches(db, true, reason) || !readLog(db, onlyId ? 0 : newest, onlyId, &log, reason)) return false;
        std::vector<StoreChange> undone;
        if (onlyId) {
            if (log.empty() || log.back().id != onlyId) {
                *reason = "the change log holds no change " + std::to_string(onlyId);
                return false;
            }
            undone.push_back(log.back());
        } else {
            if (static_cast<int>(log.size()) < newest) {
                *reason = log.empty() ? "the change log is empty: there is nothing to undo"
                                      : "the change log holds only " + std::to_string(log.size()) +
                                            (log.size() == 1 ? " change" : " changes");
                return false;
            }
            undone = log;
        }
        StoredBlocks blocks(db, denied);
        std::map<int, std::optional<Draw>> before; // each touched draw as it is now
        for (const StoreChange& change : undone)
            for (const LoggedDraw& d : change.draws) {
                std::optional<Draw> current;
                if (!blocks.current(d.number, &current, reason)) return false;
                before.emplace(d.number, current);
                if (current != d.after) {
                    // The first change after it that touched the draw (the log is newest first).
                    const auto later = std::find_if(log.rbegin(), log.rend(), [&](const StoreChange& c) {
                        return c.id > change.id && std::any_of(c.draws.begin(), c.draws.end(),
                                                               [&](const LoggedDraw& x) { return x.number == d.number; });
                    });
                    *reason = "draw " + std::to_string(d.number) + " was changed again by " +
                              (later != log.rend() ? changeName(*later) : std::string("a change the log does not hold")) +
                              ", which is not undone with " + changeName(change);
                    return false;
                }
                blocks.set(d.number, d.before);
            }
        std::vector<LoggedDraw> changes;
        for (const auto& [number, was] : before) {
            std::optional<Draw> now, next, previous;
            if (!blocks.current(number, &now, reason) || !blocks.current(number + 1, &next, reason) ||
                (number > 1 && !blocks.current(number - 1, &previous, reason)))
                return false;
            if ((!now && next) || (now && number > 1 && !previous)) {
                *reason = "taking back " + std::string(now ? "the removal of" : "the append of") + " draw " + std::to_string(number) +
                          " would leave a gap in the history, since draw " + std::to_string(now ? number - 1 : number + 1) +
                          (now ? " is missing" : " follows it");
                return false;
            }
            if (was != now) changes.push_back({number, was, now});
        }
        const std::string source =
            undone.size() == 1 ? "undo of change " + std::to_string(undone.front().id)
                               : "undo of changes " + std::to_string(undone.back().id) + " to " + std::to_string(undone.front().id);
        return blocks.write(reason) && logChange(db, changes, source, denied, reason, done);
    };
}

// Whether the existing store at path may be opened for writing: 0, ENOENT when there is none, or
// another value with the reason. The file is opened first by us, so that a refused permission is
// told for what it is, and its header read, so that a file of another program or a newer layout
// is not even opened by SQLite.
int mayWriteExisting(const std::string& path, std::string* reason) {
    struct stat st {};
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
    return readHeader(path, &header, reason) && acceptHeader(header, reason) ? 0 : EIO;
}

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

// A new store is made whole under a name of its own beside the final one and given the final
// name only once it holds the first change, so that a first save that fails (a full disk) or is
// cut short leaves no store at all rather than an empty or half-made one.
bool saveInto(const std::string& path, const std::vector<StoredDraw>& rows, const std::string& source, int busyTimeoutMs,
              std::string* reason) {
    if (const int found = mayWriteExisting(path, reason); found != ENOENT)
        return found == 0 && writeTransaction(path, false, busyTimeoutMs, saveRows(rows, source), reason);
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
        return false;
    }
    ::close(fd);
    told(FolderChange::CreatedFile, fresh);
    bool ok = writeTransaction(fresh, true, busyTimeoutMs, saveRows(rows, source), reason);
    if (ok && (errno = nameNewStore(fresh, path)) != 0) {
        ok = false;
        *reason = errno == EEXIST ? "another program made the store at the same moment; try again"
                                  : std::string("the new store could not be given its name (") + std::strerror(errno) + ")";
    }
    removeFresh();
    if (ok && !syncFolder(folderOf(path))) {
        *reason = std::string("the store was written, but its folder could not be synced to the disk (") + std::strerror(errno) + ")";
        return false;
    }
    return ok;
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

void ObserveStoreFolderChanges(FolderChangeObserver observer) { folderObserver = observer; }

bool ReadStoredDraws(const std::string& path, std::vector<StoredDraw>* rows, std::string* error) {
    Contents contents;
    if (!readContents(path, false, -1, &contents, error)) return false;
    *rows = std::move(contents.rows);
    return true;
}

bool LoadCurrentHistory(const std::string& path, DrawHistory* history, std::string* error) {
    Contents contents;
    if (!readContents(path, false, -1, &contents, error)) return false;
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
    if (!readContents(path, true, -1, &contents, error)) return false;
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
    if (!readContents(path, false, newest, &contents, error)) return false;
    *changes = std::move(contents.log);
    return true;
}

bool PrepareStoreFolder(const std::string& storePath, std::vector<std::string>* notes, std::string* error) {
    const std::string folder = folderOf(storePath);
    if (!makeFolders(folder, error)) return false;
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        *error = "the folder " + folder + " cannot be used (" + (S_ISDIR(st.st_mode) ? std::strerror(errno) : "it is not a folder") + ")";
        return false;
    }
    if (st.st_uid != geteuid()) {
        *error = "the folder " + folder + " belongs to another user";
        return false;
    }
    const auto tighten = [&](const std::string& p, const struct stat& s, mode_t mode, const char* what) {
        if (!(s.st_mode & 077)) return;
        if (::chmod(p.c_str(), mode) == 0)
            notes->push_back(std::string("the ") + what + " " + p + " was open to other users (mode " + modeText(s.st_mode) +
                             "); it is now " + modeText(mode) + ".");
        else
            notes->push_back(std::string("the ") + what + " " + p + " is open to other users (mode " + modeText(s.st_mode) +
                             ") and could not be closed to them: " + std::strerror(errno) + ".");
    };
    tighten(folder, st, 0700, "folder");
    for (const std::string& file : {storePath, storePath + "-journal"})
        if (::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid()) tighten(file, st, 0600, "file");
    return true;
}

bool DrawStore::load(DrawHistory* history, std::string* error) {
    loadFailed_ = !LoadCurrentHistory(path_, history, error);
    return !loadFailed_;
}

bool DrawStore::save(int number, const Draw& draw, std::string* error) {
    return saveAll({StoredDraw{number, draw}}, kDataEntrySource, error);
}

bool DrawStore::saveAll(const std::vector<StoredDraw>& unsorted, const std::string& source, std::string* error) {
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
        if (&r != &rows.front() && (&r)[-1].number == r.number) return fail("draw " + std::to_string(r.number) + " is given twice");
    }
    std::string reason;
    if (!makeFolders(folderOf(path_), &reason) || !saveInto(path_, rows, source, busyTimeoutMs_, &reason)) return fail(reason);
    return true;
}

bool DrawStore::undo(int count, int onlyChange, StoreChange* done, std::string* error) {
    const auto fail = [&](const std::string& reason) {
        if (error) *error = "Nothing was undone in " + path_ + ": " + reason + ".";
        return false;
    };
    if (loadFailed_) return fail("that file could not be read, so it is left as it was");
    if (count < 1 && onlyChange < 1) return fail("there must be at least one change to undo");
    std::string reason;
    const int found = mayWriteExisting(path_, &reason);
    if (found == ENOENT) return fail("the change log is empty: there is nothing to undo");
    StoreChange written;
    if (found != 0 || !writeTransaction(path_, false, busyTimeoutMs_, undoChanges(count, onlyChange, &written), &reason))
        return fail(reason);
    if (done) *done = std::move(written);
    return true;
}

} // namespace tk
