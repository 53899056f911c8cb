#include "store/Sqlite.h"

#include <cerrno>
#include <cstring>

namespace tk::store {

std::string reasonOf(sqlite3* db, int rc, const std::string& denied) {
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

} // namespace tk::store
