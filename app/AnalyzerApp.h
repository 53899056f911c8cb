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
    // Measurement: called when the first frame is on the screen, in place of what follows it
    // (answering second starts, the check of the whole store), so that a bench can end the
    // program at its first frame (bench/store_bench.cpp times the check).
    void setFirstFrameHook(std::function<void()> hook) { firstFrame_ = std::move(hook); }

private:
    int& argc_;
    char** argv_;
    std::function<void()> firstFrame_;
};

} // namespace tk
