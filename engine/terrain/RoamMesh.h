#pragma once
// The ROAM terrain's mesh: the map cut into tiles of 64 x 64 cells, each two
// root triangles with byte error trees, and a binary triangle tree rebuilt
// every frame for each tile of the window around the camera from one fixed
// node pool. Forced splits keep the mesh crack-free across tile borders; the
// split threshold follows the node count toward the target. All in grid
// space (one unit = one cell). Main thread only.
#include <cstdint>
#include <vector>

#include "engine/core/Mat4.h"
#include "engine/rend/Frustum.h"

namespace orka::tes2 {
class ITexture;
}

namespace orka::tes2::geom {

class IHeightMap;
class RoamWater;

constexpr int32_t c_roamTileSize = 65;        // vertices per tile side
constexpr int32_t c_roamTileSpan = 64;        // cells per tile side
constexpr uint32_t c_roamBatchVertices = 4096;  // the vertex block of one draw
constexpr uint32_t c_roamBatchIndexes = 3 * 4096;

// The terrain's scale values, set at load.
struct RoamParameters {
  float worldSize = 4096.0f;
  int32_t mapSize = 512;
  float cellSize = 8.0f, invCellSize = 0.125f;
  float heightScale = 1.0f;
  float heightToGrid = 0.125f;
  float radiusExtra = 4096.0f / 65.0f * 1.4142134f;
  void update();
};

struct RoamNode {
  RoamNode* base = nullptr;
  RoamNode* left = nullptr;
  RoamNode* right = nullptr;
  RoamNode* first = nullptr;
  RoamNode* second = nullptr;
  uint8_t cull = 0;  // 0 outside, 1 partly inside, 3 wholly inside
  float morph = 0.0f;
  uint32_t firstIndex = 0;
};

enum RoamTileStatus : uint8_t { RTEmpty = 1, RTPartlyWet = 2, RTDry = 3 };

struct RoamTile {
  std::vector<uint8_t> varianceA, varianceB;
  ITexture* texture = nullptr;  // counted
  uint8_t status = RTDry;
  int32_t originX = 0, originZ = 0;
  bool loaded = false;
};

struct RoamTileInstance {
  RoamNode* rootA = nullptr;
  RoamNode* rootB = nullptr;
  const uint8_t* varianceA = nullptr;
  const uint8_t* varianceB = nullptr;
  ITexture* texture = nullptr;  // not counted
  uint8_t status = RTDry;
  int32_t column = 0, row = 0;
  int32_t originX = 0, originZ = 0;
  float distance = 0.0f;  // world units from the camera to the tile's nearest point
};

// 32 bytes: position, diffuse, two 2D texture coordinate sets (format 0x2441).
struct RoamVertex {
  float x, y, z;
  uint32_t diffuse;
  float u0, v0, u1, v1;
};
static_assert(sizeof(RoamVertex) == 32);

// Receives the batches of one root; false stops the root's emission.
class IRoamBatchSink {
 public:
  virtual bool batch(const RoamVertex* vertices, uint32_t vertexCount, const uint16_t* indexes,
                     uint32_t indexCount) = 0;

 protected:
  ~IRoamBatchSink() = default;
};

// How the emitted vertices are textured.
struct RoamTexturing {
  float texScale = 1.0f / 64.0f, texOffset = 0.0f, detailTexScale = 0.5f;
};

class RoamMesh {
 public:
  RoamMesh();
  ~RoamMesh();
  RoamMesh(const RoamMesh&) = delete;
  RoamMesh& operator=(const RoamMesh&) = delete;

  // Sizes the pools and tile records for the loaded height map; false on a
  // failed allocation (everything is freed again).
  bool allocate(IHeightMap* map, const RoamParameters& parameters, int32_t targetTriCount);
  // Classifies every tile and builds its variances; the texture callback
  // gives a new tile's texture (counted) or null. False on a failed allocation.
  using TileTextureLoader = ITexture* (*)(void* context, int32_t column, int32_t row);
  bool buildTiles(float waterLevel, float seaFloorLevel, TileTextureLoader loader, void* context);
  void computeVariances(RoamTile& tile);
  // Releases tiles, textures and pools.
  void freeTiles();

