#!/usr/bin/env bash
# The product's command line under Wine: /list-ports prints the ports Wine's
# spooler has, one tab-separated record a line, and exits 0; /install, which
# Wine's spooler cannot carry out, exits 1603 with a log file whose last
# red line gives the system's reason. A /log naming a device, ending in a
# dot or naming a stream exits 87 with one line saying why, and writes
# nothing. /report saves a zip that reads back, to a fresh folder and over
# itself, and refuses the same paths.
#
# Wine's own exit status keeps 8 bits of the exit code, so each run goes
# through a launcher that reports the whole code on its standard error.
#
# usage: product_command_line.sh PRODUCT_EXE PROBE_EXE WORK_DIR
set -euo pipefail
product="$1"; probe="$2"; work="$3"
here="$(cd "$(dirname "$0")" && pwd)"
run="$here/../../../cmake/wine-run.sh"
rm -rf "$work"; mkdir -p "$work"
fail() { echo "$*" >&2; exit 1; }

product_windows="$(winepath -w "$product" 2>/dev/null || echo "Z:${product//\//\\}")"
# Runs the product with the arguments; its output goes to $1, the exit code
# to $code.
run_product() {
  local out="$1"; shift
  set +e
  timeout 180 "$run" "$probe" "$product_windows" "$@" >"$out" 2>"$out.err"
  set -e
  code="$(sed -n 's/^exit code \([0-9]*\).*/\1/p' "$out.err" | tail -n 1)"
  [ -n "$code" ] || fail "no exit code from the launcher: $(cat "$out.err")"
}

run_product "$work/ports.txt" /list-ports
[ "$code" = 0 ] || fail "/list-ports exited $code: $(cat "$work/ports.txt.err")"
# Wine's spooler always has its local ports.
for port in 'LPT1:' 'COM1:'; do
  grep -q "^$port	" "$work/ports.txt" || fail "/list-ports lacks $port: $(cat "$work/ports.txt")"
done
awk -F'\t' 'NF != 5 { bad = 1 } END { exit bad }' "$work/ports.txt" || fail "a record without five fields"

log_unix="$work/install.log"
log_windows="$(winepath -w "$log_unix" 2>/dev/null || echo "Z:${log_unix//\//\\}")"
# /generic: a build without the maker's driver files takes the system's
# generic driver, which Wine cannot install either.
run_product "$work/install.txt" /install /model 6 /port 'LPT1:' /generic /log "$log_windows" /quiet
[ "$code" = 1603 ] || fail "/install exited $code, not 1603: $(cat "$work/install.txt")"
[ -f "$log_unix" ] || fail "no log file at $log_unix"
[ "$(head -c 3 "$log_unix" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "the log file has no UTF-8 byte-order mark"
last_red="$(grep ' ERROR ' "$log_unix" | tail -n 1)"
[ -n "$last_red" ] || fail "no red line in the log: $(cat "$log_unix")"
# The system's reason ends with its code in parentheses.
echo "$last_red" | grep -Eq '\([0-9]+\)' || fail "the last red line names no system reason: $last_red"
grep -q ' INFO  Exit code: 1603' "$log_unix" || fail "the log does not end with the exit code"
echo "last red line: $last_red"

# Log files the system would not open as named: each refused before
# anything is written.
bad_dir="$work/badlog"; mkdir -p "$bad_dir"
bad_windows="$(winepath -w "$bad_dir" 2>/dev/null || echo "Z:${bad_dir//\//\\}")"
for name in 'CON' 'nul.txt' 'x.log.' 'x.log:hidden'; do
  run_product "$work/badlog.txt" /install /model 6 /port 'LPT1:' /generic /quiet /log "$bad_windows\\$name"
  [ "$code" = 87 ] || fail "/log $name exited $code, not 87: $(cat "$work/badlog.txt")"
  [ "$(wc -l < "$work/badlog.txt")" -le 1 ] || fail "/log $name said more than one line: $(cat "$work/badlog.txt")"
  grep -q 'Not a usable log file' "$work/badlog.txt" || fail "/log $name gave no reason: $(cat "$work/badlog.txt")"
  [ -z "$(ls -A "$bad_dir")" ] || fail "/log $name wrote into $bad_dir: $(ls -A "$bad_dir")"
done
echo "device names, trailing dots and streams refused"

# The support report: to a fresh folder (made by the run), then over the
# report there; each reads back as a zip whose install.log is the default
# log, read through the handle the run writes it by (a run without /log
# fills it first).
run_product "$work/default-install.txt" /install /model 6 /port 'LPT1:' /generic /quiet
[ "$code" = 1603 ] || fail "/install without /log exited $code, not 1603: $(cat "$work/default-install.txt")"
report_unix="$work/reports/new_folder/shop12.zip"
report_windows="$(winepath -w "$report_unix" 2>/dev/null || echo "Z:${report_unix//\//\\}")"
for round in fresh over; do
  run_product "$work/report-$round.txt" /report "$report_windows" /quiet
  [ "$code" = 0 ] || fail "/report ($round) exited $code: $(cat "$work/report-$round.txt")"
  [ -f "$report_unix" ] || fail "/report ($round) left no file at $report_unix"
  python3 - "$report_unix" <<'PY' || fail "/report ($round): the zip does not read back as expected"
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    names = z.namelist()
    assert names[:3] == ["version.txt", "system.txt", "install.log"], names
    assert z.testzip() is None
    log = z.read("install.log")
    assert log.startswith(b"\xef\xbb\xbf") and b"Exit code: 1603" in log, log[:200]
PY
  # No temporary file stays beside it.
  [ "$(ls -A "$(dirname "$report_unix")")" = "shop12.zip" ] || fail "/report ($round) left: $(ls -A "$(dirname "$report_unix")")"
done
echo "report saved to a fresh folder and over itself, the log inside whole"

# Report paths the program refuses, as before: exit 87, nothing written.
for bad in 'shop12.zip' "$bad_windows\\CON" "$bad_windows\\x.zip:hidden" "$bad_windows\\x.zip."; do
  run_product "$work/badreport.txt" /report "$bad" /quiet
  [ "$code" = 87 ] || fail "/report $bad exited $code, not 87: $(cat "$work/badreport.txt")"
  [ -z "$(ls -A "$bad_dir")" ] || fail "/report $bad wrote into $bad_dir: $(ls -A "$bad_dir")"
done
echo "bad report paths refused"
