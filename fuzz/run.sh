#!/usr/bin/env bash
# fuzz/run.sh TARGET SECONDS: builds the fuzz targets, replays the target's
# kept regression inputs and runs it for a while. Findings are written to
# fuzz/findings/TARGET/; a finding fails the run. FUZZ_JOBS=N runs N workers.
set -euo pipefail
cd "$(dirname "$0")/.."
source fuzz/config.sh
target=${1:?usage: fuzz/run.sh TARGET SECONDS}
seconds=${2:-${FUZZ_SECONDS:-20}}
[ "${FUZZ_NO_BUILD:-0}" = 1 ] || scripts/fuzz.sh --build-only
exe="$FUZZ_BUILD_DIR/fuzz/fuzz_$target"
[ -x "$exe" ] || { echo "no fuzz target named $target"; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! fuzz_replay "$target" "$exe" "$work/replay.log"; then
  tail -40 "$work/replay.log"; echo "fuzz: $target fails on a kept regression input"; exit 1
fi
mkdir "$work/corpus"
fuzz_prepare "$target" "$work/corpus"
mkdir -p "fuzz/findings/$target"
jobs=()
[ "${FUZZ_JOBS:-1}" -gt 1 ] && jobs=(-fork="$FUZZ_JOBS")
"$exe" "${FUZZ_FLAGS[@]}" $(fuzz_dict "$target") "${jobs[@]}" -max_total_time="$seconds" -artifact_prefix="fuzz/findings/$target/" \
  -print_final_stats=1 "$work/corpus"
