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
    const std::vector<platform::Rgb> shown(s.data(), s.data() + s.width() * s.height());
    s.fill(platform::kClassBackground);
    front().invalidateAll();
    settle();
    int differing = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) differing += shown[i] != s.data()[i];
    return differing;
}

} // namespace tk::testing
