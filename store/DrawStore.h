#pragma once
// The user's draw store: the draws that differ from or extend the built-in history, kept in one
// SQLite file and laid over the built-in history at start-up. Plain C++ without UI includes; all
// SQL and file handling of the program lives behind this header, in the files of store/ each with
// its own part: Sqlite (the connection, statements and the wording of SQLite's failures),
// FileFormat (header, schema, layouts and the upgrade), Blocks (the stored draws and their
// digest), ChangeLog (the log and undo), Folders (the data folder and its syncs), Transaction
// (one durable write, and the making of a new store), Reading (start-up, check and log), and this
// facade. InstanceLock guards the store against a second writer.
#include <optional>
#include <string>
#include <vector>

#include "history/Draw.h"
#include "history/DrawHistory.h"
#include "history/StoredDraw.h"

namespace tk {

// The layout this program writes; a file of a later layout is refused, never rewritten. A store of
// layout 1 (the first release: draws only) is read as it is and upgraded by the first save.
constexpr int kStoreSchemaVersion = 2;

// $XDG_DATA_HOME/tarnwick-analyzer, or ~/.local/share/tarnwick-analyzer without it.
std::string DefaultStoreFolder();
// The store file of the program: draws.sqlite in DefaultStoreFolder().
std::string DefaultStorePath();

// One draw of a logged change: its numbers before and after. No numbers before: the change
// appended the draw; none after: it took the draw away again (an undo of an append).
struct LoggedDraw {
    int number = 0;
    std::optional<Draw> before, after;
    friend bool operator==(const LoggedDraw&, const LoggedDraw&) = default;
};

// One entry of the change log: a save, an import or an undo, with the draws it changed.
struct StoreChange {
    int id = 0;          // 1, 2, ... in the order of the changes
    std::string made;    // "YYYY-MM-DD HH:MM:SS UTC"
    std::string source;  // kDataEntrySource, "import FILE", "undo of change N"
    std::vector<LoggedDraw> draws;
};

// What a store holds, as `check` reports it.
struct StoreSummary {
    bool exists = false;       // false: no file yet; the history is the built-in one
    int schemaVersion = 0;
    int changedDraws = 0;      // stored rows for draws 1..1000
    int appendedDraws = 0;     // stored rows past the built-in history
    int totalDraws = 0;        // the newest draw of the current history
    std::string integrity;     // SQLite's integrity check: "ok" for a sound file
    int loggedChanges = 0;     // entries in the change log
};

// Where a change came from, as the change log tells it.
inline constexpr const char* kDataEntrySource = "data entry";

// The current history, built-in plus stored, with the year table built. A missing file gives the
// built-in history. False, with a message naming the file and what is wrong, when the store
// cannot be used; *history is then left as it was. Reading never changes the file.
bool LoadCurrentHistory(const std::string& path, DrawHistory* history, std::string* error);

// The rows of the store in draw order, validated as LoadCurrentHistory does.
bool ReadStoredDraws(const std::string& path, std::vector<StoredDraw>* rows, std::string* error);

// Full check of the file for `check` and for tests: SQLite's integrity check plus validation,
// the checksums of the change log included.
bool CheckStore(const std::string& path, StoreSummary* summary, std::string* error);

// The newest entries of the change log (all of them for newest 0), newest first. The whole store
// is checked first, as CheckStore checks it, so that no part of a damaged log is shown as if it
// were the log. No store, or one of the first layout, has an empty log.
bool ReadChangeLog(const std::string& path, int newest, std::vector<StoreChange>* changes, std::string* error);

// Makes the store's folder (owner only, each new folder synced into its parent) and checks that
// it belongs to this user. A folder or store file open to other users is closed to them, with a
// sentence in *notes for each. False, with a message, when the folder cannot be had.
bool PrepareStoreFolder(const std::string& storePath, std::vector<std::string>* notes, std::string* error);

// Tests: each change the store makes to its folders itself, beside what SQLite writes, told once
// it is made (path, and for a link or rename the new name in to). The power-cut test follows
// the file system with it. The record of the last commit (CommitRecord.h) is left out: it is
// synced whole before it takes its name, and a record lost or behind the store is no damage.
enum class FolderChange { CreatedFile, MadeFolder, Linked, Renamed, Removed, Synced };
using FolderChangeObserver = void (*)(FolderChange change, const std::string& path, const std::string& to);
void ObserveStoreFolderChanges(FolderChangeObserver observer);
// Tests: the store's own folder syncs for which fails returns true fail with EIO, unmade.
using FolderSyncFault = bool (*)(const std::string& folder);
void InjectStoreFolderSyncFaults(FolderSyncFault fails);

// The store for one run of the program. Its load decides whether it may write: after a failed
// load every save is refused, so a file that could not be read stays byte for byte as it was.
class DrawStore {
public:
    explicit DrawStore(std::string path) : path_(std::move(path)) {}

    const std::string& path() const { return path_; }

    // LoadCurrentHistory, remembering the outcome. It reads only what start-up needs, so that the
    // first frame does not wait for the check of the whole file: verify() does that afterwards.
    bool load(DrawHistory* history, std::string* error);
    // CheckStore after a successful load; on failure the store is treated as a failed load from
    // then on (every save refused). Every save, import and undo checks the whole store again in
    // its own transaction before it writes, so nothing is written into a store that fails this.
    bool verify(std::string* error);
    // Writes one draw in one durable transaction, creating the folder (owner only) and the file
    // when missing. A draw equal to its built-in entry removes the stored row instead.
    // Each write returns true once the change is stored. When the disk reported an error after
    // the commit point, while making it durable, it is stored all the same: true, durable()
    // false, and *error says so (stored, and how it could still be lost). False: nothing changed.
    bool save(int number, const Draw& draw, std::string* error);
    // Several draws in one transaction: all are written or none. Each save is one entry of the
    // change log, written in the same transaction; source says where it came from (an import
    // file's name); the one-argument form is the data-entry window's.
    bool saveAll(const std::vector<StoredDraw>& rows, std::string* error) { return saveAll(rows, kDataEntrySource, error); }
    bool saveAll(const std::vector<StoredDraw>& rows, const std::string& source, std::string* error);

    // Takes back the newest count changes of the log, or with onlyChange > 0 that one change, in
    // one transaction that is itself a change of the log (so an undo can be undone); *done is its
    // entry. Refused, naming the draw, when a draw is no longer as the change left it because a
    // later change, not taken back with it, changed it again.
    bool undo(int count, int onlyChange, StoreChange* done, std::string* error);

    // After a save, saveAll or undo that returned true: false when the disk reported an error
    // while making it durable (see save).
    bool durable() const { return durable_; }

    // Tests: how long a write waits for another program's lock before it gives up.
    void setBusyTimeoutMs(int ms) { busyTimeoutMs_ = ms; }

private:
    std::string path_;
    bool loadFailed_ = false;
    bool durable_ = true;
    int busyTimeoutMs_ = 2000;
};

} // namespace tk
