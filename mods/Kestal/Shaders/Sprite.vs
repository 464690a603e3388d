vs.1.1
; Shaders/Sprite: camera-facing sprites of the translucency sorter.
; Vertex format 0x22441, 44 bytes; four corners a sprite, all at its centre:
;   v0 centre (world), v5 colour, v7 corner offset (x, y) in world units,
;   v8 (sin a, cos a) of the sprite's angle, v9 texture coordinates (u, v, w).
; Constants from the sorter: c0-c3 view matrix and c4-c7 projection, both
; transposed; c8 (0, 1, 0, 0.5); c9 camera position.
; The offset turns by the angle and is added in view space, so the quad
; faces the camera.

m4x4 r0, v0, c0             ; centre in view space
mov r2.xy, v8               ; (sin, cos)
mul r1, v7.xxyy, r2.yxxy    ; (x cos, x sin, y sin, y cos)
sub r3.x, r1.x, r1.z
add r3.y, r1.y, r1.w
add r0.xy, r0, r3
m4x4 oPos, r0, c4
mov oD0, v5
mov oT0.xyz, v9
