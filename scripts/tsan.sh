#!/usr/bin/env bash
# Builds the video tests (the music stream runs a thread of its own) with
# ThreadSanitizer in build-tsan/ and runs them.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${TSAN_BUILD_DIR:-build-tsan}
JOBS=${JOBS:-$(( $(nproc) < 3 ? $(nproc) : 3 ))}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" -DCMAKE_C_FLAGS="-fsanitize=thread" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=thread" >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS" --target video_tests
TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1} "$BUILD_DIR/tests/engine/rend/video/video_tests"
