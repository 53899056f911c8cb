#include <benchmark/benchmark.h>

#include "platform/Window.h"

int main(int argc, char** argv) {
    tk::platform::Application::ensureOffscreen();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
