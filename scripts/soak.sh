#!/usr/bin/env bash
# Runs the dedicated server on the sample co-operative level with its 16 bots
# for MINUTES (default 20) while a test client joins, spawns, plays a few
# seconds and leaves, over and over; prints a row each minute: the server's
# resident memory, its CPU that minute, its objects (soldiers, bodies, kits
# lying, bullets) and the ghost ids of each connection. The server is the
# program as ./run.sh starts it, built optimised like ./run.sh builds it (with
# the program tests, whose client drives it) into BUILD_DIR (build-soak).
# The runs are the program tests LongRun.DISABLED_Soak and DISABLED_RotationSoak
# (tests/app/LongRunRunTest.cpp).
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-20}
case $minutes in '' | *[!0-9]*) echo "usage: scripts/soak.sh [MINUTES [rotation]]" >&2; exit 2 ;; esac
# "rotation": the sample's two levels with five-minute rounds, a client staying
# one to five minutes, two programs as players start them (the restarter
# beside them) joining and leaving, a row every KESTAL_SOAK_EVERY minutes (15).
soak=DISABLED_Soak
[ "${2:-}" != rotation ] || soak=DISABLED_RotationSoak
BUILD_DIR=${BUILD_DIR:-build-soak}
if [ "${KESTAL_NO_BUILD:-0}" != 1 ]; then
  scripts/deps.sh
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  # Only the program, its restarter, its content and the test that drives it.
  cmake --build "$BUILD_DIR" --target Kestal Umbrit kestal_mod_archive kestal_ai_maps app_long_run_tests
fi
# Without a sound card the sound library plays into its null output, as ./run.sh has it.
if ! grep -qsv "no soundcards" /proc/asound/cards; then
  export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
fi
cd tests/app
KESTAL_SOAK_MINUTES=$minutes exec "../../$BUILD_DIR/tests/app/app_long_run_tests" --gtest_also_run_disabled_tests \
  --gtest_filter=LongRun.$soak
