#!/usr/bin/env bash
# Builds the Debian package as a packager would (scripts/package.sh), holds it and its debug
# symbols to lintian (any error or warning fails; info and pedantic tags are shown), validates
# the installed desktop entry and AppStream data, installs the package with apt (which pulls in
# its dependencies), starts the installed program under an Xvfb of its own, checks that its
# window appears with the class its desktop entry names, and removes the package again.
#   bash tests/package/check.sh [build-deb]
set -euo pipefail
cd "$(dirname "$0")/../.."
deb=$(bash scripts/package.sh "${1:-build-deb}" | tail -1)
ddeb=$(ls "$(dirname "$deb")"/tarnwick-analyzer-dbgsym_*.ddeb)
echo "package: $deb"
dpkg-deb -I "$deb" | grep -E '^ (Depends|Version|Section):'
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)

lintian --fail-on error,warning --info --pedantic --display-experimental "$deb" "$ddeb" 2>&1 | grep -v 'running with root privileges' \
  || [ "${PIPESTATUS[0]}" -eq 0 ] || { echo "FAIL: lintian" >&2; exit 1; }
echo "lintian: no errors or warnings"

work=$(mktemp -d)
xvfb= app=
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  "${sudo_cmd[@]}" dpkg -r tarnwick-analyzer >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null
id=org.tarnwick.LotteryAnalyzer
for f in /usr/bin/tarnwick-analyzer /usr/bin/tarnwick-history /usr/bin/tarnwick-snapshot \
         /usr/share/man/man1/tarnwick-{analyzer,history,snapshot}.1.gz \
         /usr/share/doc/tarnwick-analyzer/copyright /usr/share/doc/tarnwick-analyzer/changelog.gz \
         /usr/share/applications/$id.desktop /usr/share/metainfo/$id.metainfo.xml \
         /usr/share/icons/hicolor/{16x16,24x24,32x32,48x48,64x64,128x128,256x256}/apps/$id.png; do
  [ -e "$f" ] || { echo "FAIL: $f not installed" >&2; exit 1; }
done
bash tests/package/validate.sh /usr/share/applications/$id.desktop /usr/share/metainfo/$id.metainfo.xml

Xvfb -displayfd 3 -screen 0 1024x768x24 -noreset -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")" XDG_RUNTIME_DIR="$work" XDG_DATA_HOME="$work/data"
/usr/bin/tarnwick-analyzer 2>"$work/stderr" & app=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Tarnwick Lottery Analyzer$' | head -1) \
  || { echo "FAIL: the installed program shows no window" >&2; exit 1; }
# Docks match a window to its launcher by the window class the desktop entry names.
wm_class=$(sed -n 's/^StartupWMClass=//p' /usr/share/applications/$id.desktop)
xprop -id "$wid" WM_CLASS | grep -q "\"$wm_class\"\$" \
  || { echo "FAIL: window class $(xprop -id "$wid" WM_CLASS) is not StartupWMClass=$wm_class" >&2; exit 1; }
[ ! -s "$work/stderr" ] || { cat "$work/stderr" >&2; echo "FAIL: the program complained at start-up" >&2; exit 1; }
/usr/bin/tarnwick-history check | grep -q '^No stored draws yet' \
  || { echo "FAIL: the installed tarnwick-history does not check the store" >&2; exit 1; }
echo "package check: ok"
