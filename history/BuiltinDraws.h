#pragma once
// The game's built-in record, draws 1..1000, compiled in from history/draws.csv.
#include "history/Draw.h"

namespace tk {

extern const std::array<Draw, 1000> kBuiltinDraws;

} // namespace tk
