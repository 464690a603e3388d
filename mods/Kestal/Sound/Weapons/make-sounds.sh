#!/usr/bin/env bash
# Makes the sample mod's shots, impacts and explosion with sox: 16-bit mono
# 22050 Hz WAV files, without dither and with a fixed noise seed so that a run
# gives the same bytes. Each shot and impact rings at a pitch of its own
# (2480, 1930, 3130, 3700 Hz ...), so that what a player hears can be told
# apart in the sound output. Their output is committed beside this script.
# Usage: make-sounds.sh [target folder, default: this script's folder]
set -euo pipefail
out="${1:-$(dirname "$0")}"
mkdir -p "$out"
common=(-D -r 22050 -c 1 -b 16 -e signed-integer)
# The rifle's shot: a crack of noise over the barrel's ring at 2480 Hz, dying away.
sox -R -n "${common[@]}" "$out/RifleShot.wav" synth 0.45 whitenoise synth 0.45 sine mix 2480 \
  vol 0.5 lowpass 6000 fade h 0.001 0.45 0.44
# A machine gun's round: shorter and lower, ringing at 1930 Hz.
sox -R -n "${common[@]}" "$out/MachineGunShot.wav" synth 0.18 whitenoise synth 0.18 sine mix 1930 \
  vol 0.45 lowpass 5000 fade h 0.001 0.18 0.17
# The tank's cannon: a deep boom of brown noise over 95 Hz.
sox -R -n "${common[@]}" "$out/CannonShot.wav" synth 0.9 brownnoise synth 0.9 sine mix 95 \
  fade h 0.002 0.9 0.85 vol 0.8
# A shell bursting: a long rumble of brown noise over a 185 Hz roar.
sox -R -n "${common[@]}" "$out/ShellExplosion.wav" synth 1.4 brownnoise synth 1.4 sine mix 185 \
  fade h 0.003 1.4 1.3 vol 0.9
# A bullet striking the ground: a dull thud of noise with a tick at 3130 Hz.
sox -R -n "${common[@]}" "$out/HitGround.wav" synth 0.15 pinknoise synth 0.15 sine mix 3130 \
  fade h 0.001 0.15 0.14 vol 0.5
# ... metal: a bright ping ringing at 3700 Hz.
sox -R -n "${common[@]}" "$out/HitMetal.wav" synth 0.35 whitenoise vol 0.3 synth 0.35 sine mix 3700 \
  fade h 0.001 0.35 0.34 vol 0.5
# ... water: a splash of high noise.
sox -R -n "${common[@]}" "$out/HitWater.wav" synth 0.3 whitenoise vol 0.5 highpass 1500 fade h 0.01 0.3 0.25
# ... a soldier: a short low thump at 160 Hz.
sox -R -n "${common[@]}" "$out/HitFlesh.wav" synth 0.12 brownnoise synth 0.12 sine mix 160 \
  fade h 0.001 0.12 0.1 vol 0.6
