vs.1.1
; Shaders/Tree/Sprite: the leaf sprites of a tree mesh, vertex format 0x2451
; (44 bytes): v0 position, v3 normal, v5 colour, v7 texture coordinates.
; Constants from the tree: c0-c3 world-view-projection (transposed), c4 scale,
; c5 billboard colour, c6 lit end of the gradient, c7.x reciprocal gradient
; length, c8 light colour, c9 shadow colour, c10 gradient centre, c11
; reciprocal gradient extents, c12 (0, 0.5, 1, 2), c13 fog (end, 1 / range).
; The leaves shade from the light colour at the lit end of the gradient to the
; shadow colour across the tree.

m4x4 oPos, v0, c0
sub r0, v0, c6
mul r0, r0, c11             ; in gradient box units
dp3 r1.x, r0, r0
add r1.x, r1.x, c12.y       ; never 0 under the square root
rsq r1.y, r1.x
mul r1.x, r1.x, r1.y        ; distance from the lit end
mul r1.x, r1.x, c7.x
min r1.x, r1.x, c12.z
max r1.x, r1.x, c12.x
mov r2, c9
sub r2, r2, c8
mad r2, r2, r1.xxxx, c8     ; light colour .. shadow colour
mul oD0.xyz, r2, v5
mov oD0.w, v5.w
mov oT0.xy, v7
