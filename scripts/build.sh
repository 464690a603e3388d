#!/usr/bin/env bash
# Configures and builds the project into build/ (BUILD_DIR overrides; BUILD_TYPE
# sets the build type, extra arguments go to cmake). The compiler cache is keyed
# relative to the checkout (see CMakeLists.txt), so other clones reuse it.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
# The sanitized test build alone needs several gigabytes of cache; a smaller
# cache would evict the compilations a clone of the checkout is to reuse.
if command -v ccache >/dev/null; then
  gb=$(ccache -k max_size 2>/dev/null | sed -n 's/^\([0-9]*\).*G$/\1/p')
  [ "${gb:-0}" -ge 20 ] || ccache -M 20G >/dev/null
fi
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} "$@" >/dev/null
cmake --build "$BUILD_DIR"
