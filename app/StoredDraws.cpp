#include "app/StoredDraws.h"

#include <memory>

#include "history/DrawHistory.h"
#include "store/DrawStore.h"
#include "store/InstanceLock.h"
#include "history/SaveDraw.h"
#include "platform/Window.h"

namespace tk {

namespace {
std::shared_ptr<DrawStore> store;
std::string startupProblem;
// The stored draws are still to be read: the main window's first frame shows none of them, so
// they are read once it is on the screen, or before a window opens if one is asked for sooner.
bool loadPending = false;
// The whole store has been checked after the first frame, or needs no check: its load failed.
bool checkDone = false;

std::string runsOnBuiltin(const std::string& error) {
    return error + " The program runs on its built-in history of " + std::to_string(History.TotalDraws) +
           " draws and leaves that file as it is; draws entered now cannot be saved until it is repaired or moved away.";
}
} // namespace

void InstallStoredDraws(const std::string& path) {
    store = std::make_shared<DrawStore>(path);
    startupProblem.clear();
    checkDone = false;
    loadPending = true;
    DurableDrawWriter = [](int number, const Draw& draw, std::string* error) { return store->save(number, draw, error); };
}

void RemoveStoredDraws() {
    DurableDrawWriter = nullptr;
    store.reset();
    startupProblem.clear();
    loadPending = false;
    checkDone = false;
}

void ReportStoredDrawsProblem(platform::Window& parent) {
    // The draws are read first, exactly as a load before the first frame would read them; on
    // failure History keeps the built-in draws that the main window started with.
    if (store && loadPending) {
        loadPending = false;
        std::string error;
        checkDone = !store->load(&History, &error);
        if (checkDone) startupProblem = runsOnBuiltin(error);
    }
    // The whole store is checked once, now that the first frame is on the screen; a store that
    // fails is reported as a failed load would be, and the program goes on with the built-in
    // history. No window but the main one can be open yet, so none shows the stored draws.
    if (store && !checkDone) {
        checkDone = true;
        if (std::string error; !store->verify(&error)) {
            History = DrawHistory::builtin();
            History.TotalDraws = static_cast<std::int16_t>(History.RingCycles * kRingSlots + History.LastRingSlot);
            startupProblem = runsOnBuiltin(error);
        }
    }
    if (startupProblem.empty()) return;
    const std::string text = std::move(startupProblem);
    startupProblem.clear();
    platform::WindowSystem::messageBox(&parent, kStoreProblemCaption, text);
}

bool IsSecondStart(const StoreLock& lock) {
    // A holder that has not written its name yet is a program just starting: the likely case.
    return lock.state() == StoreLock::State::Taken && (lock.holder() == kProgramHolder || lock.holder().empty());
}

int ReportStoreLockProblem(const StoreLock& lock) {
    const std::string text =
        lock.state() == StoreLock::State::Taken
            ? "tarnwick-history " + lock.holder() + " is changing the stored draws in " + lock.folder() +
                  ". Start the program again when it has finished."
            : "The draw store cannot be guarded against a second writer: " + lock.problem() +
                  ". The program does not start, so that nothing writes to the store unguarded; move that away and start again.";
    platform::WindowSystem::messageBox(nullptr, kStoreProblemCaption, text);
    return 1;
}

} // namespace tk
