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
#   e2e_menu last 1/1; e2e_dialog 'Caption' Escape   # the Help pop-up's one item, its dialog

E2E_BUILD= E2E_NAME= E2E_WORK= E2E_XVFB_PID= E2E_APP_PID= E2E_WID= E2E_X= E2E_Y= E2E_OX= E2E_OY=

e2e_cleanup() {
  [ -n "$E2E_APP_PID" ] && kill "$E2E_APP_PID" 2>/dev/null || true
  e2e_stop_wm
  [ -n "$E2E_XVFB_PID" ] && kill "$E2E_XVFB_PID" 2>/dev/null || true
  wait 2>/dev/null || true # reap them here rather than leave them to init
  [ -n "$E2E_WORK" ] && rm -rf "$E2E_WORK"
}

e2e_init() {
  E2E_BUILD=${1:?usage: $0 BUILD_DIR}
  E2E_NAME=${2:?e2e_init needs a name}
  E2E_WORK=$(mktemp -d)
  trap e2e_cleanup EXIT
  trap 'exit 129' HUP INT PIPE TERM # so that the exit trap runs then too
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
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
}

# A window manager on the display, when the script or the environment (TK_E2E_WM=openbox) asks
# for one: the program then runs framed and decorated, as on a desktop. openbox, fluxbox and
# icewm announce themselves on the root window; twm, which knows nothing of that, is known to run
# by the colour property it leaves there. Each keeps its settings in a home folder of the test's.
E2E_WM_PID=
e2e_start_wm() {
  local wm=${1:-${TK_E2E_WM:-}} args=() ready=_NET_SUPPORTING_WM_CHECK
  [ -n "$wm" ] || return 0
  command -v "$wm" >/dev/null || e2e_fail "window manager $wm is not installed (scripts/install-deps.sh)"
  mkdir -p "$E2E_WORK/home"
  case $wm in
  openbox) args=(--sm-disable) ;;
  fluxbox)
    # No wallpaper: setting one needs a tool the tests lack, and its error box takes the keyboard.
    mkdir -p "$E2E_WORK/home/.fluxbox"
    echo 'background: none' >"$E2E_WORK/home/.fluxbox/overlay"
    echo "session.styleOverlay: $E2E_WORK/home/.fluxbox/overlay" >"$E2E_WORK/home/.fluxbox/init"
    ;;
  twm)
    # Windows where the program puts them, not placed by hand, and fonts Xvfb has.
    printf '%s\n' 'UsePPosition "on"' RandomPlacement 'TitleFont "fixed"' 'MenuFont "fixed"' 'IconFont "fixed"' \
      'ResizeFont "fixed"' 'IconManagerFont "fixed"' >"$E2E_WORK/home/.twmrc"
    ready=_MIT_PRIORITY_COLORS
    ;;
  esac
  HOME="$E2E_WORK/home" LANG=C "$wm" "${args[@]}" >/dev/null 2>&1 &
  E2E_WM_PID=$!
  for _ in $(seq 100); do
    xprop -root "$ready" 2>/dev/null | grep -q '(' && { sleep 0.3; return 0; }
    sleep 0.1
  done
  e2e_fail "$wm did not start"
}

e2e_stop_wm() {
  [ -n "$E2E_WM_PID" ] || return 0
  kill "$E2E_WM_PID" 2>/dev/null || true
  # fluxbox holds back the signal while it waits for a command of its own.
  for _ in $(seq 30); do kill -0 "$E2E_WM_PID" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$E2E_WM_PID" 2>/dev/null || true
  wait "$E2E_WM_PID" 2>/dev/null || true
  E2E_WM_PID=
  # A window manager that is killed leaves its announcement behind: the next one, and the
  # program, must not take it for a running one.
  local property
  for property in _NET_SUPPORTING_WM_CHECK _MIT_PRIORITY_COLORS _NET_WORKAREA; do xprop -root -remove "$property" 2>/dev/null || true; done
}

e2e_start_app() {
  "$E2E_BUILD/tarnwick-analyzer" &
  E2E_APP_PID=$!
}

# Sets X, Y (on the screen), WIDTH and HEIGHT of a window's client area. xwininfo, because
# xdotool counts a window manager's frame twice in the position of a framed window.
e2e_geometry() {
  local info
  info=$(xwininfo -id "$1" 2>/dev/null) || return 1
  X=$(awk '/Absolute upper-left X/ { print $4 }' <<<"$info")
  Y=$(awk '/Absolute upper-left Y/ { print $4 }' <<<"$info")
  WIDTH=$(awk '/^ *Width:/ { print $2 }' <<<"$info")
  HEIGHT=$(awk '/^ *Height:/ { print $2 }' <<<"$info")
}

