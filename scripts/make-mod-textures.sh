#!/usr/bin/env bash
# Makes the sample mod's generated textures with ImageMagick. Their output is
# committed; the effects tests check that it still matches this script.
# Usage: scripts/make-mod-textures.sh [target folder, default mods/Kestal]
set -euo pipefail
root="${1:-$(dirname "$0")/../mods/Kestal}"
mkdir -p "$root/texture/Effects"
# A soft grey puff: alpha falls off from the centre, colour is flat.
convert -size 32x32 radial-gradient:white-black -alpha copy -fill '#d8d8d8' -colorize 100 \
  -depth 8 -type TrueColorAlpha -compress None "$root/texture/Effects/smoke.tga"
