#!/usr/bin/env bash
# Runs a Windows program of this build under Wine, in a fresh prefix kept
# inside the build folder (WINEPREFIX may name another).
set -euo pipefail
exe="$1"; shift
build_dir="$(cd "$(dirname "$exe")" && while [ ! -f CMakeCache.txt ] && [ "$PWD" != / ]; do cd ..; done; pwd)"
export WINEPREFIX="${WINEPREFIX:-$build_dir/wineprefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot -i >/dev/null 2>&1 || true
  # A crash prints its backtrace and ends the program: no crash dialog that
  # would wait for a click on the virtual display and hang the run.
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 || true
  wineserver -w || true
fi
exec wine "$exe" "$@"
