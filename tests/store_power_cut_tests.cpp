// A power cut in the middle of saving. A real file system keeps, after a cut, a file's contents as
// of its last sync and a folder's names as of the folder's last sync; of what came after, it may
// keep any part or nothing. The saves here run on the real disk while a layer below SQLite (and
// the store's own folder changes, which it reports) writes down every write, truncation, sync,
// creation, removal, link and rename. For a cut after each one of them, the files a disk could
// hold at that moment are built again in a scratch folder and opened as the program opens them:
// first with nothing kept past the last syncs, then with a random part of the rest kept (whole
// writes, torn ones in 512-byte sectors, a first part of a folder's changes).
//
// What it takes on trust: that a sync which returned success is on the disk (a drive that
// acknowledges a flush it has not made defeats any program); that a 512-byte sector is written
// whole or not at all; that a folder sync SQLite asks for succeeds once the folder has been
// opened (SQLite itself ignores a failure of the one after a journal's first sync); and that the
// file system keeps each folder's changes in order. File modes and the lock file are left out.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include "history/BuiltinDraws.h"
#include "store/DrawStore.h"

namespace tk {
namespace {

namespace fs = std::filesystem;

// One change to the file system, as the model needs it: the file or folder it concerns by number
// (0 is the test's own folder, which is taken to be on the disk already).
struct Event {
    enum Kind { Create, MakeFolder, Write, Truncate, SyncFile, SyncFolder, Unlink, Link, Rename } kind;
    Event(Kind k, int n, std::string nm = {}, int t = -1, int tf = -1, std::string tn = {})
        : kind(k), node(n), name(std::move(nm)), target(t), toFolder(tf), toName(std::move(tn)) {}
    int node = 0;         // the file, or the folder holding name
    std::string name;     // a name in the folder node
    int target = -1;      // Create, MakeFolder: the new node; Link, Rename: the node named
    int toFolder = -1;    // Link, Rename: the folder of the new name
    std::string toName;
    sqlite3_int64 offset = 0; // Write: where; Truncate: the new size
    std::string bytes;
};

struct Node {
    explicit Node(bool isFolder) : folder(isFolder) {}
    bool folder = false;
    std::string data, synced;
    std::vector<int> pending; // events since the last sync: writes and truncations, or a folder's name changes
    std::map<std::string, int> names, syncedNames;
};

// The file system as the running program sees it, and what a disk holds of it at each moment.
class Model {
public:
    Model() { nodes_.push_back(Node{true}); }

    void apply(const std::vector<Event>& log, int index) {
        const Event& e = log[static_cast<std::size_t>(index)];
        switch (e.kind) {
        case Event::Create:
        case Event::MakeFolder:
            nodes_.push_back(Node{e.kind == Event::MakeFolder});
            named(e.node, index)[e.name] = e.target;
            break;
        case Event::Write: {
            std::string& data = nodes_[static_cast<std::size_t>(e.node)].data;
            const std::size_t end = static_cast<std::size_t>(e.offset) + e.bytes.size();
            if (data.size() < end) data.resize(end, '\0');
            data.replace(static_cast<std::size_t>(e.offset), e.bytes.size(), e.bytes);
            nodes_[static_cast<std::size_t>(e.node)].pending.push_back(index);
            break;
        }
        case Event::Truncate:
            nodes_[static_cast<std::size_t>(e.node)].data.resize(static_cast<std::size_t>(e.offset), '\0');
            nodes_[static_cast<std::size_t>(e.node)].pending.push_back(index);
            break;
        case Event::SyncFile: {
            Node& n = nodes_[static_cast<std::size_t>(e.node)];
            n.synced = n.data;
            n.pending.clear();
            break;
        }
        case Event::SyncFolder: {
            Node& n = nodes_[static_cast<std::size_t>(e.node)];
            n.syncedNames = n.names;
            n.pending.clear();
            break;
        }
        case Event::Unlink: named(e.node, index).erase(e.name); break;
        case Event::Link: named(e.toFolder, index)[e.toName] = e.target; break;
        case Event::Rename:
            named(e.node, index).erase(e.name);
            named(e.toFolder, index)[e.toName] = e.target;
            break;
        }
    }

