#!/usr/bin/env bash
# Makes the sample mod's HUD pictures with ImageMagick into the menu texture
# folder: the minimap's frame, dots, rings and calls, the team flags and
# control-point flags the mod's soldier templates name, the sonar, the nine
# objective states and the scope's view. White parts are tinted by the HUD;
# the team pictures and the scope carry their own colours. The build runs it;
# the output depends on nothing but this script.
# Usage: scripts/make-hud-pictures.sh FOLDER   (FOLDER gets Menu/Texture/...)
set -euo pipefail
root=$1
tex="$root/Menu/Texture"
mkdir -p "$tex/Minimap/Objectives" "$tex/Submarine"
# tga OUTPUT ARGS...: an uncompressed 32-bit picture.
# ImageMagick writes the rows from the top but, unless told, marks them as
# running from the bottom, so the game would read every picture upside down.
tga() {
  local out=$1
  shift
  convert "$@" -depth 8 -type TrueColorAlpha -compress None -orient TopLeft "$out"
}
# dds OUTPUT ARGS...: an uncompressed 32-bit picture without mipmaps.
dds() {
  local out=$1
  shift
  convert "$@" -depth 8 -type TrueColorAlpha -define dds:compression=none -define dds:mipmaps=0 "$out"
}

# The minimap: a dark frame with a clear window, spawn dots and the chosen group's ring.
tga "$tex/Minimap/Icon_mapbar_small.tga" -size 256x256 xc:'#202820' -fill none -stroke '#8c9a7c' -strokewidth 3 \
  -draw "rectangle 5,5 250,250" -fill black -stroke none -draw "rectangle 10,10 245,245" -transparent black
tga "$tex/Minimap/map_dot.tga" -size 16x16 xc:none -fill white -draw "circle 7.5,7.5 7.5,2"
tga "$tex/Minimap/map_circle.tga" -size 32x32 xc:none -fill none -stroke white -strokewidth 3 -draw "circle 15.5,15.5 15.5,3"
# The local player: a ring with a pointer to where he looks (up).
tga "$tex/Minimap/minimap_icon_ring_32x32.tga" -size 32x32 xc:none -fill none -stroke white -strokewidth 2 \
  -draw "circle 15.5,17.5 15.5,8" -fill white -stroke none -draw "polygon 15.5,0 10,7 21,7"
# Soldiers: the plain team mate and the two teams' own.
soldier() {
  tga "$1" -size 16x16 xc:none -fill "$2" -stroke black -strokewidth 1 -draw "circle 7.5,7.5 7.5,2"
}
soldier "$tex/Minimap/minimap_icon_soldier_16x16.tga" white
soldier "$tex/Minimap/minimap_icon_soldier_ger_16x16.tga" '#c83c32'
soldier "$tex/Minimap/minimap_icon_soldier_us_16x16.tga" '#3c64c8'
# Calls for a medic (a white cross on red) and an engineer (a white bar and head on yellow).
tga "$tex/Minimap/map_medic.tga" -size 16x16 xc:none -fill '#c82828' -draw "circle 7.5,7.5 7.5,0" \
  -fill white -draw "rectangle 6,3 9,12" -draw "rectangle 3,6 12,9"
tga "$tex/Minimap/map_engineer.tga" -size 16x16 xc:none -fill '#d2aa1e' -draw "circle 7.5,7.5 7.5,0" \
  -fill white -draw "polygon 4,10 10,4 12,6 6,12" -draw "circle 11,4 11,2"
# An artillery camera's view: a translucent wedge opening upwards from the bottom centre.
tga "$tex/Minimap/artillery_minimap_camview_128x128.tga" -size 128x128 xc:none -fill 'rgba(255,255,255,0.35)' \
  -stroke white -strokewidth 1 -draw "polygon 64,127 8,8 120,8"
# The sonar: a ring with a bright sweep line and its fading trail.
tga "$tex/Submarine/sonar.tga" -size 128x128 xc:none -fill 'rgba(40,200,80,0.25)' -stroke '#28c850' -strokewidth 2 \
  -draw "circle 63.5,63.5 63.5,2" -stroke none -fill 'rgba(40,200,80,0.5)' -draw "path 'M 63.5,63.5 L 63.5,2 A 61.5,61.5 0 0,1 107,20 Z'" \
  -stroke '#a0ffb4' -strokewidth 2 -draw "line 63.5,63.5 63.5,2"

