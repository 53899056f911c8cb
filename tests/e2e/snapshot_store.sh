#!/usr/bin/env bash
# The snapshot tool renders the current history: a draw stored with tarnwick-history shows in the
# Frequency Chart's bars. Every bar top of the picture is probed where `show chart` puts it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/common.bash"
e2e_init "${1:-}" snapshot_store
export QT_QPA_PLATFORM=offscreen XDG_DATA_HOME="$E2E_WORK/data" XDG_RUNTIME_DIR="$E2E_WORK/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
snap="$E2E_BUILD/tarnwick-snapshot" tool="$E2E_BUILD/tarnwick-history"

"$snap" --window 11 --out "$E2E_WORK/before.png" 2>/dev/null || e2e_fail "snapshot without a store"
printf 'draw,n1,n2,n3,n4,n5\n1001,2,27,3,4,5\n' >"$E2E_WORK/new.csv"
"$tool" import "$E2E_WORK/new.csv" >/dev/null || e2e_fail "import"
"$snap" --window 11 --out "$E2E_WORK/after.png" 2>/dev/null || e2e_fail "snapshot over the store"
"$snap" --builtin --window 11 --out "$E2E_WORK/builtin.png" 2>/dev/null || e2e_fail "snapshot --builtin"
cmp -s "$E2E_WORK/before.png" "$E2E_WORK/builtin.png" || e2e_fail "--builtin differs from the built-in history"
cmp -s "$E2E_WORK/before.png" "$E2E_WORK/after.png" && e2e_fail "the stored draw changed nothing"

# The picture holds the menu bar above the client area: the frame's red top row is client row 0.
read -r width height < <(identify -format '%w %h\n' "$E2E_WORK/after.png")
convert "$E2E_WORK/after.png" -depth 8 "rgb:$E2E_WORK/after.rgb"
pixel() { od -An -tx1 -j $((($2 * width + $1) * 3)) -N3 "$E2E_WORK/after.rgb" | tr -d ' \n' | tr a-f A-F; }
top=
for y in $(seq 0 $((height - 440))); do [ "$(pixel 320 "$y")" = FF0000 ] && { top=$y; break; }; done
[ -n "$top" ] || e2e_fail "no client frame in the picture"

# The table's own columns (number, count, height) are the last three; the fields of the chart lead.
"$tool" show chart --csv | awk -F, '{ print $(NF-2) "," $(NF-1) "," $NF }' >"$E2E_WORK/chart.csv"
grep -q '^2,109,' "$E2E_WORK/chart.csv" || e2e_fail "show chart does not count the stored draw: $(sed -n 3p "$E2E_WORK/chart.csv")"
# A bar covers rows 355 - height .. 355, its top row under its dotted level line; the least
# count is the one-pixel stub on row 355.
while IFS=, read -r number count height_px; do
  x=$((15 * number + 39))
  highest=$((height_px == 0 ? 355 : 356 - height_px))
  [ "$(pixel "$x" $((top + highest)))" = 7F007F ] || e2e_fail "bar $number ($count draws) does not reach row $highest"
  [ "$(pixel "$x" $((top + highest - 2)))" = 7F007F ] && e2e_fail "bar $number ($count draws) rises above row $highest"
done < <(tail -n +2 "$E2E_WORK/chart.csv")

# Values out of range are refused with the range, and nothing is written.
for bad in "--tested 40" "--window 0" "--window 99" "--window 1 --period 6" "--window 5 --select 1001" "--click 640,10"; do
  status=0
  # shellcheck disable=SC2086 # the steps are words
  "$snap" $bad --out "$E2E_WORK/bad.png" 2>"$E2E_WORK/err" || status=$?
  [ "$status" -eq 2 ] || e2e_fail "'$bad' gave status $status"
  grep -q 'must be' "$E2E_WORK/err" || e2e_fail "'$bad' gave no range: $(cat "$E2E_WORK/err")"
  [ -e "$E2E_WORK/bad.png" ] && e2e_fail "'$bad' wrote a picture"
done

# A store that cannot be read gives no picture at all.
echo damaged >"$XDG_DATA_HOME/tarnwick-analyzer/draws.sqlite"
status=0
"$snap" --window 11 --out "$E2E_WORK/damaged.png" 2>"$E2E_WORK/err" || status=$?
[ "$status" -eq 1 ] || e2e_fail "a damaged store gave status $status"
[ -e "$E2E_WORK/damaged.png" ] && e2e_fail "a picture was written over a damaged store"
grep -q 'cannot be used' "$E2E_WORK/err" || e2e_fail "no reason given: $(cat "$E2E_WORK/err")"
echo "snapshot over the store: ok"
