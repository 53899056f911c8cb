#!/usr/bin/env bash
# Acceptance of the whole program under a real X server, driven only with the mouse: every window
# of the main window, the three view windows, every help item and the About box; then a new draw
# entered through the data entry window, found again after the program is started anew. Every
# expected pixel is computed here from history/draws.csv and the windows' layout rules.
set -euo pipefail
shopt -s inherit_errexit
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/common.bash"
e2e_init "${1:-}" acceptance
draws="$E2E_WORK/draws.csv" # the history as the program holds it, the entered draw appended
cp "$here/../../history/draws.csv" "$draws"
new_draw=(2 9 17 27 36)     # entered in the first run; 2 and 27 are the least drawn of all 1000

PURPLE=7F007F NAVY=00007F DARK_RED=7F0000 RED=FF0000 YELLOW=FFFF00 GREY=C0C0C0 BLUE=0000FF

# What the windows must show, from the history

# Bars of a chart, "number x y" with y the top row of the bar as painted: a bar of height h
# covers rows 356 - h .. 355 (its top end point is left out), a bar of height 0 the stub row 355.
bar_rows() { awk '{ h = $2; print $1, 15 * $1 + 39, h == 0 ? 355 : 356 - h }'; }

# Frequency Analyzer: counts over the newest `size` draws, whole pixels per count.
frequency_bars() {
  awk -F, -v size="$1" 'NR > 1 { d[++n] = $0 }
    END {
      for (i = n - size + 1; i <= n; i++) { split(d[i], f, ","); for (j = 2; j <= 6; j++) c[f[j]]++ }
      mx = 1; mn = 32000
      for (k = 1; k <= 39; k++) { if (c[k] + 0 > mx) mx = c[k] + 0; if (c[k] + 0 < mn) mn = c[k] + 0 }
      ppc = int(331 / (mx - mn)); if (ppc == 0) ppc = 1
      for (k = 1; k <= 39; k++) print k, (c[k] - mn) * ppc
    }' "$draws" | bar_rows
}

# Conjunction Analyzer: counts of the numbers drawn with `tested` in the newest `size` draws;
# the tested number has no bar.
conjunction_bars() {
  awk -F, -v t="$1" -v size="$2" 'NR > 1 { d[++n] = $0 }
    END {
      for (i = n - size + 1; i <= n; i++) {
        split(d[i], f, ","); hit = 0
        for (j = 2; j <= 6; j++) if (f[j] == t) hit = 1
        if (hit) for (j = 2; j <= 6; j++) c[f[j]]++
      }
      mx = 1; mn = 32000
      for (k = 1; k <= 39; k++) if (k != t) { if (c[k] + 0 > mx) mx = c[k] + 0; if (c[k] + 0 < mn) mn = c[k] + 0 }
      ppc = int(317 / (mx - mn)); if (ppc == 0) ppc = 1
      for (k = 1; k <= 39; k++) if (k != t) print k, (c[k] - mn) * ppc
    }' "$draws" | bar_rows
}

# 'OVERDUE' chart: weighted ratings over five segments of the newest 260 draws, shifted to start
# at 0, in bars of whole multiples of 4 pixels.
overdue_bars() {
  awk -F, 'NR > 1 { d[++n] = $0 }
    END {
      split("1 131 196 231 246 261", start, " "); split("130 65 32 15 7", half, " ")
      for (p = 1; p <= 5; p++) {
        delete c
        for (r = start[p]; r < start[p + 1]; r++) { split(d[n - 260 + r], f, ","); for (j = 2; j <= 6; j++) c[f[j]]++ }
        for (k = 1; k <= 39; k++) rating[k] = rating[k] - p * ((c[k] + 0) / half[p] - 0.192307692)
      }
      lo = 0; hi = -200
      for (k = 1; k <= 39; k++) { if (rating[k] < lo) lo = rating[k]; if (rating[k] > hi) hi = rating[k] }
      if (lo < 0) { for (k = 1; k <= 39; k++) rating[k] -= lo; hi -= lo; lo = 0 }
      unit = int(331 / (hi - lo)); if (unit < 1) unit = 1
      for (k = 1; k <= 39; k++) print k, 4 * int(rating[k] * unit / 4)
    }' "$draws" | bar_rows
}

