vs.1.1
; Shaders/SpritePointSprite: one point sprite a sprite.
; Vertex format 0x22441, 44 bytes, one vertex a sprite: v0 centre, v5 colour,
;   v7 (width, width); nothing else is written.
; Constants from the sorter: c0-c3 view and c4-c7 projection (transposed).
; From the sprite material: c17.x pixels per world unit at view depth 1.
; Point size: 2 × width × c17.x / depth, in pixels.

m4x4 r0, v0, c0
m4x4 oPos, r0, c4
mov oD0, v5
rcp r1.x, r0.z
mul r1.x, r1.x, v7.x
mul r1.x, r1.x, c17.x
add oPts.x, r1.x, r1.x
