#!/usr/bin/env bash
# Configures and builds the project into build/ (BUILD_DIR overrides; BUILD_TYPE
# sets the build type, extra arguments go to cmake). The compiler cache is keyed
# relative to the checkout (see CMakeLists.txt), so other clones reuse it.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} "$@" >/dev/null
cmake --build "$BUILD_DIR"
