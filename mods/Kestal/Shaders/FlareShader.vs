vs.1.1
; Shaders/FlareShader: the sprites of a lens flare, one quad a sprite.
; Vertex format 0x12441, 40 bytes: v0 position, already on the screen (clip
;   space: x and y in -1..1, w taken as 1), v5 colour, v7 texture
;   coordinates (u, v); v8 and v9 are two further pairs the program leaves.
; No constants: the flare's placement is written into the vertices.

mov oPos, v0
mov oD0, v5
mov oT0.xy, v7
