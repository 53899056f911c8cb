#pragma once
// The application object "TK": refuses a second instance, builds the main window and runs the
// message loop until the main window goes.
namespace tk {

class AnalyzerApp {
public:
    // What docks match to the desktop entry: its StartupWMClass and its file name.
    static constexpr const char* Name = "tarnwick-analyzer";
    static constexpr const char* DesktopId = "org.tarnwick.LotteryAnalyzer";
    AnalyzerApp(int& argc, char** argv);
    ~AnalyzerApp();
    int run();

private:
    int& argc_;
    char** argv_;
};

} // namespace tk
