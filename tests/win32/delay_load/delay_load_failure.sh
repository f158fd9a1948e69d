#!/usr/bin/env bash
# A delay-loaded DLL that the system directory does not hold stops the call
# with the system's reason (126, the module was not found); the copy planted
# beside the program is never loaded, so nothing retried by bare name.
#
# usage: delay_load_failure.sh PROBE_EXE PLANTED_DLL WORK_DIR
set -euo pipefail
probe="$1"; planted="$2"; work="$3"
here="$(cd "$(dirname "$0")" && pwd)"
run="$here/../../../cmake/wine-run.sh"
dll=posdelayprobe.dll

rm -rf "$work"; mkdir -p "$work"
cp "$probe" "$work/probe.exe"
cp "$planted" "$work/$dll"
export WINEDLLOVERRIDES="mscoree,mshtml,winedbg.exe="
cd "$work"

# The planted copy is noticed when the DLL is loaded by bare name.
timeout 120 "$run" "$work/probe.exe" bare || true
if [ ! -f "$work/$dll.loaded" ]; then
  echo "a load by bare name did not pick the planted copy: this check would prove nothing" >&2
  exit 1
fi
rm -f "$work"/*.loaded

status=0
out="$(timeout 120 "$run" "$work/probe.exe" | tr -d '\r')" || status=$?
echo "$out"
if [ -f "$work/$dll.loaded" ]; then
  echo "the planted $dll was loaded after the delay-load hook refused it" >&2
  exit 1
fi
if [ "$out" != "not loaded: $dll (126)" ] || [ "$status" -ne 126 ]; then
  echo "expected the load to stop with the system's reason 126, got exit $status" >&2
  exit 1
fi
echo "the failed delay load stopped with the system's reason; nothing retried by bare name"
