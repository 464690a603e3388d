#include "engine/terrain/TerrainSurface.h"

#include <cmath>

#include "engine/core/Mat4.h"
#include "engine/geom/IHeightMap.h"
#include "engine/geom/ITerrain.h"

namespace orka::tes2::geom {

float wrapSampleCoordinate(float f, int32_t side) {
  if (std::fabs(f) < 1.0e9f) return f;
  if (!std::isfinite(f) || side <= 0) return 0.0f;
  return std::fmod(f, float(side));
}

TerrainSurfacePoint terrainSurfaceAt(IHeightMap* map, float fx, float fz) {
  const int32_t side = map->getWidth();
  fx = wrapSampleCoordinate(fx, side);
  fz = wrapSampleCoordinate(fz, side);
  const int32_t ix = int32_t(fx), iz = int32_t(fz);
  const float u = fx - float(ix), v = fz - float(iz);
  float h00, h10, h01, h11;
  // Straight from the sample array, asked for anew each time: the editor may
  // load another map into the same height map object.
  const uint16_t* samples = map->getSamples();
  const int32_t shift = map->getLog2Size();
  if (samples && shift >= 0 && shift < 16) {
    const int32_t mask = (1 << shift) - 1;
    auto at = [&](int32_t a, int32_t b) { return float(samples[(size_t(b & mask) << shift) + size_t(a & mask)]); };
    h00 = at(ix, iz), h10 = at(ix + 1, iz), h01 = at(ix, iz + 1), h11 = at(ix + 1, iz + 1);
  } else {
    h00 = float(map->getSample(ix, iz)), h10 = float(map->getSample(ix + 1, iz));
    h01 = float(map->getSample(ix, iz + 1)), h11 = float(map->getSample(ix + 1, iz + 1));
  }
  TerrainSurfacePoint s;
  if ((ix + iz) & 1) {
    if (u + v >= 1.0f) {
      s.height = h11 + (h01 - h11) * (1.0f - u) + (h10 - h11) * (1.0f - v);
      s.dx = h11 - h01;
      s.dz = h11 - h10;
    } else {
      s.height = h00 + (h01 - h00) * v + (h10 - h00) * u;
      s.dx = h10 - h00;
      s.dz = h01 - h00;
    }
  } else if (u <= v) {
    s.height = h01 + (h11 - h01) * u + (h00 - h01) * (1.0f - v);
    s.dx = h11 - h01;
    s.dz = h01 - h00;
  } else {
    s.height = h10 + (h11 - h10) * v + (h00 - h10) * (1.0f - u);
    s.dx = h10 - h00;
    s.dz = h11 - h10;
  }
  return s;
}

bool intersectTerrainLine(ITerrain& terrain, IHeightMap* map, float spacing, float heightScale,
                          const Mat4& transform, const Vec3& start, const Vec3& displacement, Vec3& outNormal,
                          Vec3& outPoint, float& outSlope, float& outDepth, float& outDistance) {
  if (!map || !(spacing > 0.0f) || heightScale == 0.0f) return false;
  const float inverse = 1.0f / spacing;
  auto toSamples = [&](const Vec3& p) { return Vec3(p.x * inverse, p.y / heightScale, p.z * inverse); };
  Vec3 hit;
  if (!map->intersectRay(toSamples(start), toSamples(start + displacement), toSamples(displacement), hit))
    return false;
  outPoint = Vec3(hit.x * spacing, hit.y * heightScale, hit.z * spacing);
  terrain.getNormal(outPoint.x, outPoint.z, outNormal);
  const float depth = dot((start + displacement - outPoint) - transform.row(3), outNormal);
  outDepth = outDistance = depth;
  outSlope = dot(outNormal, displacement);
  return outSlope < -0.00001f && depth <= 0.0f;
}

}  // namespace orka::tes2::geom
