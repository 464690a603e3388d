#!/usr/bin/env bash
# Makes the sample mod's menu music with sox: short 16-bit mono 11025 Hz
# loops, written as WAV data under the ".bik" names the music streams open
# (their decoder goes by the content). No dither, so a run gives the same
# bytes. Their output is committed beside this script.
# Usage: make-music.sh [target folder, default: this script's folder]
set -euo pipefail
out="${1:-$(dirname "$0")}"
mkdir -p "$out"
common=(-D -r 11025 -c 1 -b 16 -e signed-integer -t wav)
# name, then two chord notes; each piece is two seconds with a soft fade.
while read -r name low high; do
  sox -R -n "${common[@]}" "$out/$name.bik" synth 2.0 sine "$low" sine "$high" remix 1,2 vol 0.25 fade 0.2 2.0 0.4
done <<'LIST'
Menu 220 330
Load 196 294
Win 262 392
Lose 147 175
CampaignLose 131 156
Debriefing 175 262
LIST
