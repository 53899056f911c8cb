#pragma once
// Connects the user's draw store to the running program: once the main window's first frame is
// on the screen the stored draws are laid over the built-in history, and every save writes the
// draw to the store before the history changes.
#include <string>

namespace tk {
namespace platform { class Window; }
class StoreLock;

// Installs the store file at path, whose draws ReportStoredDrawsProblem reads, and the durable
// writer for it.
void InstallStoredDraws(const std::string& path);
// Takes both out again (tests).
void RemoveStoredDraws();
// Reads the stored draws into History, checks the whole store, once each, and shows, once, the
// message about a store that could not be used. Called after the main window's first frame is
// on screen, so the box has a window to belong to and neither the reading nor the check delays
// that frame (the main window shows no draw); and before any window opens from the main window,
// should one be asked for first.
void ReportStoredDrawsProblem(platform::Window& parent);

// The start-up's verdict on the store's lock, taken before anything else. A second start while
// the program runs ends at once and silently.
bool IsSecondStart(const StoreLock& lock);
// Any other lock the program could not take, told in a message box: tarnwick-history at work on
// the store, or no lock to be had, in which case the program does not run unguarded. Returns
// the exit status.
int ReportStoreLockProblem(const StoreLock& lock);

// The caption of the message boxes.
inline constexpr const char* kStoreProblemCaption = "Stored Draws";

} // namespace tk
