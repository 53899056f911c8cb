#!/usr/bin/env bash
# The archives road under a real X server: open "Archives and Trend Analyses", go forward 100
# draws from the menu, view the trend graph, press "Number UP", and leave both windows. The
# calendar mark and the trend line are probed where this script computes them itself, from the
# draw schedule and the built-in draws in history/draws.csv.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/common.bash"
e2e_init "${1:-}" archives_trend
csv="$here/../../history/draws.csv"

e2e_start_xvfb
e2e_start_app
e2e_wait_window '^Tarnwick Lottery Analyzer$'
e2e_shot
e2e_find_origin 253 40 000080 # the title picture's navy corner
e2e_click 473 347             # "Archives and Trend Analyses"
e2e_wait_title '^Archives - Trend Graph Select Date$'
e2e_shot
e2e_find_origin 300 0 FF0000 # the panel's red frame
read -r r c < <(e2e_calendar_cell 0)
e2e_expect_pixel $((40 * c - 15)) $((36 * r + 68)) FF0000 "mark of the first draw"

e2e_menu_item 120 1 # "Go Forward", "  100 Draws"
e2e_shot
read -r r2 c2 < <(e2e_calendar_cell 100)
e2e_expect_pixel $((40 * c2 - 15)) $((36 * r2 + 68)) FF0000 "mark of draw 101"
if [ "$r2,$c2" != "$r,$c" ]; then
  e2e_expect_pixel $((40 * c - 15)) $((36 * r + 68)) C0C0C0 "old mark erased"
fi

e2e_click 473 340 # "View Graph"
e2e_wait_title '^Trend Graph$'
e2e_shot
e2e_trend_line "$csv" 100 1 >"$E2E_WORK/line1"
e2e_trend_line "$csv" 100 2 >"$E2E_WORK/line2"
[ "$(wc -l <"$E2E_WORK/line1")" -eq 600 ] || e2e_fail "expected 600 plotted draws"
# Every 25th point of the line (the last point is the end of a segment and left out).
while read -r x y; do e2e_expect_pixel "$x" "$y" FF0000 "trend line of 1"; done < <(awk 'NR % 25 == 1' "$E2E_WORK/line1")

e2e_click 319 415 # "Number UP"
sleep 0.5
e2e_shot
while read -r x y; do e2e_expect_pixel "$x" "$y" FF0000 "trend line of 2"; done < <(awk 'NR % 25 == 1' "$E2E_WORK/line2")
# Points of the old line far from the new one are painted over.
erased=0
while read -r x y; do
  got=$(e2e_probe "$x" "$y")
  [ "$got" = "FF0000" ] && e2e_fail "old line still at ($x, $y)"
  erased=$((erased + 1))
done < <(awk 'NR == FNR { y2[$1] = $2; next }
  { lo = 1e9; hi = -1e9
    for (i = $1 - 3; i <= $1 + 3; i++) if (i in y2) { if (y2[i] < lo) lo = y2[i]; if (y2[i] > hi) hi = y2[i] }
    if ($2 < lo - 6 || $2 > hi + 6) print }' "$E2E_WORK/line2" "$E2E_WORK/line1" | awk 'NR % 10 == 1')
[ "$erased" -gt 0 ] || e2e_fail "no point of the old line to check"

e2e_click 527 415 # "Exit" of the graph
e2e_wait_title '^Archives - Trend Graph Select Date$'
e2e_shot
e2e_expect_pixel $((40 * c2 - 15)) $((36 * r2 + 68)) FF0000 "mark kept after the graph"
e2e_click 473 400 # "Exit" of the date window
e2e_wait_title '^Tarnwick Lottery Analyzer$'
echo "archives trend e2e: ok"
