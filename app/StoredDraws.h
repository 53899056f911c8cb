#pragma once
// Connects the user's draw store to the running program: start-up lays the stored draws over the
// built-in history, and every save writes the draw to the store before the history changes.
#include <string>

namespace tk {
namespace platform { class Window; }

// Installs the start-up loader and the durable writer for the store file at path.
void InstallStoredDraws(const std::string& path);
// Takes both out again (tests).
void RemoveStoredDraws();
// Shows, once, the message about a store that could not be used at start-up. Called after the
// main window is on screen, so the box has a window to belong to.
void ReportStoredDrawsProblem(platform::Window& parent);

// The caption of that message box.
inline constexpr const char* kStoreProblemCaption = "Stored Draws";

} // namespace tk
