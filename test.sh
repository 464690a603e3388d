#!/usr/bin/env bash
# Installs what is missing, builds the tests (and benchmarks, not run) with
# AddressSanitizer and UndefinedBehaviorSanitizer and runs them, runs the
# threaded video tests under ThreadSanitizer, then builds the fuzz targets
# with clang and runs each briefly. Every part runs even when an earlier one
# fails; any failure fails the script.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
TEST_BUILD_DIR=${TEST_BUILD_DIR:-build-asan}
BUILD_DIR=$TEST_BUILD_DIR BUILD_TYPE=Debug scripts/build.sh -DORKA_SANITIZE=ON -DORKA_BENCH=ON
# Without a sound card the sound library plays into its null output, so the
# sound system still starts.
if ! grep -qsv "no soundcards" /proc/asound/cards; then
  export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
status=0
ctest --test-dir "$TEST_BUILD_DIR" --output-on-failure -j "$(nproc)" || status=1
scripts/tsan.sh || status=1
if [ -x scripts/fuzz.sh ]; then
  scripts/fuzz.sh || status=1
fi
exit $status
