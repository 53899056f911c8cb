// Figures for `tarnwick-history show` over a history of 30,000 draws: each command alone, in the
// form a script reads (JSON), and every command one after the other. Loading the store is not
// counted; bench/store_bench.cpp measures that.
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "history/DrawHistory.h"
#include "tools/Show.h"

namespace {

using namespace tk;

// The history is built on the first call and then shared by both benchmarks, which each fetch it
// before their timing loop, so building it is not measured. The fixed seed gives the same draws on
// each run, which keeps figures comparable.
const DrawHistory& longHistory() {
    static const DrawHistory history = [] {
        std::mt19937 random(16);
        std::vector<Draw> draws;
        while (draws.size() < 30000) {
            Draw d;
            for (std::size_t k = 0; k < 5;) {
                const auto v = static_cast<std::uint8_t>(random() % 39 + 1);
                // k moves on only when v is new to the draw, so a repeated number is rolled again.
                if (!d.contains(v)) d.n[k++] = v;
            }
            draws.push_back(d);
        }
        return DrawHistory(std::move(draws));
    }();
    return history;
}

// A row's index is the argument ShowCommand receives, so a new row becomes a new benchmark without
// further changes. The table must stay above the BENCHMARK lines, because registration reads its
// size while the file's globals are being initialised in order.
const std::vector<std::vector<std::string>> kCommands{
    {"frequency", "--period", "1"},
    {"regression", "--number", "13"},
    {"regression", "--number", "all"},
    {"conjunction", "--number", "13"},
    {"conjunction", "--number", "all"},
    {"overdue"},
    {"chart"},
    {"chart", "--to", "2010-06-01"},
    {"trend", "--from", "29000", "--number", "13"},
    {"trend", "--from", "29000", "--number", "all"},
    {"patterns"},
    {"skips", "--number", "13", "--period", "6"},
    {"skips", "--number", "all", "--period", "6"},
    {"random", "--time", "12:00:00.00"},
};

void ShowCommand(benchmark::State& state) {
    std::vector<std::string> args = kCommands[static_cast<std::size_t>(state.range(0))];
    args.push_back("--json");
    std::string label;
    // The bound leaves out the last argument, the --json just added, so the label of the first row
    // reads "frequency --period 1".
    for (std::size_t i = 0; i + 1 < args.size(); ++i) label += (i ? " " : "") + args[i];
    state.SetLabel(label);
    const DrawHistory& h = longHistory();
    for (auto _ : state) {
        const ShowOutcome o = Show(h, args, TimeOfDay{12, 0, 0, 0});
        if (o.status != 0) state.SkipWithError(o.message.c_str());
        benchmark::DoNotOptimize(o.out.data());
    }
}
BENCHMARK(ShowCommand)->DenseRange(0, static_cast<int>(kCommands.size()) - 1)->Unit(benchmark::kMillisecond);

void ShowEveryCommand(benchmark::State& state) {
    const DrawHistory& h = longHistory();
    for (auto _ : state)
        for (std::vector<std::string> args : kCommands) {
            // args is a copy of the row; appending to the table itself would add another --json on
            // each pass. The copying is therefore part of the measured time.
            args.push_back("--json");
            benchmark::DoNotOptimize(Show(h, args, TimeOfDay{12, 0, 0, 0}).out.data());
        }
}
BENCHMARK(ShowEveryCommand)->Unit(benchmark::kMillisecond);

} // namespace
