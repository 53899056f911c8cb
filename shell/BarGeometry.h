#pragma once
// Where the four bar charts (frequencies, conjunctions, 'OVERDUE', frequency chart) put their
// bars. Plain constants: the charts' arithmetic computes bar positions with them, the shared
// frame puts the number labels under them.
namespace tk {

// Every bar stands on this row, which stands for the smallest value of the chart.
inline constexpr int kBarFoot = 355;

// The column of number n's bar (drawn 3 pixels wide about it).
constexpr int BarX(int n) { return 15 * n + 39; }

// The top end point of a bar of the given height, drawn from the foot up to it with the end
// point left out: rows kBarFoot + 1 - height .. kBarFoot. Height 0 is the one-row stub on the foot.
constexpr int BarTop(int height) { return height == 0 ? kBarFoot + 1 : kBarFoot - height; }

} // namespace tk
