#pragma once
// The store's folders and what this program does to them beside SQLite: the data folder made
// owner-only and each new folder synced into its parent, a folder synced so its entries reach
// the disk, and the words for a file or folder that keeps this user out. Every change made here
// is told to the tests' observer (ObserveStoreFolderChanges), which the power-cut test follows.
#include <string>

#include <sys/types.h>

#include "store/DrawStore.h"

namespace tk::store {

// A file mode as four octal digits, "0644".
std::string modeText(mode_t mode);
// The folder holding path ("." for a bare name).
std::string folderOf(const std::string& path);

// Why opening the file at path failed with err, naming the real cause: a mode that keeps this
// user out is not the same thing as a read-only file.
std::string fileProblem(const std::string& path, int err, bool writing);
// A save writes a journal beside the store, so a folder that takes no new files stops it.
std::string folderProblem(const std::string& folder);

// The refusal of a store path that is a symbolic link.
extern const char* const kStoreIsALink;

// Tells the tests' observer of a change just made.
void told(FolderChange change, const std::string& path, const std::string& to = {});
// A folder's entries reach the disk only when the folder itself is synced; errno on failure.
bool syncFolder(const std::string& folder);
// Creates every missing folder on the way, owner only, as the XDG base directory rules ask, each
// synced into its parent so that it survives a power cut with the store made inside it.
bool makeFolders(const std::string& folder, std::string* failed);

} // namespace tk::store
