vs.1.1
; Shaders/SkinningShadowGen: hardware-skinned meshes drawn into the shadow
; textures; position only, the colour comes from the texture factor.
; Vertex format 0x804851, 64 bytes: v0 (u, v, -), v1 weights (two used),
;   v3 normal, v5 packed bone registers (byte 0 first bone, byte 1 second),
;   v7 offset from the first bone, v8 offset from the second bone.
; Constants: c0-c3 world × view × projection, transposed; c4 (256, 1,
; scroll, 0); c9-c11 identity rows, then three rows a bone from c12.
; A packed byte b counts from c9: b × 256/255 lands inside b's unit
; whether a0 rounds or truncates.

mul r0.xy, v5.zy, c4.x      ; bone register offsets
mov a0.x, r0.x
dp4 r1.x, v7, c[a0.x + 9]
dp4 r1.y, v7, c[a0.x + 10]
dp4 r1.z, v7, c[a0.x + 11]
mov a0.x, r0.y
dp4 r2.x, v8, c[a0.x + 9]
dp4 r2.y, v8, c[a0.x + 10]
dp4 r2.z, v8, c[a0.x + 11]
mul r1.xyz, r1, v1.x
mad r1.xyz, r2, v1.y, r1
mov r1.w, c4.y
m4x4 oPos, r1, c0
mov oD0, c4.y
