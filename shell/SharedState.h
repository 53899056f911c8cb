#pragma once
// The values every window shares, in one place. They live for the whole run; ResetSharedState
// puts them back to their start-up values for tests.
#include <cstdint>
#include <string>

namespace tk {

extern std::int16_t ViewState;    // the window in front: 0 the main window, else its catalogue row
extern std::int16_t TestedNumber; // 1..39
extern std::int16_t TimePeriod;   // 0 at start, 1..5 periods, 6 all draws
extern std::int16_t SelectedDraw; // draw index chosen in a date-selection window
extern std::int16_t DrawLimit;    // one more than the largest selectable draw index
extern std::int16_t EntryRow;     // year-table row chosen in the enter/change window
extern std::string DateText;
extern std::string DateCountText;

void ResetSharedState();

} // namespace tk
