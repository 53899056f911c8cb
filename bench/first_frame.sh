#!/usr/bin/env bash
# Starts an Xvfb, then the program's start-up to its first frame several times, under /usr/bin/time:
# wall time of the whole process and its peak resident memory; first with no stored draws, then
# with a store of 30,000 appended draws made by tarnwick-history import, then with the same draws
# and a change log of 1,000 changes (the import and 999 imports of one changed draw each).
#   bash bench/first_frame.sh build [runs]
set -euo pipefail
build=${1:-build}
runs=${2:-5}
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1024x768x24 -noreset -nolisten tcp 3>"$work/display" 2>/dev/null &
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
for store in empty full logged; do
  echo "store: $store"
  for i in $(seq "$runs"); do
    XDG_DATA_HOME="$work/$store" /usr/bin/time -f "process %e s, peak resident %M KB" "$build/bench/tarnwick-first-frame"
  done
done
