#pragma once
// A fresh program for each test: shared state and history reset, every window registered, the
// main window shown on the offscreen platform, a fixed random clock.
#include <memory>

#include <gtest/gtest.h>

#include "platform/Window.h"
#include "app/MainWindow.h"

namespace tk::testing {

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs what the event loop would run next: pending paints and deferred destructions.
    static void settle();
    // Presses a main-window button and settles.
    void open(int buttonId);
    platform::Window& front();
    platform::Surface& pixels() { return front().clientSurface(); }
    // How many pixels of the window in front differ from a paint of the same state on a cleared
    // client area: what an immediate redraw left behind.
    int pixelsOffAFreshPaint();

    std::unique_ptr<MainWindow> main;
};

} // namespace tk::testing
