// The ground queries of the patch terrain: heights, normals, materials,
// lightmap brightness and segment collisions, straight from the height map.
#include <algorithm>
#include <cmath>

#include "engine/geom/GeomLog.h"
#include "engine/geom/IHeightMap.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/ITexture.h"
#include "engine/terrain/PatchTerrain.h"
#include "engine/terrain/PatchTerrainGeometry.h"
#include "engine/terrain/TerrainSurface.h"

namespace orka::tes2::geom {

namespace {

constexpr float c_unitEpsilon = 1.1920929e-7f;

Vec3 normalised(Vec3 v) {
  float l2 = v.lengthSquared();
  if (std::fabs(l2 - 1.0f) > c_unitEpsilon && l2 > 0.0f) v = v * (1.0f / std::sqrt(l2));
  return v;
}

// DXT1 colour endpoints widened to 8 bits per channel.
void expand565(uint16_t c, int rgb[3]) {
  rgb[0] = (c >> 11) << 3;
  rgb[1] = ((c >> 5) << 2) & 0xFF;
  rgb[2] = (c << 3) & 0xFF;
}

}  // namespace

PatchTerrainGeometry::SurfacePoint PatchTerrainGeometry::surface(float x, float z) {
  const TerrainSurfacePoint p =
      terrainSurfaceAt(m_heightMap, wrapSampleCoordinate(x * m_inverseSpacing, m_side),
                       wrapSampleCoordinate(z * m_inverseSpacing, m_side));
  return SurfacePoint{p.height, p.dx, p.dz};
}

Vec3 PatchTerrainGeometry::flatNormal(float dx, float dz) {
  const float s = m_sampleSpacing;
  return normalised(Vec3(-dx * m_heightScale * s, s * s, -dz * m_heightScale * s));
}

float PatchTerrainGeometry::getHeight(float x, float z) {
  if (!m_heightMap || m_side == 0) return 10.0f;
  float h = surface(x, z).height * m_heightScale;
  return h == 0.0f ? m_owner->seaFloorLevel : h;
}

void PatchTerrainGeometry::getNormal(float x, float z, Vec3& normal) {
  if (!m_heightMap || m_side == 0) {
    normal = Vec3(0, 1, 0);
    return;
  }
  SurfacePoint s = surface(x, z);
  normal = flatNormal(s.dx, s.dz);
}

Vec3 PatchTerrainGeometry::smoothNormalAt(float fx, float fz) {
  const int32_t ix = int32_t(fx), iz = int32_t(fz);
  const float u = fx - float(ix), v = fz - float(iz);
  auto n = [&](int32_t a, int32_t b) {
    float h = float(m_heightMap->getSample(a, b));
    Vec3 r = flatNormal(float(m_heightMap->getSample(a + 1, b)) - h, float(m_heightMap->getSample(a, b + 1)) - h);
    r.normalize();
    return r;
  };
  Vec3 low = n(ix, iz) * (1.0f - u) + n(ix + 1, iz) * u;
  Vec3 high = n(ix, iz + 1) * (1.0f - u) + n(ix + 1, iz + 1) * u;
  low.normalize();
  high.normalize();
  Vec3 result = low * (1.0f - v) + high * v;
  result.normalize();
  return result;
}

float PatchTerrainGeometry::getHeightAndNormal(float x, float z, Vec3& normal) {
  if (!m_heightMap || m_side == 0) {
    normal = Vec3(0, 1, 0);
    return 10.0f;
  }
  SurfacePoint s = surface(x, z);
  normal = m_smoothNormals ? smoothNormalAt(wrapSampleCoordinate(x * m_inverseSpacing, m_side),
                                            wrapSampleCoordinate(z * m_inverseSpacing, m_side))
                           : flatNormal(s.dx, s.dz);
  float h = s.height * m_heightScale;
  return h == 0.0f ? m_owner->seaFloorLevel : h;
}

float PatchTerrainGeometry::getSlope(float x, float z) {
  Vec3 n;
  getNormal(x, z, n);
  return std::acos(std::fmax(-1.0f, std::fmin(1.0f, n.y)));
}

int32_t PatchTerrainGeometry::getMaterialIndex(float x, float z) {
  if (!(x >= 0.0f) || x > getWorldSizeX() || !(z >= 0.0f) || z > getWorldSizeZ() || m_materialMap.empty()) return 0;
  const int64_t L = m_materialSize;
  // The far edge (x or z = worldSize) reads the last column or row.
  const int64_t mx = std::min<int64_t>(int64_t(x * m_inverseMaterialCellSize), L - 1);
  const int64_t mz = std::min<int64_t>(int64_t(z * m_inverseMaterialCellSize), L - 1);
  int64_t index = mz * (L >> 1) + (mx >> 1);
  index = std::clamp<int64_t>(index, 0, int64_t(m_materialMap.size()) - 1);
  const uint8_t byte = m_materialMap[size_t(index)];
  return (mx & 1) ? (byte & 0x0F) : (byte >> 4);
}

float PatchTerrainGeometry::getLightmapIntensity(const Vec3& position) {
  if (!gRenderer || !gRenderer->isTextureFormatSupported(TF_S3TC1) || m_tiles.empty()) return 255.0f;
  if (!(position.x >= 0.0f) || !(position.z >= 0.0f) ||
      position.x > float(m_tilesPerSide * m_tileWorldSizeX) || position.z > float(m_tilesPerSide * m_tileWorldSizeZ))
    return 255.0f;
  const int32_t tx = int32_t(position.x / float(m_tileWorldSizeX));
  const int32_t tz = int32_t(position.z / float(m_tileWorldSizeZ));
  TerrainTile& t = tile(tx % m_tilesPerSide, tz % m_tilesPerSide);
  if (getHeightAbove(position) > m_shadowSamplingCullY || !t.texture || t.shadow.empty()) return 255.0f;
  auto* texture = queryAs<ITexture2D>(t.texture, IID_ITexture2D);
  if (!texture || texture->getFormat() != TF_S3TC1) return 255.0f;
  const float u = (position.x - float(m_tileWorldSizeX * tx)) / float(m_tileWorldSizeX);
  const float v = (position.z - float(m_tileWorldSizeZ * tz)) / float(m_tileWorldSizeZ);
  if (!t.shadow.isShadowed(uint32_t(float(t.shadow.width()) * u), uint32_t(float(t.shadow.height()) * v)))
    return 255.0f;

  TextureLock lock;
  bool locked = false;
  for (int attempt = 0; attempt < c_lockAttempts && !locked; ++attempt)
    locked = texture->lock(nullptr, TF_S3TC1, 0, lock, 1) && lock.data;
  if (!locked) {
    ORKA_GEOM_ERROR << "Failed to lock texture!!! The lightmap brightness reads as full light";
    return 255.0f;
  }
  const uint32_t blocksWide = std::max(1u, texture->getWidth() / 4), blocksHigh = std::max(1u, texture->getHeight() / 4);
  const uint32_t blockRow = std::min(blocksHigh - 1, uint32_t(float(texture->getHeight() / 4) * v));
  const uint32_t blockColumn = std::min(blocksWide - 1, uint32_t(float(texture->getWidth() / 4) * u));
  const uint8_t* block = static_cast<const uint8_t*>(lock.data) + size_t(blockRow) * size_t(lock.pitch) + blockColumn * 8;
  uint8_t bytes[8];
  for (int i = 0; i < 8; ++i) bytes[i] = block[i];
  if (!texture->unlock(0)) ORKA_GEOM_ERROR << "Failed to unlock texture!!!";

  const uint16_t c0 = uint16_t(bytes[0] | bytes[1] << 8), c1 = uint16_t(bytes[2] | bytes[3] << 8);
  int palette[4][3];
  expand565(c0, palette[0]);
  expand565(c1, palette[1]);
  for (int ch = 0; ch < 3; ++ch) {
    if (c0 > c1) {
      palette[2][ch] = (2 * palette[0][ch] + palette[1][ch]) / 3;
      palette[3][ch] = (palette[0][ch] + 2 * palette[1][ch]) / 3;
    } else {
      palette[2][ch] = (palette[0][ch] + palette[1][ch]) / 2;
      palette[3][ch] = 0;
    }
  }
  float sum = 0.0f;
  for (int texel = 0; texel < 16; ++texel) {
    const int index = (bytes[4 + texel / 4] >> (2 * (texel % 4))) & 3;
    sum += 0.3f * float(palette[index][0]) + 0.59f * float(palette[index][1]) + 0.11f * float(palette[index][2]);
  }
  return sum / 16.0f;
}

bool PatchTerrainGeometry::intersectLine(bool, const Mat4& transform, const Vec3& start, const Vec3& displacement,
                                         Vec3& outNormal, Vec3& outPoint, float& outSlope, float& outDepth,
                                         float& outDistance, int32_t*) {
  if (!m_heightMap || m_side == 0) return false;
  return intersectTerrainLine(*this, m_heightMap, m_sampleSpacing, m_heightScale, transform, start, displacement,
                              outNormal, outPoint, outSlope, outDepth, outDistance);
}

}  // namespace orka::tes2::geom
