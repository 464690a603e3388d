vs.1.1
; Shaders/SpriteFog: Shaders/Sprite with linear vertex fog.
; Vertex format 0x22441, 44 bytes: v0 centre, v5 colour, v7 corner offset,
;   v8 (sin a, cos a), v9 texture coordinates (u, v, w).
; Constants from the sorter: c0-c3 view and c4-c7 projection (transposed),
; c8 (0, 1, 0, 0.5), c9 camera position, c10 (fog start, fog end,
; 1 / (end - start), 255).
; Fog is (end - depth) / (end - start) of the centre's view depth.

m4x4 r0, v0, c0
mov r2.xy, v8
mul r1, v7.xxyy, r2.yxxy
sub r3.x, r1.x, r1.z
add r3.y, r1.y, r1.w
add r0.xy, r0, r3
m4x4 oPos, r0, c4
mov oD0, v5
mov oT0.xyz, v9
sub r4.x, c10.y, r0.z
mul oFog.x, r4.x, c10.z
