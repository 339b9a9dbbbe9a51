#!/usr/bin/env bash
# ThreadSanitizer run of the tests whose code crosses threads: the HTTP client and transport, the
# main-thread dispatcher, the background save and the local server. Run it before changing those.
# Builds in a folder of its own (build-tsan).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD_DIR=${BUILD_DIR:-build-tsan}
JOBS=${JOBS:-$(nproc)}
SUITES=(test_engine_net test_core_net test_save test_devserver)
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKY_SANITIZE=thread -DSKY_BUILD_BENCH=OFF
cmake --build "$BUILD_DIR" -j"$JOBS" --target sky_devserver "${SUITES[@]}"
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}
# Every test of those programs (ctest names the tests, not the programs: run them straight).
status=0
for s in "${SUITES[@]}"; do
  echo "== $s"
  "$BUILD_DIR/tests/$s" --gtest_brief=1 || status=1
done
exit $status
