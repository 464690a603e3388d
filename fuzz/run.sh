#!/usr/bin/env bash
# fuzz/run.sh TARGET SECONDS: builds the fuzz targets and runs one for a while.
# Findings are written to fuzz/findings/TARGET/; a finding fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
source fuzz/config.sh
target=${1:?usage: fuzz/run.sh TARGET SECONDS}
seconds=${2:-$FUZZ_SECONDS}
scripts/fuzz.sh --build-only
exe="$FUZZ_BUILD_DIR/fuzz/fuzz_$target"
[ -x "$exe" ] || { echo "no fuzz target named $target"; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
[ -d "fuzz/corpus/$target" ] && cp -r "fuzz/corpus/$target/." "$work/" 2>/dev/null || true
mkdir -p "fuzz/findings/$target"
"$exe" -max_total_time="$seconds" -artifact_prefix="fuzz/findings/$target/" -print_final_stats=1 "$work"