# Control points and flags of the two teams (Axis red, Allies blue) and the neutral point.
flag() {  # OUTPUT COLOUR SIZE
  local s=$3
  tga "$1" -size "${s}x${s}" xc:none -stroke black -strokewidth 1 -fill '#6e5a3c' \
    -draw "rectangle $((s / 8)),$((s / 8)) $((s / 8 + s / 16 + 1)),$((s - 1))" -fill "$2" \
    -draw "rectangle $((s / 8 + s / 16 + 1)),$((s / 8)) $((s - s / 8)),$((s / 2))"
}
flag "$tex/conp_neutral.tga" '#b4b4b4' 32
flag "$tex/conp_ger.tga" '#c83c32' 32
flag "$tex/conp_us.tga" '#3c64c8' 32
flag "$tex/flag_ger.tga" '#c83c32' 32
flag "$tex/flag_us.tga" '#3c64c8' 32
flag "$tex/flag_ticket_ger.tga" '#c83c32' 16
flag "$tex/flag_ticket_us.tga" '#3c64c8' 16
# A base: the team's flag on a square foot.
base() {
  tga "$1" -size 32x32 xc:none -fill '#505050' -stroke black -draw "rectangle 2,24 29,30" -fill '#6e5a3c' \
    -draw "rectangle 6,3 8,24" -fill "$2" -draw "rectangle 9,3 27,14"
}
base "$tex/baseflag_conp_ger.tga" '#c83c32'
base "$tex/baseflag_conp_us.tga" '#3c64c8'

