#!/usr/bin/env bash
# Starts an Xvfb, then the program's start-up to its first frame several times, under /usr/bin/time:
# wall time of the whole process and its peak resident memory.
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
for i in $(seq "$runs"); do
  /usr/bin/time -f "process %e s, peak resident %M KB" "$build/bench/tarnwick-first-frame"
done
