/*
 * Turns SQLite result codes into messages for the user and offers two small helpers for running
 * SQL. exec and singleInt hand the raw code back through *rc, and a caller passes it on to
 * reasonOf together with the connection. reasonOf goes from the most specific source to the
 * vaguest: the library's load problem, SQLite's own meaning, the system's errno, then a general
 * phrase for the code.
 */
#include "store/Sqlite.h"

#include <cerrno>
#include <cstring>

#include <sys/resource.h>

namespace tk::store {

std::string reasonOf(sqlite3* db, int rc, const std::string& denied) {
    // This comes first because without the library the function pointers used below may be null.
    if (!Sqlite().loaded) return Sqlite().problem;
    // Extended codes carry their primary code in the low byte: SQLITE_IOERR_WRITE is 778, and 778
    // & 0xff is 10, SQLITE_IOERR.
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
    default: return db ? Sqlite().errmsg(db) : Sqlite().errstr(rc);
    }
    switch (db ? Sqlite().system_errno(db) : 0) {
    case EACCES:
    case EPERM: return denied.empty() ? "permission denied" : denied;
    case EROFS: return "the disk is read-only";
    case ENOSPC:
    case EDQUOT: return "the disk is full";
    case EFBIG: return "the file would grow past the size this system allows";
    default: break;
    }
    // Reached when errno is zero or has no phrase of its own; SQLITE_IOERR and SQLITE_PERM go on
    // to the strerror text.
    switch (rc & 0xff) {
    case SQLITE_READONLY: return denied.empty() ? "the store cannot be written" : denied;
    case SQLITE_FULL: return "the disk is full";
    case SQLITE_CANTOPEN: return "the file cannot be opened or created";
    default: break;
    }
    const int sys = db ? Sqlite().system_errno(db) : 0;
    if (sys) return std::string("reading or writing the disk failed (") + std::strerror(sys) + ")";
    // SQLite does not always keep the reason of a failed write (a first write of a new file at
    // the size limit is one); a limit on file sizes is then the likely one, and worth naming.
    rlimit limit{};
    if ((rc & 0xff) == SQLITE_IOERR && getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        return "reading or writing the disk failed, most likely at the size limit this system sets on the files of this program (" +
               std::to_string(static_cast<unsigned long long>(limit.rlim_cur)) + " bytes)";
    return "reading or writing the disk failed";
}

bool exec(sqlite3* db, const char* sql, int* rc) {
    *rc = Sqlite().exec(db, sql, nullptr, nullptr, nullptr);
    return *rc == SQLITE_OK;
}

bool singleInt(sqlite3* db, const char* sql, sqlite3_int64* value, int* rc) {
    Statement st(db, sql);
    if (!st.ok()) {
        *rc = st.prepareResult();
        return false;
    }
    *rc = st.step();
    // An empty result ends here with SQLITE_DONE in *rc and *value untouched.
    if (*rc != SQLITE_ROW) return false;
    *value = st.integer(0);
    *rc = SQLITE_OK;
    return true;
}

} // namespace tk::store
