#!/usr/bin/env bash
# The product's command line under Wine: /list-ports prints the ports Wine's
# spooler has, one tab-separated record a line, and exits 0; /install, which
# Wine's spooler cannot carry out, exits 1603 with a log file whose last
# red line gives the system's reason.
#
# usage: product_command_line.sh PRODUCT_EXE WORK_DIR
set -euo pipefail
product="$1"; work="$2"
here="$(cd "$(dirname "$0")" && pwd)"
run="$here/../../../cmake/wine-run.sh"
rm -rf "$work"; mkdir -p "$work"
fail() { echo "$*" >&2; exit 1; }

set +e
timeout 120 "$run" "$product" /list-ports >"$work/ports.txt" 2>"$work/ports.err"
code=$?
set -e
[ "$code" = 0 ] || fail "/list-ports exited $code: $(cat "$work/ports.err")"
# Wine's spooler always has its local ports.
for port in 'LPT1:' 'COM1:' 'FILE:'; do
  grep -q "^$port	" "$work/ports.txt" || fail "/list-ports lacks $port: $(cat "$work/ports.txt")"
done
awk -F'\t' 'NF != 5 { bad = 1 } END { exit bad }' "$work/ports.txt" || fail "a record without five fields"

log_unix="$work/install.log"
log_windows="$(WINEPREFIX="${WINEPREFIX:-}" winepath -w "$log_unix" 2>/dev/null || echo "Z:${log_unix//\//\\}")"
set +e
timeout 180 "$run" "$product" /install /model 6 /port 'LPT1:' /log "$log_windows" /quiet >"$work/install.txt" 2>&1
code=$?
set -e
[ "$code" = 1603 ] || fail "/install exited $code, not 1603: $(cat "$work/install.txt")"
[ -f "$log_unix" ] || fail "no log file at $log_unix"
[ "$(head -c 3 "$log_unix" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "the log file has no UTF-8 byte-order mark"
last_red="$(grep ' ERROR ' "$log_unix" | tail -n 1)"
[ -n "$last_red" ] || fail "no red line in the log: $(cat "$log_unix")"
# The system's reason ends with its code in parentheses.
echo "$last_red" | grep -Eq '\([0-9]+\)' || fail "the last red line names no system reason: $last_red"
grep -q ' INFO  Exit code: 1603' "$log_unix" || fail "the log does not end with the exit code"
echo "last red line: $last_red"
