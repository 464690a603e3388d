#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time, after
# replaying its kept regression inputs. Skipped when clang's fuzzer runtime is
# missing. --build-only stops after the build.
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
  -DORKA_FUZZ=ON -DORKA_TESTS=OFF >/dev/null
cmake --build "$FUZZ_BUILD_DIR"
rm -rf "$FUZZ_BUILD_DIR/seeds"
"$FUZZ_BUILD_DIR/fuzz/make_fuzz_seeds" "$FUZZ_BUILD_DIR/seeds"
[ "${1:-}" = "--build-only" ] && exit 0

shopt -s nullglob
passed=0; failed=0
# The targets are the ones the sources declare, not whatever an older build left behind.
for declared in fuzz/targets/*.cmake; do
  name=$(basename "$declared" .cmake)
  exe=$FUZZ_BUILD_DIR/fuzz/fuzz_$name
  log=$FUZZ_BUILD_DIR/fuzz-$name.log
  if ! fuzz_replay "$name" "$exe" "$log"; then
    tail -30 "$log"; echo "fuzz: $name fails on a kept regression input"; failed=$((failed+1)); continue
  fi
  work=$(mktemp -d)
  fuzz_prepare "$name" "$work/corpus"
  mkdir -p "$work/artifacts"
  if "$exe" "${FUZZ_FLAGS[@]}" $(fuzz_dict "$name") -max_total_time="$FUZZ_SECONDS" -artifact_prefix="$work/artifacts/" \
       "$work/corpus" >"$log" 2>&1; then
    echo "fuzz: $name ran ${FUZZ_SECONDS}s with no finding"; passed=$((passed+1))
  else
    tail -40 "$log"
    mkdir -p "fuzz/findings/$name"; cp "$work"/artifacts/* "fuzz/findings/$name/" 2>/dev/null || true
    echo "fuzz: $name found a failure (input kept in fuzz/findings/$name)"; failed=$((failed+1))
  fi
  rm -rf "$work"
done
echo "fuzz targets: $passed clean, $failed with findings"
[ "$failed" -eq 0 ]
