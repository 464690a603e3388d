#!/usr/bin/env bash
# Builds with ThreadSanitizer, in build-tsan/, the tests of every part whose
# code starts a thread or runs on one, and runs them; the first report ends
# the test that raised it (halt_on_error=1), which fails this script.
#   net      the server's and the client's receive threads
#   sys      the file worker thread, the periodic timer, the priority thread
#   iofile   the asynchronous reads behind the streamer
#   input    the sampler and the devices the main loop reads
#   sound    the voice-manager thread and the sound device's feed thread
#   video    the music stream's thread
#   app      the sound start-up's voice-manager thread and the threaded input start
#   run      the dedicated server with clients joining it (both under the sanitizer)
# Only these targets are built, at -O1 with line tables only, so the build
# stays small and its compilations are cached like any other build's.
# The app and run parts need the whole tree built a second time: they run by
# default on four cores or more (TSAN_PROGRAM=1 or 0 decides), since on two
# cores that build alone takes about 25 minutes of CI's 90. --build-only
# stops after the build.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${TSAN_BUILD_DIR:-build-tsan}
JOBS=${JOBS:-$(( $(nproc) < 3 ? $(nproc) : 3 ))}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" -DCMAKE_C_FLAGS="-fsanitize=thread" \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=thread" >/dev/null
targets=(platform_net_tests net_tests platform_sys_tests iofile_tests input_tests platform_input_tests
         platform_sound_tests sound_tests sound_owner_tests video_tests)
program=${TSAN_PROGRAM:-$(( $(nproc) >= 4 ? 1 : 0 ))}
if [ "$program" = 1 ]; then
  targets+=(app_tests app_run_tests Kestal kestal_mod_archive Pellorin Quorvel Tivvane)
fi
cmake --build "$BUILD_DIR" -j "$JOBS" --target "${targets[@]}"
[ "${1:-}" = "--build-only" ] && exit 0

# Without a sound card the sound library plays into its null output.
if ! grep -qsv "no soundcards" /proc/asound/cards; then
  export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
fi
# Reaches the program the run tests start as well. The suppressions name
# system libraries only.
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/scripts/tsan.supp ${TSAN_OPTIONS:-}"
status=0
ctest --test-dir "$BUILD_DIR" -L '^(net|sys|iofile|input|platform_input|platform_sound|sound|video)$' \
  -j "$JOBS" --output-on-failure || status=1
if [ "$program" != 1 ]; then
  echo "tsan: the program's threaded tests skipped on $(nproc) cores (TSAN_PROGRAM=1 runs them)"
  exit $status
fi
# Of the application's tests, only those of the threaded parts.
app_tests=$(cd "$BUILD_DIR" && pwd)/tests/app/app_tests
(cd tests/app && "$app_tests" --gtest_filter='SoundStartupTest.*:ThreadedInput.*:SetupLog.*' --gtest_brief=1) ||
  status=1
# The end-to-end tests in which clients join the dedicated server. They take
# the game's usual port; the build runs each in a network of its own where the
# system allows it (scripts/private-network.sh), else one at a time.
ctest --test-dir "$BUILD_DIR" -L '^run$' -R '^ServerJoin\.' --output-on-failure || status=1
exit $status
