#pragma once
// The Qt application object and the program's own start of it.
#include <chrono>
#include <string>

namespace tk::platform {

// Owns the Qt application object: created first, before any window, at a whole-number scale
// that keeps the picture sharp on high-density screens and the window on the screen (see
// platform/Scale.h); a scale the user sets through Qt's variables stands. The name is the window class on X11;
// the desktop id (the desktop entry's name without ".desktop") is the application id on Wayland.
class Application {
public:
    Application(int& argc, char** argv, const std::string& name, const std::string& desktopId);
    ~Application();
    int exec();
    // Tests and tools: an application on Qt's offscreen platform unless one already exists.
    static void ensureOffscreen();

    // The running program: a second start that connects to the socket at path (a file of this
    // user's, only this user may connect) brings the top-level to the front, raised and
    // activated on the page it shows, its open dialog above it. Once only: a later call does
    // nothing.
    void answerSecondStarts(const std::string& path);
    // The same, delay from now as the event loop runs, unless answered before: for a window that
    // is not painted at first (mapped minimized) and so never reaches its first frame.
    void answerSecondStartsWithin(const std::string& path, std::chrono::milliseconds delay);
    // A second start, before any application object exists (none is needed): asks the program
    // answering at path to come to the front. The running program answers from its first frame
    // on, so a start that finds no answer yet tries again for up to patience. False when no
    // program answers there by then.
    static bool bringRunningProgramToFront(const std::string& path,
                                           std::chrono::milliseconds patience = std::chrono::seconds(2));

private:
    bool answering_ = false;
};

} // namespace tk::platform
