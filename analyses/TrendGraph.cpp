#include "analyses/TrendGraph.h"

#include <cmath>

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

    double level = TrendStartLevel;
    int x = 7;
    graph.line.reserve(601);
    graph.line.push_back({x, static_cast<int>(level)});
    for (int d = start; d <= start + 599; ++d) {
        if (d >= limit) continue;
        x = x + 1;
        const double step = history.byNumber(d + 1).contains(tested) ? HitStep : MissStep;
        level = level + step;
        graph.line.push_back({x, static_cast<int>(std::trunc(level))});
    }
    return graph;
}

} // namespace tk
