#!/usr/bin/env bash
# Usage: ctest-again.sh BUILD_DIR [ctest options...]
# Runs the tests of BUILD_DIR once, then once more those that failed. Many tests play against the
# local server in real time, and on a machine loaded past its cores a test can lose a race with a
# reply that never happens on a quiet one; a fault of the game fails both runs. The tests that
# passed only on their second run are listed at the end: each is still a test to mend.
set -uo pipefail
build=$1
shift
ctest --test-dir "$build" --output-on-failure "$@" && exit 0
failed_log="$build/Testing/Temporary/LastTestsFailed.log"
[ -s "$failed_log" ] || exit 1
first=$(cut -d: -f2- "$failed_log")
echo "== These tests failed; each runs once more:"
echo "$first"
ctest --test-dir "$build" --output-on-failure --rerun-failed "$@" || exit 1
echo "== Passed only on their second run (tests to mend):"
echo "$first"
