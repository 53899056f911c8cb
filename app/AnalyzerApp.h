#pragma once
// The application object "TK": refuses a second instance, builds the main window and runs the
// message loop until the main window goes.
#include <functional>
#include <utility>

namespace tk {

class AnalyzerApp {
public:
    // What docks match to the desktop entry: its StartupWMClass and its file name.
    static constexpr const char* Name = "tarnwick-analyzer";
    static constexpr const char* DesktopId = "org.tarnwick.LotteryAnalyzer";
    AnalyzerApp(int& argc, char** argv);
    ~AnalyzerApp();
    int run();
    // Measurement: called once the first frame is on the screen and the whole store, checked
    // right after it, has been reported on.
    void setStartedHook(std::function<void()> hook) { started_ = std::move(hook); }

private:
    int& argc_;
    char** argv_;
    std::function<void()> started_;
};

} // namespace tk
