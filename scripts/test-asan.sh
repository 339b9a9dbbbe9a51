#!/usr/bin/env bash
# Builds the whole suite with AddressSanitizer and UndefinedBehaviorSanitizer in a build folder of
# its own (build-asan) and runs every test. Any finding fails the test it happens in.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD_DIR=${BUILD_DIR:-build-asan}
JOBS=${JOBS:-$(nproc)}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKY_SANITIZE=address,undefined \
  -DSKY_BUILD_BENCH=OFF
# The build runs our own tools (the picture builder) under the sanitizers too, so the options hold
# for it as well.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp}
cmake --build "$BUILD_DIR" -j"$JOBS"
# Each test runs once: one that fails now and then is a fault to find, not to run again.
# The window play-through (real time, a few minutes in the plain build) runs in the plain stage.
ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$JOBS" --timeout 600 -E '^WindowPlaythrough\.'
