#pragma once
// What start-up does to the history before the year table is built: TotalDraws from the ring
// counters of the built-in history, and the user's stored draws on top where there are any.
#include <functional>

namespace tk {

void LoadHistoryAtStartup();
// Run as the main window is made, for what must be in History before its first frame: the
// snapshot tool's pictures and tests put the stored draws there. The program reads them after
// that frame instead (app/StoredDraws.h), as the main window shows none of them.
extern std::function<void()> StoredDrawsLoader;

} // namespace tk
