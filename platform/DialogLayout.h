#pragma once
// Where the controls of a dialog resource land in pixels with the program font, and the lines its
// texts wrap into. The dialog shows exactly these lines, so the tests can check that every text
// fits its box without opening a dialog.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Font.h"
#include "platform/ResourceTypes.h"
#include "platform/Surface.h"

namespace tk::platform {

// The lines of text within width pixels, broken at blanks only (so "Up/Dn" stays whole). A word
// wider than the line stands alone on its line. The blanks at a break belong to neither line.
std::vector<std::string> WrapAtBlanks(const Font& font, std::string_view text, int width);

struct PlacedControl {
    const DialogControl* control = nullptr;
    Rect rect;                      // relative to the dialog's client area
    std::vector<std::string> lines; // texts only: one kLineHeight line box each, from the top
};

struct DialogLayout {
    // The client area, relative to the client area of the window that opens it; never smaller
    // than the controls.
    Rect rect;
    std::vector<PlacedControl> controls;
};

// Dialog units converted with the font's dialog units; an edge at unit u lies at pixel round(u *
// unit), so that boxes that meet in units meet in pixels.
DialogLayout LayOutDialog(const DialogResource& dialog, const Font& font);

} // namespace tk::platform