# Frequency chart: counts from the first draw to draw index `end`, fractional pixels per count.
chart_bars() {
  awk -F, -v end="$1" 'NR > 1 && $1 - 1 <= end { for (j = 2; j <= 6; j++) c[$j]++ }
    END {
      mx = 1; mn = 32000
      for (k = 1; k <= 39; k++) { if (c[k] + 0 > mx) mx = c[k] + 0; if (c[k] + 0 < mn) mn = c[k] + 0 }
      ppc = 331 / (mx - mn); if (ppc < 0.1) ppc = 0.1
      for (k = 1; k <= 39; k++) print k, int((c[k] - mn) * ppc)
    }' "$draws" | bar_rows
}

# A chart column for each of the rows 1..last of the year table (the newest 260 draws, oldest
# first) at x = 2r + offset: "x colour", the colour where the row holds number v, grey elsewhere.
year_columns() {
  awk -F, -v v="$1" -v colour="$2" -v offset="$3" -v last="$4" 'NR > 1 { d[++n] = $0 }
    END {
      for (r = 1; r <= last; r++) {
        split(d[n - 260 + r], f, ","); want = "C0C0C0"
        for (j = 2; j <= 6; j++) if (f[j] == v) want = colour
        print 2 * r + offset, want
      }
    }' "$draws"
}

# The skip lengths whose Skipping Habit Table cells hold a count (99 for 99 and more), for the
# built-in 1000 draws.
skip_cells() {
  awk -F, -v t="$1" -v win="$2" 'NR > 1 && $1 <= 1000 {
      for (j = 2; j <= 6; j++) if ($j == t) {
        len = $1 - prev - 1; prev = $1
        if ($1 > 1000 - win) cell[len < 99 ? len : 99] = 1
      }
    }
    END { if (prev < 1000) { len = 1000 - prev; cell[len < 99 ? len : 99] = 1 }; for (k in cell) print k }' \
    "$here/../../history/draws.csv" | sort -n | paste -sd' '
}

# Probes

# "number x y" lines: the bar's top row has the colour and the row above it has not.
expect_bars() {
  local colour=$1 what=$2 n x y
  while read -r n x y; do
    e2e_expect_pixel "$x" "$y" "$colour" "$what, top of bar $n"
    [ "$(e2e_probe "$x" $((y - 1)))" != "$colour" ] || e2e_fail "$what: bar $n reaches above y = $y"
  done
}

