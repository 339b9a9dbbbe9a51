#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# Usage: scripts/test.sh [build] [unit] [window]: only the steps named (CI runs them one by one),
# all three when none is.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
steps=("$@")
if [ ${#steps[@]} -eq 0 ]; then steps=(build unit window); fi
cores=$(nproc)
status=0
for step in "${steps[@]}"; do
  case $step in
    build)
      bash scripts/install-deps.sh
      cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DSKY_BUILD_MEMORY_MB="${SKY_BUILD_MEMORY_MB:-}"
      cmake --build "$BUILD_DIR" -j"$cores"
      ;;
    unit)
      # The unit and scene tests, all cores at once; a test that fails runs once more
      # (scripts/ctest-again.sh).
      bash scripts/ctest-again.sh "$BUILD_DIR" -j"$cores" --timeout 300 -E '^WindowPlaythrough\.' || status=$?
      ;;
    window)
      # The window play-through sessions drive the real game in real time, each in a virtual
      # display, a server and a folder of its own, side by side (the first session alone takes five
      # minutes; the others play beside it): as many at once as cores and memory allow
      # (scripts/window-sessions.sh). A session whose run fails has its whole output (the step, the
      # game's last log lines) printed, then gets one more run: a run lost to the display or the
      # machine's load passes the second time, a fault of the game fails both.
      sessions=$(bash scripts/window-sessions.sh)
      echo "== Window sessions, $sessions at a time"
      bash scripts/ctest-again.sh "$BUILD_DIR" -R '^WindowPlaythrough\.' -j"$sessions" || status=$?
      ;;
    *)
      echo "usage: scripts/test.sh [build] [unit] [window]" >&2
      exit 2
      ;;
  esac
done
exit "$status"
