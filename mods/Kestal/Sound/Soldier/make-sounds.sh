#!/usr/bin/env bash
# Makes the sample mod's soldier sounds with sox: 16-bit mono 22050 Hz WAV
# files, without dither so that a run gives the same bytes. Their output is
# committed beside this script.
# Usage: make-sounds.sh [target folder, default: this script's folder]
set -euo pipefail
out="${1:-$(dirname "$0")}"
mkdir -p "$out"
common=(-D -r 22050 -c 1 -b 16 -e signed-integer)
# A running soldier's steps, looped while he runs: two footfalls 0.37 s apart
# (the run's step interval), each a boot's short crunch ringing at 1450 Hz,
# which no other sound of the mod has.
sox -n "${common[@]}" "$out/RunSteps.wav" synth 0.08 sine 1450 fade h 0.002 0.08 0.07 vol 0.5 : \
  synth 0.29 sine 1 vol 0 : synth 0.08 sine 1450 fade h 0.002 0.08 0.07 vol 0.5 : synth 0.29 sine 1 vol 0