# Waits for a visible top-level whose title matches, and reads where its client area is.
e2e_wait_window() {
  local pattern=$1
  E2E_WID=$(timeout 20 xdotool search --sync --onlyvisible --name "$pattern" | head -1) || e2e_fail "no window $pattern"
  sleep 0.5
  local X Y WIDTH HEIGHT
  e2e_geometry "$E2E_WID"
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

# The shot is kept as a PNG for the failure report and as raw RGB bytes, which the probes read
# directly: one convert call per shot instead of one per probe.
E2E_SCREEN_WIDTH=1024
e2e_shot() {
  import -window root "$E2E_WORK/shot.png"
  convert "$E2E_WORK/shot.png" -depth 8 "rgb:$E2E_WORK/shot.rgb"
}

# A shot taken once the screen has stopped changing: two equal shots in a row.
e2e_settled_shot() {
  e2e_shot
  for _ in $(seq 20); do
    mv "$E2E_WORK/shot.rgb" "$E2E_WORK/previous.rgb"
    sleep 0.1
    e2e_shot
    cmp -s "$E2E_WORK/shot.rgb" "$E2E_WORK/previous.rgb" && return 0
  done
  e2e_fail "the screen keeps changing"
}

# The colour of a screen pixel of the last shot as RRGGBB.
e2e_screen_pixel() {
  od -An -tx1 -j $((($2 * E2E_SCREEN_WIDTH + $1) * 3)) -N3 "$E2E_WORK/shot.rgb" | tr -d ' \n' | tr a-f A-F
}

# The colours of client pixels x0..x1 of row y of the last shot, one RRGGBB a line.
e2e_probe_span() {
  local x0=$1 x1=$2 y=$3
  od -An -tx1 -v -w3 -j $((((E2E_OY + y) * E2E_SCREEN_WIDTH + E2E_OX + x0) * 3)) -N $(((x1 - x0 + 1) * 3)) \
    "$E2E_WORK/shot.rgb" | tr -d ' ' | tr a-f A-F
}

# A client rectangle of the last shot as "x y RRGGBB" lines, in client coordinates.
e2e_region() {
  local x0=$1 y0=$2 w=$3 h=$4
  convert "$E2E_WORK/shot.png" -crop "${w}x${h}+$((E2E_OX + x0))+$((E2E_OY + y0))" +repage -depth 8 rgb:- |
    od -An -tx1 -v -w3 | tr -d ' ' | tr a-f A-F |
    awk -v x0="$x0" -v y0="$y0" -v w="$w" '{ i = NR - 1; print x0 + i % w, y0 + int(i / w), $1 }'
}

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

# The pop-up menus on the screen as "x y width height" lines, left to right; a sub-menu opens to
# the right of its parent, so the last line is the newest. Pop-ups are the program's only
# override-redirect windows (the window type Qt sets on a menu it shows again is not reliable).
e2e_popups() {
  local w X Y WIDTH HEIGHT
  for w in $(xdotool search --onlyvisible --classname tarnwick-analyzer 2>/dev/null); do
    [[ $(xwininfo -id "$w" 2>/dev/null) == *"Override Redirect State: yes"* ]] || continue
    e2e_geometry "$w"
    echo "$X $Y $WIDTH $HEIGHT"
  done | sort -n
}

e2e_wait_popups() {
  local count=$1
  for _ in $(seq 50); do [ "$(e2e_popups | wc -l)" -eq "$count" ] && return 0; sleep 0.1; done
  e2e_fail "expected $count open pop-up menus"
}

# The menu bar titles of the window in front as "x0 x1" lines, left to right, found in the last
# shot as runs of dark text columns (a gap wider than a blank between words ends a title).
e2e_menu_titles() {
  convert "$E2E_WORK/shot.png" -crop "640x$((E2E_OY - E2E_Y))+$E2E_X+$E2E_Y" +repage -colorspace gray -depth 8 gray:- |
    od -An -tu1 -v -w640 |
    awk '{ for (i = 1; i <= NF; i++) if ($i < 96) dark[i - 1] = 1 }
      END { s = -1; for (x = 0; x <= 640; x++) if (x in dark) { if (s < 0) s = x; e = x } else if (s >= 0 && x - e > 8) { print s, e; s = -1 } }'
}

# Chooses a menu item with the mouse: clicks the title-th pop-up title of the bar ("last" is the
# Help pop-up at the right end), then item k of n in that pop-up, and so on down sub-menus:
#   e2e_menu last 3/10      e2e_menu 1 3/6 3/7   (sub-menu "15 .. 21", item 17)
e2e_menu() {
  local title=$1 open=1 step k n X Y W H
  shift
  e2e_shot
  local span
  if [ "$title" = last ]; then span=$(e2e_menu_titles | tail -1); else span=$(e2e_menu_titles | sed -n "${title}p"); fi
  [ -n "$span" ] || e2e_fail "no menu title $title"
  read -r X W <<<"$span"
  xdotool mousemove $((E2E_X + (X + W) / 2)) $(((E2E_Y + E2E_OY) / 2)) click 1
  for step in "$@"; do
    e2e_wait_popups "$open"
    k=${step%/*} n=${step#*/}
    read -r X Y W H < <(e2e_popups | tail -1)
    xdotool mousemove $((X + W / 2)) $((Y + (2 * k - 1) * H / (2 * n))) click 1
    open=$((open + 1))
  done
  e2e_wait_popups 0
  sleep 0.3
}

# Item k of the pop-up under menu title TITLE (a number or "last", as for e2e_menu), chosen from
# the keyboard like e2e_menu_item. Unlike e2e_menu's click at a position, this needs no count of
# the items, so a pop-up that gains one keeps its first k where they were.
e2e_menu_key() {
  local title=$1 k=$2 span X W i
  e2e_shot
  if [ "$title" = last ]; then span=$(e2e_menu_titles | tail -1); else span=$(e2e_menu_titles | sed -n "${title}p"); fi
  [ -n "$span" ] || e2e_fail "no menu title $title"
  read -r X W <<<"$span"
  xdotool mousemove $((E2E_X + (X + W) / 2)) $(((E2E_Y + E2E_OY) / 2)) click 1
  e2e_wait_popups 1
  for ((i = 0; i < k; i++)); do xdotool key Down; done
  xdotool key Return
  e2e_wait_popups 0
  sleep 0.3
}

# Waits for the dialog with this caption and closes it the given way: "Escape", "Return", or
# "OK", a click on its OK button at (okx, oky) of a dialog w x h dialog units large.
e2e_dialog() {
  local caption=$1 how=$2 w=${3:-} h=${4:-} okx=${5:-} oky=${6:-} id X Y WIDTH HEIGHT
  id=$(timeout 10 xdotool search --sync --onlyvisible --name "^$caption\$" | head -1) || e2e_fail "no dialog '$caption'"
  sleep 0.2
  case $how in
  OK)
    e2e_geometry "$id"
    xdotool mousemove $((X + (okx + 20) * WIDTH / w)) $((Y + (oky + 9) * HEIGHT / h)) click 1
    ;;
  *) xdotool key "$how" ;;
  esac
  for _ in $(seq 50); do xdotool search --onlyvisible --name "^$caption\$" >/dev/null || { sleep 0.2; return 0; }; sleep 0.1; done
  e2e_fail "dialog '$caption' still open after $how"
}

