/*
 * Builds a lock file path from a name and the user id, then takes an exclusive flock on it without
 * waiting.
 */
#include "history/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>

namespace tk {

std::string InstanceLockPath(const std::string& name) {
    std::string dir = "/tmp";
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/' && access(runtime, W_OK) == 0)
        dir = runtime;
    return dir + "/" + name + "-" + std::to_string(getuid()) + ".lock";
}

bool AcquireInstanceLock(const std::string& name) {
    const std::string path = InstanceLockPath(name);
    // O_CLOEXEC keeps a program started from this one from inheriting the descriptor and holding
    // the lock on.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return true;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    return true; // the descriptor stays open for the life of the process
}

} // namespace tk
