#pragma once
// The ground of both terrains between the height samples: every cell is two
// triangles split by a chessboard diagonal, from (x, z) to (x + 1, z + 1)
// when x + z is even and from (x + 1, z) to (x, z + 1) when it is odd.
#include <cstdint>

#include "engine/core/Vec.h"

namespace orka::tes2 {
class Mat4;
}

namespace orka::tes2::geom {

class IHeightMap;
class ITerrain;

struct TerrainSurfacePoint {
  float height = 0.0f;   // raw height units
  float dx = 0.0f, dz = 0.0f;  // raw height change per sample step
};

// Keeps a sample coordinate in int range; the map repeats anyway.
float wrapSampleCoordinate(float f, int32_t side);

// The triangle under (fx, fz) in samples, both wrapped.
TerrainSurfacePoint terrainSurfaceAt(IHeightMap* map, float fx, float fz);

// The segment test of a terrain's collision view: start and displacement in
// world units, converted to samples for the height map's ray test; the hit
// comes back in world units with the terrain's normal there. True when the
// segment goes into the ground and ends at or below it.
bool intersectTerrainLine(ITerrain& terrain, IHeightMap* map, float spacing, float heightScale,
                          const Mat4& transform, const Vec3& start, const Vec3& displacement, Vec3& outNormal,
                          Vec3& outPoint, float& outSlope, float& outDepth, float& outDistance);

}  // namespace orka::tes2::geom
