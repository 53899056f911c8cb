#pragma once
// The application object "TK": refuses a second instance, builds the main window and runs the
// message loop until the main window goes.
namespace tk {

class AnalyzerApp {
public:
    static constexpr const char* Name = "TK";
    AnalyzerApp(int& argc, char** argv);
    ~AnalyzerApp();
    int run();

private:
    int& argc_;
    char** argv_;
};

} // namespace tk