    // The node at a path below the root folder, -1 for none.
    int nodeAt(const std::vector<std::string>& parts) const {
        int node = 0;
        for (const std::string& part : parts) {
            const auto& names = nodes_[static_cast<std::size_t>(node)].names;
            const auto it = names.find(part);
            if (it == names.end()) return -1;
            node = it->second;
        }
        return node;
    }
    int nodeCount() const { return static_cast<int>(nodes_.size()); }

    // Writes what the disk holds into folder: what was synced, and with random, a part of the
    // rest chosen by it.
    void buildOnDisk(const std::vector<Event>& log, const std::string& folder, std::mt19937* random) const {
        build(log, 0, folder, random);
    }

private:
    std::map<std::string, int>& named(int folder, int index) {
        Node& n = nodes_[static_cast<std::size_t>(folder)];
        if (n.pending.empty() || n.pending.back() != index) n.pending.push_back(index);
        return n.names;
    }

    void build(const std::vector<Event>& log, int folder, const std::string& at, std::mt19937* random) const {
        const Node& dir = nodes_[static_cast<std::size_t>(folder)];
        std::map<std::string, int> names = dir.syncedNames;
        // A journalling file system writes a folder's changes in order: some first part of them.
        const std::size_t kept = random ? std::uniform_int_distribution<std::size_t>(0, dir.pending.size())(*random) : 0;
        for (std::size_t i = 0; i < kept; ++i) {
            const Event& e = log[static_cast<std::size_t>(dir.pending[i])];
            if ((e.kind == Event::Unlink || e.kind == Event::Rename) && e.node == folder) names.erase(e.name);
            if (e.kind == Event::Create || e.kind == Event::MakeFolder) names[e.name] = e.target;
            if ((e.kind == Event::Link || e.kind == Event::Rename) && e.toFolder == folder) names[e.toName] = e.target;
        }
        for (const auto& [name, node] : names) {
            const Node& n = nodes_[static_cast<std::size_t>(node)];
            const std::string path = at + "/" + name;
            if (n.folder) {
                fs::create_directory(path);
                build(log, node, path, random);
                continue;
            }
            std::string data = n.synced;
            for (int index : random ? n.pending : std::vector<int>{}) {
                const Event& e = log[static_cast<std::size_t>(index)];
                const int fate = std::uniform_int_distribution<int>(0, 2)(*random); // dropped, kept, torn
                if (fate == 0) continue;
                if (e.kind == Event::Truncate) {
                    data.resize(static_cast<std::size_t>(e.offset), '\0');
                    continue;
                }
                for (std::size_t from = 0; from < e.bytes.size();) {
                    const std::size_t absolute = static_cast<std::size_t>(e.offset) + from;
                    const std::size_t to = std::min(e.bytes.size(), from + 512 - absolute % 512);
                    if (fate == 1 || (*random)() % 2) {
                        if (data.size() < absolute + (to - from)) data.resize(absolute + (to - from), '\0');
                        data.replace(absolute, to - from, e.bytes, from, to - from);
                    }
                    from = to;
                }
            }
            std::ofstream(path, std::ios::binary) << data;
        }
    }

    std::vector<Node> nodes_;
};

// The running record: the model of the live file system, the log, and where each save returned.
struct Recorder {
    std::string root;
    Model live;
    std::vector<Event> log;
    int syncing = -1;           // the file whose sync is under way
    bool syncingRecorded = false;

