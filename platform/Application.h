#pragma once
// The Qt application object and the program's own start of it.
#include <string>

namespace tk::platform {

// Owns the Qt application object: created first, before any window, with the scale rounding
// that keeps the picture sharp on high-density screens.
class Application {
public:
    Application(int& argc, char** argv, const std::string& name);
    ~Application();
    int exec();
    // Tests and tools: an application on Qt's offscreen platform unless one already exists.
    static void ensureOffscreen();
};

} // namespace tk::platform
