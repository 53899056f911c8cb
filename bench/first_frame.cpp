// Cold start to first frame: the program's start-up, ended as soon as the main window's first
// frame is on the screen. Run it under /usr/bin/time (bench/first_frame.sh) for the figures.
#include <chrono>
#include <cstdio>

#include "platform/Application.h"
#include "platform/Window.h"
#include "app/AnalyzerApp.h"
#include "app/WindowCatalog.h"
#include "app/MainWindow.h"

int main(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    tk::platform::Application application(argc, argv, tk::AnalyzerApp::Name);
    tk::RegisterAllWindows();
    tk::MainWindow main;
    tk::platform::WindowSystem::setFirstFrameHook([start] {
        const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        std::printf("first frame after %.1f ms (from main)\n", ms);
        tk::platform::WindowSystem::quit(0);
    });
    tk::platform::WindowSystem::show(main);
    return application.exec();
}
