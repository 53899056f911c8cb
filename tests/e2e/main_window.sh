#!/usr/bin/env bash
# The real program under its own Xvfb: --help and --version answering without a window, the main
# window with its title picture and buttons, a second start that ends at once, the About box opened from the menu bar (by mouse and by F10)
# and closed with Escape and Enter,
# and "Exit Program" ending the process with status 0.
set -euo pipefail
build=${1:?usage: main_window.sh BUILD_DIR}
work=$(mktemp -d)
xvfb_pid= app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; [ -f "$work/shot.png" ] && cp "$work/shot.png" "$build/e2e-main_window-failure.png" && echo "screenshot: $build/e2e-main_window-failure.png" >&2; exit 1; }

Xvfb -displayfd 3 -screen 0 1024x768x24 -noreset -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
export XDG_RUNTIME_DIR="$work/runtime" XDG_DATA_HOME="$work/data" QT_QPA_PLATFORM=xcb
mkdir -m 700 "$XDG_RUNTIME_DIR"

# --help and --version answer on standard output and end, with no window, before and while the
# program runs.
answers() {
  local out status=0
  out=$(timeout 10 "$build/tarnwick-analyzer" "$1") || status=$?
  [ "$status" -eq 0 ] || fail "$1 ended with status $status ($2)"
  grep -q "$3" <<<"$out" || fail "$1 printed '$out' ($2)"
  xdotool search --onlyvisible --name '^Tarnwick Lottery Analyzer$' 2>/dev/null | wc -l
}
[ "$(answers --help 'no program running' '^usage: tarnwick-analyzer ')" -eq 0 ] || fail "--help opened a window"
[ "$(answers --version 'no program running' '^tarnwick-analyzer [0-9.]*$')" -eq 0 ] || fail "--version opened a window"

"$build/tarnwick-analyzer" & app_pid=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Tarnwick Lottery Analyzer$' | head -1) || fail "no main window"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$wid")" # X, Y of the top-level's client area

shot() { import -window root "$work/shot.png"; }
pixel() { convert "$work/shot.png" -format "%[hex:u.p{$1,$2}]" info: | cut -c1-6; }
# The canvas starts below the menu bar: find it from the title picture's navy top-left corner.
shot
origin_y=
for dy in $(seq 0 80); do
  if [ "$(pixel $((X + 253)) $((Y + 40 + dy)))" = "000080" ]; then origin_y=$((Y + dy)); break; fi
done
[ -n "$origin_y" ] || fail "title picture not found"
cx() { echo $((X + $1)); }
cy() { echo $((origin_y + $1)); }
click() { xdotool mousemove "$(cx "$1")" "$(cy "$2")" click 1; }

# Probes of the title picture (computed from its resource: navy frame, light grey beside it).
[ "$(pixel "$(cx 253)" "$(cy 40)")" = "000080" ] || fail "title frame"
[ "$(pixel "$(cx 252)" "$(cy 100)")" = "C0C0C0" ] || fail "background left of the picture"
[ "$(pixel "$(cx 385)" "$(cy 208)")" = "000080" ] || fail "title frame bottom right"

# A second start ends at once and brings no second window.
for option in --help --version; do
  [ "$(answers $option 'the program running' '^\(usage: \)\?tarnwick-analyzer ')" -eq 1 ] || fail "$option opened a window"
done
timeout 10 "$build/tarnwick-analyzer" || fail "second instance did not end cleanly"
[ "$(xdotool search --onlyvisible --name '^Tarnwick Lottery Analyzer$' | wc -l)" -eq 1 ] || fail "second window"

# About from the menu bar, closed with Escape.
xdotool mousemove $((X + 20)) $((Y + (origin_y - Y) / 2)) click 1
sleep 0.3
xdotool key Down Return
about=$(timeout 10 xdotool search --sync --onlyvisible --name '^About $' | head -1) || fail "no About box"
xdotool windowactivate --sync "$about" 2>/dev/null || true
xdotool key Escape
for _ in $(seq 50); do xdotool search --onlyvisible --name '^About $' >/dev/null || break; sleep 0.1; done
xdotool search --onlyvisible --name '^About $' >/dev/null && fail "About box still open"

# The menu bar from the keyboard: F10, then Down and Enter choose the About item.
xdotool key F10; sleep 0.3; xdotool key Down; sleep 0.3; xdotool key Return
timeout 10 xdotool search --sync --onlyvisible --name '^About $' >/dev/null || fail "F10 did not reach the menu bar"
xdotool key Return
for _ in $(seq 50); do xdotool search --onlyvisible --name '^About $' >/dev/null || break; sleep 0.1; done
xdotool search --onlyvisible --name '^About $' >/dev/null && fail "About box did not close on Enter"

# "Exit Program" ends the program with status 0.
sleep 0.3
click 319 295
status=0
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && fail "still running after Exit Program"
wait "$app_pid" || status=$?
app_pid=
[ "$status" -eq 0 ] || fail "exit status $status"
echo "main window e2e: ok"