  // The view's distances and angles; rebuilds the frustum and the window radius when they change.
  void updateView(float fov, float aspect, float nearDistance, float farDistance);
  // The camera matrix (rows 0..2 rotation, row 3 position) in world units.
  void updateCamera(const Mat4& camera);
  // The frame's window, trees and threshold feedback; fills the water's tile list.
  void tessellate(RoamWater* water);
  // Writes one root's triangles, split into batches of at most 4096 vertices.
  void emit(const RoamTileInstance& instance, bool rootB, const RoamTexturing& texturing, IRoamBatchSink& sink);

  // Tiles, by column and row (wrapped).
  RoamTile& tile(int32_t column, int32_t row);
  int32_t tileIndexOf(int32_t column, int32_t row) const;
  int32_t getTilesPerSide() const { return m_tilesPerSide; }
  const std::vector<RoamTileInstance*>& visibleTiles() const { return m_visible; }
  const RoamParameters& parameters() const { return m_parameters; }
  float getThreshold() const { return m_threshold; }
  void setThreshold(float t) { m_threshold = t; }
  int32_t getPoolSize() const { return m_poolSize; }
  int32_t getFreeNodes() const { return m_freeNodes; }
  bool isExhausted() const { return m_exhausted; }
  int32_t getTarget() const { return m_target; }
  int32_t getRadius() const { return m_radius; }
  int32_t getCameraColumn() const { return m_cameraColumn; }
  int32_t getCameraRow() const { return m_cameraRow; }
  const Vec3& getCameraWorld() const { return m_cameraWorld; }
  float getKeptFar() const { return m_far; }
  bool isAllocated() const { return !m_nodes.empty(); }

 private:
  void refreshSamples();
  int32_t sample(int32_t x, int32_t z) const;
  uint32_t varianceOf(std::vector<uint8_t>& out, int32_t ox, int32_t oz, int32_t ax, int32_t az, int32_t px,
                      int32_t pz, int32_t qx, int32_t qz, uint32_t k);
  RoamNode* takeNode();
  uint8_t classify(int32_t ox, int32_t oz, const int32_t corners[6], float spread) const;
  void process(RoamTileInstance& tile, RoamNode* node, const uint8_t* variance, uint32_t k, int32_t ax, int32_t az,
               int32_t px, int32_t pz, int32_t qx, int32_t qz);
  bool split(RoamNode* node);
  bool makeChildren(RoamNode* node);
  RoamTileInstance* gridAt(int32_t column, int32_t row);
  void resetFrustum();

  struct Corner;
  struct EmitState;
  void walk(EmitState& s, const RoamNode* node, Corner* a, Corner* p, Corner* q);
  bool put(EmitState& s, Corner* c);
  bool triangle(EmitState& s, const RoamNode* node, Corner* a, Corner* p, Corner* q);
  bool flush(EmitState& s);

  RoamParameters m_parameters;
  IHeightMap* m_map = nullptr;  // not counted: the singleton
  const uint16_t* m_samples = nullptr;
  int32_t m_mask = 0, m_shift = 0;

  int32_t m_tilesPerSide = 0;
  int32_t m_varianceLength = (c_roamTileSpan) * (c_roamTileSpan);
  float m_threshold = 0.06f;
  float m_minThreshold = 0.0005f;
  float m_varianceBias = 1.0f;
  int32_t m_poolSize = 0, m_target = 0;

  std::vector<RoamTile> m_tiles;
  std::vector<RoamNode> m_nodes;
  int32_t m_freeNodes = 0;
  bool m_exhausted = false;
  std::vector<RoamTileInstance> m_instances;
  int32_t m_freeInstances = 0;
  std::vector<RoamTileInstance*> m_grid;
  std::vector<RoamTileInstance*> m_visible;

  // Camera in grid space and its tile.
  float m_cameraX = 0.0f, m_cameraZ = 0.0f;
  int32_t m_cameraColumn = 0, m_cameraRow = 0;
  Vec3 m_cameraWorld;
  Mat4 m_gridCamera;
  int32_t m_radius = 1;
  Frustum m_frustum;
  float m_far = -1.0f, m_near = -1.0f, m_fovOverAspect = -1.0f, m_aspect = -1.0f;

  // The emission scratch: one batch.
  std::vector<RoamVertex> m_batchVertices;
  std::vector<uint16_t> m_batchIndexes;
};

}  // namespace orka::tes2::geom