    std::vector<std::string> partsOf(const std::string& path) const {
        std::vector<std::string> parts;
        if (path.compare(0, root.size() + 1, root + "/") != 0) return {"\x01"}; // outside: never found
        std::size_t at = root.size() + 1;
        while (at <= path.size()) {
            const std::size_t slash = std::min(path.find('/', at), path.size());
            parts.push_back(path.substr(at, slash - at));
            at = slash + 1;
        }
        return parts;
    }
    bool inside(const std::string& path) const { return path.compare(0, root.size() + 1, root + "/") == 0; }
    // The folder node holding path's last name, and that name; -1 when outside the root.
    std::pair<int, std::string> place(const std::string& path) const {
        if (!inside(path)) return {-1, {}};
        std::vector<std::string> parts = partsOf(path);
        const std::string name = parts.back();
        parts.pop_back();
        return {live.nodeAt(parts), name};
    }
    void add(Event e) {
        log.push_back(std::move(e));
        live.apply(log, static_cast<int>(log.size()) - 1);
    }
    int opened(const std::string& path) {
        if (!inside(path)) return -1;
        if (const int node = live.nodeAt(partsOf(path)); node >= 0) return node;
        const auto [folder, name] = place(path);
        if (folder < 0) return -1;
        const int node = live.nodeCount();
        add({Event::Create, folder, name, node});
        return node;
    }
    void made(const std::string& path, Event::Kind kind) {
        const auto [folder, name] = place(path);
        if (folder >= 0 && live.nodeAt(partsOf(path)) < 0) add({kind, folder, name, live.nodeCount()});
    }
    void removed(const std::string& path) {
        const auto [folder, name] = place(path);
        if (folder >= 0 && live.nodeAt(partsOf(path)) >= 0) add({Event::Unlink, folder, name});
    }
    void named(Event::Kind kind, const std::string& from, const std::string& to) {
        const auto [folder, name] = place(from);
        const auto [toFolder, toName] = place(to);
        const int node = inside(from) ? live.nodeAt(partsOf(from)) : -1;
        if (folder >= 0 && toFolder >= 0 && node >= 0) add({kind, folder, name, node, toFolder, toName});
    }
    // A store already on the disk when the run begins: its folder, its name and its contents synced.
    void adopt(const std::string& path, const std::string& bytes) {
        const std::string folder = fs::path(path).parent_path().string();
        made(folder, Event::MakeFolder);
        folderSynced(root);
        const int node = opened(path);
        Event write{Event::Write, node};
        write.bytes = bytes;
        add(std::move(write));
        add({Event::SyncFile, node});
        folderSynced(folder);
    }
    void folderSynced(const std::string& folder) {
        // SQLite syncs a folder after the file whose sync asked for it.
        if (syncing >= 0 && !syncingRecorded) {
            add({Event::SyncFile, syncing});
            syncingRecorded = true;
        }
        if (!inside(folder + "/x")) return;
        if (const int node = folder == root ? 0 : live.nodeAt(partsOf(folder)); node >= 0) add({Event::SyncFolder, node});
    }
};

Recorder* recorder = nullptr;
sqlite3_vfs* systemLayer = nullptr;
sqlite3_syscall_ptr systemOpenDirectory = nullptr;

struct RecordedFile {
    sqlite3_file base;
    sqlite3_file* real;
    int node;
};

sqlite3_file* realOf(sqlite3_file* f) { return reinterpret_cast<RecordedFile*>(f)->real; }
int nodeOf(sqlite3_file* f) { return reinterpret_cast<RecordedFile*>(f)->node; }

int fileClose(sqlite3_file* f) { return realOf(f)->pMethods->xClose(realOf(f)); }
int fileRead(sqlite3_file* f, void* to, int amount, sqlite3_int64 offset) {
    return realOf(f)->pMethods->xRead(realOf(f), to, amount, offset);
}
int fileWrite(sqlite3_file* f, const void* from, int amount, sqlite3_int64 offset) {
    const int rc = realOf(f)->pMethods->xWrite(realOf(f), from, amount, offset);
    if (rc == SQLITE_OK && nodeOf(f) >= 0) {
        Event e{Event::Write, nodeOf(f)};
        e.offset = offset;
        e.bytes.assign(static_cast<const char*>(from), static_cast<std::size_t>(amount));
        recorder->add(std::move(e));
    }
    return rc;
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size) {
    const int rc = realOf(f)->pMethods->xTruncate(realOf(f), size);
    if (rc == SQLITE_OK && nodeOf(f) >= 0) {
        Event e{Event::Truncate, nodeOf(f)};
        e.offset = size;
        recorder->add(std::move(e));
    }
    return rc;
}
int fileSync(sqlite3_file* f, int flags) {
    recorder->syncing = nodeOf(f);
    recorder->syncingRecorded = false;
    const int rc = realOf(f)->pMethods->xSync(realOf(f), flags);
    if (rc == SQLITE_OK && nodeOf(f) >= 0 && !recorder->syncingRecorded) recorder->add({Event::SyncFile, nodeOf(f)});
    recorder->syncing = -1;
    return rc;
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) { return realOf(f)->pMethods->xFileSize(realOf(f), size); }
int fileLock(sqlite3_file* f, int level) { return realOf(f)->pMethods->xLock(realOf(f), level); }
int fileUnlock(sqlite3_file* f, int level) { return realOf(f)->pMethods->xUnlock(realOf(f), level); }
int fileReserved(sqlite3_file* f, int* out) { return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out); }
int fileControl(sqlite3_file* f, int op, void* arg) { return realOf(f)->pMethods->xFileControl(realOf(f), op, arg); }
int fileSector(sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); }
int fileDevice(sqlite3_file* f) { return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f)); }

