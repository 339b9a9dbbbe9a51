#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (build-fuzz: scripts/sanitized-build.sh, the
# build scripts/test-asan.sh makes, so BUILD_DIR=build-asan uses that one) and runs each for SECONDS
# (default 60) over its seed corpus in fuzz/corpus/<target>, side by side. New inputs go to a
# scratch folder, not the repository; a crash leaves its input in build-fuzz/findings: mend the
# fault and add the input to the corpus. Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
SECONDS_EACH=${1:-60}
shift || true
BUILD_DIR=${BUILD_DIR:-build-fuzz}
TARGETS=("$@")
if [ ${#TARGETS[@]} -eq 0 ]; then
  for d in fuzz/corpus/*/; do TARGETS+=("$(basename "$d")"); done
fi
bash scripts/sanitized-build.sh "$BUILD_DIR" "${TARGETS[@]}"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
mkdir -p "$BUILD_DIR/findings"
# Each target fuzzes on one core: they run side by side, as many at once as there are cores and as
# the memory holds at their limit (-rss_limit_mb) each.
free_mb=$(awk '/^MemAvailable:/ {print int($2 / 1024)}' /proc/meminfo)
at_once=${JOBS:-$(nproc)}
[ $((free_mb / 2048)) -ge "$at_once" ] || at_once=$((free_mb / 2048))
[ "$at_once" -ge 1 ] || at_once=1
logs=$(mktemp -d)
fuzz_one() {
  local t=$1 scratch
  scratch=$(mktemp -d)
  # Seeds are whole documents (a configuration section is kilobytes): mutate them at their length.
  if "$BUILD_DIR/fuzz/$t" -max_total_time="$SECONDS_EACH" -max_len=65536 -len_control=0 -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$BUILD_DIR/findings/$t-" "$scratch" \
      "fuzz/corpus/$t" >"$logs/$t.log" 2>&1; then
    echo 0 >"$logs/$t.status"
  else
    echo 1 >"$logs/$t.status"
  fi
  rm -rf "$scratch"
}
running=0
for t in "${TARGETS[@]}"; do
  if [ "$running" -ge "$at_once" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  fuzz_one "$t" &
  running=$((running + 1))
done
wait || true
status=0
for t in "${TARGETS[@]}"; do
  echo "== $t for ${SECONDS_EACH}s"
  cat "$logs/$t.log"
  if [ "$(cat "$logs/$t.status" 2>/dev/null)" != 0 ]; then
    echo "!! $t found a fault; its input is in $BUILD_DIR/findings/"
    status=1
  fi
done
rm -rf "$logs"
exit $status
