#pragma once
// The Qt application object and the program's own start of it.
#include <string>

namespace tk::platform {

// Owns the Qt application object: created first, before any window, with the scale rounding
// that keeps the picture sharp on high-density screens. The name is the window class on X11;
// the desktop id (the desktop entry's name without ".desktop") is the application id on Wayland.
class Application {
public:
    Application(int& argc, char** argv, const std::string& name, const std::string& desktopId);
    ~Application();
    int exec();
    // Tests and tools: an application on Qt's offscreen platform unless one already exists.
    static void ensureOffscreen();
};

} // namespace tk::platform
