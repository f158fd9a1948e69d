#!/usr/bin/env bash
# The product's start under Wine against bare programs built by the same
# toolchain in the same run (median of 5, warm wineserver): the wizard to its
# first painted window against a bare window, /list-ports and /list-models to
# their exit against a bare console program. Builds both presets' pieces; runs on the display
# in DISPLAY, or on a virtual one.
#   scripts/bench-wine.sh [benchmark flags]
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
cmake --preset host >/dev/null
cmake --build --preset host --target pos_wine_bench
cmake --preset windows >/dev/null
cmake --build --preset windows --target PosPrinterSetup pos_timed_product pos_bare_window pos_bare_console
product=build/windows/src/product/PosPrinterSetup.exe
# The product's timed copy for the first paint: the same program, ended by
# the toolkit's automation at its first paint (the shipped file has no such
# switch).
timed=build/windows/bench/win32/pos_timed_product.exe
bare=build/windows/bench/win32/pos_bare_window.exe
console=build/windows/bench/win32/pos_bare_console.exe
ls -l "$product" | awk '{print "product exe: " $5 " bytes (stripped, with the archive)"}'

export WINEPREFIX="${WINEPREFIX:-$PWD/build/windows/wineprefix}"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# The prefix as the tests make it; then one wineserver for the whole run,
# ended when the script ends.
cmake/wine-run.sh "$bare" >/dev/null
wineserver -w
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
build/host/bench/pos_wine_bench "$product" "$timed" "$bare" "$console" "$@"
