// libFuzzer target: the history tool's CSV import, parsing and validating against the built-in
// history. Whatever the bytes, it must return a verdict without crashing, and an accepted file
// must describe only well-formed draws continuing the history.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "history/DrawHistory.h"
#include "history/DrawCsv.h"
#include "history/DrawStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const tk::DrawHistory builtin = tk::DrawHistory::builtin();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<tk::StoredDraw> rows;
    std::string error;
    if (tk::ParseDrawCsv(text, builtin, &rows, &error)) {
        int expectedNext = builtin.TotalDraws + 1;
        for (const auto& row : rows) {
            if (!row.draw.wellFormed() || row.number < 1 || row.number > tk::kMaxDraws) std::abort();
            if (row.number > builtin.TotalDraws) {
                if (row.number != expectedNext) std::abort();
                ++expectedNext;
            }
        }
    } else if (error.empty()) {
        std::abort(); // a refusal always says why
    }
    return 0;
}
