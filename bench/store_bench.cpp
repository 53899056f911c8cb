// The draw store's figures: reading 30,000 stored draws and the check of the whole store, both
// of which follow the first frame (the check with 1,000 logged changes too), and one durable save into a store of
// 30,000 draws, into one that also logs 1,000 changes, and into one that holds a single draw.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "store/DrawStore.h"

namespace {

namespace fs = std::filesystem;

constexpr int kStored = 30000; // draws 1001..31000: over a century of weekday draws

tk::Draw drawFor(int n) {
    const int a = n % 35 + 1;
    return tk::Draw{{static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(a + 1), static_cast<std::uint8_t>(a + 2),
                     static_cast<std::uint8_t>(a + 3), static_cast<std::uint8_t>(a + 4)}};
}

// One store for the whole run, on the machine's disk rather than in memory.
struct BenchStore {
    explicit BenchStore(int stored, int moreChanges = 0) {
        std::string pattern = (fs::temp_directory_path() / "tk-bench-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        path = dir + "/draws.sqlite";
        std::vector<tk::StoredDraw> rows;
        for (int n = 1001; n < 1001 + stored; ++n) rows.push_back({n, drawFor(n)});
        std::string error;
        if (!tk::DrawStore(path).saveAll(rows, &error)) std::fprintf(stderr, "%s\n", error.c_str());
        for (int i = 1; i <= moreChanges; ++i)
            if (!tk::DrawStore(path).save(1000 + i, drawFor(1000 + i + 1), &error)) std::fprintf(stderr, "%s\n", error.c_str());
    }
    ~BenchStore() { fs::remove_all(dir); }
    std::string dir, path;
};

BenchStore& benchStore() {
    static BenchStore store(kStored);
    return store;
}

void BM_StartupLoad30000StoredDraws(benchmark::State& state) {
    const std::string& path = benchStore().path;
    for (auto _ : state) {
        tk::DrawHistory history = tk::DrawHistory::builtin();
        std::string error;
        if (!tk::LoadCurrentHistory(path, &history, &error) || history.TotalDraws != 1000 + kStored)
            state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(history.TotalDraws);
    }
}
BENCHMARK(BM_StartupLoad30000StoredDraws)->Unit(benchmark::kMillisecond)->UseRealTime();

BenchStore& loggedStore() {
    static BenchStore store(kStored, 999); // 1,000 changes in all
    return store;
}

// What the program does once its first frame is shown: everything `check` verifies.
void BM_CheckWholeStore(benchmark::State& state) {
    const std::string& path = state.range(0) ? loggedStore().path : benchStore().path;
    for (auto _ : state) {
        tk::StoreSummary summary;
        std::string error;
        if (!tk::CheckStore(path, &summary, &error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(summary.loggedChanges);
    }
}
BENCHMARK(BM_CheckWholeStore)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// What Save in the entry window costs: one transaction, synchronous, on the 30,000-draw store.
void BM_SaveOneDraw(benchmark::State& state) {
    tk::DrawStore store(benchStore().path);
    int i = 0;
    for (auto _ : state) {
        const int n = 1000 + kStored - 100 + i % 100; // changes one of the last 260 draws
        std::string error;
        if (!store.save(n, drawFor(n + 1 + ++i % 2), &error)) state.SkipWithError(error.c_str());
    }
}
BENCHMARK(BM_SaveOneDraw)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same save into the store that also logs 1,000 changes: each save checks all of it first.
void BM_SaveOneDrawLoggedStore(benchmark::State& state) {
    tk::DrawStore store(loggedStore().path);
    int i = 0;
    for (auto _ : state) {
        const int n = 1000 + kStored - 100 + i % 100;
        std::string error;
        if (!store.save(n, drawFor(n + 1 + ++i % 2), &error)) state.SkipWithError(error.c_str());
    }
}
BENCHMARK(BM_SaveOneDrawLoggedStore)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same save into a store that holds one appended draw.
void BM_SaveOneDrawSmallStore(benchmark::State& state) {
    static BenchStore small(1);
    tk::DrawStore store(small.path);
    int i = 0;
    for (auto _ : state) {
        std::string error;
        if (!store.save(1001, drawFor(1002 + ++i % 2), &error)) state.SkipWithError(error.c_str());
    }
}
BENCHMARK(BM_SaveOneDrawSmallStore)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
