#pragma once
// A draw with its number: one row of what the user's store keeps beside the built-in history,
// and what an import file asks to store. Plain data, so that reading a file needs no store.
#include "history/Draw.h"

namespace tk {

struct StoredDraw {
    int number = 0; // draw number 1..kMaxDraws
    Draw draw;
    friend bool operator==(const StoredDraw&, const StoredDraw&) = default;
};

} // namespace tk
