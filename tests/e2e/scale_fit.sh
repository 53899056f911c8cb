#!/usr/bin/env bash
# The scale the program picks by itself under Xvfb, framed by openbox: at a desktop DPI of 144
# (Xft.dpi, where desktops keep it) on a 1600 x 900 screen, scale 2 would leave the bottom
# buttons off screen, so the window comes at scale 1, frame and all on the screen; on 1920 x
# 1200 the same DPI gets its scale of 2. A scale the user sets (QT_SCALE_FACTOR) stands even
# where the window does not fit.
set -euo pipefail
shopt -s inherit_errexit
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/common.bash"
e2e_init "${1:-}" scale_fit

MAIN='Tarnwick Lottery Analyzer'

# A display of this size with this DPI setting and openbox on it.
start_desktop() {
  E2E_WM_PID= E2E_XVFB_PID=
  rm -f "$E2E_WORK/display"
  Xvfb -displayfd 3 -screen 0 "${1}x${2}x24" -noreset -nolisten tcp 3>"$E2E_WORK/display" 2>/dev/null &
  E2E_XVFB_PID=$!
  for _ in $(seq 50); do [ -s "$E2E_WORK/display" ] && break; sleep 0.1; done
  [ -s "$E2E_WORK/display" ] || e2e_fail "Xvfb did not start"
  export DISPLAY=":$(cat "$E2E_WORK/display")" XDG_RUNTIME_DIR="$E2E_WORK/runtime" XDG_DATA_HOME="$E2E_WORK/data"
  export QT_QPA_PLATFORM=xcb
  E2E_SCREEN_WIDTH=$1
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$3"
  e2e_start_wm openbox
}

stop_desktop() {
  kill "$E2E_APP_PID" "$E2E_WM_PID" 2>/dev/null || true
  wait "$E2E_APP_PID" "$E2E_WM_PID" 2>/dev/null || true
  kill "$E2E_XVFB_PID"; wait "$E2E_XVFB_PID" 2>/dev/null || true
  E2E_APP_PID= E2E_WM_PID= E2E_XVFB_PID=
}

# Starts the program (with the environment given) and checks the width of its client area and
# whether the whole frame is on a screen of the size given.
expect_window() { # screen width, height, client width, "fits" or "does not fit", env...
  local sw=$1 sh=$2 width=$3 fits=$4 X Y WIDTH HEIGHT left right top bottom
  shift 4
  env "$@" "$E2E_BUILD/tarnwick-analyzer" &
  E2E_APP_PID=$!
  e2e_wait_window "^$MAIN\$"
  sleep 0.5 # past the program's own placement
  e2e_geometry "$E2E_WID"
  read -r left right top bottom < <(xprop -id "$E2E_WID" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  [ "$WIDTH" -eq "$width" ] || e2e_fail "a client area $WIDTH wide, expected $width (screen ${sw}x$sh, $*)"
  local on=fits
  [ $((X - left)) -ge 0 ] && [ $((Y - top)) -ge 0 ] && [ $((X + WIDTH + right)) -le "$sw" ] &&
    [ $((Y + HEIGHT + bottom)) -le "$sh" ] || on="does not fit"
  [ "$on" = "$fits" ] || e2e_fail "the framed window at ($((X - left)), $((Y - top))) $((WIDTH + left + right)) x $((HEIGHT + top + bottom)) $on a ${sw}x$sh screen ($*)"
}

start_desktop 1600 900 144
expect_window 1600 900 640 fits
# The bottom buttons are on the screen and show: "Exit Program" at client (259..378, 260..329).
e2e_shot
e2e_find_origin 253 40 000080
e2e_click 124 277 # "Frequency Analyses", whose buttons run along the bottom row
e2e_wait_title '^Frequency Analyzer$'
e2e_click 579 415 # its "Exit", at client (527..631, 395..434)
e2e_wait_title "^$MAIN\$"
kill "$E2E_APP_PID"; wait "$E2E_APP_PID" 2>/dev/null || true; E2E_APP_PID=
expect_window 1600 900 1280 "does not fit" QT_SCALE_FACTOR=2
stop_desktop

start_desktop 1920 1200 144
expect_window 1920 1200 1280 fits
stop_desktop
echo "scale fit e2e: ok"
