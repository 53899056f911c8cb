/*
 * Opens the SQLite shared library at run time and fills a table of function pointers from it. The
 * first call of Sqlite() runs the loader, and later calls return the same constant table. A failed
 * load is reported through loaded and problem instead of an exception, so loaded has to be checked
 * before a pointer is used.
 */
#include "store/SqliteLibrary.h"

#include <dlfcn.h>

#include <type_traits>

namespace tk::store {

SqliteLibrary LoadSqliteLibrary(const char* soname) {
    SqliteLibrary lib;
    // Never closed: the library stays for the life of the process, as a linked one would.
    void* handle = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // dlerror describes the latest failure and clears it, so it is read once and kept; the
        // library's name stands in if it gives null.
        const char* why = ::dlerror();
        lib.problem = std::string("the SQLite library cannot be loaded (") + (why ? why : soname) +
                      "); is the package libsqlite3-0 installed?";
        return lib;
    }
    bool all = true;
    // The pointer type is deduced from the table's field, so each symbol is cast to the signature
    // that sqlite3.h declares. Only the first missing name is reported; later ones are still
    // looked up, but leave problem as it is.
    const auto bind = [&](auto& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(::dlsym(handle, name));
        if (!function && all) {
            all = false;
            lib.problem = std::string("the SQLite library lacks ") + name + "; it is older than this program needs";
        }
    };
    bind(lib.open_v2, "sqlite3_open_v2");
    bind(lib.close_v2, "sqlite3_close_v2");
    bind(lib.prepare_v2, "sqlite3_prepare_v2");
    bind(lib.finalize, "sqlite3_finalize");
    bind(lib.step, "sqlite3_step");
    bind(lib.reset, "sqlite3_reset");
    bind(lib.clear_bindings, "sqlite3_clear_bindings");
    bind(lib.bind_int64, "sqlite3_bind_int64");
    bind(lib.bind_null, "sqlite3_bind_null");
    bind(lib.bind_text, "sqlite3_bind_text");
    bind(lib.bind_blob, "sqlite3_bind_blob");
    bind(lib.column_int64, "sqlite3_column_int64");
    bind(lib.column_type, "sqlite3_column_type");
    bind(lib.column_text, "sqlite3_column_text");
    bind(lib.column_blob, "sqlite3_column_blob");
    bind(lib.column_bytes, "sqlite3_column_bytes");
    bind(lib.exec, "sqlite3_exec");
    bind(lib.changes, "sqlite3_changes");
    bind(lib.busy_timeout, "sqlite3_busy_timeout");
    bind(lib.extended_result_codes, "sqlite3_extended_result_codes");
    bind(lib.errmsg, "sqlite3_errmsg");
    bind(lib.errstr, "sqlite3_errstr");
    bind(lib.system_errno, "sqlite3_system_errno");
    lib.loaded = all;
    return lib;
}

const SqliteLibrary& Sqlite() {
    // C++ initialises a local static once even when threads race here. A failed load is kept too,
    // so installing the library takes effect only after a restart.
    static const SqliteLibrary library = LoadSqliteLibrary("libsqlite3.so.0");
    return library;
}

} // namespace tk::store
