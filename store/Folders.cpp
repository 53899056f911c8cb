/*
 * Creates and closes off the folder that holds the draw store, and turns failed file access into
 * words for the user. PrepareStoreFolder drives the work: makeFolders creates what is missing and
 * syncs each new folder's parent through syncFolder, then ownership is checked and loose modes are
 * tightened. Those steps run in that order, because modes are changed only on a folder known to
 * exist and to belong to this user. Two file-level function pointers, set from outside, let tests
 * watch the changes and make syncs fail.
 */
#include "store/Folders.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tk::store {

// SQLite would follow the link and put the journal beside its target, where draws.lock guards
// nothing; and a save would write a file elsewhere with whatever mode it has there.
const char* const kStoreIsALink = "it is a symbolic link: the store must be a file of its own in its folder, beside its journal and lock, so that another "
               "name for the same file cannot be written unguarded (put the file itself there instead)";

// The mask drops the file type bits, so a regular file's 0100644 gives "0644"; at most four digits
// remain, which fit the buffer.
std::string modeText(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    // A slash at position 0 is kept, so "/draws.sqlite" gives "/" rather than an empty string,
    // while "/a/b" gives "/a".
    return path.substr(0, slash == 0 ? 1 : slash);
}

// The caller passes errno by value because the stat in here may overwrite it. If that stat fails
// too, the file's own mode is unknown and the switch below words the error.
std::string fileProblem(const std::string& path, int err, bool writing) {
    struct stat st {};
    const bool known = ::stat(path.c_str(), &st) == 0;
    if ((err == EACCES || err == EPERM) && known) {
        if (st.st_uid != geteuid()) return "the file belongs to another user";
        // The owner bits alone decide here, since the line above has already returned for a file
        // of another user.
        const bool read = st.st_mode & S_IRUSR, write = st.st_mode & S_IWUSR;
        if (!read && !write) return "its mode (" + modeText(st.st_mode) + ") lets no one read or write it";
        if (!read) return "its mode (" + modeText(st.st_mode) + ") does not let this user read it";
        if (writing && !write) return "the file is read-only (mode " + modeText(st.st_mode) + ")";
    }
    switch (err) {
    case EACCES:
    case EPERM: return "permission denied on the way to the file (a folder above it is closed to this user)";
    case EROFS: return "the disk is read-only";
    default: return std::strerror(err);
    }
}

std::string folderProblem(const std::string& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0 && !(st.st_mode & S_IWUSR))
        return "the folder " + folder + " is read-only (mode " + modeText(st.st_mode) + "), and a save writes a journal file beside the store";
    return "this user may not create files in the folder " + folder + ", and a save writes a journal file beside the store";
}

namespace {
FolderChangeObserver folderObserver = nullptr; // the tests' view of the folder changes
FolderSyncFault folderSyncFault = nullptr;      // the tests' failing syncs
} // namespace

void told(FolderChange change, const std::string& path, const std::string& to) {
    if (folderObserver) folderObserver(change, path, to);
}

bool syncFolder(const std::string& folder) {
    // An injected fault sets errno as a failed fsync could, so callers build their message the
    // same way for both.
    if (folderSyncFault && folderSyncFault(folder)) {
        errno = EIO;
        return false;
    }
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    if (ok) told(FolderChange::Synced, folder);
    return ok;
}

// Works from the top down by calling itself on the parent first. With only /a present, "/a/b/c"
// makes /a/b and syncs /a, then makes /a/b/c and syncs /a/b. The recursion ends at a folder that
// exists, at the root or at a bare name.
bool makeFolders(const std::string& folder, std::string* failed) {
    if (folder.empty()) return true;
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        *failed = folder + " is not a folder";
        return false;
    }
    const std::size_t slash = folder.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !makeFolders(folder.substr(0, slash), failed)) return false;
    if (::mkdir(folder.c_str(), 0700) != 0) {
        // Another process may have made it since the stat above. EEXIST does not prove that it is
        // a folder, so PrepareStoreFolder looks again afterwards.
        if (errno == EEXIST) return true;
        *failed = "the folder " + folder + " cannot be created (" + std::strerror(errno) + ")";
        return false;
    }
    told(FolderChange::MadeFolder, folder);
    if (!syncFolder(folderOf(folder))) {
        *failed = "the folder " + folder + " was created but could not be synced to the disk (" + std::strerror(errno) + ")";
        return false;
    }
    return true;
}

} // namespace tk::store

namespace tk {

using namespace store;

std::string DefaultStoreFolder() {
    // The XDG rules say a relative XDG_DATA_HOME is to be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return std::string(xdg) + "/tarnwick-analyzer";
    std::string home;
    if (const char* h = std::getenv("HOME"); h && h[0] == '/')
        home = h;
    else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
        home = pw->pw_dir;
    return home + "/.local/share/tarnwick-analyzer";
}

std::string DefaultStorePath() { return DefaultStoreFolder() + "/draws.sqlite"; }

void ObserveStoreFolderChanges(FolderChangeObserver observer) { folderObserver = observer; }
void InjectStoreFolderSyncFaults(FolderSyncFault fails) { folderSyncFault = fails; }

bool PrepareStoreFolder(const std::string& storePath, std::vector<std::string>* notes, std::string* error) {
    const std::string folder = folderOf(storePath);
    if (!makeFolders(folder, error)) return false;
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        *error = "the folder " + folder + " cannot be used (" + (S_ISDIR(st.st_mode) ? std::strerror(errno) : "it is not a folder") + ")";
        return false;
    }
    if (st.st_uid != geteuid()) {
        *error = "the folder " + folder + " belongs to another user";
        return false;
    }
    // Only group and other bits trigger a change: 0500 stays as it is, while 0755 on the folder
    // becomes 0700. A failed chmod adds a note but does not make the preparation fail.
    const auto tighten = [&](const std::string& p, const struct stat& s, mode_t mode, const char* what) {
        if (!(s.st_mode & 077)) return;
        if (::chmod(p.c_str(), mode) == 0)
            notes->push_back(std::string("the ") + what + " " + p + " was open to other users (mode " + modeText(s.st_mode) +
                             "); it is now " + modeText(mode) + ".");
        else
            notes->push_back(std::string("the ") + what + " " + p + " is open to other users (mode " + modeText(s.st_mode) +
                             ") and could not be closed to them: " + std::strerror(errno) + ".");
    };
    tighten(folder, st, 0700, "folder");
    // lstat keeps a symbolic link from passing as a regular file, as chmod would follow it and
    // change the target. A file that does not exist yet is passed over.
    for (const std::string& file : {storePath, storePath + "-journal"})
        if (::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid()) tighten(file, st, 0600, "file");
    return true;
}

} // namespace tk
