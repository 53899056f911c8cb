#!/usr/bin/env bash
# Builds the Debian package the way a packager would: a fresh configure of the given folder
# without tests, with the compiler and linker flags that dpkg-buildflags gives (every hardening
# feature on), then cpack. Prints the path of the package on its last line.
#   bash scripts/package.sh [build-deb]
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p "${1:-build-deb}"
build=$(cd "${1:-build-deb}" && pwd)
log=$build/package.log
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
# CMake reads CXXFLAGS and LDFLAGS but not CPPFLAGS (where _FORTIFY_SOURCE is).
export CXXFLAGS="$CPPFLAGS $CXXFLAGS"
rm -f "$build"/CMakeCache.txt "$build"/tarnwick-analyzer*.deb "$build"/tarnwick-analyzer*.ddeb
echo "building the package in $build (log: $log)" >&2
{ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=None -DTK_BUILD_TESTS=OFF &&
  cmake --build "$build" -j "$(nproc)" &&
  (cd "$build" && cpack -G DEB); } >"$log" 2>&1 || { tail -40 "$log" >&2; exit 1; }
# CPack (3.25) writes the debug package's md5sums with build paths; mend it as dh_strip would
# have made it: files 0644, the documentation folder a link to the program's.
ddeb=$(ls "$build"/tarnwick-analyzer-dbgsym_*.ddeb)
root=$build/dbgsym-root
rm -rf "$root" && dpkg-deb -R "$ddeb" "$root"
find "$root/usr/lib/debug" -type f -exec chmod 0644 {} +
mkdir -p "$root/usr/share/doc" && ln -s tarnwick-analyzer "$root/usr/share/doc/tarnwick-analyzer-dbgsym"
(cd "$root" && find usr -type f -printf '%P\n' | sort | sed 's|^|usr/|' | xargs md5sum) >"$root/DEBIAN/md5sums"
sed -i 's|^Section: debug$|Section: non-free/debug|' "$root/DEBIAN/control"
dpkg-deb --root-owner-group -b "$root" "$ddeb" >>"$log"
rm -rf "$root"
ls "$build"/tarnwick-analyzer_*.deb
