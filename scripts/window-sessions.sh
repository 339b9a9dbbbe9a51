#!/usr/bin/env bash
# How many window play-through sessions this machine plays at once. A session's game draws about
# six tenths of a core and takes under 300 MB, its display, server and test 150 MB more: one session
# for every two cores, as many as the free memory holds at a gigabyte each, at least two.
# SKY_WINDOW_SESSIONS sets it.
set -euo pipefail
if [ -n "${SKY_WINDOW_SESSIONS:-}" ]; then
  echo "$SKY_WINDOW_SESSIONS"
  exit 0
fi
cores=$(nproc)
free_mb=$(awk '/^MemAvailable:/ {print int($2 / 1024)}' /proc/meminfo)
n=$((cores / 2))
by_memory=$(((free_mb - 2048) / 1024))
[ "$by_memory" -ge "$n" ] || n=$by_memory
[ "$n" -ge 2 ] || n=2
echo "$n"
