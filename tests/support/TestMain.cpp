/*
 * Runs the linked GoogleTest cases once the platform is set offscreen.
 */
#include <gtest/gtest.h>

#include "platform/Application.h"
#include "platform/Window.h"

int main(int argc, char** argv) {
    tk::platform::Application::ensureOffscreen();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
