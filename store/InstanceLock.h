#pragma once
// The lock that guards the draw store. The program holds it for its whole run; tarnwick-history
// takes it for every command that writes, so that a bulk change never races the program's own
// saves (the program would not see the imported draws and could overwrite them). It lies beside
// the store in the user's own data folder, so that it guards the store whatever the environment
// says, and no other user can hold it or put something else in its place. Plain POSIX.
#include <string>
#include <vector>

namespace tk {

// What the holder writes into the lock file, so that a start that finds the lock taken can say
// by whom: the program, or the tarnwick-history command by its name ("import", "undo").
inline constexpr const char* kProgramHolder = "program";

// The lock file of the store at storePath: draws.lock in the same folder.
std::string StoreLockPath(const std::string& storePath);

class StoreLock {
public:
    enum class State {
        Held,      // this process holds it until the object goes (or the process ends)
        Taken,     // another process holds it: holder() says which
        Unusable,  // no lock can be had: problem() says why; nothing may write the store
    };

    // Makes the store's folder when missing (see PrepareStoreFolder), then takes the lock without
    // waiting. The lock dies with its holder, so a crashed holder never blocks the next one.
    StoreLock(const std::string& storePath, const std::string& holder);
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    State state() const { return state_; }
    bool held() const { return state_ == State::Held; }
    // Taken: kProgramHolder or the command name the other holder wrote; empty when unknown.
    const std::string& holder() const { return holder_; }
    // Unusable: why, as a sentence part naming the file or folder.
    const std::string& problem() const { return problem_; }
    // The store's folder, where the lock lies.
    const std::string& folder() const { return folder_; }
    // Sentences about what was mended on the way (loose modes tightened), for standard error.
    const std::vector<std::string>& notes() const { return notes_; }

private:
    State state_ = State::Unusable;
    int fd_ = -1;
    std::string folder_, holder_, problem_;
    std::vector<std::string> notes_;
};

} // namespace tk
