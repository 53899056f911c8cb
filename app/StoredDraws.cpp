#include "app/StoredDraws.h"

#include <memory>

#include "history/DrawHistory.h"
#include "history/DrawStore.h"
#include "history/SaveDraw.h"
#include "platform/Window.h"
#include "app/Startup.h"

namespace tk {

namespace {
std::shared_ptr<DrawStore> store;
std::string startupProblem;
} // namespace

void InstallStoredDraws(const std::string& path) {
    store = std::make_shared<DrawStore>(path);
    startupProblem.clear();
    StoredDrawsLoader = [] {
        std::string error;
        // On failure History keeps the built-in draws that start-up has just put there.
        if (!store->load(&History, &error))
            startupProblem = error + " The program runs on its built-in history of " + std::to_string(History.TotalDraws) +
                             " draws and leaves that file as it is; draws entered now cannot be saved until it is repaired or moved away.";
    };
    DurableDrawWriter = [](int number, const Draw& draw, std::string* error) { return store->save(number, draw, error); };
}

void RemoveStoredDraws() {
    StoredDrawsLoader = nullptr;
    DurableDrawWriter = nullptr;
    store.reset();
    startupProblem.clear();
}

void ReportStoredDrawsProblem(platform::Window& parent) {
    if (startupProblem.empty()) return;
    const std::string text = std::move(startupProblem);
    startupProblem.clear();
    platform::WindowSystem::messageBox(&parent, kStoreProblemCaption, text);
}

} // namespace tk
