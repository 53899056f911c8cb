/*
 * Runs the program from the instance lock to the exit code, with the windows registered and the
 * draw store installed before the main window is built.
 */
#include "shell/AnalyzerApp.h"

#include "history/DrawStore.h"
#include "history/InstanceLock.h"
#include "platform/Application.h"
#include "platform/Window.h"
#include "resources/Resources.h"
#include "shell/MainWindow.h"
#include "shell/StoredDraws.h"

namespace tk {

AnalyzerApp::AnalyzerApp(int& argc, char** argv) : argc_(argc), argv_(argv) {}
AnalyzerApp::~AnalyzerApp() = default;

int AnalyzerApp::run() {
    // A second start ends at once, with no window and no message.
    if (!AcquireInstanceLock(kProgramLockName)) return 0;
    platform::Application application(argc_, argv_, Name);
    RegisterAllWindows();
    platform::WindowSystem::setIcon(IconBitmap());
    InstallStoredDraws(DefaultStorePath());
    int code = 0;
    {
        // Its constructor loads the history, so InstallStoredDraws has to come first.
        MainWindow main;
        platform::WindowSystem::show(main);
        ReportStoredDrawsProblem(main);
        code = application.exec();
        // Open windows are handed over and their pending destruction processed while main, their
        // owner, still exists.
        DiscardOpenWindows();
        platform::WindowSystem::processPending();
    }
    return code;
}

} // namespace tk
