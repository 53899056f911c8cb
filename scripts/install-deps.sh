#!/usr/bin/env bash
# Installs the Debian packages that one command needs, only those missing, and says what it is
# about to install and why. Runs apt-get as root, or through sudo for anyone else.
#   bash scripts/install-deps.sh run      # building and running the programs
#   bash scripts/install-deps.sh package  # that, and making the Debian package
#   bash scripts/install-deps.sh test     # all that, and every test, the sanitizer build, fuzzing
set -euo pipefail
set_name=${1:-run}

# package: why. Building the programs and running them; apt brings the run-time libraries along.
run=(
  "build-essential: the C++ compiler and make"
  "cmake: the build system"
  "pkg-config: lets CMake find fontconfig"
  "qt6-base-dev: Qt 6 Widgets, which shows the windows"
  "libgl-dev: the OpenGL headers that Qt 6's CMake files ask for"
  "libxcb1-dev: tells the window manager which title-bar buttons each window has"
  "libsqlite3-dev: SQLite, the store of the draws you enter"
  "libfontconfig-dev: finds the program's font by name"
  "nlohmann-json3-dev: the JSON writer of tarnwick-history (headers only)"
  "libboost-dev: the Boost.Math headers of tarnwick-history's fairness report (nothing at run time)"
  "fonts-dejavu-extra: DejaVu Sans Condensed Bold, the font every window is drawn in"
)
# Making the Debian package (dpkg-buildflags, dpkg-shlibdeps and objcopy come with build-essential).
package=(
  "file: tells CPack which installed files are programs, to strip them and find their libraries"
)
# Only for the tests, the figures and the package check.
test=(
  "libgtest-dev: GoogleTest, the unit and window tests"
  "libgmock-dev: GoogleTest's mocking headers"
  "googletest: GoogleTest's sources, which its CMake files refer to"
  "libbenchmark-dev: Google Benchmark, the figures in bench/"
  "valgrind: counts the instructions of a whole start-up (bash bench/first_frame.sh build instructions)"
  "xvfb: a virtual X server for the end-to-end tests"
  "openbox: a real window manager for a second run of the end-to-end tests"
  "fluxbox: a window manager that reads title-bar hints only when a window is mapped (the window-manager test)"
  "icewm: a window manager that rolls windows up, which a second start must undo (the window-manager test)"
  "twm: a window manager that leaves the keyboard to the pointer, for the keyboard after a dialog (the window-manager test)"
  "xdotool: clicks and keys in the end-to-end tests"
  "xclip: reads the clipboard in the Ctrl+C test"
  "x11-utils: xwininfo, xprop and xmessage, which read and cover windows in the end-to-end tests"
  "imagemagick: reads pixels from the end-to-end tests' screenshots"
  "clang: builds the fuzz targets"
  "libclang-rt-14-dev: libFuzzer and the sanitizers for clang"
  "lintian: checks the Debian package"
  "desktop-file-utils: desktop-file-validate checks the desktop entry"
  "appstream: appstreamcli validates the AppStream data"
  "gnumeric: ssconvert reads the CSV of show as a spreadsheet does, to check that no header changes"
)
case $set_name in
  run) wanted=("${run[@]}") what="build and run the program" ;;
  package) wanted=("${run[@]}" "${package[@]}") what="build the Debian package" ;;
  test) wanted=("${run[@]}" "${package[@]}" "${test[@]}") what="build and run every test" ;;
  *) echo "usage: $0 run|package|test" >&2; exit 2 ;;
esac

missing=() reasons=()
for entry in "${wanted[@]}"; do
  p=${entry%%:*}
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' && continue
  missing+=("$p") reasons+=("  $entry")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "To $what, installing with apt-get:"
printf '%s\n' "${reasons[@]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
