#!/usr/bin/env bash
# A copy of each system DLL that the installer loads at run time, planted
# beside the installer (and beside a probe that reaches every such load), is
# never loaded. Wine is told to prefer a native file for these names, as
# Windows does; otherwise its built-in DLLs would win whatever the search.
#
# usage: planted_dlls.sh PRODUCT_EXE PROBE_EXE PLANTED_DLL WORK_DIR
set -euo pipefail
product="$1"; probe="$2"; planted="$3"; work="$4"
here="$(cd "$(dirname "$0")" && pwd)"
run="$here/../../../cmake/wine-run.sh"
names="winspool.drv newdev.dll gdiplus.dll comctl32.dll bthprops.cpl msftedit.dll riched20.dll"

rm -rf "$work"; mkdir -p "$work"
cp "$product" "$work/installer.exe"
cp "$probe" "$work/probe.exe"
for n in $names; do cp "$planted" "$work/$n"; done
# No debugger on a crash: the run ends instead of waiting for one.
overrides="mscoree,mshtml,winedbg.exe=;$(echo "$names" | sed 's/\.dll//g; s/ /,/g')=n,b"
export WINEDLLOVERRIDES="$overrides"
cd "$work"

# The planted copy is noticed when a DLL is searched for the unsafe way.
timeout 120 "$run" "$work/probe.exe" bare || true
if [ ! -f "$work/gdiplus.dll.loaded" ]; then
  echo "a DLL loaded by bare name did not pick the planted copy: this check would prove nothing" >&2
  exit 1
fi
rm -f "$work"/*.loaded

if ! timeout 120 "$run" "$work/probe.exe"; then echo "the probe failed" >&2; exit 1; fi
# The installer itself shows its window and waits; it has done its start-up
# loads long before it is stopped.
if [ -z "${DISPLAY:-}" ]; then echo "no display for the installer's window" >&2; exit 1; fi
timeout 30 "$run" "$work/installer.exe" || true

loaded="$(cd "$work" && ls ./*.loaded 2>/dev/null || true)"
if [ -n "$loaded" ]; then
  echo "planted DLLs were loaded:" $loaded >&2
  exit 1
fi
echo "no planted DLL was loaded"
