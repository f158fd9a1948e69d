#!/usr/bin/env bash
# Shows the installer without a Windows PC: installs what is missing, builds
# the demo (the installer on a simulated shop PC) and runs it under Wine, in
# a window when a display is there; without one, it runs the tour on a
# virtual display and says where the pictures of each step are.
#   scripts/demo.sh                      # window, or the tour without $DISPLAY
#   scripts/demo.sh --tour [DIR]         # the tour (default DIR: build/demo/tour)
#   scripts/demo.sh -- --machine scenarios/usb-shop-counter.xml --lang 2052
# DEMO_SCALE=150 shows the window at 150 % (default 100).
set -euo pipefail
cd "$(dirname "$0")/.."

tour=""; demo_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --tour) tour="build/demo/tour"; if [ $# -gt 1 ] && [ "${2#-}" = "$2" ]; then tour="$2"; shift; fi ;;
    --) shift; demo_args=("$@"); break ;;
    *) echo "usage: scripts/demo.sh [--tour [DIR]] [-- demo arguments]" >&2; exit 2 ;;
  esac
  shift
done
[ -z "${DISPLAY:-}" ] && [ -z "$tour" ] && tour="build/demo/tour"

scripts/install-deps.sh
cmake --preset demo >/dev/null
cmake --build --preset demo -j "${JOBS:-$(nproc)}" --target PosPrinterSetup-demo
exe=build/demo/src/demo/PosPrinterSetup-demo.exe

if [ -n "$tour" ]; then
  tests/demo/tour.sh build/demo "$tour"
  echo "The tour's pictures: $(cd "$tour" && pwd)"
  exit 0
fi
. cmake/wine-prefix.sh
pos_wine_prefix "$PWD/build/demo/wineprefix" "${DEMO_SCALE:-100}"
echo "Running the demo on a simulated shop PC; F9 plugs in a USB receipt printer."
exec wine "$exe" ${demo_args[@]+"${demo_args[@]}"}
