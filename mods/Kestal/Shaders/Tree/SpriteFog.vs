vs.1.1
; Shaders/Tree/SpriteFog: Shaders/Tree/Sprite with vertex fog; the same
; inputs and constants, c13 (fog end, 1 / (fog end - fog start)).

m4x4 r3, v0, c0
mov oPos, r3
sub r0, v0, c6
mul r0, r0, c11
dp3 r1.x, r0, r0
add r1.x, r1.x, c12.y
rsq r1.y, r1.x
mul r1.x, r1.x, r1.y
mul r1.x, r1.x, c7.x
min r1.x, r1.x, c12.z
max r1.x, r1.x, c12.x
mov r2, c9
sub r2, r2, c8
mad r2, r2, r1.xxxx, c8
mul oD0.xyz, r2, v5
mov oD0.w, v5.w
mov oT0.xy, v7
sub r4.x, c13.x, r3.w       ; linear fog by depth
mul oFog.x, r4.x, c13.y
