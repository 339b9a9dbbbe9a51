#!/usr/bin/env bash
# The clang build that scripts/test-asan.sh and scripts/fuzz.sh share: everything with
# AddressSanitizer and UndefinedBehaviorSanitizer at -O1 with line tables, the game's code with the
# fuzzers' coverage too, the fuzz targets beside the test programs, no benchmarks.
# Usage: scripts/sanitized-build.sh BUILD_DIR [TARGET...] (every target when none is named).
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
shift
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKY_FUZZ=ON \
  -DSKY_SANITIZE=address,undefined -DSKY_BUILD_BENCH=OFF -DSKY_BUILD_MEMORY_MB="${SKY_BUILD_MEMORY_MB:-}"
# The build runs our own tools (the picture builder) under the sanitizers: the caller's sanitizer
# options hold for them (scripts/test-asan.sh sets the suite's).
if [ $# -gt 0 ]; then
  cmake --build "$build" -j"${JOBS:-$(nproc)}" --target "$@"
else
  cmake --build "$build" -j"${JOBS:-$(nproc)}"
fi
