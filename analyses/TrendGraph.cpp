#include "analyses/TrendGraph.h"

#include <algorithm>

#include "history/DrawCalendar.h"
#include "history/Format.h"

namespace tk {

std::string EndDateText(int d) {
    const CalendarDate date = DrawDate(d);
    return std::string(date.weekdayName()) + "  " + std::string(MonthNames[static_cast<std::size_t>(date.month)]) + " " +
           RightAligned(date.day, 2) + ", " + std::to_string(date.year);
}

TrendGraph ComputeTrendGraph(const DrawHistory& history, int start, int limit, int tested) {
    TrendGraph graph;
    const int n = limit - start;
    if (n > 600)
        graph.countText = "600  Draws";
    else if (n == 1)
        graph.countText = "1 Draw";
    else
        graph.countText = std::to_string(n) + "  Draws";
    graph.endDateText = EndDateText(n > 600 ? start + 599 : limit - 1);
    graph.numberText = RightAligned(tested, 2);

    // The walk is one chain of additions, each rounded in turn, so it stays in draw order; the
    // points are written in place, with no capacity test per point. Converting to int truncates
    // towards zero, as trunc does: the level stays within 220 +/- 600 * 6.8.
    const int steps = std::max(0, std::min(start + 600, limit) - start);
    graph.line.resize(static_cast<std::size_t>(steps) + 1);
    TrendPoint* point = graph.line.data();
    double level = TrendStartLevel;
    point[0] = {7, static_cast<int>(level)};
    for (int i = 0; i < steps; ++i) {
        level = level + (history.byNumber(start + i + 1).contains(tested) ? HitStep : MissStep);
        point[i + 1] = {8 + i, static_cast<int>(level)};
    }
    return graph;
}

} // namespace tk
