#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (build-fuzz) and runs each for SECONDS (default
# 60) over its seed corpus in fuzz/corpus/<target>. New inputs go to a scratch folder, not the
# repository; a crash leaves its input in build-fuzz/findings: mend the fault and add the input to the
# corpus. Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
SECONDS_EACH=${1:-60}
shift || true
BUILD_DIR=${BUILD_DIR:-build-fuzz}
JOBS=${JOBS:-$(nproc)}
TARGETS=("$@")
if [ ${#TARGETS[@]} -eq 0 ]; then
  for d in fuzz/corpus/*/; do TARGETS+=("$(basename "$d")"); done
fi
CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKY_FUZZ=ON \
  -DSKY_BUILD_TESTS=OFF -DSKY_BUILD_BENCH=OFF
cmake --build "$BUILD_DIR" -j"$JOBS" --target "${TARGETS[@]}"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
mkdir -p "$BUILD_DIR/findings"
status=0
for t in "${TARGETS[@]}"; do
  scratch=$(mktemp -d)
  echo "== $t for ${SECONDS_EACH}s"
  # Seeds are whole documents (a configuration section is kilobytes): mutate them at their length.
  if ! "$BUILD_DIR/fuzz/$t" -max_total_time="$SECONDS_EACH" -max_len=65536 -len_control=0 -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$BUILD_DIR/findings/$t-" "$scratch" "fuzz/corpus/$t"; then
    echo "!! $t found a fault; its input is in $BUILD_DIR/findings/"
    status=1
  fi
  rm -rf "$scratch"
done
exit $status
