#pragma once
// Draw CSV files: the history written out as CSV, and a CSV read back and checked against the
// current history before anything is stored. Plain C++ without UI includes.
#include <string>
#include <vector>

#include "history/DrawHistory.h"
#include "history/DrawStore.h"

namespace tk {

// The header line of every draw CSV, the built-in one in history/ included.
inline constexpr const char* kDrawCsvHeader = "draw,n1,n2,n3,n4,n5";

// The whole history as CSV: the header, then "number,n1,n2,n3,n4,n5" per draw in stored order,
// each line ended by '\n'. For the built-in history it is byte for byte history/draws.csv.
std::string HistoryCsv(const DrawHistory& history);

// Parses and validates a CSV of draws against the current history: every row five distinct
// numbers 1..39 or all zero, no draw twice, appended draws continuing the history without a gap
// and within kMaxDraws. On the first bad row: false, and a message with its line number.
bool ParseDrawCsv(const std::string& text, const DrawHistory& current, std::vector<StoredDraw>* rows,
                  std::string* error);

// Reads a whole file; false with a message naming it when it cannot be read.
bool ReadTextFile(const std::string& path, std::string* text, std::string* error);

} // namespace tk
