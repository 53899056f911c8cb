#!/usr/bin/env bash
# Starts an Xvfb, then the program's start-up to its first frame and the same-widget Qt window's
# (bench/qt_first_frame.cpp) in turn, several times each, under /usr/bin/time: wall time of the
# whole process and its peak resident memory; first with no stored draws, then with a store of
# 30,000 appended draws made by tarnwick-history import, then with the same draws and a change log
# of 1,000 changes (the import and 999 imports of one changed draw each). The last line of each
# store gives the medians and the median of the pairs' ratios (program / Qt window).
# With "instructions" the same stores give instead the instructions each whole process runs, once
# each under callgrind: the same from run to run, where wall time moves by a tenth or more on a
# busy machine, though blind to what waits (the display's round trips, the disk).
# With a core, both programs run pinned to it and Xvfb to the next one, as a display server runs
# beside its clients: pinned to the same core, every round trip to the display would wait for a
# time slice.
#   bash bench/first_frame.sh build [runs | instructions] [core]
set -euo pipefail
build=${1:-build}
runs=${2:-5}
core=${3:-}
pin=()
xpin=()
if [ -n "$core" ]; then
  pin=(taskset -c "$core")
  xpin=(taskset -c "$(( (core + 1) % $(nproc) ))")
fi
if [ "$runs" = instructions ] && ! command -v valgrind >/dev/null; then
  echo "first_frame: valgrind is missing (Debian package valgrind)" >&2
  exit 2
fi
work=$(mktemp -d)
${xpin[@]+"${xpin[@]}"} Xvfb -displayfd 3 -screen 0 1024x768x24 -noreset -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work"
awk 'BEGIN { print "draw,n1,n2,n3,n4,n5"; for (n = 1001; n <= 31000; n++) { a = n % 35 + 1; print n "," a "," a+1 "," a+2 "," a+3 "," a+4 } }' >"$work/draws.csv"
XDG_DATA_HOME="$work/full" "$build/tarnwick-history" import "$work/draws.csv" >/dev/null
XDG_DATA_HOME="$work/logged" "$build/tarnwick-history" import "$work/draws.csv" >/dev/null
for i in $(seq 999); do
  printf 'draw,n1,n2,n3,n4,n5\n%d,1,2,3,4,39\n' $((1001 + i)) >"$work/one.csv"
  XDG_DATA_HOME="$work/logged" "$build/tarnwick-history" import "$work/one.csv" >/dev/null
done
# Seconds of wall time (bash's clock, to the microsecond) and peak resident kilobytes of one run.
timed() {
  local start=$EPOCHREALTIME kb
  kb=$(/usr/bin/time -f "%M" ${pin[@]+"${pin[@]}"} "$@" 2>&1 >/dev/null | tail -1)
  echo "$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.4f", b - a }') $kb"
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# Instructions of the process valgrind started, not of the children it forks (D-Bus's launcher).
instructions() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
    awk '!pid && /^==[0-9]+==/ { pid = $1 } $1 == pid && /Collected/ { gsub(",", "", $NF); print $NF }'
}
if [ "$runs" = instructions ]; then
  qt=$(instructions "$build/bench/tarnwick-qt-first-frame")
  for store in empty full logged; do
    ours=$(XDG_DATA_HOME="$work/$store" instructions "$build/bench/tarnwick-first-frame")
    echo "store $store: program $ours instructions, Qt window $qt, ratio $(awk -v a="$ours" -v b="$qt" 'BEGIN { printf "%.3f", a / b }')"
  done
  exit 0
fi
XDG_DATA_HOME="$work/empty" "$build/bench/tarnwick-first-frame" >/dev/null # warm the caches
"$build/bench/tarnwick-qt-first-frame" 2>/dev/null
for store in empty full logged; do
  : >"$work/pairs"
  for _ in $(seq "$runs"); do
    read -r ours ours_kb < <(XDG_DATA_HOME="$work/$store" timed "$build/bench/tarnwick-first-frame")
    read -r qt qt_kb < <(timed "$build/bench/tarnwick-qt-first-frame")
    echo "store $store: program $ours s, $ours_kb KB; Qt window $qt s, $qt_kb KB"
    echo "$ours $qt" >>"$work/pairs"
  done
  echo "store $store: median program $(cut -d' ' -f1 "$work/pairs" | median) s, Qt window $(cut -d' ' -f2 "$work/pairs" | median) s," \
    "ratio $(awk '{ print $1 / $2 }' "$work/pairs" | median)"
done
