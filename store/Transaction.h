#pragma once
// Durability: every change of the store is one write transaction, committed with the journal's
// deletion and synced with its folder, so that it is on the disk once it returns and a crash or
// power cut leaves all of it or none. A new store is made whole under a name of its own and
// given its final name only once it holds its first change, so that a first save that fails
// leaves no file at all. Before a change touches an existing store the whole store is checked
// (requireSoundStore), and the journal's folder is synced before the commit; a failure after
// the commit point is told as such (Written::NotDurable): the change is stored.
#include <functional>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "store/DrawStore.h"

namespace tk::store {

// The work of one write transaction: given the open database and the cause to name for a refused
// permission; false, with the reason, rolls everything back.
using TransactionBody = std::function<bool(sqlite3* db, const std::string& denied, std::string* reason)>;

// What became of a write: not stored (nothing changed), stored, or stored but with an error
// from the disk after the commit point (the sync of the folder after the journal's deletion, a
// lock call), so that it could still be lost at a power cut. *reason names the failure.
enum class Written { No, Yes, NotDurable };

// Runs body in one transaction on the file at target, which holds a store of ours or, when
// fresh, is an empty file about to become one, and commits it durably. The caller records the
// commit (recordCommit) once the store has its final name.
Written writeTransaction(const std::string& target, bool fresh, int busyTimeoutMs, const TransactionBody& body, std::string* reason);

// Whether the existing store at path may be opened for writing: 0, ENOENT when there is none, or
// another value with the reason. The file is opened first by us, so that a refused permission is
// told for what it is, and its header read, so that a file of another program or a newer layout,
// or one older than its record of the last commit or with a journal that does not belong to it,
// is not even opened by SQLite.
int mayWriteExisting(const std::string& path, std::string* reason);

// Runs body on the store at path, making a new store when there is none (see above), and
// records the commit beside it (see CommitRecord.h).
Written saveInto(const std::string& path, int busyTimeoutMs, const TransactionBody& body, std::string* reason);

} // namespace tk::store
