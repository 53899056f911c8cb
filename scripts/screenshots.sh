#!/usr/bin/env bash
# Renders the README's picture of every window offscreen with tarnwick-snapshot.
#   bash scripts/screenshots.sh [build]
set -euo pipefail
cd "$(dirname "$0")/.."
snap="${1:-build}/tarnwick-snapshot"
out=docs/screenshots
mkdir -p "$out"
export QT_QPA_PLATFORM=offscreen
# The built-in history, so that the pictures do not depend on the draws of whoever runs this.
shoot() { local name=$1; shift; "$snap" --builtin "$@" --out "$out/$name.png" 2>/dev/null; echo "$out/$name.png"; }
shoot main-window
shoot frequency-analyzer --window 1
shoot regression-analyzer --tested 17 --window 2
shoot conjunction-analyzer --window 3 --click 212,200
shoot overdue-chart --window 4
shoot frequency-chart-select-date --window 5
shoot patterns --window 6 --click 300,146
shoot enter-change-select-date --window 7
shoot archives-select-date --window 8 --command 401
shoot skipping-habit-table --tested 13 --window 9 --period 6
shoot random-generator --window 10
shoot frequency-chart --window 11
shoot trend-graph --tested 15 --window 8 --command 401 --command 1020
shoot data-entry --window 7 --command 1022 --command 1020 --click 95,179 --click 144,218
shoot regression-help --tested 17 --window 2 --help 110
