// Cold start to first frame: the program's own start-up (the store's lock, the icon, the main
// window), ended as soon as the main window's first frame is on the screen, before what follows
// it: the second-start socket, the reading of the stored draws and the check of the whole store
// (store_bench times the last two). bench/first_frame.sh runs it under /usr/bin/time with no store, with 30,000
// stored draws and with a change log of 1,000 changes, beside tarnwick-qt-first-frame.
#include <chrono>
#include <cstdio>

#include "app/AnalyzerApp.h"
#include "platform/Window.h"

int main(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    tk::AnalyzerApp app(argc, argv);
    app.setFirstFrameHook([start] {
        const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        std::printf("first frame after %.1f ms (from main)\n", ms);
        tk::platform::WindowSystem::quit(0);
    });
    return app.run();
}
