# Seconds each fuzz target runs in ./test.sh (unset: scripts/fuzz.sh shares
# FUZZ_BUDGET seconds of wall time among the targets by the cores it finds,
# 5 to 20 each); fuzz/run.sh takes its own.
FUZZ_BUDGET=${FUZZ_BUDGET:-150}
FUZZ_BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
# The fuzz build's optimisation: -O1 runs the targets fastest; ./test.sh's
# few seconds a target build at -O0 in a folder of their own, in half the
# compile time (the clang build was a sixth of a two-core run).
FUZZ_OPT=${FUZZ_OPT:--O1}
# Every run: a slow input (10 s) or a memory-hungry one (2 GB) is a finding too.
FUZZ_FLAGS=(-timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=2048 -print_final_stats=0)

# fuzz_prepare TARGET WORKDIR: fills WORKDIR with the target's checked-in and
# generated seeds.
fuzz_prepare() {
  mkdir -p "$2"
  [ -d "fuzz/corpus/$1" ] && cp -r "fuzz/corpus/$1/." "$2/"
  [ -d "$FUZZ_BUILD_DIR/seeds/$1" ] && cp -r "$FUZZ_BUILD_DIR/seeds/$1/." "$2/"
  return 0
}

# fuzz_dict TARGET: the dictionary option of a target that has one.
fuzz_dict() {
  [ -f "fuzz/dict/$1.dict" ] && echo "-dict=fuzz/dict/$1.dict"
  return 0
}

# fuzz_replay TARGET EXE LOG: replays the kept regression inputs of a target.
fuzz_replay() {
  local inputs=()
  local f
  for f in fuzz/regressions/"$1"/*; do [ -f "$f" ] && inputs+=("$f"); done
  [ ${#inputs[@]} -gt 0 ] || return 0
  "$2" "${FUZZ_FLAGS[@]}" "${inputs[@]}" >"$3" 2>&1
}
