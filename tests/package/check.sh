#!/usr/bin/env bash
# Builds the Debian package, installs it with apt (which pulls in its dependencies), starts the
# installed program under an Xvfb of its own, checks that its window appears and that the desktop
# files are in place, and removes the package again.
#   bash tests/package/check.sh [build]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(cd "${1:-build}" && pwd)
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls -t "$build"/tarnwick-analyzer_*.deb | head -1)
echo "package: $deb"
dpkg-deb -I "$deb" | grep -E '^ (Depends|Version):'
work=$(mktemp -d)
xvfb= app=
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  "${sudo_cmd[@]}" dpkg -r tarnwick-analyzer >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "$deb" >/dev/null
for f in /usr/bin/tarnwick-analyzer /usr/bin/tarnwick-history \
         /usr/share/applications/org.tarnwick.LotteryAnalyzer.desktop \
         /usr/share/metainfo/org.tarnwick.LotteryAnalyzer.metainfo.xml \
         /usr/share/icons/hicolor/32x32/apps/org.tarnwick.LotteryAnalyzer.png \
         /usr/share/icons/hicolor/256x256/apps/org.tarnwick.LotteryAnalyzer.png; do
  [ -e "$f" ] || { echo "FAIL: $f not installed" >&2; exit 1; }
done
Xvfb -displayfd 3 -screen 0 1024x768x24 -noreset -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")" XDG_RUNTIME_DIR="$work" XDG_DATA_HOME="$work/data"
/usr/bin/tarnwick-analyzer & app=$!
timeout 20 xdotool search --sync --onlyvisible --name '^Tarnwick Lottery Analyzer$' >/dev/null \
  || { echo "FAIL: the installed program shows no window" >&2; exit 1; }
/usr/bin/tarnwick-history check >/dev/null
echo "package check: ok"
