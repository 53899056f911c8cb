// The scale the windows are shown at: whole, as large as the desktop's DPI asks while the framed
// window fits the work area, never below 1, and the user's own choice as the user made it.
#include <gtest/gtest.h>

#include "platform/Scale.h"

namespace tk::platform {
namespace {

TEST(Scale, WholeAsTheDpiAsksAndNoLargerThanFits) {
    struct Case {
        const char* what;
        DesktopFacts desktop;
        std::optional<int> scale;
    };
    const Case cases[] = {
        {"96 DPI on any screen", {1024, 768, 96}, 1},
        {"96 DPI on a large screen: the DPI does not ask for more", {3840, 2160, 96}, 1},
        {"144 DPI rounds up to 2 where it fits", {1920, 1200, 144}, 2},
        {"144 DPI on 1600 x 900: 2 leaves the buttons off screen", {1600, 900, 144}, 1},
        {"143 DPI rounds down to 1", {1920, 1200, 143}, 1},
        {"120 DPI (1.25) rounds down to 1", {1920, 1080, 120}, 1},
        {"192 DPI on 4K", {3840, 2160, 192}, 2},
        {"192 DPI on 1080 less a panel", {1920, 1040, 192}, 2},
        {"192 DPI where only 1 fits the height", {1920, 1000, 192}, 1},
        {"192 DPI where only 1 fits the width", {1300, 1200, 192}, 1},
        {"288 DPI on 4K", {3840, 2160, 288}, 3},
        {"288 DPI on 2560 x 1440: 3 is too tall, 2 fits", {2560, 1440, 288}, 2},
        {"384 DPI on a small work area: 1 at least", {800, 600, 384}, 1},
        {"a screen smaller than the window: 1 at least", {640, 400, 96}, 1},
        {"an unknown work area lowers nothing", {0, 0, 192}, 2},
        {"no DPI setting reads as 96", {3840, 2160, 0}, 1},
        {"the user's factor is the whole scale, fitting or not", {1600, 900, 144, UserScale::Factor}, 1},
        {"the user's factor at 96 DPI", {1024, 768, 96, UserScale::Factor}, 1},
        {"Qt's other settings decide by themselves", {1600, 900, 144, UserScale::QtSettings}, std::nullopt},
        {"Qt's other settings at 96 DPI", {3840, 2160, 96, UserScale::QtSettings}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ChooseScale(c.desktop), c.scale) << c.what;
}

// The boundary: scale 2 needs 2 x 640 + 32 by 2 x 464 + 80 screen pixels at 192 DPI.
TEST(Scale, TheFramedWindowFitsToThePixel) {
    EXPECT_EQ(ChooseScale({1312, 1008, 192}), 2);
    EXPECT_EQ(ChooseScale({1311, 1008, 192}), 1);
    EXPECT_EQ(ChooseScale({1312, 1007, 192}), 1);
}

} // namespace
} // namespace tk::platform
