#pragma once
// The user's draw store: the draws that differ from or extend the built-in history, kept in one
// SQLite file and laid over the built-in history at start-up. Plain C++ without UI includes; all
// SQL and file handling of the program lives behind this header.
#include <string>
#include <vector>

#include "history/Draw.h"
#include "history/DrawHistory.h"

namespace tk {

// The layout this program writes; a file of a later layout is refused, never rewritten.
constexpr int kStoreSchemaVersion = 1;

// $XDG_DATA_HOME/tarnwick-analyzer, or ~/.local/share/tarnwick-analyzer without it.
std::string DefaultStoreFolder();
// The store file of the program: draws.sqlite in DefaultStoreFolder().
std::string DefaultStorePath();

struct StoredDraw {
    int number = 0; // draw number 1..kMaxDraws
    Draw draw;
    friend bool operator==(const StoredDraw&, const StoredDraw&) = default;
};

// What a store holds, as `check` reports it.
struct StoreSummary {
    bool exists = false;       // false: no file yet; the history is the built-in one
    int schemaVersion = 0;
    int changedDraws = 0;      // stored rows for draws 1..1000
    int appendedDraws = 0;     // stored rows past the built-in history
    int totalDraws = 0;        // the newest draw of the current history
    std::string integrity;     // SQLite's integrity check: "ok" for a sound file
};

// The current history, built-in plus stored, with the year table built. A missing file gives the
// built-in history. False, with a message naming the file and what is wrong, when the store
// cannot be used; *history is then left as it was. Reading never changes the file.
bool LoadCurrentHistory(const std::string& path, DrawHistory* history, std::string* error);

// The rows of the store in draw order, validated as LoadCurrentHistory does.
bool ReadStoredDraws(const std::string& path, std::vector<StoredDraw>* rows, std::string* error);

// Full check of the file for `check` and for tests: SQLite's integrity check plus validation.
bool CheckStore(const std::string& path, StoreSummary* summary, std::string* error);

// The store for one run of the program. Its load decides whether it may write: after a failed
// load every save is refused, so a file that could not be read stays byte for byte as it was.
class DrawStore {
public:
    explicit DrawStore(std::string path) : path_(std::move(path)) {}

    const std::string& path() const { return path_; }

    // LoadCurrentHistory, remembering the outcome.
    bool load(DrawHistory* history, std::string* error);
    // Writes one draw in one durable transaction, creating the folder (owner only) and the file
    // when missing. A draw equal to its built-in entry removes the stored row instead.
    bool save(int number, const Draw& draw, std::string* error);
    // Several draws in one transaction: all are written or none.
    bool saveAll(const std::vector<StoredDraw>& rows, std::string* error);

    // Tests: how long a write waits for another program's lock before it gives up.
    void setBusyTimeoutMs(int ms) { busyTimeoutMs_ = ms; }

private:
    std::string path_;
    bool loadFailed_ = false;
    int busyTimeoutMs_ = 2000;
};

} // namespace tk
