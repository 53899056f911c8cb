#include "app/AnalyzerApp.h"

#include <cstdio>

#include "app/MainWindow.h"
#include "app/StoredDraws.h"
#include "app/WindowCatalog.h"
#include "store/DrawStore.h"
#include "store/InstanceLock.h"
#include "platform/Application.h"
#include "platform/Window.h"
#include "resources/Resources.h"

namespace tk {

AnalyzerApp::AnalyzerApp(int& argc, char** argv) : argc_(argc), argv_(argv) {}
AnalyzerApp::~AnalyzerApp() = default;

namespace {
// Beside the store's lock, in the user's own data folder: where the running program answers a
// second start.
std::string SecondStartSocketPath() {
    const std::string path = StoreLockPath(DefaultStorePath());
    return path.substr(0, path.rfind('.')) + ".socket";
}
} // namespace

int AnalyzerApp::run() {
    StoreLock lock(DefaultStorePath(), kProgramHolder);
    for (const std::string& note : lock.notes()) std::fprintf(stderr, "tarnwick-analyzer: %s\n", note.c_str());
    // A second start brings the running program to the front and ends at once, with no window.
    if (IsSecondStart(lock)) {
        platform::Application::bringRunningProgramToFront(SecondStartSocketPath());
        return 0;
    }
    platform::Application application(argc_, argv_, Name, DesktopId);
    if (!lock.held()) return ReportStoreLockProblem(lock);
    application.answerSecondStarts(SecondStartSocketPath());
    RegisterAllWindows();
    platform::WindowSystem::setIcon(IconBitmap());
    InstallStoredDraws(DefaultStorePath());
    int code = 0;
    {
        MainWindow main;
        platform::WindowSystem::setFirstFrameHook([this, &main] {
            if (firstFrame_)
                firstFrame_();
            else
                ReportStoredDrawsProblem(main);
        });
        platform::WindowSystem::show(main);
        code = application.exec();
        DiscardOpenWindows();
        platform::WindowSystem::processPending();
    }
    return code;
}

} // namespace tk
