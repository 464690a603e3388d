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
# ImageMagick writes the rows from the top but, unless told, marks them as
# running from the bottom, so the game would read every picture upside down.
tga() {
  local out=$1
  shift
  convert "$@" -depth 8 -type TrueColorAlpha -compress None -orient TopLeft "$out"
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
# The front end's background: the harbour at dusk in light greys, which the
# menu tints with its page blue (every shade stays near that blue, so the
# page's texts read on it): a sky lighter towards the horizon and its sun,
# far hills, the basin's water, and on the quay houses, pines, a tank and two
# soldiers in silhouette on the right, where no entry is drawn; its edge the
# page's own blue, which the window's corners show.
tga "$tex/Menu/background.tga" -size 512x300 gradient:'gray84-gray96' \
  -size 512x212 gradient:'gray88-gray80' -append \
  -fill gray97 -draw "circle 392,118 392,146" \
  -fill gray100 -draw "circle 392,118 392,136" \
  -fill gray78 -draw "polygon 0,300 60,276 140,288 230,262 320,282 410,258 512,272 512,312 0,312" \
  -fill gray86 -draw "rectangle 0,312 512,372" \
  -fill gray82 -draw "line 20,326 180,326 line 240,334 470,334 line 90,348 300,348 line 330,360 500,360" \
  -fill gray70 -draw "polygon 0,372 512,372 512,512 0,512" \
  -fill gray66 -draw "rectangle 300,326 352,372 polygon 294,326 326,304 358,326" \
  -fill gray66 -draw "rectangle 370,316 440,372 polygon 364,316 405,290 446,316" \
  -fill gray64 -draw "rectangle 470,332 506,372 polygon 466,332 488,316 510,332" \
  -fill gray62 -draw "polygon 452,372 460,300 468,372 polygon 446,340 460,312 474,340" \
  -fill gray62 -draw "polygon 282,372 288,318 294,372" \
  -fill gray61 -draw "roundrectangle 330,392 454,420 6,6 rectangle 366,378 418,394 line 418,384 480,380" \
  -fill gray61 -draw "circle 303,399 303,395 polygon 299,403 307,403 309,420 306,434 303,422 300,434 297,420 line 296,406 318,396" \
  -fill gray61 -draw "circle 487,393 487,389 polygon 483,397 491,397 493,414 490,428 487,416 484,428 481,414 line 480,400 466,390" \
  -blur 0x0.8 -shave 6x6 -bordercolor white -border 6x6
