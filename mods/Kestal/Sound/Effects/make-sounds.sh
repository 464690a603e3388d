#!/usr/bin/env bash
# Makes the sample mod's effect sounds with sox: 16-bit mono 22050 Hz WAV
# files, without dither and with a fixed noise seed so that a run gives the
# same bytes. Their output is committed beside this script.
# Usage: make-sounds.sh [target folder, default: this script's folder]
set -euo pipefail
out="${1:-$(dirname "$0")}"
mkdir -p "$out"
common=(-D -r 22050 -c 1 -b 16 -e signed-integer)
# A soft hiss for smoke, one second that loops.
sox -R -n "${common[@]}" "$out/SmokeHiss.wav" synth 1.0 brownnoise vol 0.3