// The first version of the file methods: no shared memory and no memory mapping, neither of
// which the store uses, so every write passes through xWrite.
const sqlite3_io_methods recordedMethods = {1, fileClose, fileRead, fileWrite, fileTruncate, fileSync, fileSize, fileLock,
                                            fileUnlock, fileReserved, fileControl, fileSector, fileDevice,
                                            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

int vfsOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* f = reinterpret_cast<RecordedFile*>(file);
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    const int rc = systemLayer->xOpen(systemLayer, name, f->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        f->base.pMethods = nullptr;
        return rc;
    }
    f->base.pMethods = &recordedMethods;
    f->node = name ? recorder->opened(name) : -1;
    return rc;
}

int vfsDelete(sqlite3_vfs*, const char* name, int syncFolder) {
    recorder->removed(name); // before: the folder's sync, if asked for, comes inside the call
    return systemLayer->xDelete(systemLayer, name, syncFolder);
}

// The unix layer opens a folder only to sync it.
int openDirectory(const char* file, int* fd) {
    const int rc = reinterpret_cast<int (*)(const char*, int*)>(systemOpenDirectory)(file, fd);
    if (rc == SQLITE_OK) recorder->folderSynced(fs::path(file).parent_path().string());
    return rc;
}

void storeChanged(FolderChange change, const std::string& path, const std::string& to) {
    switch (change) {
    case FolderChange::CreatedFile: recorder->opened(path); break;
    case FolderChange::MadeFolder: recorder->made(path, Event::MakeFolder); break;
    case FolderChange::Linked: recorder->named(Event::Link, path, to); break;
    case FolderChange::Renamed: recorder->named(Event::Rename, path, to); break;
    case FolderChange::Removed: recorder->removed(path); break;
    case FolderChange::Synced: recorder->folderSynced(path); break;
    }
}