# Objective states: a ring filled clockwise from the top by the share done.
for percent in 000 012 025 037 050 062 075 087 100; do
  p=$((10#$percent))
  fill=""
  if [ "$p" -ge 100 ]; then
    fill="circle 15.5,15.5 15.5,2"
  elif [ "$p" -gt 0 ]; then
    end=$(awk -v p="$p" 'BEGIN { a = p / 100 * 6.283185307; printf "%.2f,%.2f", 15.5 + 13.5 * sin(a), 15.5 - 13.5 * cos(a) }')
    large=$([ "$p" -gt 50 ] && echo 1 || echo 0)
    fill="path 'M 15.5,15.5 L 15.5,2 A 13.5,13.5 0 $large,1 $end Z'"
  fi
  args=(-size 32x32 xc:none -fill white -stroke none)
  [ -n "$fill" ] && args+=(-draw "$fill")
  args+=(-fill none -stroke white -strokewidth 2 -draw "circle 15.5,15.5 15.5,1")
  dds "$tex/Minimap/Objectives/Objective$percent.dds" "${args[@]}"
done

# The scope's view over the whole 4:3 screen: black with a clear window and a
# thin black cross through it. The square picture is stretched to the screen,
# so the window is drawn as the ellipse that comes out round there. No
# smoothing, so the window's edge is clear or black.
tga "$tex/sniper.tga" -size 512x512 xc:black +antialias -fill white -draw "ellipse 255.5,255.5 180,240 0,360" \
  -transparent white -stroke black -strokewidth 2 -draw "line 255.5,15 255.5,496" -draw "line 75,255.5 436,255.5"

# The in-game pages' own pictures (Hud/): panels and the scoreboard's header
# strip, the bars' back and fills, the spawn screen's buttons and kit rows,
# the cross-hairs the sample's weapons name, the hit mark and the small icons.
mkdir -p "$tex/Hud"
tga "$tex/Hud/panel.tga" -size 64x64 xc:'rgba(12,18,14,0.68)'
# The scoreboard's panel: a little lighter than the HUD's, so the dark band
# the page lays under the player's own row stands out, and dark and opaque
# enough that the rows' team colours read on it over sky or snow.
tga "$tex/Hud/board.tga" -size 64x64 xc:'rgba(32,40,34,0.88)'
tga "$tex/Hud/header.tga" -size 64x16 xc:'rgba(140,154,124,0.45)' -fill 'rgba(200,210,180,0.9)' -draw "rectangle 0,14 63,15"
tga "$tex/Hud/bar_empty.tga" -size 128x16 xc:'rgba(0,0,0,0.7)' -fill none -stroke '#8c9a7c' -strokewidth 2 \
  -draw "rectangle 1,1 126,14"
tga "$tex/Hud/bar_health.tga" -size 128x16 gradient:'#7ee07a-#2f8a2c' -fill none -stroke '#8c9a7c' -strokewidth 2 \
  -draw "rectangle 1,1 126,14"
tga "$tex/Hud/bar_vehicle.tga" -size 128x16 gradient:'#f0c050-#a06a18' -fill none -stroke '#8c9a7c' -strokewidth 2 \
  -draw "rectangle 1,1 126,14"
# Buttons: a dark face, lit under the pointer; the frame that marks the chosen one.
tga "$tex/Hud/button.tga" -size 128x32 xc:'rgba(40,52,40,0.85)' -fill none -stroke '#8c9a7c' -strokewidth 2 \
  -draw "rectangle 1,1 126,30"
tga "$tex/Hud/button_over.tga" -size 128x32 xc:'rgba(80,100,70,0.9)' -fill none -stroke '#d8e0b0' -strokewidth 2 \
  -draw "rectangle 1,1 126,30"
tga "$tex/Hud/selected.tga" -size 128x32 xc:none -fill none -stroke '#f0d040' -strokewidth 4 -draw "rectangle 2,2 125,29"
tga "$tex/Hud/kit_row.tga" -size 256x36 xc:'rgba(40,52,40,0.7)'
tga "$tex/Hud/kit_row_over.tga" -size 256x36 xc:'rgba(80,100,70,0.85)'
tga "$tex/Hud/kit_row_chosen.tga" -size 256x36 xc:'rgba(120,110,40,0.9)' -fill none -stroke '#f0d040' -strokewidth 3 \
  -draw "rectangle 1,1 254,34"
# Cross-hairs: the rifle's four ticks round a gap with a dot, a tool's ring.
tga "$tex/Hud/crosshair_rifle.tga" -size 32x32 xc:none -stroke black -strokewidth 4 \
  -draw "line 16,2 16,11" -draw "line 16,21 16,30" -draw "line 2,16 11,16" -draw "line 21,16 30,16" \
  -stroke white -strokewidth 2 -draw "line 16,2 16,11" -draw "line 16,21 16,30" -draw "line 2,16 11,16" \
  -draw "line 21,16 30,16" -stroke black -strokewidth 1 -fill white -draw "circle 16,16 16,14.5"
tga "$tex/Hud/crosshair_tool.tga" -size 32x32 xc:none -fill none -stroke black -strokewidth 4 -draw "circle 16,16 16,8" \
  -stroke white -strokewidth 2 -draw "circle 16,16 16,8"
# A vehicle's aim: a dot in a small ring.
tga "$tex/Hud/crosshair_dot.tga" -size 32x32 xc:none -fill white -stroke black -strokewidth 1 -draw "circle 16,16 16,13.5" \
  -fill none -stroke white -strokewidth 1 -draw "circle 16,16 16,8"
tga "$tex/Hud/hit.tga" -size 48x48 xc:none -stroke '#e02020' -strokewidth 3 \
  -draw "line 6,6 16,16" -draw "line 42,6 32,16" -draw "line 6,42 16,32" -draw "line 42,42 32,32"
# Health's heart and the rounds' cartridge.
tga "$tex/Hud/heart.tga" -size 16x16 xc:none -fill '#e03030' -stroke black -strokewidth 1 \
  -draw "path 'M 8,14 L 2,7 A 3,3 0 0,1 8,4 A 3,3 0 0,1 14,7 Z'"
tga "$tex/Hud/rounds.tga" -size 16x16 xc:none -fill '#d8b048' -stroke black -strokewidth 1 \
  -draw "rectangle 6,5 10,15" -fill '#b07828' -draw "path 'M 6,5 L 8,1 L 10,5 Z'"
# The kits' pictures: a scope, a rifle, a medic's cross and an engineer's spanner.
kit() {  # OUTPUT DRAW...
  local out=$1
  shift
  tga "$out" -size 32x32 xc:'rgba(0,0,0,0.4)' -fill none -stroke '#8c9a7c' -strokewidth 1 -draw "rectangle 0,0 31,31" "$@"
}
kit "$tex/Hud/kit_scout.tga" -stroke white -strokewidth 2 -draw "circle 16,16 16,7" -draw "line 16,4 16,28" \
  -draw "line 4,16 28,16"
kit "$tex/Hud/kit_rifleman.tga" -fill '#c0c0b0' -stroke none -draw "rectangle 3,14 29,17" -draw "rectangle 3,17 10,21" \
  -draw "rectangle 18,17 20,22"
kit "$tex/Hud/kit_medic.tga" -fill '#e03030' -stroke none -draw "rectangle 13,5 19,27" -draw "rectangle 5,13 27,19"
kit "$tex/Hud/kit_engineer.tga" -fill '#d2aa1e' -stroke none -draw "polygon 7,23 21,9 24,12 10,26" \
  -draw "circle 23,8 23,4" -fill 'rgba(0,0,0,1)' -draw "circle 25,6 25,4.5"
# The weapon row's pictures, one a kit slot: a dark frame with the item on it
# (an empty frame for a slot the kit leaves free).
weapon() {
  local out=$1
  shift
  tga "$out" -size 64x32 xc:'rgba(20,24,20,0.7)' -fill none -stroke '#8c9a7c' -strokewidth 1 -draw "rectangle 0,0 63,31" "$@"
}
weapon "$tex/Hud/weapon_none.tga"
weapon "$tex/Hud/weapon_rifle.tga" -fill '#c0c0b0' -stroke none -draw "rectangle 6,14 58,17" -draw "rectangle 6,17 20,22" \
  -draw "rectangle 34,17 37,23"
weapon "$tex/Hud/weapon_medpack.tga" -fill white -stroke none -draw "rectangle 20,6 44,26" -fill '#e03030' \
  -draw "rectangle 29,9 35,23" -draw "rectangle 25,13 39,19"
weapon "$tex/Hud/weapon_landmine.tga" -fill '#6e6e50' -stroke none -draw "ellipse 32,18 16,7 0,360" -fill '#a0a080' \
  -draw "rectangle 28,8 36,13"
