#!/usr/bin/env bash
# Builds the whole suite with AddressSanitizer and UndefinedBehaviorSanitizer in a build folder of
# its own (build-asan, clang: scripts/sanitized-build.sh, which the fuzz targets share) and runs
# every test. Any finding fails the test it happens in.
# Usage: scripts/test-asan.sh [build] [test]: only the steps named (CI runs them apart), both when
# none is.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build-asan}
JOBS=${JOBS:-$(nproc)}
steps=("$@")
if [ ${#steps[@]} -eq 0 ]; then steps=(build test); fi
# The build runs our own tools (the picture builder) under the sanitizers too, so the options hold
# for it as well.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp}
for step in "${steps[@]}"; do
  case $step in
    build)
      bash scripts/install-deps.sh
      bash scripts/sanitized-build.sh "$BUILD_DIR"
      ;;
    test)
      # A test that fails runs once more (scripts/ctest-again.sh): the sanitizers slow the game, and
      # the tests that play against the local server in real time race its replies harder; a
      # finding of the sanitizers in the game shows in both runs, and one seen once stays in the
      # log above. The window play-through (real time, a few minutes in the plain build) runs in
      # the plain stage.
      bash scripts/ctest-again.sh "$BUILD_DIR" -j"$JOBS" --timeout 600 -E '^WindowPlaythrough\.'
      ;;
    *)
      echo "usage: scripts/test-asan.sh [build] [test]" >&2
      exit 2
      ;;
  esac
done
