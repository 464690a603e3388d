vs.1.1
; Shaders/SpriteLighting: Shaders/Sprite lit by the sun as a surface facing
; the camera.
; Vertex format 0x22441, 44 bytes: v0 centre, v5 colour, v7 corner offset,
;   v8 (sin a, cos a), v9 texture coordinates (u, v, w).
; Constants from the sorter: c0-c3 view and c4-c7 projection (transposed),
; c8 (0, 1, 0, 0.5), c9 camera position.
; From the sprite material: c17 direction towards the sun (world, unit),
; c18 sun colour, c19 ambient colour.
; Colour: rgb × (ambient + sun × max(0, facing · sun)), alpha unchanged.

m4x4 r0, v0, c0
mov r2.xy, v8
mul r1, v7.xxyy, r2.yxxy
sub r3.x, r1.x, r1.z
add r3.y, r1.y, r1.w
add r0.xy, r0, r3
m4x4 oPos, r0, c4
mov oT0.xyz, v9
sub r4.xyz, c9, v0          ; towards the camera
dp3 r4.w, r4, r4
rsq r4.w, r4.w
mul r4.xyz, r4, r4.w
dp3 r5.x, r4, c17
max r5.x, r5.x, c8.x
mul r5.xyz, c18, r5.x
add r5.xyz, r5, c19
mul oD0.xyz, v5, r5
mov oD0.w, v5.w