# Client row y against "x colour" lines on stdin.
expect_row() {
  local y=$1 what=$2 x0 x1 bad
  sort -n >"$E2E_WORK/want"
  x0=$(head -1 "$E2E_WORK/want" | cut -d' ' -f1) x1=$(tail -1 "$E2E_WORK/want" | cut -d' ' -f1)
  e2e_probe_span "$x0" "$x1" "$y" >"$E2E_WORK/span"
  bad=$(awk -v x0="$x0" 'NR == FNR { got[x0 + FNR - 1] = $1; next }
    got[$1] != $2 { print "x = " $1 " is " got[$1] ", expected " $2; exit }' "$E2E_WORK/span" "$E2E_WORK/want")
  [ -z "$bad" ] || e2e_fail "$what: at y = $y $bad"
}

# Pixels of a colour inside a client rectangle x, y, width, height.
count_colour() { e2e_region "$1" "$2" "$3" "$4" | awk -v c="$5" '$3 == c { n++ } END { print n + 0 }'; }

# The calendar cell of a draw index is framed in red.
expect_calendar_mark() {
  local r c
  read -r r c < <(e2e_calendar_cell "$1")
  e2e_expect_pixel $((40 * c - 15)) $((36 * r + 68)) "$RED" "calendar mark of draw index $1"
}

expect_frame() { e2e_expect_pixel 1 200 "$1" "frame of $(xdotool getwindowname "$E2E_WID")"; }

# Opens a window by clicking at (x, y) and waits for its title.
open_at() {
  e2e_click "$1" "$2"
  e2e_wait_title "^$3\$"
  e2e_settled_shot
}

# Help dialogs: caption, size and OK button in dialog units. Each dialog is closed in turn with
# Escape, Enter and its OK button.
declare -A dialog=(
  [109]="Frequency Analyses Help|164 43 62 22" [110]="Regression Analyses Help|274 151 117 132"
  [111]="Conjunction Analyses Help|182 69 71 47" [112]="'OVERDUE' Chart Analyses Help|186 86 73 67"
  [113]="Frequency Chart Help|187 52 73 34" [1131]="Frequency Chart - Select Date Help|191 149 75 131"
  [1132]="Frequency Chart Help|181 42 70 23" [114]="'PATTERNS' Analyses Help|197 86 78 67"
  [115]="Enter New or Change Old Data Help|132 74 46 54"
  [1151]="Enter New or Change Old Data - Select Date Help|207 112 83 92"
  [1152]="Enter New or Change Old Data Help|280 121 120 103" [116]="Archives and Trend Graph Help|149 63 54 42"
  [1161]="Archives and Trend Graph - Select Date Help|190 151 75 130" [1162]="Trend Graph Help|169 102 64 83"
  [117]="Skipping Habit Table Help|217 117 88 96" [118]="Random Number Generator Help|163 61 61 38"
  [12]="About |141 145 50 121"
)
close_ways=(Escape Return OK)
closed=0
expect_dialog() {
  local caption=${dialog[$1]%%|*} geometry=${dialog[$1]#*|} title
  title=$(xdotool getwindowname "$E2E_WID")
  # shellcheck disable=SC2086
  e2e_dialog "$caption" "${close_ways[closed % 3]}" $geometry
  closed=$((closed + 1))
  [ "$(xdotool getwindowname "$E2E_WID")" = "$title" ] || e2e_fail "dialog $caption left $title"
}
# The one item of a window's Help pop-up.
window_help() { e2e_menu last 1/1; expect_dialog "$1"; }

# The random set, read back from its digit boxes

# Each digit's seven rows of three cells, top to bottom.
glyphs=("XXX X.X X.X X.X X.X X.X XXX" ".X. .X. .X. .X. .X. .X. .X." "XXX X.X ..X .X. X.. X.. XXX"
  "XXX X.X ..X .XX ..X X.X XXX" "X.. X.X X.X XXX ..X ..X ..X" "XXX X.. X.. XXX ..X X.X XXX"
  "XXX X.X X.. X.. XXX X.X XXX" "XXX ..X ..X .X. .X. X.. X.." "XXX X.X XXX .X. XXX X.X XXX"
  "XXX X.X XXX ..X ..X X.X XXX")
box_colour=(FFFF00 00FF00 00FFFF FF00FF FF0000) digit_colour=(0000FF FF7F00 FF00FF FFFF00 00FF00)

# The digit whose cells are lit in the colour, left reference x0, row offset d; "-" for none.
read_digit() {
  local x0=$1 d=$2 colour=$3 cells="" r c i
  for r in 0 1 2 3 4 5 6; do
    for c in 0 1 2; do
      [ "$(e2e_probe $((x0 + 10 * c + 1)) $((19 * r + 38 + d)))" = "$colour" ] && cells+=X || cells+=.
    done
  done
  [ "$cells" = "....................." ] && { echo -; return; }
  for i in "${!glyphs[@]}"; do [ "${glyphs[i]// /}" = "$cells" ] && { echo "$i"; return; }; done
  e2e_fail "no digit has the cells $cells (x0 $x0)"
}

# Checks the five boxes and prints the set they show.
read_random_set() {
  local k d tens units v set=() last=0
  for k in 0 1 2 3 4; do
    d=$((k % 2 * 198))
    e2e_expect_pixel $((18 + 120 * k)) $((95 + d)) "${box_colour[k]}" "left edge of random box $k"
    e2e_expect_pixel $((79 + 120 * k)) $((179 + d)) "${box_colour[k]}" "bottom edge of random box $k"
    tens=$(read_digit $((120 * k + 47)) "$d" "${digit_colour[k]}")
    units=$(read_digit $((120 * k + 90)) "$d" "${digit_colour[k]}")
    [ "$units" != - ] || e2e_fail "random box $k has no units digit"
    v=$(((${tens/-/0}) * 10 + units))
    [ "$v" -gt "$last" ] && [ "$v" -le 39 ] || e2e_fail "random box $k shows $v after $last"
    set+=("$v") last=$v
  done
  echo "${set[*]}"
}

# Data entry grid

cell_x() { echo $((41 * (($1 - 1) / 7) + 72)); }
cell_y() { echo $((39 * (($1 - 1) % 7) + 158)); }
# Red selection marks exactly around the given numbers.
expect_entry_marks() {
  local n want
  for n in $(seq 39); do
    want=$GREY
    [[ " $* " == *" $n "* ]] && want=$RED
    e2e_expect_pixel $(($(cell_x "$n") - 12)) $(($(cell_y "$n") + 1)) "$want" "selection mark of $n"
  done
}
expect_validity() {
  local red blue
  red=$(count_colour 54 114 260 16 "$RED") blue=$(count_colour 54 114 260 16 "$BLUE")
  case $1 in
  valid) [ "$red" -eq 0 ] && [ "$blue" -gt 0 ] || e2e_fail "entry not shown valid ($red red, $blue blue pixels)" ;;
  invalid) [ "$red" -gt 0 ] && [ "$blue" -eq 0 ] || e2e_fail "entry not shown invalid ($red red, $blue blue pixels)" ;;
  esac
}
# The text of number box j of the entry window and of the date window's panel, the same texts.
entry_box() { convert "$E2E_WORK/shot.png" -crop "26x16+$((E2E_OX + 52 * $1 + 6))+$((E2E_OY + 77))" +repage "$2"; }
panel_box() { convert "$E2E_WORK/shot.png" -crop "26x16+$((E2E_OX + 55 * $1 + 296))+$((E2E_OY + 168))" +repage "$2"; }

