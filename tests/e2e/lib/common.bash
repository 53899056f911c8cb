# Helpers for the end-to-end scripts: each script sources this file, then drives the real
# program under an Xvfb of its own. Coordinates passed to e2e_click and e2e_probe are client
# coordinates of the window in front (the canvas below the menu bar); e2e_find_origin locates
# that canvas on the screen from a pixel the script knows.
#
#   source "$(dirname "$0")/lib/common.bash"
#   e2e_init "$1" my_script        # temp dirs, the exit trap, failure screenshots
#   e2e_start_xvfb                 # a free display; exports DISPLAY and the XDG directories
#   e2e_start_app                  # $build/tarnwick-analyzer in the background
#   e2e_wait_window '^Title$'      # E2E_WID, and E2E_X/E2E_Y of the top-level's client area
#   e2e_shot; e2e_find_origin 300 1 FF0000
#   e2e_click 100 200; e2e_probe 100 200   # -> "FF0000"

E2E_BUILD= E2E_NAME= E2E_WORK= E2E_XVFB_PID= E2E_APP_PID= E2E_WID= E2E_X= E2E_Y= E2E_OX= E2E_OY=

e2e_cleanup() {
  [ -n "$E2E_APP_PID" ] && kill "$E2E_APP_PID" 2>/dev/null || true
  [ -n "$E2E_XVFB_PID" ] && kill "$E2E_XVFB_PID" 2>/dev/null || true
  [ -n "$E2E_WORK" ] && rm -rf "$E2E_WORK"
}

e2e_init() {
  E2E_BUILD=${1:?usage: $0 BUILD_DIR}
  E2E_NAME=${2:?e2e_init needs a name}
  E2E_WORK=$(mktemp -d)
  trap e2e_cleanup EXIT
}

e2e_fail() {
  echo "FAIL: $*" >&2
  if [ -f "$E2E_WORK/shot.png" ]; then
    cp "$E2E_WORK/shot.png" "$E2E_BUILD/e2e-$E2E_NAME-failure.png"
    echo "screenshot: $E2E_BUILD/e2e-$E2E_NAME-failure.png" >&2
  fi
  exit 1
}

# -noreset keeps the server up when the last client goes; -displayfd picks a free display.
e2e_start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -noreset -nolisten tcp 3>"$E2E_WORK/display" 2>/dev/null &
  E2E_XVFB_PID=$!
  for _ in $(seq 50); do [ -s "$E2E_WORK/display" ] && break; sleep 0.1; done
  [ -s "$E2E_WORK/display" ] || e2e_fail "Xvfb did not start"
  export DISPLAY=":$(cat "$E2E_WORK/display")"
  export XDG_RUNTIME_DIR="$E2E_WORK/runtime" XDG_DATA_HOME="$E2E_WORK/data" QT_QPA_PLATFORM=xcb
  mkdir -m 700 "$XDG_RUNTIME_DIR"
}

e2e_start_app() {
  "$E2E_BUILD/tarnwick-analyzer" &
  E2E_APP_PID=$!
}

# Waits for a visible top-level whose title matches, and reads where its client area is.
e2e_wait_window() {
  local pattern=$1
  E2E_WID=$(timeout 20 xdotool search --sync --onlyvisible --name "$pattern" | head -1) || e2e_fail "no window $pattern"
  sleep 0.5
  local X Y WINDOW WIDTH HEIGHT SCREEN
  eval "$(xdotool getwindowgeometry --shell "$E2E_WID")"
  E2E_X=$X E2E_Y=$Y
}

# Waits until the top-level's title matches (the one top-level shows the window in front).
e2e_wait_title() {
  local pattern=$1
  for _ in $(seq 100); do
    xdotool getwindowname "$E2E_WID" 2>/dev/null | grep -Eq "$pattern" && { sleep 0.3; return 0; }
    sleep 0.1
  done
  e2e_fail "title never matched $pattern (is: $(xdotool getwindowname "$E2E_WID" 2>/dev/null))"
}

e2e_shot() { import -window root "$E2E_WORK/shot.png"; }

# The colour of a screen pixel of the last shot as RRGGBB.
e2e_screen_pixel() { convert "$E2E_WORK/shot.png" -format "%[hex:u.p{$1,$2}]" info: | cut -c1-6; }

# Finds the canvas origin: the first row below the top of the client area at which client
# pixel (cx, cy) has the expected colour, scanning the height a menu bar can take.
e2e_find_origin() {
  local cx=$1 cy=$2 colour=$3
  E2E_OX=$E2E_X E2E_OY=
  for dy in $(seq 0 80); do
    if [ "$(e2e_screen_pixel $((E2E_X + cx)) $((E2E_Y + cy + dy)))" = "$colour" ]; then
      E2E_OY=$((E2E_Y + dy))
      return 0
    fi
  done
  e2e_fail "no $colour pixel at client ($cx, $cy)"
}

e2e_probe() { e2e_screen_pixel $((E2E_OX + $1)) $((E2E_OY + $2)); }

e2e_expect_pixel() {
  local cx=$1 cy=$2 colour=$3 what=$4 got
  got=$(e2e_probe "$cx" "$cy")
  [ "$got" = "$colour" ] || e2e_fail "$what: client ($cx, $cy) is $got, expected $colour"
}

e2e_click() { xdotool mousemove $((E2E_OX + $1)) $((E2E_OY + $2)) click 1; }

# Opens a menu bar pop-up by clicking its title at client-area x (the bar lies above the canvas)
# and chooses its n-th item with the keyboard.
e2e_menu_item() {
  local x=$1 n=$2
  xdotool mousemove $((E2E_OX + x)) $(((E2E_Y + E2E_OY) / 2)) click 1
  sleep 0.3
  for _ in $(seq "$n"); do xdotool key Down; done
  xdotool key Return
  sleep 0.3
}

# Waits for the program to end and returns its exit status.
e2e_wait_exit() {
  for _ in $(seq 100); do kill -0 "$E2E_APP_PID" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$E2E_APP_PID" 2>/dev/null && e2e_fail "still running"
  local status=0
  wait "$E2E_APP_PID" || status=$?
  E2E_APP_PID=
  return "$status"
}
