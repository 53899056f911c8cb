/*
 * Gives each test a newly built main window and takes it down afterwards. Setup resets shared
 * state and fixes the clock before that window exists. Helpers then drain the event queue, so the
 * pixels read are current.
 */
#include "tests/support/Fixtures.h"

#include "analyses/RandomSet.h"
#include "history/DrawHistory.h"
#include "app/WindowCatalog.h"
#include "shell/SharedState.h"
#include "app/Startup.h"

namespace tk::testing {

void ProgramTest::SetUp() {
    ResetSharedState();
    StoredDrawsLoader = nullptr;
    RandomClock = [] { return TimeOfDay{10, 20, 30, 40}; };
    RegisterAllWindows();
    main = std::make_unique<MainWindow>();
    platform::WindowSystem::show(*main);
    settle();
}

void ProgramTest::TearDown() {
    platform::WindowSystem::setDialogHook(nullptr);
    DiscardOpenWindows();
    settle();
    main.reset();
    settle();
    History = DrawHistory::builtin();
}

void ProgramTest::settle() {
    // Handling one event can post another, such as a close that leads to a repaint, hence several
    // passes.
    for (int i = 0; i < 3; ++i) platform::WindowSystem::processEvents();
}

void ProgramTest::open(int buttonId) {
    main->clickButton(buttonId);
    settle();
}

platform::Window& ProgramTest::front() { return *platform::WindowSystem::front(); }

int ProgramTest::pixelsOffAFreshPaint() {
    settle();
    platform::Surface& s = pixels();
    // Pixel by pixel, not the surface's memory: its rows are padded past the width.
    std::vector<platform::Rgb> shown;
    shown.reserve(static_cast<std::size_t>(s.width() * s.height()));
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) shown.push_back(s.pixel(x, y));
    // Without clearing, a stale pixel the repaint never touches would match itself and go
    // uncounted.
    s.fill(platform::kClassBackground);
    front().invalidateAll();
    settle();
    int differing = 0;
    // The copy is row by row: at width 640, pixel (5, 2) is entry 1285.
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) differing += shown[static_cast<std::size_t>(y * s.width() + x)] != s.pixel(x, y);
    return differing;
}

} // namespace tk::testing
