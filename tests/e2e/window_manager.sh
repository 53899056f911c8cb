#!/usr/bin/env bash
# The program on a desktop with a window manager (openbox), driven through the window manager's
# own frame: the window at the top left, the title-bar hints of the main window and of an
# analysis window as xprop reads them, the close button of an analysis window, a view, a help
# dialog and the main window, Alt+F4; with and without a window manager, the start-up report of
# a damaged store in front of the window and a second start bringing the program to the front.
# Then fluxbox (title-bar hints read only at map), icewm (a rolled-up window and a second start)
# and twm (the keyboard after a dialog, which it does not hand back by itself).
set -euo pipefail
shopt -s inherit_errexit
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/common.bash"
e2e_init "${1:-}" window_manager

MAIN='Tarnwick Lottery Analyzer'

# The frame extents "left right top bottom" the window manager put around a window.
frame_extents() { xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g'; }

# Clicks the close button of a framed window: the rightmost button of its title bar.
click_close_button() {
  local left right top bottom X Y WIDTH HEIGHT
  read -r left right top bottom < <(frame_extents "$1")
  e2e_geometry "$1"
  xdotool mousemove $((X + WIDTH + right - 12)) $((Y - top + top / 2)) click 1
}

motif_hints() { xprop -id "$E2E_WID" _MOTIF_WM_HINTS | sed 's/.*= //'; }

expect_running() { kill -0 "$E2E_APP_PID" 2>/dev/null || e2e_fail "the program ended after $1"; }

# The window that has the keyboard focus is the dialog with this caption.
expect_focused() {
  local caption=$1 id focus
  id=$(timeout 10 xdotool search --sync --onlyvisible --name "^$caption\$" | head -1) || e2e_fail "no '$caption'"
  for _ in $(seq 30); do
    focus=$(xdotool getwindowfocus 2>/dev/null || true)
    [ "$focus" = "$id" ] && return 0
    sleep 0.1
  done
  e2e_fail "'$caption' does not have the keyboard (focus on $(xdotool getwindowname "$focus" 2>/dev/null))"
}

# The title of the window highest in the stacking order among the program's visible windows.
topmost_of_program() {
  local w ours
  ours=" $(xdotool search --onlyvisible --classname tarnwick-analyzer 2>/dev/null | tr '\n' ' ') "
  for w in $(xwininfo -root -children | awk '/^ +0x/ { print $1 }'); do # top first
    local frame_child
    [[ $ours == *" $((w)) "* ]] && { xdotool getwindowname "$((w))"; return; }
    # A framed window: the window manager's frame holds it.
    for frame_child in $(xwininfo -id "$w" -children 2>/dev/null | awk '/^ +0x/ { print $1 }'); do
      [[ $ours == *" $((frame_child)) "* ]] && { xdotool getwindowname "$((frame_child))"; return; }
    done
  done
}

damage_store() {
  mkdir -p "$XDG_DATA_HOME/tarnwick-analyzer"
  head -c 4096 /dev/urandom >"$XDG_DATA_HOME/tarnwick-analyzer/draws.sqlite"
}

# The start-up report of a damaged store comes up in front of the main window with the keyboard,
# and Return closes it: first without a window manager, then with one.
check_startup_report() {
  damage_store
  e2e_start_app
  e2e_wait_window "^$MAIN\$"
  expect_focused "Stored Draws"
  sleep 0.5 # past the main window's own placement
  [ "$(topmost_of_program)" = "Stored Draws" ] || e2e_fail "the store report is below $(topmost_of_program) ($1)"
  xdotool key Return
  for _ in $(seq 50); do xdotool search --onlyvisible --name '^Stored Draws$' >/dev/null || break; sleep 0.1; done
  xdotool search --onlyvisible --name '^Stored Draws$' >/dev/null && e2e_fail "Return did not close the store report ($1)"
  expect_running "the store report"
  kill "$E2E_APP_PID"; wait "$E2E_APP_PID" 2>/dev/null || true; E2E_APP_PID=
  rm -rf "$XDG_DATA_HOME/tarnwick-analyzer"
}

# A second start ends at once with status 0 and brings the running program to the front with the
# keyboard.
second_start() {
  timeout 10 "$E2E_BUILD/tarnwick-analyzer" || e2e_fail "the second start did not end cleanly"
  local windows
  windows=$(xdotool search --onlyvisible --classname tarnwick-analyzer | while read -r w; do xdotool getwindowname "$w"; done)
  [ "$(wc -l <<<"$windows")" -eq 1 ] || e2e_fail "more windows than one: $windows"
  for _ in $(seq 30); do [ "$(xdotool getwindowfocus 2>/dev/null)" = "$E2E_WID" ] && return 0; sleep 0.1; done
  e2e_fail "the running program did not get the keyboard on a second start"
}

e2e_start_xvfb
check_startup_report "no window manager"

# Without a window manager: another program's window over the title picture, and the focus with it.
e2e_start_app
e2e_wait_window "^$MAIN\$"
e2e_shot
e2e_find_origin 253 40 000080
xmessage -geometry 300x100+200+40 covering &
cover=$!
cover_id=$(timeout 10 xdotool search --sync --onlyvisible --name '^xmessage$' | head -1) || e2e_fail "no covering window"
xdotool windowfocus --sync "$cover_id"
sleep 0.3
e2e_shot
[ "$(e2e_probe 253 40)" != 000080 ] || e2e_fail "the covering window does not cover the title picture"
second_start
sleep 0.3
e2e_shot
[ "$(e2e_probe 253 40)" = 000080 ] || e2e_fail "a second start left the program covered"
kill "$cover" "$E2E_APP_PID"; wait "$cover" "$E2E_APP_PID" 2>/dev/null || true; E2E_APP_PID=

e2e_start_wm openbox
check_startup_report openbox

e2e_start_app
e2e_wait_window "^$MAIN\$"
e2e_shot
e2e_find_origin 253 40 000080

# The frame at the top left of the screen.
read -r left right top bottom < <(frame_extents "$E2E_WID")
[ "$E2E_X" -eq "$left" ] && [ "$E2E_Y" -eq "$top" ] || e2e_fail "client at ($E2E_X, $E2E_Y) in a frame of $left, $top: not at the top left"
x0=$E2E_X y0=$E2E_Y

# Title bars: the main window with a system menu and a minimize box; an analysis window with
# neither; no sizing border (decoration 0x4) and no maximize box (0x40) on either.
[ "$(motif_hints)" = "0x3, 0x2c, 0x3a, 0x0, 0x0" ] || e2e_fail "main window hints $(motif_hints)"
e2e_click 124 277 # "Frequency Analyses"
e2e_wait_title '^Frequency Analyzer$'
[ "$(motif_hints)" = "0x3, 0x24, 0xa, 0x0, 0x0" ] || e2e_fail "analysis window hints $(motif_hints)"
e2e_geometry "$E2E_WID"
[ "$X" -eq "$x0" ] && [ "$Y" -eq "$y0" ] || e2e_fail "the window moved to ($X, $Y) with its new title bar"
[ "$(xdotool search --onlyvisible --classname tarnwick-analyzer | wc -l)" -eq 1 ] || e2e_fail "a second top-level"

# The close button of an analysis window runs its Exit: back to the main window, which opens
# windows again.
click_close_button "$E2E_WID"
e2e_wait_title "^$MAIN\$"
expect_running "closing the analysis window"
[ "$(motif_hints)" = "0x3, 0x2c, 0x3a, 0x0, 0x0" ] || e2e_fail "main window hints after Exit $(motif_hints)"

# A view: its close button returns to its date window, whose close button (Alt+F4 here) returns
# to the main window.
e2e_click 204 417 # "Frequency Chart"
e2e_wait_title '^Frequency Chart - Select Date$'
e2e_click 473 340 # "View Chart"
e2e_wait_title '^Frequency Chart$'
click_close_button "$E2E_WID"
e2e_wait_title '^Frequency Chart - Select Date$'
expect_running "closing the view"
xdotool key alt+F4
e2e_wait_title "^$MAIN\$"

# A help dialog's close button closes it; the main window's close button while a dialog is open
# closes only the dialog.
e2e_menu last 1/10
id=$(timeout 10 xdotool search --sync --onlyvisible --name '^Frequency Analyses Help$' | head -1) || e2e_fail "no help dialog"
sleep 0.3
click_close_button "$id"
for _ in $(seq 50); do xdotool search --onlyvisible --name '^Frequency Analyses Help$' >/dev/null || break; sleep 0.1; done
xdotool search --onlyvisible --name '^Frequency Analyses Help$' >/dev/null && e2e_fail "the help dialog's close button did not close it"
e2e_menu last 1/10
timeout 10 xdotool search --sync --onlyvisible --name '^Frequency Analyses Help$' >/dev/null || e2e_fail "no help dialog"
sleep 0.3
click_close_button "$E2E_WID"
for _ in $(seq 50); do xdotool search --onlyvisible --name '^Frequency Analyses Help$' >/dev/null || break; sleep 0.1; done
xdotool search --onlyvisible --name '^Frequency Analyses Help$' >/dev/null && e2e_fail "the dialog stayed open"
sleep 0.5
expect_running "the close button with a dialog open"

# A second start brings the minimized program back on the page it shows.
e2e_click 124 277 # "Frequency Analyses"
e2e_wait_title '^Frequency Analyzer$'
xdotool windowminimize --sync "$E2E_WID"
second_start
[[ $(xwininfo -id "$E2E_WID") == *"IsViewable"* ]] || e2e_fail "still minimized after a second start"
e2e_wait_title '^Frequency Analyzer$'
xdotool key alt+F4
e2e_wait_title "^$MAIN\$"

# The main window's close button in the main window ends the program with status 0.
click_close_button "$E2E_WID"
status=0
e2e_wait_exit || status=$?
[ "$status" -eq 0 ] || e2e_fail "exit status $status"

# Three more window managers from Debian, each where it differs.
allowed_actions() { xprop -id "$E2E_WID" _NET_WM_ALLOWED_ACTIONS; }
wm_state() { xprop -id "$E2E_WID" _NET_WM_STATE; }

# Each on a display of its own, as on a desktop where it is the only window manager there was.
start_under() {
  e2e_stop_wm
  kill "$E2E_XVFB_PID"
  wait "$E2E_XVFB_PID" 2>/dev/null || true
  e2e_start_xvfb
  e2e_start_wm "$1"
  e2e_start_app
  e2e_wait_window "^$MAIN\$"
  e2e_shot
  e2e_find_origin 253 40 000080
}

end_program() {
  kill "$E2E_APP_PID"
  wait "$E2E_APP_PID" 2>/dev/null || true
  E2E_APP_PID=
}

# A help dialog chosen with the mouse and closed with Escape leaves the keyboard with the window,
# the pointer unmoved: F10 and Enter then open the About box.
keyboard_after_dialog() {
  local focus
  e2e_menu last 1/10
  e2e_dialog 'Frequency Analyses Help' Escape
  for _ in $(seq 30); do
    focus=$(xdotool getwindowfocus 2>/dev/null || true)
    [ "$focus" = "$E2E_WID" ] && break
    sleep 0.1
  done
  [ "$focus" = "$E2E_WID" ] || e2e_fail "no keyboard for the window after a dialog under $1 (focus on $focus)"
  xdotool key F10; sleep 0.3; xdotool key Down; sleep 0.3; xdotool key Return
  e2e_dialog 'About ' Escape
}

# fluxbox reads a window's title-bar hints only when it is mapped: an analysis window is mapped
# anew, in the same place, and offers no minimize button; the main window offers one again.
start_under fluxbox
[[ $(allowed_actions) == *_NET_WM_ACTION_MINIMIZE* ]] || e2e_fail "fluxbox offers no minimize in the main window: $(allowed_actions)"
x0=$E2E_X y0=$E2E_Y
e2e_click 124 277 # "Frequency Analyses"
e2e_wait_title '^Frequency Analyzer$'
for _ in $(seq 30); do [[ $(allowed_actions) == *_NET_WM_ACTION_MINIMIZE* ]] || break; sleep 0.1; done
[[ $(allowed_actions) != *_NET_WM_ACTION_MINIMIZE* ]] || e2e_fail "fluxbox offers minimize in an analysis window: $(allowed_actions)"
e2e_geometry "$E2E_WID"
[ "$X" -eq "$x0" ] && [ "$Y" -eq "$y0" ] || e2e_fail "mapped anew at ($X, $Y), not at ($x0, $y0)"
[[ $(xwininfo -id "$E2E_WID") == *"IsViewable"* ]] || e2e_fail "the analysis window is not on the screen"
xdotool key alt+F4 # fluxbox's own close
e2e_wait_title "^$MAIN\$"
for _ in $(seq 30); do [[ $(allowed_actions) != *_NET_WM_ACTION_MINIMIZE* ]] || break; sleep 0.1; done
[[ $(allowed_actions) == *_NET_WM_ACTION_MINIMIZE* ]] || e2e_fail "fluxbox lost the main window's minimize: $(allowed_actions)"
keyboard_after_dialog fluxbox
end_program

# icewm rolls a window up into its title bar (Alt+F12); a second start unrolls it.
start_under icewm
xdotool key alt+F12
for _ in $(seq 30); do [[ $(wm_state) == *_NET_WM_STATE_SHADED* ]] && break; sleep 0.1; done
[[ $(wm_state) == *_NET_WM_STATE_SHADED* ]] || e2e_fail "icewm did not roll the window up: $(wm_state)"
timeout 10 "$E2E_BUILD/tarnwick-analyzer" || e2e_fail "the second start did not end cleanly"
for _ in $(seq 30); do [[ $(wm_state) != *_NET_WM_STATE_SHADED* ]] && break; sleep 0.1; done
[[ $(wm_state) != *_NET_WM_STATE_SHADED* ]] || e2e_fail "a second start left the window rolled up: $(wm_state)"
[[ $(xwininfo -id "$E2E_WID") == *"IsViewable"* ]] || e2e_fail "the window is not on the screen after a second start"
second_start # once more, now that the window shows: one window, with the keyboard
keyboard_after_dialog icewm
end_program

# twm gives the keyboard to the window under the pointer, and only when the pointer moves.
start_under twm
keyboard_after_dialog twm
end_program
e2e_stop_wm
echo "window manager e2e: ok"
