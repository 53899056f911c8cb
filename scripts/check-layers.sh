#!/usr/bin/env bash
# Fails when a file includes a header of a higher layer, when one window folder includes another,
# or when anything outside platform/ includes a Qt header. The layers, lowest first:
#   platform <- resources <- history <- store <- shell <- analyses, dates, entry <- app
# tools/, tests/ and bench/ stand above all of them.
#   bash scripts/check-layers.sh [SOURCE_DIR]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

rank() {
  case $1 in
  platform) echo 0 ;; resources) echo 1 ;; history) echo 2 ;; store) echo 3 ;; shell) echo 4 ;;
  analyses | dates | entry) echo 5 ;; app) echo 6 ;; *) echo -1 ;;
  esac
}

bad=0
while IFS= read -r file; do
  from=${file%%/*}
  from_rank=$(rank "$from")
  while IFS=: read -r line header; do
    to=${header%%/*}
    to_rank=$(rank "$to")
    [ "$to_rank" -ge 0 ] || continue
    if [ "$to_rank" -gt "$from_rank" ]; then
      echo "$file:$line: $from/ includes $header from the higher layer $to/"
      bad=1
    elif [ "$to_rank" -eq 5 ] && [ "$from_rank" -eq 5 ] && [ "$to" != "$from" ]; then
      echo "$file:$line: the window folder $from/ includes $header from the window folder $to/"
      bad=1
    fi
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" | sed 's/^\([0-9]*\):[^"]*"\([^"]*\)".*/\1:\2/')
  if [ "$from" != platform ] && grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<Q[A-Za-z]*>' "$file" >/dev/null; then
    echo "$file: includes a Qt header outside platform/"
    bad=1
  fi
done < <(find platform resources history store shell analyses dates entry app -name '*.h' -o -name '*.cpp' | sort)

[ "$bad" -eq 0 ] && echo "layers: every include points down"
exit "$bad"
