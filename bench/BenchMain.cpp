#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "app/WindowCatalog.h"
#include "platform/Application.h"
#include "platform/Window.h"

namespace {

// The physical floor of a paint: touching every pixel of the client area once.
void MemsetFloor(benchmark::State& state) {
    std::vector<tk::platform::Rgb> pixels(static_cast<std::size_t>(tk::platform::kClientWidth * tk::platform::kClientHeight));
    for (auto _ : state) {
        std::memset(pixels.data(), 0xc0, pixels.size() * sizeof pixels[0]);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(MemsetFloor);

} // namespace

int main(int argc, char** argv) {
    tk::platform::Application::ensureOffscreen();
    tk::RegisterAllWindows(); // the windows take their titles and menus from the catalogue
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
