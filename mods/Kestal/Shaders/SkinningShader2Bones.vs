; Two-bone hardware skinning of animated meshes (input layout 0x804851).
; Inputs: v0.xy texture coordinate, v1.xy bone weights, v3 normal,
;   v5 bone register offsets (byte 0 -> .z, byte 1 -> .y), v7/v8 the vertex in
;   the space of bone 0 / bone 1.
; Constants: c0-c3 world*view*projection (transposed); c4 (256, 1, -scroll, 0);
;   c5 fog (end/(end-start), -1/(end-start), 0, 1); c6 light direction in object
;   space; c7 light colour; c8 ambient colour; c9-c11 identity rows; bone p at
;   c12+3p .. c14+3p (three columns of its matrix, one per row).
vs.1.1

mul r0, v5.zyxw, c4.xxxx        ; colour bytes back to register offsets

; bone 0
mov a0.x, r0.x
mov r1.xyz, v7
mov r1.w, c4.y
dp4 r2.x, r1, c[a0.x + 9]
dp4 r2.y, r1, c[a0.x + 10]
dp4 r2.z, r1, c[a0.x + 11]
dp3 r3.x, v3, c[a0.x + 9]
dp3 r3.y, v3, c[a0.x + 10]
dp3 r3.z, v3, c[a0.x + 11]

; bone 1
mov a0.x, r0.y
mov r1.xyz, v8
dp4 r4.x, r1, c[a0.x + 9]
dp4 r4.y, r1, c[a0.x + 10]
dp4 r4.z, r1, c[a0.x + 11]
dp3 r5.x, v3, c[a0.x + 9]
dp3 r5.y, v3, c[a0.x + 10]
dp3 r5.z, v3, c[a0.x + 11]

; blend by the weights
mul r2.xyz, r2.xyz, v1.xxx
mad r2.xyz, r4.xyz, v1.yyy, r2.xyz
mov r2.w, c4.y
mul r3.xyz, r3.xyz, v1.xxx
mad r3.xyz, r5.xyz, v1.yyy, r3.xyz

; position and fog
dp4 oPos.x, r2, c0
dp4 oPos.y, r2, c1
dp4 oPos.z, r2, c2
dp4 r6.w, r2, c3
mov oPos.w, r6.w
mad oFog.x, r6.w, c5.y, c5.x

; one directional light and ambient
dp3 r7.x, r3, r3
rsq r7.x, r7.x
mul r3.xyz, r3.xyz, r7.xxx
dp3 r7.x, r3, -c6
max r7.x, r7.x, c4.w
mul r8.xyz, r7.xxx, c7.xyz
add oD0.xyz, r8.xyz, c8.xyz
mov oD0.w, c4.y

; texture coordinate, scrolled in u
add oT0.x, v0.x, c4.z
mov oT0.y, v0.y
