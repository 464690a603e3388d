#!/usr/bin/env bash
# Makes the sample mod's menu sounds with sox: short 16-bit mono 22050 Hz WAV
# files, without dither so that a run gives the same bytes. Their output is
# committed beside this script.
# Usage: make-sounds.sh [target folder, default: this script's folder]
set -euo pipefail
out="${1:-$(dirname "$0")}"
mkdir -p "$out"
common=(-D -r 22050 -c 1 -b 16 -e signed-integer)
# A short click for buttons.
sox -n "${common[@]}" "$out/Click.wav" synth 0.04 sine 1800 fade 0 0.04 0.03 vol 0.6
# A rising two-tone chime for opening a page.
sox -n "${common[@]}" "$out/Open.wav" synth 0.12 sine 660 : synth 0.16 sine 990 fade 0 0.16 0.1 vol 0.5
# A soft looping hum behind the menu (whole periods of 110 Hz, so it loops cleanly).
sox -n "${common[@]}" "$out/Ambience.wav" synth 1.0 sine 110 sine 220 vol 0.25
