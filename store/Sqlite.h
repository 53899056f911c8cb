#pragma once
// The SQLite connection and its statements, and the one place that turns SQLite's result codes
// into words a user can act on. Nothing here knows what a store holds: the file format, the
// blocks and the change log are built on these few calls. Every result code passed around the
// store is SQLite's own, with extended codes on, and is put into words by reasonOf alone.
#include <string>

#include "store/SqliteLibrary.h"

namespace tk::store {

class Database {
public:
    Database() = default;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database() { close(); }
    // SQLITE_CANTOPEN with no database when the library cannot be loaded; reasonOf says why.
    int open(const std::string& path, int flags) {
        close();
        if (!Sqlite().loaded) return SQLITE_CANTOPEN;
        return Sqlite().open_v2(path.c_str(), &db_, flags, nullptr);
    }
    void close() {
        if (db_) Sqlite().close_v2(db_);
        db_ = nullptr;
    }
    sqlite3* get() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

class Statement {
public:
    Statement(sqlite3* db, const char* sql) { rc_ = Sqlite().prepare_v2(db, sql, -1, &stmt_, nullptr); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { Sqlite().finalize(stmt_); }
    bool ok() const { return rc_ == SQLITE_OK; }
    int prepareResult() const { return rc_; }
    sqlite3_stmt* get() const { return stmt_; }
    int step() { return Sqlite().step(stmt_); }
    void reset() {
        Sqlite().reset(stmt_);
        Sqlite().clear_bindings(stmt_);
    }
    void bind(int index, sqlite3_int64 value) { Sqlite().bind_int64(stmt_, index, value); }
    void bindNull(int index) { Sqlite().bind_null(stmt_, index); }
    void bind(int index, const std::string& text) {
        Sqlite().bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    sqlite3_int64 integer(int column) const { return Sqlite().column_int64(stmt_, column); }
    bool isInteger(int column) const { return Sqlite().column_type(stmt_, column) == SQLITE_INTEGER; }
    bool isNull(int column) const { return Sqlite().column_type(stmt_, column) == SQLITE_NULL; }
    std::string text(int column) const {
        const auto* p = reinterpret_cast<const char*>(Sqlite().column_text(stmt_, column));
        return p ? std::string(p, static_cast<std::size_t>(Sqlite().column_bytes(stmt_, column))) : std::string();
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_ERROR;
};

// What went wrong, in words a user can act on. For a failed open, read or write the operating
// system's reason is the useful one, since SQLite's own texts ("unable to open database file")
// hide whether a folder was read-only or a disk was full; for other failures its errno may be a
// stale one, so it is not consulted. denied is the cause of a refused permission, when known.
std::string reasonOf(sqlite3* db, int rc, const std::string& denied = {});

// Runs sql (several statements allowed); false with *rc on failure.
bool exec(sqlite3* db, const char* sql, int* rc);
// The first column of the one row sql returns; false with *rc on failure or no row.
bool singleInt(sqlite3* db, const char* sql, sqlite3_int64* value, int* rc);

} // namespace tk::store
