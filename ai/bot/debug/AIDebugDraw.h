#pragma once
// What the AI's debug views draw with: flat ribbons through point lists, each
// in the next of eight dynamic vertex blocks, and the circle and line drawers.
// Made by the AI main object's init and kept for its life. Main thread only.
#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "ai/bot/world/MapPos.h"
#include "engine/core/Vec.h"

namespace orka::tes2 {
class Mat4;
class DebugCircleDrawer;
class DebugLineDrawer;
class IRenderView;
class IVertexBlock;
}  // namespace orka::tes2

namespace orka::ks::ai {

// 0xAARRGGBB from (alpha, red, green, blue).
constexpr uint32_t argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }

class AIDebugDrawResources {
 public:
  static constexpr uint32_t c_blockCount = 8;
  static constexpr uint32_t c_blockVertices = 1024;
  // A ribbon stops before passing this many vertices: 169 segments.
  static constexpr uint32_t c_ribbonVertexLimit = 1018;
  static constexpr uint32_t c_vertexFormat = 65;  // position and colour
  static constexpr uint32_t c_vertexBytes = 16;

  // Needs the renderer; without it (or when a block cannot be made) the
  // missing blocks stay null and ribbons through them draw nothing.
  AIDebugDrawResources();
  ~AIDebugDrawResources();
  AIDebugDrawResources(const AIDebugDrawResources&) = delete;
  AIDebugDrawResources& operator=(const AIDebugDrawResources&) = delete;

  uint32_t getCurrentBlock() const { return m_current; }
  tes2::IVertexBlock* getBlock(uint32_t index) const { return index < c_blockCount ? m_blocks[index] : nullptr; }

  // Two triangles per segment in the current block, then on to the next block.
  void drawDebugPath(const std::vector<tes2::Vec3>& points, uint32_t colour, float halfWidth);
  void drawCircle(const tes2::Vec3& centre, const tes2::Vec3& normal, float radius, uint32_t colour);
  void drawLine(const tes2::Vec3& from, const tes2::Vec3& to, uint32_t colour);

 private:
  uint32_t m_current = 0;
  std::array<tes2::IVertexBlock*, c_blockCount> m_blocks{};
  std::unique_ptr<tes2::DebugCircleDrawer> m_circles;
  std::unique_ptr<tes2::DebugLineDrawer> m_lines;
};

// The local player's camera as the debug views use it: where it is, and
// moving it. The default goes through the player manager.
class IAIDebugCamera {
 public:
  virtual ~IAIDebugCamera() = default;
  // False without a local player or camera.
  virtual bool getPosition(tes2::Vec3& position) = 0;
  virtual void setTransform(const tes2::Mat4& transform) = 0;
};
IAIDebugCamera& getAIDebugCamera();
// Null restores the default.
void setAIDebugCamera(IAIDebugCamera* camera);

// A dynamic block of position-and-colour vertices; null without a renderer.
tes2::IVertexBlock* createColouredVertexBlock(uint32_t vertexCount);
// Draws the block's first vertices in world space with their own colours,
// depth-tested, both sides; nothing for a null block or without a renderer.
void drawColouredVertices(tes2::IVertexBlock* block, uint32_t primitiveType, uint32_t primitiveCount);

// The resources of the living AI main object, or null.
AIDebugDrawResources* getAIDebugDrawResources();

// Through the global resources; nothing without them.
void drawDebugPath(const std::vector<tes2::Vec3>& points, uint32_t colour, float halfWidth);
void drawCircle(const tes2::Vec3& centre, const tes2::Vec3& normal, float radius, uint32_t colour);
// A path of AI map cells, each 1 above the ground or water there, half-width 0.2.
void drawMapPath(const MapPos* cells, size_t count, uint32_t colour);
void drawMapPath(const std::list<MapPos>& cells, uint32_t colour);

// The higher of terrain and water at (x, z) plus lift; lift alone without terrain.
float aboveGround(float x, float z, float lift);
// The terrain height at (x, z) plus lift, water left aside.
float aboveTerrain(float x, float z, float lift);
// The world point of a map cell, lift above the ground or water there.
tes2::Vec3 cellPoint(const MapPos& cell, float lift);
// A point in screen pixels of the renderer's viewport; false behind the
// camera or off screen.
bool projectToScreen(tes2::IRenderView* view, const tes2::Vec3& point, float& x, float& y);

}  // namespace orka::ks::ai
