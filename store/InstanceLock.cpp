#include "store/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "store/DrawStore.h"

namespace tk {

std::string StoreLockPath(const std::string& storePath) {
    const std::size_t slash = storePath.find_last_of('/');
    return (slash == std::string::npos ? std::string("./") : storePath.substr(0, slash + 1)) + "draws.lock";
}

namespace {

// The holder's word, which it writes just after taking the lock: a reader that comes in between
// waits a moment for it.
std::string holderOf(int fd) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        char text[64];
        const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
        if (got > 0) {
            // Only the letters of a command name: the word is shown to the user.
            std::string word;
            for (ssize_t i = 0; i < got && ((text[i] >= 'a' && text[i] <= 'z') || text[i] == '-'); ++i) word += text[i];
            if (!word.empty()) return word;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return {};
}

} // namespace

StoreLock::StoreLock(const std::string& storePath, const std::string& holder) {
    const std::string path = StoreLockPath(storePath);
    folder_ = path.substr(0, path.size() - std::strlen("/draws.lock"));
    if (!PrepareStoreFolder(storePath, &notes_, &problem_)) return;
    // No following of a link and no waiting on a pipe: whatever else sits at the path is refused.
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd_ < 0) {
        const int err = errno;
        struct stat st {};
        if (err == ELOOP || (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)))
            problem_ = "the lock file " + path + " is a symbolic link";
        else if (err == EISDIR)
            problem_ = "the lock file " + path + " is a folder";
        else
            problem_ = "the lock file " + path + " cannot be opened (" + std::strerror(err) + ")";
        return;
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        problem_ = "the lock file " + path + " is not a regular file";
        return;
    }
    if (st.st_uid != geteuid()) {
        problem_ = "the lock file " + path + " belongs to another user";
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            state_ = State::Taken;
            holder_ = holderOf(fd_);
        } else {
            problem_ = "the lock file " + path + " cannot be locked (" + std::strerror(errno) + ")";
        }
        return;
    }
    // The same holder as last time finds its word already there and leaves the file alone: emptying
    // it frees its block and the write takes one again, half a millisecond of the program's start.
    const std::string word = holder + "\n";
    char old[64];
    const ssize_t got = ::pread(fd_, old, sizeof old, 0);
    const bool already = got == static_cast<ssize_t>(word.size()) && std::memcmp(old, word.data(), word.size()) == 0;
    if (!already && (::ftruncate(fd_, 0) != 0 || ::pwrite(fd_, word.data(), word.size(), 0) != static_cast<ssize_t>(word.size()))) {
        problem_ = "the lock file " + path + " cannot be written (" + std::strerror(errno) + ")";
        return;
    }
    state_ = State::Held;
}

StoreLock::~StoreLock() {
    if (fd_ >= 0) ::close(fd_);
}

} // namespace tk
