#pragma once
// The whole-number scale the program shows its windows at: plain arithmetic on what the desktop
// tells, without Qt. A fractional scale would draw the one-pixel lines and dots of the windows
// one or two screen pixels wide at random, so the scale is whole; and a window larger than the
// screen loses its bottom row of buttons, so the scale is lowered until the framed window fits.
#include <optional>

namespace tk::platform {

// How the user chose a scale, if at all: a factor (QT_SCALE_FACTOR), or one of Qt's other
// settings (screen factors, the DPI Qt assumes, its rounding, no scaling at all).
enum class UserScale { None, Factor, QtSettings };

// What the desktop says, in screen pixels.
struct DesktopFacts {
    int availableWidth = 0, availableHeight = 0; // the work area: the screen less panels and docks
    int dpi = 96;                                // the desktop's DPI setting (96 when it has none)
    UserScale user = UserScale::None;
};

// The window at scale 1: the 640 x 440 client area, the menu bar over it and room for a menu
// bar font a little taller than the program's own.
inline constexpr int kScaledWidth = 640, kScaledHeight = 464;
// Room for the window manager's frame at a desktop scale of 1. Frames are drawn by the window
// manager at the desktop's own scale, so it grows with the DPI, not with the program's scale.
inline constexpr int kFrameWidth = 16, kFrameHeight = 40;

// The whole scale a DPI asks for by Qt's own rounding: half-way rounds up (1.5 to 2); never
// below 1, and 1 for no DPI setting (0).
int DpiScale(int dpi);

// The scale the program takes from the desktop: the one the DPI asks for, rounded to the nearer
// whole number (1.5 to 2), lowered to the largest at which the window and its frame fit the work
// area; never below 1. A work area of 0 (unknown) lowers nothing. The user's choice stands as
// given: with a factor of the user's the desktop adds nothing (1), so that the factor is the
// whole scale; with Qt's other settings nothing, and Qt does as they say.
std::optional<int> ChooseScale(const DesktopFacts& desktop);

} // namespace tk::platform