// Puts the recording layer in place for its lifetime.
class Recording {
public:
    explicit Recording(Recorder* r) {
        recorder = r;
        systemLayer = sqlite3_vfs_find(nullptr);
        layer_ = *systemLayer;
        layer_.zName = "tk-power-cut";
        layer_.szOsFile = static_cast<int>(sizeof(RecordedFile)) + systemLayer->szOsFile;
        layer_.xOpen = vfsOpen;
        layer_.xDelete = vfsDelete;
        systemOpenDirectory = systemLayer->xGetSystemCall(systemLayer, "openDirectory");
        ok_ = systemOpenDirectory && systemLayer->xSetSystemCall(systemLayer, "openDirectory",
                                                                 reinterpret_cast<sqlite3_syscall_ptr>(openDirectory)) == SQLITE_OK &&
              sqlite3_vfs_register(&layer_, 1) == SQLITE_OK;
        ObserveStoreFolderChanges(storeChanged);
    }
    ~Recording() {
        ObserveStoreFolderChanges(nullptr);
        sqlite3_vfs_register(systemLayer, 1);
        sqlite3_vfs_unregister(&layer_);
        systemLayer->xSetSystemCall(systemLayer, "openDirectory", systemOpenDirectory);
        recorder = nullptr;
    }
    bool ok() const { return ok_; }

private:
    sqlite3_vfs layer_{};
    bool ok_ = false;
};

Draw drawFor(int n, int salt = 0) {
    const int a = (n + salt) % 35 + 1;
    return Draw{{static_cast<std::uint8_t>(a + 4), static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(a + 2),
                 static_cast<std::uint8_t>(a + 1), static_cast<std::uint8_t>(a + 3)}};
}

