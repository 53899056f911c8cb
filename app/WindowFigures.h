#pragma once
// The text Ctrl+C copies from each analysis window: its figures in the current choice (tested
// number, period, selected draw), as the CSV that `tarnwick-history show` prints for the same
// choice. The catalogue gives each window its function; the date windows, the data entry window
// and the main window have none and copy their picture alone.
#include <string>

namespace tk {

std::string FrequencyWindowFigures();
std::string RegressionWindowFigures();
std::string ConjunctionWindowFigures();
std::string OverdueWindowFigures();
std::string PatternsWindowFigures();
std::string SkipTableWindowFigures();
std::string RandomWindowFigures();
std::string FrequencyChartWindowFigures();
std::string TrendGraphWindowFigures();

} // namespace tk
