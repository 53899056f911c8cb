#!/usr/bin/env bash
# The program at scale 2 (QT_SCALE_FACTOR=2) under Xvfb: every screen pixel of a click lands on the
# drawing pixel it shows, screen pixel divided by 2 and rounded down, so the border between two
# Conjunction Analyzer columns and the last accepted row are where the picture puts them; the
# frame reaches the left edge of the canvas. No window manager runs: Alt+F4 is the program's own.
set -euo pipefail
shopt -s inherit_errexit
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/common.bash"
e2e_init "${1:-}" scale2

YELLOW=FFFF00 RED=FF0000

Xvfb -displayfd 3 -screen 0 1600x1200x24 -noreset -nolisten tcp 3>"$E2E_WORK/display" 2>/dev/null &
E2E_XVFB_PID=$!
for _ in $(seq 50); do [ -s "$E2E_WORK/display" ] && break; sleep 0.1; done
[ -s "$E2E_WORK/display" ] || e2e_fail "Xvfb did not start"
export DISPLAY=":$(cat "$E2E_WORK/display")" XDG_RUNTIME_DIR="$E2E_WORK/runtime" XDG_DATA_HOME="$E2E_WORK/data"
export QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=2
mkdir -m 700 "$XDG_RUNTIME_DIR"
E2E_SCREEN_WIDTH=1600

# All coordinates below are screen pixels from the canvas origin: drawing pixel (x, y) covers
# screen pixels 2x, 2x + 1 across and 2y, 2y + 1 down.
e2e_start_app
e2e_wait_window '^Tarnwick Lottery Analyzer$'
e2e_shot
e2e_find_origin 506 80 000080 # the title picture's navy corner, drawing pixel (253, 40)
e2e_click 328 694             # "Conjunction Analyses", drawing pixel (164, 347)
e2e_wait_title '^Conjunction Analyzer$'

# The tested number: the one whose label under the chart is yellow (the units digit, drawn at
# (15n + 35, 376)).
tested() {
  local n
  e2e_shot
  for n in $(seq 39); do
    [ "$(e2e_region $((30 * n + 70)) 752 16 32 | awk -v c=$YELLOW '$3 == c { k++ } END { print k + 0 }')" -gt 0 ] && { echo "$n"; return; }
  done
  echo none
}
click_expect() { # screen x, screen y, the number tested after the click
  e2e_click "$1" "$2"
  sleep 0.5
  local got
  got=$(tested)
  [ "$got" = "$3" ] || e2e_fail "a click at screen pixel ($1, $2) left $got tested, expected $3"
}

[ "$(tested)" = 1 ] || e2e_fail "number 1 not tested at the start"
# Number 1 owns drawing columns 47..61, number 2 columns 62..76: screen 122..123 and 124..125.
click_expect 124 400 2
click_expect 123 400 1
click_expect 125 400 2
click_expect 122 400 1
# Rows 31..392 are accepted: screen row 785 is drawing row 392, row 786 is 393.
x5=$((2 * (15 * 5 + 39)))
click_expect "$x5" 785 5
click_expect $((2 * (15 * 7 + 39))) 786 5
click_expect $((2 * (15 * 7 + 39) + 1)) 61 5 # drawing row 30, refused
click_expect $((2 * (15 * 7 + 39) + 1)) 62 7 # drawing row 31, accepted

# The red frame covers drawing columns 0..2, screen columns 0..5, also after the repaints above.
e2e_shot
for y in 100 401 700; do
  for x in 0 1 5; do e2e_expect_pixel "$x" "$y" "$RED" "frame at the left edge"; done
done
# Ctrl+C copies the client area at its 640 x 440 drawing pixels, not at the screen's 1280 x 880:
# each drawing pixel of the canvas is the 2 x 2 block the screen shows for it.
if command -v xclip >/dev/null; then
  echo stale | xclip -selection clipboard -i 2>/dev/null
  xdotool key ctrl+c
  for _ in $(seq 50); do xclip -selection clipboard -o -t TARGETS 2>/dev/null | grep -qx image/png && break; sleep 0.1; done
  xclip -selection clipboard -o -t image/png >"$E2E_WORK/copied.png" 2>/dev/null || e2e_fail "no image after Ctrl+C"
  [ "$(identify -format '%wx%h' "$E2E_WORK/copied.png")" = 640x440 ] || e2e_fail "the copy at scale 2 is not 640 x 440"
  convert "$E2E_WORK/shot.png" -crop "1280x772+$E2E_OX+$E2E_OY" +repage -sample 640x386 -depth 8 "rgb:$E2E_WORK/screen.rgb"
  convert "$E2E_WORK/copied.png" -crop 640x386+0+0 +repage -depth 8 "rgb:$E2E_WORK/copied.rgb"
  cmp -s "$E2E_WORK/screen.rgb" "$E2E_WORK/copied.rgb" || e2e_fail "the copy at scale 2 differs from the canvas on the screen"
fi
# Without a window manager Alt+F4 reaches the program itself and does what the close button
# does: the analysis window's Exit, then in the main window "Exit Program".
xdotool key alt+F4
e2e_wait_title '^Tarnwick Lottery Analyzer$'
xdotool key alt+F4
status=0
e2e_wait_exit || status=$?
[ "$status" -eq 0 ] || e2e_fail "exit status $status after Alt+F4"
echo "scale 2 e2e: ok"
