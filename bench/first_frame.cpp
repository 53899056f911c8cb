// Cold start to first frame: the program's start-up, its store of draws included, ended as soon as
// the main window's first frame is on the screen. Run it under /usr/bin/time (bench/first_frame.sh
// runs it with no store and with 30,000 stored draws) for the figures.
#include <chrono>
#include <cstdio>

#include "app/AnalyzerApp.h"
#include "app/MainWindow.h"
#include "app/StoredDraws.h"
#include "app/WindowCatalog.h"
#include "history/DrawHistory.h"
#include "store/DrawStore.h"
#include "platform/Application.h"
#include "platform/Window.h"

int main(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    tk::platform::Application application(argc, argv, tk::AnalyzerApp::Name, tk::AnalyzerApp::DesktopId);
    tk::RegisterAllWindows();
    tk::InstallStoredDraws(tk::DefaultStorePath());
    tk::MainWindow main;
    tk::platform::WindowSystem::setFirstFrameHook([start, &main] {
        const auto since = [start] { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(); };
        std::printf("first frame after %.1f ms (from main), %d draws\n", since(), static_cast<int>(tk::History.TotalDraws));
        // What the program does next: the check of the whole store, before any save can be made.
        tk::ReportStoredDrawsProblem(main);
        std::printf("whole store checked after %.1f ms\n", since());
        tk::platform::WindowSystem::quit(0);
    });
    tk::platform::WindowSystem::show(main);
    return application.exec();
}
