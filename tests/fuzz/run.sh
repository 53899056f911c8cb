#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while on a copy of its corpus in
# tests/fuzz/corpus. New inputs that crash are left in the build folder and fail the run.
#   bash tests/fuzz/run.sh [seconds per target]
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-30}
build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTK_FUZZ=ON -DTK_WERROR=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target csv_import_fuzz store_open_fuzz
for target in csv:csv_import_fuzz store:store_open_fuzz; do
  corpus=${target%%:*} binary=${target##*:}
  work="$build/corpus-$corpus"
  rm -rf "$work" && mkdir -p "$work" && cp tests/fuzz/corpus/"$corpus"/* "$work"/
  echo "fuzzing $binary for $seconds s"
  (cd "$build" && "./$binary" -max_total_time="$seconds" -max_len=65536 -print_final_stats=1 "corpus-$corpus" 2>&1 | tail -12)
done
