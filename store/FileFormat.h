#pragma once
// The file format: what makes a file a draw store of this program and of which layout. The
// header's fields are read before SQLite opens the file, so that a file of another program, of
// a newer layout or in write-ahead mode is refused without SQLite touching it or what lies
// beside it; the schema is compared whole with the one this program makes, so that nothing
// someone added is ever run; and layout 1 (the first release's, draws only) is read as it is and
// upgraded in the transaction of the first change that needs it.
#include <cstdint>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "store/Sqlite.h"

namespace tk::store {

// The fields of the file's first 100 bytes that decide whether it is ours, read before SQLite
// opens it: opening would roll back a journal or fold a write-ahead log into the file, and a
// file this program refuses must stay exactly as it is, with whatever lies beside it.
struct Header {
    int version = 0;
    std::uint32_t applicationId = 0;
    bool writeAheadLog = false;
    std::uint32_t changeCounter = 0; // SQLite counts every committed write transaction here
};
bool readHeader(const std::string& path, Header* header, std::string* reason);
// True when the header is that of a store of ours that this version reads; otherwise the reason.
bool acceptHeader(const Header& h, std::string* reason);

// Makes the tables and header fields of a new store of the current layout; false with *rc.
bool createCurrentLayout(sqlite3* db, int* rc);

// The objects of a database as lines "type name table sql", sorted.
std::vector<std::string> schemaOf(sqlite3* db, int* rc);
// True when the database holds exactly the objects of the given layout; otherwise the reason.
bool schemaIs(sqlite3* db, int layout, std::string* reason);

// SQLite's own check of the file (whole, or the draws table alone for a quick one); false with
// "the file is damaged (...)" unless it finds the file sound. *integrity: what it said.
bool checkIntegrity(sqlite3* db, bool whole, std::string* integrity, std::string* reason);

// Inside the caller's transaction, before any change: the store must be exactly one of our
// layouts and pass everything `check` verifies (SQLite's check, every block and the digest,
// and the whole change log), since a change written into a damaged store would hide its damage
// under a new digest, or act on a log that no longer says what was done. Layout 1 is upgraded
// on the spot, in the same transaction as the change that needs it.
bool requireSoundStore(sqlite3* db, const std::string& denied, std::string* reason);

// Opens a store for reading. Read-only, so that reading never changes the file; only when SQLite
// finds the journal of a save that a crash cut short, which a read-only connection may not roll
// back, is the file opened for writing, and the rollback restores its last committed state.
// The header has been checked by then, so the file is one of ours. *schema: as schemaOf.
int openForReading(Database* db, const std::string& path, std::vector<std::string>* schema);

} // namespace tk::store
