#!/usr/bin/env bash
# Starts an Xvfb, then the program's start-up to its first frame several times, under /usr/bin/time:
# wall time of the whole process and its peak resident memory. The start-up loads a store of its
# own, empty or holding the given number of appended draws (imported once before the runs).
#   bash bench/first_frame.sh build [runs] [stored draws]
set -euo pipefail
build=${1:-build}
runs=${2:-5}
stored=${3:-0}
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1024x768x24 -noreset -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work" XDG_DATA_HOME="$work/data"
if [ "$stored" -gt 0 ]; then
  awk -v n="$stored" 'BEGIN { print "draw,n1,n2,n3,n4,n5"
    for (i = 1001; i < 1001 + n; ++i) { b = i % 35; printf "%d,%d,%d,%d,%d,%d\n", i, b+1, b+2, b+3, b+4, b+5 } }' >"$work/draws.csv"
  "$build/tarnwick-history" import "$work/draws.csv"
fi
for i in $(seq "$runs"); do
  /usr/bin/time -f "process %e s, peak resident %M KB" "$build/bench/tarnwick-first-frame"
done
