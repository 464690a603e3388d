#!/usr/bin/env bash
# Installs what is missing, builds the tests (and benchmarks, not run) with
# AddressSanitizer and UndefinedBehaviorSanitizer and runs them, checks beside
# them that the recently changed files compile on their own outside their
# batches, runs the tests of the threaded parts (and the server join tests)
# under ThreadSanitizer (scripts/tsan.sh), then the fuzz targets, built with
# clang, each briefly, and the program tests of the world's simulation once
# more against the optimised build that ./run.sh runs (those three builds
# compile beside the tests). Every part runs even when an earlier one fails; any failure fails the
# script.
set -euo pipefail
cd "$(dirname "$0")"
# The seconds each part took, printed at the end (docs/building.md keeps the figures).
times=""
mark=$SECONDS
lap() { times+="$1 $((SECONDS - mark)) s, "; mark=$SECONDS; }
scripts/deps.sh
lap deps
TEST_BUILD_DIR=${TEST_BUILD_DIR:-build-asan}
# Shared modules: the sanitizers' data of a module is written once, not into
# every test executable that links it (a static build is six times larger).
BUILD_DIR=$TEST_BUILD_DIR BUILD_TYPE=Debug scripts/build.sh -DORKA_SANITIZE=ON -DORKA_BENCH=ON -DORKA_SHARED=ON
lap build
# Without a sound card the sound library plays into its null output, so the
# sound system still starts.
if ! grep -qsv "no soundcards" /proc/asound/cards; then
  export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
