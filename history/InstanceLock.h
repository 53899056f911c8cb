#pragma once
// The lock that marks a running program for this user. The program holds it for its whole run;
// tarnwick-history's import takes it too, so that a bulk import never races the program's own
// saves (the program would not see the imported draws and could overwrite them). Plain POSIX.
#include <string>

namespace tk {

inline constexpr const char* kProgramLockName = "tarnwick-analyzer";

// $XDG_RUNTIME_DIR/NAME-UID.lock, or /tmp/NAME-UID.lock without a usable runtime folder.
std::string InstanceLockPath(const std::string& name);

// True when this process now holds the lock (until it ends). The lock dies with the process, so
// a crashed holder never blocks the next one. True also when no lock file can be made at all:
// better a second window than no program.
bool AcquireInstanceLock(const std::string& name);

} // namespace tk
