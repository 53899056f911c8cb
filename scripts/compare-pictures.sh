#!/usr/bin/env bash
# Renders every window picture the snapshot tool can reach from two versions of the program and
# compares them byte for byte. Each side is a build folder holding tarnwick-snapshot, or a commit,
# which is exported and built in a scratch folder (the repository and its worktrees are left alone).
#   bash scripts/compare-pictures.sh OLD [NEW] [OUT]
#   bash scripts/compare-pictures.sh main build            # commit main against the build folder
#   bash scripts/compare-pictures.sh HEAD~3 HEAD /tmp/pics
# NEW defaults to the folder "build" of this checkout; OUT (default: a fresh folder under /tmp)
# keeps OUT/old and OUT/new, one PNG per state. The exit status is 0 only when every picture of
# the list exists on both sides and is identical.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
old=${1:?usage: compare-pictures.sh OLD [NEW] [OUT]}
new=${2:-$repo/build}
out=${3:-$(mktemp -d /tmp/tk-pictures.XXXXXX)}
jobs=$(nproc)

# The snapshot tool of a build folder, or of a commit built from an export of its tree.
snapshot_of() {
  local side=$1 name=$2
  if [ -x "$side/tarnwick-snapshot" ]; then
    echo "$side/tarnwick-snapshot"
    return
  fi
  local commit src
  commit=$(git -C "$repo" rev-parse --verify --quiet "$side^{commit}") || {
    echo "compare-pictures: $side is neither a build folder nor a commit" >&2
    exit 2
  }
  src="$out/src-$name"
  rm -rf "$src" && mkdir -p "$src"
  git -C "$repo" archive "$commit" | tar -x -C "$src"
  cmake -S "$src" -B "$src/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$out/build-$name.log" 2>&1
  cmake --build "$src/build" -j "$jobs" --target tarnwick-snapshot >>"$out/build-$name.log" 2>&1 || {
    echo "compare-pictures: building $side failed, see $out/build-$name.log" >&2
    exit 2
  }
  echo "$src/build/tarnwick-snapshot"
}

