#pragma once
// Cube textures filled per texel with a function of the texel's direction, for
// per-pixel lighting of terrain and water. Main thread only (texture locks).
#include <cstdint>

#include "engine/core/Vec.h"
#include "engine/rend/RendTypes.h"

namespace orka::tes2 {

class ICubeTexture;

enum CubeMapLookup : int {
  CMLHalfVector = 1,    // normalise(normalise(direction) + L)
  CMLDotProduct = 2,    // normalise(direction) . L in all three channels
  CMLNormalization = 3, // normalise(direction)
};

// Writes the lookup into level 0 of the six faces (+X, -X, +Y, -Y, +Z, -Z) as
// ARGB 8888 texels. L is normalised in place. With dumpFaces each face is also
// saved as "ctexface<i>.tga" through the texture manager. False when a face is
// missing, cannot be locked or is not 32 bits a texel; faces written before stay.
bool calcCubeMap(ICubeTexture* cube, uint32_t edge, Vec3& light, bool dumpFaces, int lookupType);

// A new cube texture (one reference) of normalised half vectors towards the
// light, or null when there is no renderer, no cube-map support or creation fails.
ICubeTexture* makeNormalizedHalfVectorCubeMap(uint32_t edge, TextureFormat format, Vec3& lightDirection,
                                              bool dumpFaces);

// The unnormalised direction of texel (x, y) of a face.
Vec3 cubeFaceDirection(uint32_t face, uint32_t x, uint32_t y, uint32_t edge);
// Alpha 255; each component c becomes the byte trunc(c x 127 + 128).
uint32_t encodeCubeTexel(const Vec3& v);

}  // namespace orka::tes2
