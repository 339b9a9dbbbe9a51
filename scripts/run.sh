#!/usr/bin/env bash
# Installs what is missing, builds, starts the local game server with the built bundles on a free
# port, and starts the game against it: in a window when there is a display, else the headless
# runner's start (loader and island screenshots). The server stops when the game exits.
# Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD_DIR" -j"$(nproc)"

BUNDLES_PATH=/resources/AssetBundles/Android/Ravive42/
SERVER_LOG=$(mktemp -t sky-devserver.XXXXXX)
# The lifetime is a backstop: the server also stops if this script is killed without its trap.
# assets/LocalServer holds what the server serves from data files (the timed packs of "user"/"actions").
"$BUILD_DIR/devserver/sky_devserver" --port 0 --lifetime 86400 \
  --bundles "$BUILD_DIR/bundles" --bundles-path "$BUNDLES_PATH" --data assets/LocalServer \
  --config assets/dataJSON/game.json >"$SERVER_LOG" 2>&1 &
SERVER_PID=$!
stop_server() {
  kill "$SERVER_PID" 2>/dev/null || true
  wait "$SERVER_PID" 2>/dev/null || true
  rm -f "$SERVER_LOG"
}
trap stop_server EXIT

PORT=
for _ in $(seq 1 100); do
  PORT=$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9][0-9]*\).*/\1/p' "$SERVER_LOG" | head -n1)
  [ -n "$PORT" ] && break
  kill -0 "$SERVER_PID" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$PORT" ]; then
  echo "The local game server did not start:" >&2
  cat "$SERVER_LOG" >&2
  exit 1
fi
URL="http://127.0.0.1:$PORT/"
echo "Local game server on $URL"
SERVER_ARGS=(--set "serverUrl=$URL" --set "statisticsUrl=$URL" --set "publicPageUrl=$URL"
  --set "bundleServerUrl=http://127.0.0.1:$PORT$BUNDLES_PATH" --set "quickCheckHost=127.0.0.1"
  --set "socialPictureUrl=${URL}graph/" --set "webServerUrl=$URL")

status=0
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${SKY_HEADLESS:-}" ]; then
  "$BUILD_DIR/app/sky_game" "${SERVER_ARGS[@]}" "$@" || status=$?
else
  "$BUILD_DIR/app/sky_headless" --start "${SERVER_ARGS[@]}" "$@" || status=$?
fi
exit "$status"
