#pragma once
// The one way a window stores an entered draw. Plain C++.
#include <functional>
#include <string>

#include "history/Draw.h"

namespace tk {

// Stores draw as year-table row 1..260 (changing an old draw) or NewDrawRow (entering the next
// draw). Returns false, with a message for the user, when the draw could not be stored; the
// in-memory history is then unchanged. True with a message: stored, and the history changed,
// but the disk reported an error while making it durable.
bool SaveEntryDraw(int row, const Draw& draw, std::string* error);

// Where the stored-draws layer puts its durable write: called before the in-memory history
// changes; a false result stops the save, a true one with *error set is a stored draw with a
// warning. Empty: the draw lives in memory only.
extern std::function<bool(int drawNumber, const Draw& draw, std::string* error)> DurableDrawWriter;

} // namespace tk
