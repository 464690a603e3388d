#!/usr/bin/env bash
# Makes the sample mod's menu pictures with ImageMagick into the menu texture
# folder: the mouse pointer, the loading screen and the server-information
# pictures. The build runs it; the output depends on nothing but this script.
# Usage: scripts/make-menu-pictures.sh FOLDER   (FOLDER gets Menu/Texture/...)
set -euo pipefail
root=$1
tex="$root/Menu/Texture"
mkdir -p "$tex/Menu/serverInfo"
# tga OUTPUT ARGS...: an uncompressed 32-bit picture.
tga() {
  local out=$1
  shift
  convert "$@" -depth 8 -type TrueColorAlpha -compress None "$out"
}
# The pointer: a white arrow with a black edge on a clear ground, tip at the top left.
tga "$tex/mouse_s2.tga" -size 32x32 xc:none -fill white -stroke black -strokewidth 1 -draw "polygon 1,1 1,22 7,17 11,26 15,24 11,16 18,16"
# The loading screen: a dark green ground with a lighter band across it.
tga "$tex/loading.tga" -size 256x256 xc:'#1e2a1e' -fill '#3c5a3c' -draw "rectangle 0,112 255,143"
# The loading bar: its dark ground and the fill that grows over it.
tga "$tex/loading_bar.tga" -size 256x16 xc:'#102010'
tga "$tex/loading_bar_fill.tga" -size 256x16 xc:'#c8b040'
# The server list's game pictures: two mod marks and the unknown game.
tga "$tex/Menu/serverInfo/serverInfo_tellun2.tga" -size 64x32 xc:'#336699' -fill white -draw "rectangle 8,8 55,23"
tga "$tex/Menu/serverInfo/serverInfo_tellun1.tga" -size 64x32 xc:'#663399' -fill white -draw "rectangle 8,8 55,23"
tga "$tex/Menu/serverInfo/unknown_game.tga" -size 64x32 xc:'#555555' -fill white -draw "circle 32,16 32,24"
