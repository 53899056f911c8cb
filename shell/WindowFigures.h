#pragma once
// The figures of the window of a ViewState in its current selection (tested number, period,
// selected draw), as the CSV that `tarnwick-history show` prints for the same choice. Empty for
// the main window, the date windows and the data entry window, which copy their picture only.
#include <string>

namespace tk {

std::string WindowFiguresCsv(int viewState);

} // namespace tk
