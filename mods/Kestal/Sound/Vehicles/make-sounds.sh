#!/usr/bin/env bash
# Makes the sample mod's engine sounds with sox: 16-bit mono 22050 Hz WAV
# files, without dither so that a run gives the same bytes. Each is one
# second of whole periods, so that it loops cleanly; the engine's speed
# raises its pitch in the sound scripts. Their output is committed beside
# this script.
# Usage: make-sounds.sh [target folder, default: this script's folder]
set -euo pipefail
out="${1:-$(dirname "$0")}"
mkdir -p "$out"
common=(-D -r 22050 -c 1 -b 16 -e signed-integer)
# The jeep: a buzzing four-cylinder at 40 Hz with its second harmonic.
sox -n "${common[@]}" "$out/JeepEngine.wav" synth 1.0 sawtooth 40 synth 1.0 sine mix 80 vol 0.4 lowpass 900
# The tank: a deep rumble at 25 Hz, the tracks' clatter at 50 Hz.
sox -n "${common[@]}" "$out/TankEngine.wav" synth 1.0 square 25 synth 1.0 sawtooth mix 50 vol 0.4 lowpass 600
# The plane: a propeller's drone at 60 Hz and 120 Hz.
sox -n "${common[@]}" "$out/PlaneEngine.wav" synth 1.0 sawtooth 60 synth 1.0 sine mix 120 vol 0.4 lowpass 1200
