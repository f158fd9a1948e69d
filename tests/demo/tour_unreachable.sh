#!/usr/bin/env bash
# A tour step that cannot be reached ends the tour with a non-zero code and
# the step's name: on a PC without a USB hub (scenarios/install-fresh-x64.xml)
# no printer can be plugged in, so the message box of its arrival never
# comes up.
#   tests/demo/tour_unreachable.sh <demo build dir>
set -euo pipefail
build="$(cd "$1" && pwd)"
here="$(cd "$(dirname "$0")/../.." && pwd)"
exe="$build/src/demo/PosPrinterSetup-demo.exe"
[ -f "$exe" ] || { echo "build the demo first: $exe" >&2; exit 1; }
. "$here/cmake/wine-prefix.sh"
pos_wine_prefix "$build/wineprefix" 100
out="$(mktemp -d)"; log="$out/tour.log"
trap 'rm -rf "$out"' EXIT
args=(--tour "$(winepath -w "$out")" --machine "$(winepath -w "$here/scenarios/install-fresh-x64.xml")")
# Wine starts afresh inside the virtual display (see tour.sh).
wineserver -k 2>/dev/null || true; wineserver -w 2>/dev/null || true
status=0
xvfb-run -a -s "-screen 0 1600x1100x24" bash -c 'wine cmd /c exit >/dev/null 2>&1 || true
  exec timeout 300 wine "$@"' wine "$exe" "${args[@]}" >"$log" 2>&1 || status=$?
wineserver -k 2>/dev/null || true
expected='step "02-usb-printer-plugged-in" not reached'
if [ "$status" -eq 0 ] || [ "$status" -eq 124 ] || ! grep -q "$expected" "$log"; then
  cat "$log" >&2
  echo "tour_unreachable: expected a non-zero exit naming the step (exit $status)" >&2
  exit 1
fi
[ -s "$out/01-settings.png" ] || { echo "tour_unreachable: the step before was not pictured" >&2; exit 1; }
echo "tour_unreachable: the tour stopped at the unreachable step (exit $status)"
