#!/usr/bin/env bash
# Validates a desktop entry and an AppStream file; fails on any error, warning, info or pedantic
# note but one: the component id has capitals (org.tarnwick.LotteryAnalyzer), which AppStream
# only advises against and which every installed name (desktop entry, icons) carries.
#   bash tests/package/validate.sh DESKTOP_FILE METAINFO_FILE
set -euo pipefail
desktop=${1:?usage: validate.sh DESKTOP_FILE METAINFO_FILE} metainfo=${2:?usage: validate.sh DESKTOP_FILE METAINFO_FILE}
for tool in desktop-file-validate:desktop-file-utils appstreamcli:appstream; do
  command -v "${tool%%:*}" >/dev/null ||
    { echo "FAIL: ${tool%%:*} is missing: install ${tool##*:} (bash scripts/install-deps.sh test)" >&2; exit 1; }
done
out=$(desktop-file-validate "$desktop" 2>&1) || { echo "$out" >&2; echo "FAIL: $desktop" >&2; exit 1; }
[ -z "$out" ] || { echo "$out" >&2; echo "FAIL: $desktop is not clean" >&2; exit 1; }
out=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1) || { echo "$out" >&2; echo "FAIL: $metainfo" >&2; exit 1; }
issues=$(grep -E '^[EWIP]: ' <<<"$out" | grep -v ' cid-contains-uppercase-letter ' || true)
[ -z "$issues" ] || { echo "$issues" >&2; echo "FAIL: $metainfo is not clean" >&2; exit 1; }
echo "desktop entry and AppStream data: valid"