start_program() {
  e2e_start_app
  e2e_wait_window '^Tarnwick Lottery Analyzer$'
  e2e_shot
  e2e_find_origin 253 40 000080 # the title picture's navy corner
}

exit_program() {
  e2e_click 319 295 # "Exit Program"
  local status=0
  e2e_wait_exit || status=$?
  [ "$status" -eq 0 ] || e2e_fail "exit status $status"
}

started=$(date +%s)
e2e_start_xvfb
e2e_start_wm # none, or TK_E2E_WM
start_program
tested=1

# Main window: About and the help items, as many as there are windows; these are the first
e2e_menu 1 1/1
expect_dialog 12
k=0
for id in 109 110 111 112 113 114 117 116 115 118; do
  k=$((k + 1))
  e2e_menu_key last "$k"
  expect_dialog "$id"
done

# Frequency Analyzer
open_at 124 277 "Frequency Analyzer"
expect_frame "$RED"
expect_bars "$PURPLE" "year frequencies" < <(frequency_bars 260)
window_help 109
e2e_click 475 415 # "3 Weeks"
e2e_settled_shot
expect_bars "$PURPLE" "3-week frequencies" < <(frequency_bars 15)
open_at 579 415 "Tarnwick Lottery Analyzer" # "Exit"

# Regression Analyzer: the drawings of the tested number, in the older half of the chart, which
# only the flat line of the year crosses
drawings_row() { year_columns "$1" "$PURPLE" 58 130; }
open_at 144 312 "Regression Analyzer"
expect_frame "$RED"
drawings_row "$tested" | expect_row 110 "drawings of $tested"
e2e_menu 1 3/6 3/7 # "Number to Test", " 15 .. 21", "17"
tested=17
e2e_settled_shot
drawings_row "$tested" | expect_row 110 "drawings of $tested"
e2e_click 319 415 # "Number UP"
tested=18
e2e_settled_shot
drawings_row "$tested" | expect_row 110 "drawings of $tested"
window_help 110
open_at 527 415 "Tarnwick Lottery Analyzer"

