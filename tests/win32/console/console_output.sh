#!/usr/bin/env bash
# A GUI-subsystem program's line reaches whoever started it under Wine: the
# probe, started from `wine cmd /c`, writes one line that this script reads,
# both when cmd hands it the pipe this script reads and when cmd redirects
# it into a file. A run that cannot start Wine fails.
#
# usage: console_output.sh PROBE_EXE BUILD_DIR WORK_DIR
set -euo pipefail
probe="$1"; build="$2"; work="$3"
here="$(cd "$(dirname "$0")" && pwd)"
run="$here/../../../cmake/wine-run.sh"
rm -rf "$work"; mkdir -p "$work"
fail() { echo "$*" >&2; exit 1; }
command -v wine >/dev/null || fail "no wine on this machine"
line='console probe: a line for the caller'

# Started straight from this script with its output in a file (the prefix is
# made here when it is missing).
timeout 180 "$run" "$probe" >"$work/direct.txt" 2>"$work/direct.err" || fail "the probe failed: $(cat "$work/direct.err")"
grep -q "$line" "$work/direct.txt" || fail "no line in a file handed over: $(cat "$work/direct.txt")"

export WINEPREFIX="${WINEPREFIX:-$build/wineprefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
probe_windows="$(winepath -w "$probe" 2>/dev/null || echo "Z:${probe//\//\\}")"

# From cmd, on the pipe this script reads.
out="$(timeout 180 wine cmd /c "$probe_windows" 2>"$work/cmd.err")" || fail "cmd /c failed: $(cat "$work/cmd.err")"
echo "$out" | grep -q "$line" || fail "no line through cmd /c: '$out' $(cat "$work/cmd.err")"

# From cmd, redirected into a file by cmd itself.
file_windows="$(winepath -w "$work/redirected.txt" 2>/dev/null || echo "Z:${work//\//\\}\\redirected.txt")"
timeout 180 wine cmd /c "$probe_windows > $file_windows" >"$work/cmd2.txt" 2>"$work/cmd2.err" \
  || fail "cmd /c with a redirection failed: $(cat "$work/cmd2.err")"
grep -q "$line" "$work/redirected.txt" || fail "no line in the file cmd redirected to"
grep -q "$line" "$work/cmd2.txt" && fail "the line went past the redirection: $(cat "$work/cmd2.txt")"
echo "the probe's line reached its caller: directly, through cmd /c and through cmd's redirection"
