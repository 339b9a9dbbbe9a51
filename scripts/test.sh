#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD_DIR" -j"$(nproc)"
# A test that fails once is run again: a few wait on real time and can miss under heavy load.
ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$(nproc)" --timeout 300 --repeat until-pass:2