# The calendar cell in which a draw index is marked, by the draw schedule: prints "row column".
e2e_calendar_cell() {
  awk -v d="$1" 'BEGIN {
    if (d <= 141)      { first = 0;   k = 2; m = 3;  y = 1992; c0 = 20; skip = 80;  split("0 4", o, " ") }
    else if (d <= 180) { first = 142; k = 3; m = 8;  y = 1993; c0 = 2;  skip = -1;  split("0 2 4", o, " ") }
    else if (d <= 372) { first = 181; k = 4; m = 11; y = 1993; c0 = 1;  skip = -1;  split("0 1 3 4", o, " ") }
    else               { first = 373; k = 5; m = 10; y = 1994; c0 = 3;  skip = 320; split("0 1 2 3 4", o, " ") }
    t = d - first; if (skip >= 0 && t >= skip) t++
    c = c0 + 7 * int(t / k) + o[t % k + 1]
    split("31 28 31 30 31 30 31 31 30 31 30 31", len, " ")
    while (c > 2922) { c -= 2922; y += 8 }
    while (c > 1461) { c -= 1461; y += 4 }
    for (;;) {
      l = (m == 2) ? (y % 4 == 0 ? 29 : 28) : len[m]
      if (c <= l) break
      c -= l; if (++m > 12) { m = 1; y++ }
    }
    mm = m; yy = y; if (mm < 3) { mm += 12; yy -= 1 }
    f = (yy + int(yy / 4) - (yy > 2000 ? int((yy - 2000) / 100) : 0) + int(2.59 * (mm - 2))) % 7 + 1
    i = c + f - 2
    print int(i / 7) + 1, i % 7 + 1
  }'
}

# The trend line of a number over 600 draws from a start index, from a CSV of draws in the form of
# history/draws.csv: "x y" per plotted draw.
e2e_trend_line() {
  awk -F, -v start="$2" -v number="$3" 'NR > 1 { row[$1 - 1] = "," $2 "," $3 "," $4 "," $5 "," $6 "," }
    END {
      level = 220.0; x = 7
      for (d = start; d <= start + 599 && (d in row); d++) {
        x++
        level += index(row[d], "," number ",") ? -6.8 : 1.0
        print x, int(level)
      }
    }' "$1"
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
