#!/usr/bin/env bash
# Builds the fuzz targets with clang, optimised lightly (FUZZ_OPT) and with line
# tables only (findings need readable stacks, not the fastest runs), and runs each for
# a bounded time, after replaying its kept regression inputs; up to half the
# cores run targets at once (FUZZ_PARALLEL overrides). Skipped when clang's
# fuzzer runtime is missing. --build-only stops after the build.
set -euo pipefail
cd "$(dirname "$0")/.."
source fuzz/config.sh
if ! command -v clang++ >/dev/null || ! echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long){return 0;}' \
     | clang++ -x c++ -fsanitize=fuzzer - -o /dev/null 2>/dev/null; then
  echo "fuzz: clang's fuzzer runtime is not installed, fuzz targets skipped"
  exit 0
fi
cmake -S . -B "$FUZZ_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$FUZZ_OPT -gline-tables-only -DNDEBUG" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="$FUZZ_OPT -gline-tables-only -DNDEBUG" \
  -DORKA_FUZZ=ON -DORKA_TESTS=OFF >/dev/null
# Only the targets and what they link; FUZZ_BUILD_TARGET=all builds the whole tree with clang.
cmake --build "$FUZZ_BUILD_DIR" --target "${FUZZ_BUILD_TARGET:-fuzz_all}"
rm -rf "$FUZZ_BUILD_DIR/seeds"
"$FUZZ_BUILD_DIR/fuzz/make_fuzz_seeds" "$FUZZ_BUILD_DIR/seeds"
[ "${1:-}" = "--build-only" ] && exit 0

# fuzz_one TARGET: replays, then fuzzes one target; prints its verdict last.
fuzz_one() {
  local name=$1
  local exe=$FUZZ_BUILD_DIR/fuzz/fuzz_$name
  local log=$FUZZ_BUILD_DIR/fuzz-$name.log
  if ! fuzz_replay "$name" "$exe" "$log"; then
    tail -30 "$log"; echo "fuzz: $name fails on a kept regression input"; return 1
  fi
  local work
  work=$(mktemp -d)
  fuzz_prepare "$name" "$work/corpus"
  mkdir -p "$work/artifacts"
  local rc=0
  if "$exe" "${FUZZ_FLAGS[@]}" $(fuzz_dict "$name") -max_total_time="$FUZZ_SECONDS" -artifact_prefix="$work/artifacts/" \
       "$work/corpus" >"$log" 2>&1; then
    echo "fuzz: $name ran ${FUZZ_SECONDS}s with no finding"
  else
    tail -40 "$log"
    mkdir -p "fuzz/findings/$name"; cp "$work"/artifacts/* "fuzz/findings/$name/" 2>/dev/null || true
    echo "fuzz: $name found a failure (input kept in fuzz/findings/$name)"; rc=1
  fi
  rm -rf "$work"
  return $rc
}

shopt -s nullglob
# Half the cores, at least two: each target is one process, and a two-core
# machine has nothing else to run meanwhile.
parallel=${FUZZ_PARALLEL:-$(( $(nproc) / 2 ))}
[ "$parallel" -ge 2 ] || parallel=2
if [ -z "${FUZZ_SECONDS:-}" ]; then
  targets=(fuzz/targets/*.cmake)
  FUZZ_SECONDS=$(( FUZZ_BUDGET * parallel / ${#targets[@]} ))
  [ "$FUZZ_SECONDS" -ge 5 ] || FUZZ_SECONDS=5
  [ "$FUZZ_SECONDS" -le 20 ] || FUZZ_SECONDS=20
fi
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
# The targets are the ones the sources declare, not whatever an older build left behind.
running=0
for declared in fuzz/targets/*.cmake; do
  name=$(basename "$declared" .cmake)
  if [ "$running" -ge "$parallel" ]; then wait -n || true; running=$((running-1)); fi
  # Each target's report comes out whole, once it is done.
  ( if fuzz_one "$name" >"$results/$name.out" 2>&1; then touch "$results/$name.ok"; fi
    cat "$results/$name.out" ) &
  running=$((running+1))
done
wait
passed=0; failed=0
for declared in fuzz/targets/*.cmake; do
  name=$(basename "$declared" .cmake)
  if [ -e "$results/$name.ok" ]; then passed=$((passed+1)); else failed=$((failed+1)); fi
done
echo "fuzz targets: $passed clean, $failed with findings"
[ "$failed" -eq 0 ]
