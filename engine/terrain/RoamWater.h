#pragma once
// The ROAM terrain's own water: a flat sheet at the water level, one 3 x 3
// vertex grid per tile of the window that needs water, built every frame and
// drawn in two passes: two scrolling colour layers, then a highlight from a
// scrolling normal map and a half-vector cube map of the light direction.
// Owned by the terrain object; main thread only.
#include <cstdint>
#include <vector>

#include "engine/core/Vec.h"

namespace orka::tes2 {
class Frustum;
class ICubeTexture;
class IIndexBlock;
class ITexture;
class IVertexBlock;
}

namespace orka::tes2::geom {

struct RoamParameters;

constexpr uint32_t c_roamWaterFormatA = 0x4441;  // position, diffuse, 2D set, 3D set: 36 bytes
constexpr uint32_t c_roamWaterFormatB = 0x2441;  // position, diffuse, two 2D sets: 32 bytes

struct RoamWaterScroll {
  float offsetU = 0.0f, offsetV = 0.0f;
  float speedU = 0.0f, speedV = 0.0f;
};

class RoamWater {
 public:
  RoamWater();
  ~RoamWater();
  RoamWater(const RoamWater&) = delete;
  RoamWater& operator=(const RoamWater&) = delete;

  // At terrain load: tile records for capacity tiles, blocks, textures, cube map.
  void build(int32_t capacity, float level, const RoamParameters* parameters);
  // Start of the tile pass: counts reset, layers scrolled by the last frame time.
  void beginFrame();
  void addTile(int32_t column, int32_t row);
  bool isTileVisible(int32_t column, int32_t row, const Frustum& frustum) const;
  void setLightDirection(const Vec3& direction);
  void draw();
  // Frees the records and releases blocks, textures and the cube map.
  void destroy();

  Vec3 camera;
  Vec3 texScale{0.004f, 0.012f, 0.01f};
  RoamWaterScroll scroll[3];

  float getLevel() const { return m_level; }
  int32_t getLevelSamples() const { return m_levelSamples; }
  uint32_t getTileCount() const { return m_tileCount; }
  uint32_t getCapacity() const { return m_capacity; }
  const Vec3& getLightDirection() const { return m_lightDirection; }
  ICubeTexture* getCubeMap() const { return m_cubeMap; }
  // Times the cube map was refilled for a new light direction.
  uint32_t getCubeMapRefills() const { return m_refills; }
  struct Tile {
    int32_t column = 0, row = 0;
    uint32_t firstIndex = 0;
  };
  const std::vector<Tile>& tiles() const { return m_tiles; }

 private:
  void resetScroll();

  const RoamParameters* m_parameters = nullptr;
  IVertexBlock* m_blockA = nullptr;
  IVertexBlock* m_blockB = nullptr;
  IIndexBlock* m_indexBlock = nullptr;
  ITexture* m_layer1 = nullptr;
  ITexture* m_layer2 = nullptr;
  ITexture* m_normalMap = nullptr;
  ICubeTexture* m_cubeMap = nullptr;
  uint32_t m_vertexCount = 0, m_indexCount = 0;
  float m_level = 0.0f;
  int32_t m_levelSamples = 0;
  uint32_t m_tileCount = 0, m_capacity = 256;
  std::vector<Tile> m_tiles;
  Vec3 m_lightDirection{0.6f, 0.3f, 0.6f};
  uint32_t m_refills = 0;
};

}  // namespace orka::tes2::geom
