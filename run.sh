#!/usr/bin/env bash
# Installs what is missing, builds, and runs the game program as a dedicated
# server on the sample mod until SIGTERM or Ctrl+C.
# KESTAL_NO_BUILD=1 runs what BUILD_DIR holds as it is (the end-to-end tests,
# which have built it already).
set -euo pipefail
cd "$(dirname "$0")"
if [ "${KESTAL_NO_BUILD:-0}" != 1 ]; then
  scripts/deps.sh
  # Only the programs, the plug-ins and the sample content: the tests are ./test.sh's.
  scripts/build.sh -DORKA_TESTS=OFF
fi
# Without a sound card the sound library plays into its null output, so the
# sound system still starts.
if ! grep -qsv "no soundcards" /proc/asound/cards; then
  export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
fi
BUILD_DIR=${BUILD_DIR:-build}
if [ -x "$BUILD_DIR/app/Kestal" ]; then
  exec "$BUILD_DIR/app/Kestal" +game Kestal +dedicated 1 "$@"
fi
# Nothing to run: say how to build it, and fail, so a service manager or a
# script does not read a server that never started as one that ended well.
echo "run.sh: $BUILD_DIR/app/Kestal is not built; build it with ./run.sh (without KESTAL_NO_BUILD=1) or BUILD_DIR=$BUILD_DIR scripts/build.sh." >&2
exit 1
