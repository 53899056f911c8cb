#pragma once
// SQLite's library, opened the first time a store is opened rather than when a program starts.
// The library binds all of its symbols as it loads, some 1,600 look-ups: a fortieth of the
// analyzer's work up to its first frame, which never touches the store. The declarations and
// constants are <sqlite3.h>'s; the store calls the library through this table alone.
#include <string>

#include <sqlite3.h>

namespace tk::store {

struct SqliteLibrary {
    bool loaded = false;
    std::string problem; // why it is not, in words for the user
    decltype(&::sqlite3_open_v2) open_v2 = nullptr;
    decltype(&::sqlite3_close_v2) close_v2 = nullptr;
    decltype(&::sqlite3_prepare_v2) prepare_v2 = nullptr;
    decltype(&::sqlite3_finalize) finalize = nullptr;
    decltype(&::sqlite3_step) step = nullptr;
    decltype(&::sqlite3_reset) reset = nullptr;
    decltype(&::sqlite3_clear_bindings) clear_bindings = nullptr;
    decltype(&::sqlite3_bind_int64) bind_int64 = nullptr;
    decltype(&::sqlite3_bind_null) bind_null = nullptr;
    decltype(&::sqlite3_bind_text) bind_text = nullptr;
    decltype(&::sqlite3_bind_blob) bind_blob = nullptr;
    decltype(&::sqlite3_column_int64) column_int64 = nullptr;
    decltype(&::sqlite3_column_type) column_type = nullptr;
    decltype(&::sqlite3_column_text) column_text = nullptr;
    decltype(&::sqlite3_column_blob) column_blob = nullptr;
    decltype(&::sqlite3_column_bytes) column_bytes = nullptr;
    decltype(&::sqlite3_exec) exec = nullptr;
    decltype(&::sqlite3_changes) changes = nullptr;
    decltype(&::sqlite3_busy_timeout) busy_timeout = nullptr;
    decltype(&::sqlite3_extended_result_codes) extended_result_codes = nullptr;
    decltype(&::sqlite3_errmsg) errmsg = nullptr;
    decltype(&::sqlite3_errstr) errstr = nullptr;
    decltype(&::sqlite3_system_errno) system_errno = nullptr;
};

// The library of the given name, loaded now; what Sqlite() holds.
SqliteLibrary LoadSqliteLibrary(const char* soname);

// The library, loaded on the first call (from any thread). Its functions may be called once a
// database is open: opening one is the only way in that checks loaded.
const SqliteLibrary& Sqlite();

} // namespace tk::store
