#!/usr/bin/env bash
# Makes the sample mod's in-game HUD sounds with sox: short 16-bit mono
# 22050 Hz WAV files, without dither (and a fixed noise seed) so that a run
# gives the same bytes. The radio, game-play, flag and heartbeat sound scripts
# load them. Their output is committed beside this script.
# Usage: make-sounds.sh [target folder, default: this script's folder]
set -euo pipefail
out="${1:-$(dirname "$0")}"
mkdir -p "$out"
common=(-D -r 22050 -c 1 -b 16 -e signed-integer)
# A radio call: a burst of squelch, then a short tone.
sox -R -n "${common[@]}" "$out/Radio.wav" synth 0.05 whitenoise vol 0.2 : synth 0.18 square 880 vol 0.25 fade 0 0.18 0.05
# A control point taken: a rising major triad.
sox -n "${common[@]}" "$out/PointTaken.wav" synth 0.1 sine 523 : synth 0.1 sine 659 : synth 0.2 sine 784 fade 0 0.2 0.1 vol 0.5
# A control point lost: the triad falling, in minor.
sox -n "${common[@]}" "$out/PointLost.wav" synth 0.1 sine 784 : synth 0.1 sine 622 : synth 0.2 sine 523 fade 0 0.2 0.1 vol 0.5
# A warning: two short high beeps (tickets running low).
sox -n "${common[@]}" "$out/Warning.wav" synth 0.08 square 1320 vol 0.3 : synth 0.06 sine 1 vol 0 : synth 0.08 square 1320 vol 0.3
# A soft blip for HUD events and arriving chat lines.
sox -n "${common[@]}" "$out/Blip.wav" synth 0.05 sine 1200 fade 0 0.05 0.03 vol 0.4
# The flag: taken (a rising sweep), captured (a fanfare of fifths) and returned (a falling sweep).
sox -n "${common[@]}" "$out/FlagTaken.wav" synth 0.3 sine 400-900 fade 0 0.3 0.1 vol 0.5
sox -n "${common[@]}" "$out/FlagCaptured.wav" synth 0.15 sine 523 : synth 0.15 sine 784 : synth 0.3 sine 1047 fade 0 0.3 0.15 vol 0.5
sox -n "${common[@]}" "$out/FlagReturned.wav" synth 0.3 sine 900-400 fade 0 0.3 0.1 vol 0.5
# A heartbeat: two low thumps in one second, which loops.
sox -n "${common[@]}" "$out/Heartbeat.wav" synth 0.09 sine 55 fade 0 0.09 0.06 : synth 0.12 sine 1 vol 0 : \
  synth 0.11 sine 50 fade 0 0.11 0.08 : synth 0.68 sine 1 vol 0
