vs.1.1
; Shaders/SpriteUVRot: upright sprites whose texture turns instead of the quad.
; Vertex format 0x22441, 44 bytes: v0 centre, v5 colour, v7 corner offset
;   (the quad rises from the centre: lower edge at the centre, top at 2h),
;   v8 (sin a, cos a), v9 texture coordinates (u, v, w).
; Constants from the sorter: c0-c3 view and c4-c7 projection (transposed),
; c8 (0, 1, 0, 0.5), c9 camera position.
; (u, v) turn by the angle about (0.5, 0.5); meant for sprites without
; animation cells.

m4x4 r0, v0, c0
add r0.xy, r0, v7
m4x4 oPos, r0, c4
mov oD0, v5
sub r5.xy, v9, c8.w         ; (u - 0.5, v - 0.5)
mov r2.xy, v8
mul r1, r5.xxyy, r2.yxxy
sub r6.x, r1.x, r1.z
add r6.y, r1.y, r1.w
add oT0.xy, r6, c8.w
mov oT0.z, v9.z
