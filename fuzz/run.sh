#!/bin/sh
# Runs every fuzzer of a fuzz build for a bounded number of inputs, starting
# from its seed corpus, and fails if any of them finds a crash.
#
#   fuzz/run.sh <build dir> [runs] [max_len]
#
# Builds nothing: configure and build first, for example
#   cmake --preset fuzz && cmake --build build/fuzz --target fuzz_xml fuzz_archive
# Seeds come from fuzz/corpus/<name> and <build dir>/fuzz/corpus/<name> (for
# fuzz_<name>); inputs the run adds go to a scratch folder, never into the
# source tree. Crash reproducers are written to <build dir>/fuzz/crashes/.
set -u

if [ $# -lt 1 ]; then
  echo "usage: $0 <build dir> [runs] [max_len]" >&2
  exit 2
fi
build=$1
runs=${2:-20000}
max_len=${3:-4096}
here=$(cd "$(dirname "$0")" && pwd)

fuzzers=$(find "$build" -maxdepth 2 -type f -name 'fuzz_*' -perm -u+x 2>/dev/null | sort)
if [ -z "$fuzzers" ]; then
  echo "no fuzzers found in $build (build the fuzz preset first)" >&2
  exit 2
fi

crashes="$build/fuzz/crashes"
mkdir -p "$crashes"
status=0
for fuzzer in $fuzzers; do
  name=$(basename "$fuzzer")
  short=${name#fuzz_}
  scratch=$(mktemp -d)
  set -- "$scratch"
  for seeds in "$here/corpus/$short" "$build/fuzz/corpus/$short"; do
    [ -d "$seeds" ] && set -- "$@" "$seeds"
  done
  dict=""
  [ -f "$here/$short.dict" ] && dict="-dict=$here/$short.dict"
  echo "== $name: $runs runs, max_len $max_len"
  # shellcheck disable=SC2086
  if "$fuzzer" -runs="$runs" -max_len="$max_len" -rss_limit_mb=2048 -timeout=10 \
       -artifact_prefix="$crashes/$name-" -print_final_stats=1 $dict "$@" \
       >"$scratch.log" 2>&1; then
    tail -n 12 "$scratch.log" | grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|Done)' || true
    echo "== $name: clean"
  else
    tail -n 60 "$scratch.log"
    echo "== $name: FAILED (reproducers in $crashes)"
    status=1
  fi
  rm -rf "$scratch" "$scratch.log"
done
exit $status
