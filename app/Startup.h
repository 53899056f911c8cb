#pragma once
// What start-up does to the history before the year table is built: TotalDraws from the ring
// counters of the built-in history, and the user's stored draws on top where there are any.
#include <functional>

namespace tk {

void LoadHistoryAtStartup();
// The stored-draws layer installs itself here; tests replace it.
extern std::function<void()> StoredDrawsLoader;

} // namespace tk
