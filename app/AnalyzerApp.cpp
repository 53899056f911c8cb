#include "app/AnalyzerApp.h"

#include "app/MainWindow.h"
#include "app/StoredDraws.h"
#include "app/WindowCatalog.h"
#include "history/DrawStore.h"
#include "history/InstanceLock.h"
#include "platform/Application.h"
#include "platform/Window.h"
#include "resources/Resources.h"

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
        MainWindow main;
        platform::WindowSystem::show(main);
        ReportStoredDrawsProblem(main);
        code = application.exec();
        DiscardOpenWindows();
        platform::WindowSystem::processPending();
    }
    return code;
}

} // namespace tk