# name: snapshot steps. The README's pictures first, then every period, number and navigation
# state of each window, then the states the end-to-end tests probe.
states() {
  cat <<'EOF'
main-window:
frequency-analyzer: --window 1
regression-analyzer: --tested 17 --window 2
conjunction-analyzer: --window 3 --click 212,200
overdue-chart: --window 4
frequency-chart-select-date: --window 5
patterns: --window 6 --click 300,146
enter-change-select-date: --window 7
archives-select-date: --window 8 --command 401
skipping-habit-table: --tested 13 --window 9 --period 6
random-generator: --window 10
frequency-chart: --window 11
trend-graph: --tested 15 --window 8 --command 401 --command 1020
data-entry: --window 7 --command 1022 --command 1020 --click 95,179 --click 144,218
w1-p1: --window 1 --period 1
w1-p2: --window 1 --period 2
w1-p3: --window 1 --period 3
w1-p4: --window 1 --period 4
w1-p5: --window 1 --period 5
w2-t1: --window 2
w2-t39: --tested 39 --window 2
w2-down: --window 2 --command 1015
w2-up: --tested 17 --window 2 --command 1016
w2-menu: --window 2 --command 633
w3-t1: --window 3
w3-p2: --tested 9 --window 3 --period 2
w3-p3: --tested 9 --window 3 --period 3
w3-p4: --tested 5 --window 3 --period 4
w3-p5: --tested 39 --window 3 --period 5
w3-click: --window 3 --click 114,200 --period 4
w3-offchart: --window 3 --click 5,420
w4-t7: --tested 7 --window 4
w5-first: --window 5 --command 1025
w5-back1: --window 5 --command 1021
w5-back8: --window 5 --command 1023
w5-ahead1: --window 5 --command 1025 --command 1022
w5-ahead8: --window 5 --command 1025 --command 1024
w5-last: --window 5 --command 1025 --command 1026
w5-goback: --window 5 --command 301 --command 302 --command 303
w5-goback1000: --window 5 --command 304
w5-forward: --window 5 --command 1025 --command 401 --command 402 --command 403 --command 404
w5-select: --window 5 --select 123
w6-t1: --window 6
w6-t39: --tested 39 --window 6
w6-row23: --window 6 --click 300,214
w7-back8: --window 7 --command 1023 --command 1021
w7-ahead: --window 7 --command 1022
w7-last: --window 7 --command 1023 --command 1026
w7-select: --window 7 --select 900
w8-first: --window 8
w8-forward: --window 8 --command 402 --command 403 --command 404
w8-back: --window 8 --command 404 --command 301 --command 1021 --command 1023
w8-ahead: --window 8 --command 1022 --command 1024
w8-last: --window 8 --command 1026
w8-select: --window 8 --select 640
w9-t1: --window 9
w9-p1: --tested 13 --window 9 --period 1
w9-p2: --tested 13 --window 9 --period 2
w9-p3: --tested 13 --window 9 --period 3
w9-p4: --tested 13 --window 9 --period 4
w9-p5: --tested 13 --window 9 --period 5
w9-up: --tested 23 --window 9 --period 6 --command 1016
w9-down: --window 9 --command 1015
w9-menu: --window 9 --command 620
w10-new: --window 10 --command 1019
w11-back8: --window 5 --command 1023 --command 1020
w11-first: --window 5 --command 1025 --command 1020
w11-500: --window 5 --command 303 --command 1020
w12-t1: --window 8 --command 1020
w12-up: --window 8 --command 401 --command 1020 --command 1016
w12-down: --tested 20 --window 8 --command 403 --command 1020 --command 1015
w12-menu: --window 8 --command 402 --command 1020 --command 630
w12-exit: --window 8 --command 401 --command 1020 --command 1017
w13-empty: --window 7 --command 1022 --command 1020
w13-change: --window 7 --command 1020
w13-change-old: --window 7 --command 1023 --command 1020 --click 72,158
w13-new: --window 7 --command 1022 --command 1020 --click 72,197 --click 113,197 --click 154,236 --click 195,353 --click 277,158
w13-six: --window 7 --command 1022 --command 1020 --click 72,197 --click 113,197 --click 154,236 --click 195,353 --click 277,158 --click 72,158
w13-unclick: --window 7 --command 1022 --command 1020 --click 72,197 --click 72,197
w13-exit: --window 7 --command 1022 --command 1020 --click 72,197 --command 1017
e2e-frequency-3weeks: --window 1 --period 5
e2e-regression-17: --window 2 --command 619
e2e-regression-18: --window 2 --command 619 --command 1016
e2e-conjunction-5: --tested 18 --window 3 --click 114,200
e2e-conjunction-5-6weeks: --tested 18 --window 3 --click 114,200 --period 4
e2e-overdue: --tested 5 --window 4
e2e-patterns-23: --tested 5 --window 6 --click 300,214
e2e-skip-year: --tested 23 --window 9
e2e-skip-all: --tested 23 --window 9 --period 6
e2e-skip-all-up: --tested 23 --window 9 --period 6 --command 1016
e2e-archives-500: --tested 24 --window 8 --command 403
e2e-trend-500: --tested 24 --window 8 --command 403 --command 1020
e2e-trend-back: --tested 24 --window 8 --command 403 --command 1020 --command 1017
e2e-archives-100: --window 8 --command 401
e2e-trend-100: --window 8 --command 401 --command 1020
e2e-trend-100-up: --window 8 --command 401 --command 1020 --command 1016
e2e-trend-100-exit: --window 8 --command 401 --command 1020 --command 1016 --command 1017
e2e-chart-select-991: --window 5 --command 1023
e2e-chart-991: --window 5 --command 1023 --command 1020
e2e-chart-991-exit: --window 5 --command 1023 --command 1020 --command 1017
e2e-random: --window 10 --command 1019
e2e-entry-select-new: --window 7 --command 1022
e2e-entry-new: --window 7 --command 1022 --command 1020 --click 72,197 --click 113,197 --click 154,236 --click 195,353 --click 277,158
e2e-entry-saved: --window 7 --command 1022 --command 1020 --click 72,197 --click 113,197 --click 154,236 --click 195,353 --click 277,158 --command 1000
e2e-after-exit-to-main: --window 1 --command 1013
EOF
}

render() {
  local snap=$1 dir=$2 name args data
  mkdir -p "$dir"
  while IFS=: read -r name args; do
    # Every state from a fresh, empty data folder: a saved draw must not leak into the next picture.
    data=$(mktemp -d "$out/data.XXXXXX")
    # shellcheck disable=SC2086
    XDG_DATA_HOME="$data/data" XDG_RUNTIME_DIR="$data" QT_QPA_PLATFORM=offscreen \
      "$snap" $args --out "$dir/$name.png" >/dev/null 2>"$dir/$name.err" || echo "$name: snapshot failed" >&2
    rm -rf "$data"
  done < <(states)
}

mkdir -p "$out"
render "$(snapshot_of "$old" old)" "$out/old"
render "$(snapshot_of "$new" new)" "$out/new"

count=0 differ=0
while IFS=: read -r name _; do
  count=$((count + 1))
  if [ ! -s "$out/old/$name.png" ] || [ ! -s "$out/new/$name.png" ]; then
    echo "missing: $name"
    differ=$((differ + 1))
  elif ! cmp -s "$out/old/$name.png" "$out/new/$name.png"; then
    echo "differs: $name"
    differ=$((differ + 1))
  fi
done < <(states)
echo "$count pictures, $differ differ or are missing ($out)"
[ "$differ" -eq 0 ]
