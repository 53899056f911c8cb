#pragma once
// The program's windows: a row for each (see shell/WindowRows.h).
#include <span>

#include "shell/WindowRows.h"

namespace tk {

// Every window of the program, in the order of the main window's buttons, then the views.
std::span<const WindowSpec> ProgramWindows();

// Puts the program's catalogue in use.
void RegisterAllWindows();

} // namespace tk
