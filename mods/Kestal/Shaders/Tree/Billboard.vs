vs.1.1
; Shaders/Tree/Billboard: the tree renderer's billboard quads, vertex format
; 0x2541 (36 bytes): v0 position (world), v5 colour with the fade in alpha,
; v6 with the share of the first view in alpha, v7 and v8 the texture
; coordinates of the two neighbouring views. c0-c3 view-projection (transposed).

m4x4 oPos, v0, c0
mov oD0, v5
mov oD1, v6
mov oT0.xy, v7
mov oT1.xy, v8
