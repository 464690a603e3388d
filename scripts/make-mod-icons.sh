#!/usr/bin/env bash
# Makes the sample mods' server information icons (16 x 16, shown beside a
# mod's name in the server, filter and custom game lists) with ImageMagick.
# Their output is committed.
# Usage: scripts/make-mod-icons.sh [mods folder, default mods]
set -euo pipefail
mods="${1:-$(dirname "$0")/../mods}"
mkdir -p "$mods/Skerrit"
# A dark blue square with a light diagonal band.
convert -size 16x16 xc:'#1c2a4a' -fill '#c8d4e8' -draw 'polygon 0,12 12,0 15,0 15,3 3,15 0,15' \
  -depth 8 -type TrueColorAlpha -compress None -orient TopLeft "$mods/Skerrit/serverInfo.tga"
