#!/usr/bin/env bash
# Ctrl+C under a real X server, read back with xclip: in an analysis window the clipboard holds
# the 640 x 440 client area as the screen shows it, buttons included, as an image and, as text and
# as text/csv, what `tarnwick-history show` prints for the same window and choice; in the main
# window the title picture alone; in a modal dialog nothing of ours. (The copy at scale 2 is
# checked in scale2.sh.)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/common.bash"
e2e_init "${1:-}" clipboard
tool="$E2E_BUILD/tarnwick-history"
command -v xclip >/dev/null || e2e_fail "xclip is missing (bash scripts/install-deps.sh)"

e2e_start_xvfb
# A stored draw, so that the figures are those of the current history, not the built-in one.
printf 'draw,n1,n2,n3,n4,n5\n1001,2,27,3,4,5\n' >"$E2E_WORK/new.csv"
"$tool" import "$E2E_WORK/new.csv" >/dev/null || e2e_fail "import"
e2e_start_app
e2e_wait_window '^Tarnwick Lottery Analyzer$'
e2e_shot
e2e_find_origin 253 40 000080 # the title picture's navy corner

clip() { xclip -selection clipboard -o -t "$1"; }
targets() { clip TARGETS 2>/dev/null || true; }
# Presses Ctrl+C and waits until the clipboard offers an image.
copy() {
  echo stale | xclip -selection clipboard -i 2>/dev/null
  xdotool key ctrl+c
  for _ in $(seq 50); do targets | grep -qx image/png && return 0; sleep 0.1; done
  e2e_fail "no image on the clipboard after Ctrl+C"
}
# The client rows 0..rows-1 of the screen against the same rows of the clipboard image.
same_as_screen() {
  local image=$1 rows=$2
  convert "$E2E_WORK/shot.png" -crop "640x$rows+$E2E_OX+$E2E_OY" +repage -depth 8 "rgb:$E2E_WORK/screen.rgb"
  convert "$image" -crop "640x$rows+0+0" +repage -depth 8 "rgb:$E2E_WORK/copied.rgb"
  cmp -s "$E2E_WORK/screen.rgb" "$E2E_WORK/copied.rgb"
}

# The main window: the title picture only, and no text.
copy
clip image/png >"$E2E_WORK/title.png"
read -r w h < <(identify -format '%w %h\n' "$E2E_WORK/title.png")
convert "$E2E_WORK/shot.png" -crop "${w}x$h+$((E2E_OX + 253))+$((E2E_OY + 40))" +repage -depth 8 "rgb:$E2E_WORK/screen.rgb"
convert "$E2E_WORK/title.png" -depth 8 "rgb:$E2E_WORK/copied.rgb"
cmp -s "$E2E_WORK/screen.rgb" "$E2E_WORK/copied.rgb" || e2e_fail "the main window's copy is not the title picture"
targets | grep -qE '^(UTF8_STRING|text/plain)' && e2e_fail "the main window copied text"

# The Frequency Analyzer over the last 130 draws.
e2e_click 124 277 # "Frequency Analyses"
e2e_wait_title '^Frequency Analyzer$'
e2e_click 163 415 # "6 Months"
sleep 0.5
e2e_settled_shot
copy
clip image/png >"$E2E_WORK/frequency.png"
[ "$(identify -format '%wx%h' "$E2E_WORK/frequency.png")" = 640x440 ] || e2e_fail "image is not 640 x 440"
# Every pixel of the client area, the push buttons over the canvas from row 386 on included.
same_as_screen "$E2E_WORK/frequency.png" 440 || e2e_fail "the copied image differs from the window"
clip UTF8_STRING >"$E2E_WORK/frequency.csv"
"$tool" show frequency --period 2 --csv >"$E2E_WORK/expected.csv"
cmp -s "$E2E_WORK/frequency.csv" "$E2E_WORK/expected.csv" || e2e_fail "copied text differs from show: $(diff "$E2E_WORK/expected.csv" "$E2E_WORK/frequency.csv" | head -5)"
targets | grep -qx text/csv || e2e_fail "the table is not offered as text/csv: $(targets | tr '\n' ' ')"
clip text/csv | cmp -s - "$E2E_WORK/expected.csv" || e2e_fail "text/csv differs from show"
e2e_click 579 415 # "Exit"
e2e_wait_title '^Tarnwick Lottery Analyzer$'

# The Skipping Habit Table of number 2 (Number UP from 1) over every draw, the stored one included.
e2e_click 493 312 # "Skipping Habit Table"
e2e_wait_title '^Skipping Habit Table$'
e2e_click 319 415 # "Number UP"
e2e_menu 2 6/6    # "Time-Period", "Since March 20, 1992"
e2e_settled_shot
copy
clip image/png >"$E2E_WORK/skips.png"
same_as_screen "$E2E_WORK/skips.png" 440 || e2e_fail "the copied table differs from the window"
clip UTF8_STRING >"$E2E_WORK/skips.csv"
"$tool" show skips --number 2 --period 6 --csv >"$E2E_WORK/expected.csv"
cmp -s "$E2E_WORK/skips.csv" "$E2E_WORK/expected.csv" || e2e_fail "copied table differs from show: $(diff "$E2E_WORK/expected.csv" "$E2E_WORK/skips.csv" | head -5)"

# In a modal dialog (the window's help) Ctrl+C copies nothing of ours.
echo untouched | xclip -selection clipboard -i 2>/dev/null
e2e_menu last 1/1
id=$(timeout 10 xdotool search --sync --onlyvisible --name '^Skipping Habit Table Help$' | head -1) || e2e_fail "no help dialog"
xdotool windowactivate --sync "$id" 2>/dev/null || true
xdotool key ctrl+c
sleep 0.5
targets | grep -qx image/png && e2e_fail "Ctrl+C in a dialog copied the window"
xdotool key Escape
echo "clipboard e2e: ok"
