#include "ai/bot/debug/AIDebugDraw.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mat4.h"
#include "engine/geom/ITerrain.h"
#include "engine/rend/DebugDrawers.h"
#include "engine/rend/IBlocks.h"
#include "engine/rend/IRenderView.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/RenderStateCache.h"
#include "engine/rend/VertexWriter.h"
#include "engine/world/Camera.h"
#include "engine/world/IObject.h"
#include "engine/world/IPlayer.h"
#include "engine/world/ObjectFlags.h"
#include "platform/d3d8/D3D8Types.h"

namespace orka::ks::ai {

using tes2::Vec3;

namespace {

AIDebugDrawResources* s_resources = nullptr;

// The camera object of the local player.
class PlayerCamera final : public IAIDebugCamera {
 public:
  bool getPosition(Vec3& position) override {
    tes2::world::IObject* camera = object();
    if (camera) position = camera->getPosition();
    return camera != nullptr;
  }
  void setTransform(const tes2::Mat4& transform) override {
    if (tes2::world::IObject* camera = object()) camera->setTransform(transform);
  }

 private:
  static tes2::world::IObject* object() {
    tes2::world::IPlayerManager* players = tes2::world::g_playerManager;
    tes2::world::IPlayer* local = players ? players->getLocalPlayer() : nullptr;
    tes2::world::ICamera* camera = local ? local->getCamera() : nullptr;
    return camera ? tes2::queryAs<tes2::world::IObject>(camera, tes2::world::IID_IObject) : nullptr;
  }
};

PlayerCamera s_playerCamera;
IAIDebugCamera* s_camera = &s_playerCamera;

constexpr float c_mapPathHalfWidth = 0.2f;
constexpr uint32_t c_triangleList = 4;

}  // namespace

tes2::IVertexBlock* createColouredVertexBlock(uint32_t vertexCount) {
  tes2::IRenderer* renderer = tes2::gRenderer;
  if (!renderer) return nullptr;
  renderer->beginBlockCluster("", 0, 0, "");
  tes2::IVertexBlock* block =
      renderer->createVertexBlock(tes2::BUDynamic, AIDebugDrawResources::c_vertexFormat, vertexCount);
  renderer->endBlockCluster();
  return block;
}

void drawColouredVertices(tes2::IVertexBlock* block, uint32_t primitiveType, uint32_t primitiveCount) {
  if (!block || !tes2::gRenderer || primitiveCount == 0) return;
  namespace RSC = tes2::RenderStateCache;
  RSC::pushStates();
  RSC::setWorldMatrix(tes2::Mat4::identity());
  RSC::setLightingEnable(false);
  tes2::rend::setTextureStageColorOp(0, d3d8::D3DTOP_SELECTARG1, d3d8::D3DTA_DIFFUSE, d3d8::D3DTA_DIFFUSE);
  tes2::rend::setTextureStageColorOp(1, d3d8::D3DTOP_DISABLE, d3d8::D3DTA_TEXTURE, d3d8::D3DTA_CURRENT);
  RSC::setAlphaBlendEnable(false);
  // Seen from above and below alike.
  RSC::setCullMode(d3d8::D3DCULL_NONE);
  RSC::setDepthBufferMode(d3d8::D3DZB_TRUE);
  tes2::gRenderer->setVertexBlock(block, 0);
  tes2::gRenderer->drawPrimitive(primitiveType, 0, primitiveCount);
  RSC::popStates();
}

AIDebugDrawResources::AIDebugDrawResources()
    : m_circles(std::make_unique<tes2::DebugCircleDrawer>(10, false)),
      m_lines(std::make_unique<tes2::DebugLineDrawer>(10, true)) {
  for (tes2::IVertexBlock*& block : m_blocks) block = createColouredVertexBlock(c_blockVertices);
  s_resources = this;
}

AIDebugDrawResources::~AIDebugDrawResources() {
  for (tes2::IVertexBlock* block : m_blocks)
    if (block) block->release();
  if (s_resources == this) s_resources = nullptr;
}

AIDebugDrawResources* getAIDebugDrawResources() { return s_resources; }

IAIDebugCamera& getAIDebugCamera() { return *s_camera; }

void setAIDebugCamera(IAIDebugCamera* camera) { s_camera = camera ? camera : &s_playerCamera; }

void AIDebugDrawResources::drawDebugPath(const std::vector<Vec3>& points, uint32_t colour, float halfWidth) {
  tes2::IVertexBlock* block = m_blocks[m_current];
  if (points.size() < 2 || !block || !tes2::gRenderer) return;
  const size_t segments = std::min(points.size() - 1, size_t(c_ribbonVertexLimit / 6));
  const uint32_t vertexCount = uint32_t(segments * 6);
  void* data = nullptr;
  if (!block->lock(&data, 0, vertexCount * c_vertexBytes) || !data) return;
  auto* out = static_cast<uint8_t*>(data);
  const auto put = [&](const Vec3& p) {
    tes2::putVertexVec3(out, p);
    tes2::putVertexWord(out, colour);
  };
  for (size_t i = 0; i < segments; ++i) {
    const Vec3& a = points[i];
    const Vec3& b = points[i + 1];
    const Vec3 d = b - a;
    // Flat: the side runs across the segment in the ground plane.
    Vec3 side(d.z, 0.0f, -d.x);
    side.normalize();
    side.scale(halfWidth);
    put(a - side);
    put(a + side);
    put(b - side);
    put(a + side);
    put(b + side);
    put(b - side);
  }
  block->unlock(true);
  drawColouredVertices(block, c_triangleList, vertexCount / 3);
  m_current = (m_current + 1) % c_blockCount;
}

void AIDebugDrawResources::drawCircle(const Vec3& centre, const Vec3& normal, float radius, uint32_t colour) {
  m_circles->drawCircle(normal, centre, radius, tes2::Color32{colour});
}

void AIDebugDrawResources::drawLine(const Vec3& from, const Vec3& to, uint32_t colour) {
  m_lines->drawLine(from, to, tes2::Color32{colour});
}

void drawDebugPath(const std::vector<Vec3>& points, uint32_t colour, float halfWidth) {
  if (s_resources) s_resources->drawDebugPath(points, colour, halfWidth);
}

void drawCircle(const Vec3& centre, const Vec3& normal, float radius, uint32_t colour) {
  if (s_resources) s_resources->drawCircle(centre, normal, radius, colour);
}

float aboveGround(float x, float z, float lift) {
  tes2::geom::ITerrain* terrain = tes2::geom::gTerrain;
  if (!terrain) return lift;
  return std::max(terrain->getHeight(x, z), terrain->getWaterLevel(x, z)) + lift;
}

float aboveTerrain(float x, float z, float lift) {
  tes2::geom::ITerrain* terrain = tes2::geom::gTerrain;
  return terrain ? terrain->getHeight(x, z) + lift : lift;
}

Vec3 cellPoint(const MapPos& cell, float lift) {
  const float x = float(cell.x), z = float(cell.z);
  return {x, aboveGround(x, z, lift), z};
}

void drawMapPath(const MapPos* cells, size_t count, uint32_t colour) {
  if (!cells) return;
  std::vector<Vec3> points;
  points.reserve(count);
  for (size_t i = 0; i < count; ++i) points.push_back(cellPoint(cells[i], 1.0f));
  drawDebugPath(points, colour, c_mapPathHalfWidth);
}

void drawMapPath(const std::list<MapPos>& cells, uint32_t colour) {
  const std::vector<MapPos> array(cells.begin(), cells.end());
  drawMapPath(array.data(), array.size(), colour);
}

bool projectToScreen(tes2::IRenderView* view, const Vec3& point, float& x, float& y) {
  if (!view || !tes2::gRenderer) return false;
  uint32_t left = 0, top = 0, width = 0, height = 0;
  tes2::gRenderer->getViewport(&left, &top, &width, &height);
  const Vec3 local = view->getViewMatrix().transformPoint(point);
  const Vec3 projected = view->getProjectionMatrix().transformPoint(local);
  if (!(local.z > 0.0f)) return false;
  const float sx = float(left) + float(width) * 0.5f * (1.0f + projected.x / local.z);
  const float sy = float(top) + float(height) * 0.5f * (1.0f - projected.y / local.z);
  if (!std::isfinite(sx) || !std::isfinite(sy)) return false;
  if (sx < float(left) || sx > float(left + width) || sy < float(top) || sy > float(top + height)) return false;
  x = sx;
  y = sy;
  return true;
}

}  // namespace orka::ks::ai
