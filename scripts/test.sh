#!/usr/bin/env bash
# The project's test command: installs what is missing, builds the host and
# the Windows builds, runs the host tests with CTest, the Windows tests under
# Wine in a fresh prefix, the demo's tour under Wine, and each fuzz target
# for a bounded number of inputs. `scripts/test.sh --repeat N` instead runs
# the host suite N times and lists each test that failed in any run
# (scripts/test-repeat.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

# --repeat N: only the host suite, N times, and every test that failed once.
if [ "${1:-}" = "--repeat" ]; then
  shift
  exec scripts/test-repeat.sh "$@"
fi

scripts/install-deps.sh

jobs="${JOBS:-$(nproc)}"

echo "== host build and tests"
cmake --preset host
cmake --build --preset host -j "$jobs"
ctest --preset host -j "$jobs"

echo "== the whole unit suite under ThreadSanitizer"
# Every test, not only those known to start threads: a job started through
# the job runner anywhere is checked. Any report fails the run.
cmake --preset tsan
cmake --build --preset tsan -j "$jobs" --target unit_tests
TSAN_OPTIONS="halt_on_error=1 abort_on_error=1 second_deadlock_stack=1" \
  build/tsan/tests/unit_tests --gtest_brief=1

echo "== windows build and tests (Wine)"
cmake --preset windows
cmake --build --preset windows -j "$jobs"
rm -rf build/windows/wineprefix
# A virtual display lets the real-window tests draw; without one they skip.
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset windows
# The wizard's pages and every popup at 100 % and 150 %, for the eye:
# build/windows/screenshots/.
tests/ui/win32/wizard_shots.sh build/windows
tests/ui/popups/win32/popup_screenshots.sh build/windows
# The release signing step, proven on a copy with a throwaway certificate.
scripts/sign-selftest.sh build/windows/src/product/PosPrinterSetup.exe

echo "== demo and its tour (Wine)"
# The installer on a simulated shop PC; the tour drives its windows through
# a technician's day, in English at 100 % and in Chinese at 150 %, and every
# picture must be there and not blank; a step it cannot reach must fail it.
cmake --preset demo
cmake --build --preset demo -j "$jobs"
rm -rf build/demo/wineprefix
tests/demo/tour.sh build/demo build/demo/tour-en "" 100
tests/demo/tour.sh build/demo build/demo/tour-cn 2052 150
tests/demo/tour_unreachable.sh build/demo

echo "== fuzz targets"
cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs" --target fuzzers
fuzz/run.sh build/fuzz 200000

echo "== all tests passed"
