/*
 * Defines the shared values at their start-up state. ResetSharedState repeats those values by
 * hand, so a changed or added variable needs both places edited.
 */
#include "shell/SharedState.h"

namespace tk {

std::int16_t ViewState = 0;
std::int16_t TestedNumber = 1;
std::int16_t TimePeriod = 0;
std::int16_t SelectedDraw = 0;
std::int16_t DrawLimit = 0;
std::int16_t EntryRow = 0;
std::string DateText;
std::string DateCountText;

void ResetSharedState() {
    ViewState = 0;
    TestedNumber = 1;
    TimePeriod = 0;
    SelectedDraw = 0;
    DrawLimit = 0;
    EntryRow = 0;
    DateText.clear();
    DateCountText.clear();
}

} // namespace tk