# Conjunction Analyzer
open_at 164 347 "Conjunction Analyzer"
expect_frame "$RED"
expect_bars "$NAVY" "numbers drawn with $tested" < <(conjunction_bars "$tested" 260)
e2e_click $((15 * 5 + 39)) 200 # on the bar of 5
tested=5
e2e_settled_shot
expect_bars "$NAVY" "numbers drawn with $tested" < <(conjunction_bars "$tested" 260)
[ "$(e2e_probe $((15 * tested + 39)) 355)" != "$NAVY" ] || e2e_fail "the tested number has a bar"
e2e_click 371 415 # "6 Weeks"
e2e_settled_shot
expect_bars "$NAVY" "numbers drawn with $tested in 6 weeks" < <(conjunction_bars "$tested" 30)
window_help 111
open_at 579 415 "Tarnwick Lottery Analyzer"

# 'OVERDUE' chart
open_at 184 382 "'OVERDUE' Chart"
expect_frame "$RED"
expect_bars "$DARK_RED" "overdue ratings" < <(overdue_bars)
window_help 112
open_at 319 415 "Tarnwick Lottery Analyzer"

# Patterns: the marks of the indicated number in yellow, the others purple
marks_row() { year_columns "$1" "$2" 57 260; }
open_at 513 277 "Patterns"
expect_frame 7F00FF
marks_row "$tested" "$YELLOW" | expect_row $((8 * tested + 30)) "marks of $tested"
old=$tested tested=23
e2e_click 300 $((8 * tested + 30)) # on the row of 23
e2e_settled_shot
marks_row "$tested" "$YELLOW" | expect_row $((8 * tested + 30)) "marks of $tested"
marks_row "$old" "$PURPLE" | expect_row $((8 * old + 33)) "marks of $old"
window_help 114
open_at 319 415 "Tarnwick Lottery Analyzer"

# Skipping Habit Table: which cells hold a count
expect_skip_cells() { # period window
  local got want
  want=$(skip_cells "$tested" "$1")
  got=$(e2e_region 147 70 390 290 |
    awk -v p="$PURPLE" '$3 == p { print 10 * int(($2 - 70) / 30) + int(($1 - 147) / 40) }' | sort -nu | paste -sd' ')
  [ "$got" = "$want" ] || e2e_fail "skips of $tested over $1 draws: lengths $got shown, $want expected"
}
open_at 493 312 "Skipping Habit Table"
expect_frame "$RED"
expect_skip_cells 260
[ "$(count_colour 200 7 40 16 "$YELLOW")" -eq 0 ] || e2e_fail "draw count shown for the year"
e2e_menu 2 6/6 # "Time-Period", "Since March 20, 1992"
e2e_settled_shot
expect_skip_cells 1000
[ "$(count_colour 200 7 40 16 "$YELLOW")" -gt 0 ] || e2e_fail "no draw count for all draws"
e2e_click 319 415 # "Number UP"
tested=24
e2e_settled_shot
expect_skip_cells 1000
window_help 117
open_at 527 415 "Tarnwick Lottery Analyzer"

# Archives and the trend graph
open_at 473 347 "Archives - Trend Graph Select Date"
expect_frame "$RED"
expect_calendar_mark 0
window_help 1161
e2e_menu 2 3/4 # "Go Forward", "  500 Draws"
e2e_settled_shot
expect_calendar_mark 500
open_at 473 340 "Trend Graph" # "View Graph"
expect_frame "$RED"
e2e_trend_line "$draws" 500 "$tested" >"$E2E_WORK/line"
[ "$(wc -l <"$E2E_WORK/line")" -eq 500 ] || e2e_fail "expected 500 plotted draws"
# Every 25th point (the last point ends a segment and is left out).
while read -r x y; do
  e2e_expect_pixel "$x" "$y" "$RED" "trend line of $tested"
done < <(awk 'NR % 25 == 1' "$E2E_WORK/line")
window_help 1162
open_at 527 415 "Archives - Trend Graph Select Date" # "Exit"
expect_calendar_mark 500
open_at 473 400 "Tarnwick Lottery Analyzer"

