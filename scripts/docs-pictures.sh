#!/usr/bin/env bash
# Copies the window sessions' screenshots that the README and the guides show into docs/pictures/.
# Run it after the window sessions (scripts/test.sh window, or the sessions of the windows that
# changed) so the pictures show the game as it is now. Usage: scripts/docs-pictures.sh [build folder]
# A picture whose session has not left its screenshot is named and kept as it was; the status is 1.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-build}
mkdir -p docs/pictures

# picture in docs/pictures, the session's folder under the build folder, the screenshot's name
# (the session numbers its screenshots: NN_<name>.png; the last one of that name is taken).
pictures=(
  "island-start window_playthrough start"
  "island-later window_playthrough home_again"
  "tutorial-prince window_playthrough_ANewPlayerWakesThePrinceInTheTutorial tutorial_prince_marked"
  "planting-window window_playthrough planting_window"
  "gathering-hand window_playthrough gathering_hand"
  "production-window window_playthrough production_window"
  "quest-window window_playthrough quest_window"
  "quest-lead window_playthrough_APlayerJustPastTheTutorialIsLedToSowTheFields lead_camera_on_the_field_and_bubble"
  "shop window_playthrough shop"
  "ship-window window_playthrough ship_window"
  "friends-strip window_playthrough_APlayerVisitsTheBuiltInFriendFromTheFriendsStrip friends_strip_open"
  "catcher-room window_playthrough_APlayerBuysACatcherTicketAndStartsARun catcher_room_goods_falling"
)
status=0
for p in "${pictures[@]}"; do
  read -r name folder shot <<<"$p"
  found=$(ls "$BUILD_DIR/$folder/"[0-9]*_"$shot".png 2>/dev/null | sort | tail -n 1 || true)
  if [ -z "$found" ]; then
    echo "docs/pictures/$name.png: no $shot screenshot in $BUILD_DIR/$folder (kept as it was)" >&2
    status=1
    continue
  fi
  cp "$found" "docs/pictures/$name.png"
  echo "docs/pictures/$name.png <- $found"
done
exit "$status"
