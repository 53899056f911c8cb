// libFuzzer target: opening a store file of arbitrary bytes. The load either gives a history
// whose invariants hold or refuses with a message, and never changes the file.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "history/DrawCsv.h"
#include "history/DrawHistory.h"
#include "store/DrawStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = [] {
        char folder[] = "/tmp/tarnwick-fuzz-XXXXXX";
        if (!mkdtemp(folder)) std::abort();
        return std::string(folder) + "/draws.sqlite";
    }();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);

    tk::DrawHistory history = tk::DrawHistory::builtin();
    std::string error;
    if (tk::LoadCurrentHistory(path, &history, &error)) {
        if (!history.invariantsHold()) std::abort();
    } else if (error.empty()) {
        std::abort();
    }
    // The whole check, and the log as undo and log verify it, refuse with a reason or pass.
    tk::StoreSummary summary;
    std::vector<tk::StoreChange> log;
    if (!tk::CheckStore(path, &summary, &error) && error.empty()) std::abort();
    error.clear();
    if (!tk::ReadChangeLog(path, 0, &log, &error) && error.empty()) std::abort();
    std::string after;
    std::string readError;
    if (!tk::ReadTextFile(path, &after, &readError) || after != std::string(reinterpret_cast<const char*>(data), size))
        std::abort(); // reading a store never writes to it
    std::remove((path + "-journal").c_str());
    std::remove((path + "-wal").c_str());
    std::remove((path + "-shm").c_str());
    return 0;
}