std::string freshFolder(const char* what) {
    std::string pattern = (fs::temp_directory_path() / what).string() + "-XXXXXX";
    return fs::canonical(mkdtemp(pattern.data())).string();
}

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs saves, undos and an import on the store at starting (none: the first save makes it),
// then cuts the power after each event of the run.
void cutThroughSaves(const std::string& starting) {
    Recorder record;
    record.root = freshFolder("tk-power-cut");
    const std::string relative = "tarnwick-analyzer/draws.sqlite";
    const std::string path = record.root + "/" + relative;
    DrawHistory start = DrawHistory::builtin();
    std::string error;
    if (!starting.empty()) {
        fs::create_directories(fs::path(path).parent_path());
        fs::copy_file(starting, path);
        ASSERT_TRUE(LoadCurrentHistory(path, &start, &error)) << error;
    }
    const int n0 = start.TotalDraws;

    // The saves, and the history after each: a first save that makes the folder and the store
    // (or upgrades the store of the first layout), a second block, an import, undos, and a save
    // into a block that the undo emptied.
    std::vector<std::vector<Draw>> after{start.Archive};
    std::vector<int> returnedAt; // the log's length when each save returned
    int firstCut = 0;
    {
        Recording recording(&record);
        ASSERT_TRUE(recording.ok());
        if (!starting.empty()) record.adopt(path, bytesOf(path));
        firstCut = static_cast<int>(record.log.size());
        DrawStore store(path);
        const auto step = [&](bool done, const std::function<void(std::vector<Draw>&)>& change) {
            ASSERT_TRUE(done) << error;
            returnedAt.push_back(static_cast<int>(record.log.size()));
            after.push_back(after.back());
            change(after.back());
        };
        step(store.save(n0 + 1, drawFor(n0 + 1), &error), [&](auto& a) { a.push_back(drawFor(n0 + 1)); });
        step(store.save(n0 + 2, drawFor(n0 + 2), &error), [&](auto& a) { a.push_back(drawFor(n0 + 2)); });
        step(store.save(5, drawFor(5, 7), &error), [](auto& a) { a[4] = drawFor(5, 7); });
        step(store.saveAll({{840, drawFor(840, 3)}, {n0 + 3, drawFor(n0 + 3)}, {n0 + 4, drawFor(n0 + 4)}}, "import test.csv", &error),
             [&](auto& a) {
                 a[839] = drawFor(840, 3);
                 a.push_back(drawFor(n0 + 3));
                 a.push_back(drawFor(n0 + 4));
             });
        const std::vector<Draw> beforeImport = after[3];
        step(store.undo(1, 0, nullptr, &error), [&](auto& a) { a = beforeImport; }); // change 4, the import
        step(store.undo(0, 3, nullptr, &error), [&](auto& a) { a[4] = start.Archive[4]; }); // change 3, draw 5
        step(store.save(n0 + 3, drawFor(n0 + 3, 9), &error), [&](auto& a) { a.push_back(drawFor(n0 + 3, 9)); });
    }
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    int syncs = 0;
    for (const Event& e : record.log) syncs += e.kind == Event::SyncFile || e.kind == Event::SyncFolder;
    ASSERT_GT(syncs, 2 * static_cast<int>(returnedAt.size())) << "the layer saw too few syncs to show anything";

    // Cut after each event: first keeping nothing past the syncs, then three random parts of it.
    std::mt19937 random(20261223);
    int cuts = 0, inFlightKept = 0;
    const std::string scratch = freshFolder("tk-power-cut-disk");
    Model disk;
    for (int cut = 0; cut <= static_cast<int>(record.log.size()); ++cut) {
        if (cut > 0) disk.apply(record.log, cut - 1);
        if (cut < firstCut) continue;
        const int returned = static_cast<int>(std::upper_bound(returnedAt.begin(), returnedAt.end(), cut) - returnedAt.begin());
        for (int variant = 0; variant < 4; ++variant) {
            SCOPED_TRACE("cut after " + std::to_string(cut) + " of " + std::to_string(record.log.size()) + " events, " +
                         std::to_string(returned) + " saves returned, variant " + std::to_string(variant));
            for (const auto& entry : fs::directory_iterator(scratch)) fs::remove_all(entry.path());
            disk.buildOnDisk(record.log, scratch, variant ? &random : nullptr);
            ++cuts;
            const std::string copy = scratch + "/" + relative;
            std::string error;
            StoreSummary summary;
            ASSERT_TRUE(CheckStore(copy, &summary, &error)) << error;
            ASSERT_EQ(summary.integrity, summary.exists ? "ok" : "no file");
            DrawHistory history = DrawHistory::builtin();
            ASSERT_TRUE(LoadCurrentHistory(copy, &history, &error)) << error;
            // Every save that returned is there, and the one under way all or not at all.
            const bool done = history.Archive == after[static_cast<std::size_t>(returned)];
            const bool inFlight = returned + 1 < static_cast<int>(after.size()) &&
                                  history.Archive == after[static_cast<std::size_t>(returned) + 1];
            ASSERT_TRUE(done || inFlight) << "the history holds " << history.TotalDraws << " draws";
            inFlightKept += inFlight && !done;
            if (variant == 0 && cut % 8 == 0) {
                // What a cut leaves behind never stands in the way of the next save.
                DrawStore next(copy);
                ASSERT_TRUE(next.load(&history, &error)) << error;
                ASSERT_TRUE(next.save(history.TotalDraws + 1, drawFor(1), &error)) << error;
                ASSERT_TRUE(LoadCurrentHistory(copy, &history, &error)) << error;
                EXPECT_EQ(history.Archive.back(), drawFor(1));
            }
        }
    }
    std::printf("%zu events (%d syncs) in %zu saves, %d cuts, %d kept the save under way\n", record.log.size(), syncs,
                returnedAt.size(), cuts, inFlightKept);
    fs::remove_all(scratch);
    fs::remove_all(record.root);
}

TEST(StorePowerCut, EverySaveThatReturnedOutlivesACutAtAnyMoment) { cutThroughSaves(""); }

TEST(StorePowerCut, TheUpgradeOfAStoreOfTheFirstLayoutOutlivesACutAtAnyMoment) {
    cutThroughSaves(std::string(TK_FIXTURES) + "/store-layout1.sqlite");
}

} // namespace
} // namespace tk
