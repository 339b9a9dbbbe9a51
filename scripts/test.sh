#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD_DIR" -j"$(nproc)"
# The unit and scene tests, all cores at once; a test that fails runs once more (scripts/ctest-again.sh).
status=0
bash scripts/ctest-again.sh "$BUILD_DIR" -j"$(nproc)" --timeout 300 -E '^WindowPlaythrough\.' || status=$?
# The window play-through sessions drive the real game in real time, each in a virtual display, a
# server and a folder of its own, side by side once nothing else loads the machine (the first
# session alone takes five minutes; the others play beside it): four at a time on twelve cores or
# more, two on fewer, since each game draws on the CPU. A session whose run fails has its whole
# output (the step, the game's last log lines) printed, then gets one more run: a run lost to the
# display or the machine's load passes the second time, a fault of the game fails both.
sessions=$(( $(nproc) >= 12 ? 4 : 2 ))
bash scripts/ctest-again.sh "$BUILD_DIR" -R '^WindowPlaythrough\.' -j"$sessions" || status=$?
exit "$status"
