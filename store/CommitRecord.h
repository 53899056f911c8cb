#pragma once
// The record of the last commit: a small file beside the store (draws.sqlite.committed) naming
// the newest change and SQLite's change counter as the program last committed them. Checked
// before SQLite opens the store, it tells two kinds of damage that leave a store sound in
// itself: an older copy of the whole store put back (a backup restored, a sync tool), whose
// counter is behind the record's, and a journal put back beside it, which SQLite would roll
// back, silently undoing committed changes: the journal holds the first page as it was before
// its own transaction, and that page's counter is behind the record's when the transaction is
// older than the last commit. Both are refused as damage, with file and journal left as they
// are. A record behind the store is no damage: a crash between a commit and its record leaves
// it so, and another program's write to the file moves the counter on without it.
#include <cstdint>
#include <string>

namespace tk::store {

// The record's path for the store at storePath.
std::string CommitRecordPath(const std::string& storePath);

// Whether the store at storePath, whose header says counter, and the journal beside it agree
// with the record; no record is agreement. False with the reason.
bool agreesWithRecord(const std::string& storePath, std::uint32_t counter, std::string* reason);

// Writes the record after a commit to the store at storePath: whole under a name of its own,
// synced, then renamed over the old one, so that a crash leaves the old record or the new one.
// A record that cannot be written is left behind the store, which is safe; so is failing here.
void recordCommit(const std::string& storePath);

} // namespace tk::store
