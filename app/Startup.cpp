/*
 * Resets History to the built-in draws and derives its total before the optional loader runs on
 * top.
 */
#include "app/Startup.h"

#include "history/DrawHistory.h"

namespace tk {

std::function<void()> StoredDrawsLoader;

void LoadHistoryAtStartup() {
    History = DrawHistory::builtin();
    History.TotalDraws = static_cast<std::int16_t>(History.RingCycles * kRingSlots + History.LastRingSlot);
    if (StoredDrawsLoader) StoredDrawsLoader();
}

} // namespace tk