status=0
# Work beside the tests runs at idle priority: the program tests wait on their
# rounds and leave part of two cores idle, and work at idle priority takes
# only that (a test's process, once it wakes, has the core at once).
idle() { if chrt --idle 0 true 2>/dev/null; then chrt --idle 0 "$@"; else nice -n 19 "$@"; fi; }
mkdir -p "$TEST_BUILD_DIR"
# The batched build can hide an include that a file lacks but a neighbour in
# its batch supplies: the files of the last six hours of commits (a session's
# work) compile on their own too (scripts/check-files.py checks any or all),
# syntax only, beside the tests; the result counts after them.
own_files=""
own_files_log="$TEST_BUILD_DIR/own-files.log"
if git rev-parse --git-dir >/dev/null 2>&1; then
  since=$(( $(git log -1 --format=%ct) - 6 * 3600 ))
  base=$(git rev-list -1 --before="@$since" HEAD || true)
  [ -n "$base" ] || base=$(git rev-list --max-parents=0 HEAD | tail -n 1)
  mapfile -t changed < <(git diff --name-only --diff-filter=AM "$base" HEAD -- '*.cpp')
  if [ ${#changed[@]} -gt 0 ]; then
    idle python3 scripts/check-files.py "$TEST_BUILD_DIR" "${changed[@]}" >"$own_files_log" 2>&1 &
    own_files=$!
  fi
fi
# The ThreadSanitizer and fuzz builds compile beside the tests as well; their
# runs come after the tests.
export FUZZ_OPT=${FUZZ_OPT:--O0} FUZZ_BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz-quick}
# Players and operators run the optimised build (./run.sh's flags), where a
# timing, an order of events or a rounding can differ from the sanitizer
# build's: the program tests of the world's simulation (label
# "run-simulation": a server, its bots and test clients, and ./run.sh's own;
# no drawing client) run against it too, after the other tests. There the
# optimiser's floating-point order decides where a jeep, a shell or a bot
# ends up; the drawing clients' tests check pages, texts and clicks, which
# take the same course in both builds, and their undefined behaviour is the
# sanitizers' to find. With them the optimised run cost as much as the
# sanitizer run (on two cores 30 minutes of 75). Only their executables are
# built there, beside the tests like the two above.
RELEASE_BUILD_DIR=${RELEASE_BUILD_DIR:-build-release}
release_targets=(app_run_tests app_long_run_tests app_journey_tests app_service_tests)
prebuild_log="$TEST_BUILD_DIR/prebuild.log"
release_log="$TEST_BUILD_DIR/release-build.log"
( cmake -S . -B "$RELEASE_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null &&
    idle cmake --build "$RELEASE_BUILD_DIR" --target "${release_targets[@]}" ) >"$release_log" 2>&1 &
release_build=$!
( idle scripts/tsan.sh --build-only || true
  if [ -x scripts/fuzz.sh ]; then idle scripts/fuzz.sh --build-only; fi ) >"$prebuild_log" 2>&1 &
prebuild=$!
# The program tests take slots of "programs": one with a drawing client three
# (a core), one with two six, one without (a server and test clients, a fifth
# of a core) one, so that on two cores three of those run beside a drawing
# one. Three drawing tests run at once for every eight cores, beside the other
# tests (their frame timing and clicks need the cores), but three at least:
# one waits on its rounds most of the time, and the clients draw 30 frames a
# second, so on two cores three at a time took 28 minutes where two took 38
# (and one at a time 52), while four at a time there, at 100 frames, overloaded
# the cores and failed tests. On eight cores three at a time took 15 minutes
# where two took 22.
pairs=$(( $(nproc) * 3 / 8 ))
[ "$pairs" -ge 3 ] || pairs=3
slots=$((3 * pairs))
# ctest runs at least as many tests at once as there are slots, so that on a
# small machine the other tests run beside the program tests rather than
# holding them back (on two cores the tests took 31 minutes so, 36 with two at
# a time in all).
jobs=$(nproc)
[ "$jobs" -ge "$slots" ] || jobs=$slots
resources="$(cd "$TEST_BUILD_DIR" && pwd)/test-resources.json"
printf '{"version":{"major":1,"minor":0},"local":[{"programs":[{"id":"0","slots":%d}]}]}\n' "$slots" > "$resources"
# A build with no test times of its own (a fresh clone's) would start the
# tests in their order, and the last long program test to start ended the run
# alone for minutes; the long ones' times (tests/test-costs.txt) start them first.
seed_costs() {
  local costs="$1/Testing/Temporary/CTestCostData.txt"
  if [ ! -s "$costs" ]; then
    mkdir -p "$(dirname "$costs")"
    { grep -v '^#' tests/test-costs.txt; echo ---; } > "$costs"
  fi
}
seed_costs "$TEST_BUILD_DIR"
# No second tries: a program test whose bots' course varies waits for the
# event it checks with a limit of its own, so a failure is a fault.
# Their output goes to a log too: a digest of the failures ends the script's
# output, where a reader of its last lines finds it.
ctest_log="$TEST_BUILD_DIR/ctest.log"
ctest --test-dir "$TEST_BUILD_DIR" --output-on-failure -j "$jobs" --resource-spec-file "$resources" \
  2>&1 | tee "$ctest_log" || status=1
lap tests
if [ -n "$own_files" ]; then
  wait "$own_files" || status=1
  cat "$own_files_log"
fi
lap own-files
# A failed build shows again, with its errors, when its script builds below.
wait "$prebuild" || echo "the builds beside the tests failed (their log: $prebuild_log)"
release_built=1
wait "$release_build" || release_built=0
lap builds-beside
release_ctest_log="$TEST_BUILD_DIR/ctest-release.log"
if [ "$release_built" = 1 ]; then
  seed_costs "$RELEASE_BUILD_DIR"
  ctest --test-dir "$RELEASE_BUILD_DIR" -L run-simulation --output-on-failure -j "$jobs" --resource-spec-file "$resources" \
    2>&1 | tee "$release_ctest_log" || status=1
else
  tail -n 40 "$release_log"
  echo "the optimised build failed (its log: $release_log)" | tee "$release_ctest_log"
  status=1
fi
lap optimised-run
scripts/tsan.sh || status=1
lap tsan
# The fuzz targets run a few seconds each here: built unoptimised, in a
# folder of their own (fuzz/run.sh's longer runs keep build-fuzz at -O1).
if [ -x scripts/fuzz.sh ]; then
  scripts/fuzz.sh || status=1
fi
lap fuzz
python3 scripts/failed-tests.py "$ctest_log" || true
python3 scripts/failed-tests.py "$release_ctest_log" "the optimised build's program tests" || true
echo "test.sh on $(nproc) cores: ${times%, }; total $SECONDS s"
exit $status
