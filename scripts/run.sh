#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game: in a window when there is a display,
# else the headless runner. Extra arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD_DIR" -j"$(nproc)"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${SKY_HEADLESS:-}" ]; then
  exec "$BUILD_DIR/app/sky_game" "$@"
fi
exec "$BUILD_DIR/app/sky_headless" "$@"
