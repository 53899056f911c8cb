#pragma once
// The change log: one entry per save, import or undo, and one row per draw it changed with the
// numbers before and after, each with a checksum of its own; the digest row counts the entries
// and logged draws and names the newest entry, so that an entry taken away whole is damage too.
// Entries are written in the same transaction as the change they record. Undo is planned here
// from the log, and refused where the draws are no longer as the change left them.
#include <optional>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "store/DrawStore.h"
#include "store/Transaction.h"

namespace tk::store {

// A draw in one integer for the change log, six bits a number; -1 stands for no draw.
sqlite3_int64 packDraw(const std::optional<Draw>& d);
std::optional<Draw> unpackDraw(sqlite3_int64 packed);
sqlite3_int64 changeChecksum(sqlite3_int64 id, const std::string& made, const std::string& source);
sqlite3_int64 changedDrawChecksum(sqlite3_int64 change, sqlite3_int64 number, sqlite3_int64 before, sqlite3_int64 after);

// Compares the change log with what the digest row says of it: how many entries it holds, the
// id of the newest and, with countDraws, how many logged draws.
bool logDigestMatches(sqlite3* db, bool countDraws, std::string* reason);

// Reads the whole change log with its draws, newest first, and verifies all of it: every
// checksum, each entry's draws in order and each once, and the entries and draws read against
// what the digest counts, so that a log cut short, by a deleted row or a damaged page, is refused.
bool readLog(sqlite3* db, std::vector<StoreChange>* changes, std::string* reason);

// The log entry of a change, inside the caller's transaction, after the blocks are written.
bool logChange(sqlite3* db, const std::vector<LoggedDraw>& changes, const std::string& source, const std::string& denied,
               std::string* reason, StoreChange* written = nullptr);

// Takes back the newest changes of the log, or with onlyId that one change, as one new change
// (see DrawStore::undo).
TransactionBody undoChanges(int newest, int onlyId, StoreChange* done);

} // namespace tk::store
