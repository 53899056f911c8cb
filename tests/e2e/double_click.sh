#!/usr/bin/env bash
# A double click on each main-window button under Xvfb: the first click opens the button's window,
# and the second, which lands on that window, presses nothing there. Each window must come out
# exactly as a single click shows it. The click points lie on the main button and, where the two
# overlap, on a control of the window it opens whose press would show: "View Graph" under
# "Archives and Trend Analyses", "Exit" under "Enter New or Change Old Data", "First Entered
# Draw" under "Frequency Chart".
set -euo pipefail
shopt -s inherit_errexit
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/common.bash"
e2e_init "${1:-}" double_click

MAIN='Tarnwick Lottery Analyzer'

e2e_start_xvfb
e2e_start_app
e2e_wait_window "^$MAIN\$"
e2e_shot
e2e_find_origin 253 40 000080 # the title picture's navy corner

# The window in front, as a settled shot of the program's client area and its title.
window_state() {
  e2e_settled_shot
  convert "$E2E_WORK/shot.png" -crop "640x480+$E2E_X+$E2E_Y" +repage "$E2E_WORK/$1.png"
  xdotool getwindowname "$E2E_WID" >"$E2E_WORK/$1.title"
}

back_to_main() {
  xdotool key alt+F4 # no window manager runs: the window's own Exit
  e2e_wait_title "^$MAIN\$"
}

# button point (client x y), the title of its window
while read -r x y title; do
  e2e_click "$x" "$y"
  e2e_wait_title "^$title\$"
  window_state single
  back_to_main

  xdotool mousemove $((E2E_OX + x)) $((E2E_OY + y)) click --repeat 2 --delay 60 1
  e2e_wait_title "^$title\$"
  sleep 0.5 # time for a press that fell through to show
  window_state double
  [ "$(cat "$E2E_WORK/double.title")" = "$title" ] || e2e_fail "a double click at ($x, $y) left '$(cat "$E2E_WORK/double.title")' in front, not '$title'"
  differ=$(compare -metric AE "$E2E_WORK/single.png" "$E2E_WORK/double.png" null: 2>&1 || true)
  [ "$differ" = 0 ] || e2e_fail "after a double click at ($x, $y), '$title' differs from a single click's in $differ pixels"
  back_to_main
done <<'EOF'
124 277 Frequency Analyzer
144 312 Regression Analyzer
164 347 Conjunction Analyzer
184 382 'OVERDUE' Chart
120 417 Frequency Chart - Select Date
513 277 Patterns
493 312 Skipping Habit Table
473 347 Archives - Trend Graph Select Date
453 390 Enter New or Change Old Data - Select Date
433 417 Random Numbers Generator
EOF
echo "double click e2e: ok"
