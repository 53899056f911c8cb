#pragma once
// The program's resources as typed data: menus, dialogs, the title picture and the icon.
// Look-ups by name ignore case ("DIALOG_5a" and "dialog_5A" are the same resource).
#include <string_view>
#include <vector>

#include "platform/ResourceTypes.h"
#include "platform/Surface.h"

namespace tk {

const std::vector<platform::MenuResource>& AllMenus();
const std::vector<platform::DialogResource>& AllDialogs();

// Null when no resource has that name.
const platform::MenuResource* FindMenuOrNull(std::string_view name);
const platform::DialogResource* FindDialogOrNull(std::string_view name);
// A missing name is a programming error that the resource tests catch; at run time it gives an
// empty menu or dialog rather than a crash.
const platform::MenuResource& FindMenu(std::string_view name);
const platform::DialogResource& FindDialog(std::string_view name);

// "BITMAP_1", 133 x 169, and the icon "TK", 32 x 32, both in the standard 16 colours.
const platform::Bitmap& TitleBitmap();
const platform::Bitmap& IconBitmap();

} // namespace tk