# Frequency chart
open_at 204 417 "Frequency Chart - Select Date"
expect_frame "$RED"
expect_calendar_mark 999
e2e_click 85 370 # "8 Draws Back"
e2e_settled_shot
expect_calendar_mark 991
window_help 1131
open_at 473 340 "Frequency Chart" # "View Chart"
expect_frame "$RED"
expect_bars "$PURPLE" "counts up to draw index 991" < <(chart_bars 991)
window_help 1132
open_at 518 416 "Frequency Chart - Select Date" # "Exit"
expect_calendar_mark 991
open_at 473 400 "Tarnwick Lottery Analyzer"

# Random Numbers Generator
open_at 433 417 "Random Numbers Generator"
expect_frame FF00FF
read_random_set >/dev/null
window_help 118
e2e_click 212 411 # "Generate New Random Numbers"
e2e_settled_shot
shown=$(read_random_set)
open_at 524 411 "Tarnwick Lottery Analyzer"
open_at 433 417 "Random Numbers Generator"
[ "$(read_random_set)" = "$shown" ] || e2e_fail "random set $shown not shown again"
open_at 524 411 "Tarnwick Lottery Analyzer"

# A new draw through the data entry window
open_at 453 382 "Enter New or Change Old Data - Select Date"
expect_frame "$RED"
expect_calendar_mark 999
window_help 1151
e2e_click 235 330 # "1 Draw Ahead", to the new-draw row
e2e_settled_shot
expect_calendar_mark 1000
open_at 473 340 "Enter New Data" # "Enter/Change Data"
expect_frame "$RED"
expect_entry_marks
expect_validity invalid
window_help 1152
for n in "${new_draw[@]}"; do e2e_click "$(cell_x "$n")" "$(cell_y "$n")"; done
e2e_settled_shot
expect_entry_marks "${new_draw[@]}"
expect_validity valid
for j in 1 2 3 4 5; do entry_box "$j" "$E2E_WORK/entered$j.png"; done
open_at 492 180 "Enter New or Change Old Data - Select Date" # "Save New Data and Exit"
open_at 473 400 "Tarnwick Lottery Analyzer"
exit_program
echo "1001,$(IFS=,; echo "${new_draw[*]}")" >>"$draws"

# The second run finds the draw
start_program
open_at 453 382 "Enter New or Change Old Data - Select Date"
expect_calendar_mark 1000
for j in 1 2 3 4 5; do
  panel_box "$j" "$E2E_WORK/panel$j.png"
  diff=$(compare -metric AE "$E2E_WORK/entered$j.png" "$E2E_WORK/panel$j.png" null: 2>&1) || true
  [ "$diff" = 0 ] || e2e_fail "panel box $j differs from the entered number ${new_draw[j - 1]} in $diff pixels"
done
open_at 473 340 "Enter New Data"
expect_entry_marks "${new_draw[@]}"
expect_validity valid
open_at 492 396 "Enter New or Change Old Data - Select Date" # "Exit without Saving"
open_at 473 400 "Tarnwick Lottery Analyzer"

open_at 124 277 "Frequency Analyzer"
expect_bars "$PURPLE" "year frequencies with the new draw" < <(frequency_bars 260)
open_at 579 415 "Tarnwick Lottery Analyzer"

open_at 204 417 "Frequency Chart - Select Date"
expect_calendar_mark 1000
open_at 473 340 "Frequency Chart"
chart_bars 1000 >"$E2E_WORK/after"
chart_bars 999 >"$E2E_WORK/before"
cmp -s "$E2E_WORK/before" "$E2E_WORK/after" && e2e_fail "the new draw changes no bar"
expect_bars "$PURPLE" "counts with the new draw" <"$E2E_WORK/after"
open_at 518 416 "Frequency Chart - Select Date"
open_at 473 400 "Tarnwick Lottery Analyzer"
exit_program
echo "acceptance e2e: ok ($closed dialogs, $(($(date +%s) - started)) s)"
