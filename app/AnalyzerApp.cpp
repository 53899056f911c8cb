#include "app/AnalyzerApp.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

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
constexpr const char* kUsage =
    "usage: tarnwick-analyzer [--help | --version | Qt-options]\n"
    "\n"
    "Statistics of the Tarnwick 5-of-39 lottery history in ten windows, opened from the main\n"
    "window. A second start brings the running program to the front.\n"
    "\n"
    "  --help     print this text and end\n"
    "  --version  print the version and end\n"
    "\n"
    "Qt's own options, such as -platform NAME, are accepted too. Your draws are kept in\n"
    "$XDG_DATA_HOME/tarnwick-analyzer/draws.sqlite; tarnwick-history(1) works on them.\n";

// A request for the usage or the version is answered on standard output before anything else
// happens: no window, no lock, no word to a running copy.
bool AnswerInformationRequest(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return true;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("%s %s\n", AnalyzerApp::Name, TK_VERSION);
            return true;
        }
    }
    return false;
}

} // namespace

int AnalyzerApp::run() {
    if (AnswerInformationRequest(argc_, argv_)) return std::fflush(stdout) == 0 ? 0 : 1;
    StoreLock lock(DefaultStorePath(), kProgramHolder);
    for (const std::string& note : lock.notes()) std::fprintf(stderr, "tarnwick-analyzer: %s\n", note.c_str());
    // A second start brings the running program to the front and ends at once, with no window.
    const std::string socketPath = SecondStartSocketPath();
    if (IsSecondStart(lock)) {
        platform::Application::bringRunningProgramToFront(socketPath);
        return 0;
    }
    platform::Application application(argc_, argv_, Name, DesktopId);
    if (!lock.held()) return ReportStoreLockProblem(lock);
    RegisterAllWindows();
    platform::WindowSystem::setIcon(IconBitmap());
    InstallStoredDraws(DefaultStorePath());
    int code = 0;
    {
        MainWindow main;
        // Second starts are answered from the first frame on, before a problem with the stored
        // draws is shown over it: until then a second start waits (the socket's file system work
        // would otherwise hold the first frame back), and there is no window to bring forward.
        // A window mapped minimized is not painted; it answers a second after the start.
        application.answerSecondStartsWithin(socketPath, std::chrono::seconds(1));
        platform::WindowSystem::setFirstFrameHook([this, &main, &application, &socketPath] {
            if (firstFrame_) {
                firstFrame_();
                return;
            }
            application.answerSecondStarts(socketPath);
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
