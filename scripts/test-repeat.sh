#!/usr/bin/env bash
# Runs the host suite N times, each run the whole suite in parallel as CI
# runs it, and reports every test that failed in any run with how often: a
# test that fails now and then shows here before CI finds it.
#
#   scripts/test-repeat.sh N [ctest arguments...]
#   scripts/test.sh --repeat N [ctest arguments...]
#
# Extra arguments go to each ctest run (-R REGEX, -L LABEL, ...). Builds the
# host preset first; JOBS sets the parallel jobs (default: the cores).
# Exits 0 when every test passed in every run, 1 otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."

runs="${1:-}"
if ! [[ "$runs" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 N [ctest arguments...]   (N: how many runs, at least 1)" >&2
  exit 2
fi
shift

jobs="${JOBS:-$(nproc)}"
cmake --preset host >/dev/null
cmake --build --preset host -j "$jobs"

failed_log=build/host/Testing/Temporary/LastTestsFailed.log
rm -f build/host/repeat-run-*.log  # an earlier repetition's
logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT
declare -A failures=()

for ((i = 1; i <= runs; ++i)); do
  rm -f "$failed_log"
  if ctest --preset host -j "$jobs" "$@" >"$logs/run-$i.log" 2>&1; then
    echo "run $i of $runs: all passed"
    continue
  fi
  echo "run $i of $runs: failures (log: build/host/repeat-run-$i.log)"
  cp "$logs/run-$i.log" "build/host/repeat-run-$i.log"
  if [ -f "$failed_log" ]; then
    # Lines are "<number>:<test name>".
    while IFS= read -r line; do
      name="${line#*:}"
      [ -n "$name" ] || continue
      failures["$name"]=$(( ${failures["$name"]:-0} + 1 ))
      echo "  $name"
    done <"$failed_log"
  else
    failures["(ctest itself: see the run's log)"]=$(( ${failures["(ctest itself: see the run's log)"]:-0} + 1 ))
  fi
done

if [ ${#failures[@]} -eq 0 ]; then
  echo "== $runs runs: every test passed every time"
  exit 0
fi
echo "== $runs runs: tests that failed at least once"
for name in "${!failures[@]}"; do
  printf '%s\tfailed %d of %d runs\n' "$name" "${failures[$name]}" "$runs"
done | sort
exit 1
