#!/usr/bin/env bash
# Builds the Debian package the way a packager would: a fresh configure of the given folder
# without tests, with the compiler and linker flags that dpkg-buildflags gives (every hardening
# feature on), then cpack. Prints the path of the package on its last line.
#   bash scripts/package.sh [build-deb]
# JOBS (the Makefile passes its own) is how many compile jobs run at once; all cores without it.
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
  cmake --build "$build" -j "${JOBS:-$(nproc)}" &&
  (cd "$build" && cpack -G DEB); } >"$log" 2>&1 || { tail -40 "$log" >&2; exit 1; }
# Two things dh_strip does that CPack (3.25) leaves undone, mended on the unpacked packages:
# the programs keep the compiler's .comment section, and the debug package's md5sums name build
# paths, its files are executable and it has no documentation folder (a link to the program's).
repack() { # package, then a command run inside its unpacked tree
  local package=$1 root=$build/repack
  shift
  rm -rf "$root" && dpkg-deb -R "$package" "$root"
  (cd "$root" && "$@")
  (cd "$root" && find usr -type f | LC_ALL=C sort | xargs md5sum) >"$root/DEBIAN/md5sums"
  dpkg-deb --root-owner-group -b "$root" "$package" >>"$log"
  rm -rf "$root"
}
strip_comments() { for f in usr/bin/*; do objcopy --remove-section=.comment "$f"; done; }
mend_dbgsym() {
  find usr/lib/debug -type f -exec chmod 0644 {} +
  mkdir -p usr/share/doc && ln -s tarnwick-analyzer usr/share/doc/tarnwick-analyzer-dbgsym
  sed -i 's|^Section: debug$|Section: non-free/debug|' DEBIAN/control
}
repack "$(ls "$build"/tarnwick-analyzer_*.deb)" strip_comments
repack "$(ls "$build"/tarnwick-analyzer-dbgsym_*.ddeb)" mend_dbgsym
ls "$build"/tarnwick-analyzer_*.deb
