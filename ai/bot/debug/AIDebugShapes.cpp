#include "ai/bot/debug/AIDebugShapes.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "ai/bot/core/AIClock.h"
#include "ai/bot/debug/AIDebugDraw.h"
#include "ai/bot/core/CheckAllocation.h"
#include "engine/core/Mat4.h"
#include "engine/rend/DebugDrawers.h"
#include "engine/rend/Frustum.h"
#include "engine/rend/IBlocks.h"
#include "engine/rend/IRenderView.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/RenderView.h"
#include "engine/rend/VertexWriter.h"
#include "engine/world/IDebugTextSink.h"
#include "engine/world/IObject.h"
#include "engine/world/IPlayer.h"

namespace orka::ks::ai {

using tes2::Vec3;

namespace {

constexpr uint32_t c_lineDrawerVertices = 64;
constexpr uint32_t c_lineList = 2;

float aiNow() {
  AIClock* clock = AIClock::instance();
  return clock ? clock->now() : 0.0f;
}

// Where the object the local player controls stands; false without one.
bool viewerPosition(Vec3& position) {
  tes2::world::IPlayerManager* players = tes2::world::g_playerManager;
  tes2::world::IPlayer* local = players ? players->getLocalPlayer() : nullptr;
  tes2::world::IObject* controlled = local ? local->getVehicle() : nullptr;
  if (!controlled) return false;
  position = controlled->getTransform().row(3);
  return true;
}

bool insideView(tes2::IRenderView& view, const Vec3& p) {
  const tes2::Frustum& frustum = view.getFrustum();
  for (int i = 0; i < tes2::Frustum::PlaneCount; ++i)
    if (frustum.worldPlane(i).distance(p) > 0.0f) return false;
  return true;
}

Vec3 normalised(const Vec3& v, const Vec3& fallback) {
  const float length = std::sqrt(v.lengthSquared());
  return length > 1e-6f ? v * (1.0f / length) : fallback;
}

}  // namespace

AIDebugShapes::AIDebugShapes() = default;
AIDebugShapes::~AIDebugShapes() = default;

void AIDebugShapes::addLine(const Vec3& from, const Vec3& to, uint32_t colour, float lifetime) {
  if (m_enabled) m_lines.push_back({from, to, colour, lifetime, aiNow()});
}

void AIDebugShapes::addPoint(const Vec3& position, uint32_t colour, float size, float lifetime) {
  if (m_enabled) m_points.push_back({position, colour, size, lifetime, aiNow()});
}

void AIDebugShapes::addPolyline(const std::vector<Vec3>& points, uint32_t colour, float width, float lifetime) {
  if (m_enabled) m_polylines.push_back({points, colour, width, lifetime, aiNow()});
}

void AIDebugShapes::addText(const Vec3& position, const std::string& text, uint32_t colour, float lifetime) {
  if (m_enabled) m_texts.push_back({position, text, colour, lifetime, aiNow()});
}

void AIDebugShapes::clear() { forget(); }

void AIDebugShapes::forget() {
  m_lineDrawer.reset();
  m_pointBatch.reset();
  m_lines.clear();
  m_polylines.clear();
  m_points.clear();
  m_texts.clear();
}

void AIDebugShapes::setEnabled(bool enabled) {
  if (m_enabled && !enabled) forget();
  m_enabled = enabled;
}

void AIDebugShapes::drawShapes() {
  if (!m_enabled) return;
  // The drawers need the renderer; made on the first draw, so a recorder
  // without a display never asks for one.
  if (!m_lineDrawer && tes2::gRenderer)
    m_lineDrawer.reset(checkAllocation(new (std::nothrow) tes2::DebugLineDrawer(c_lineDrawerVertices, true)));
  if (!m_pointBatch && tes2::gRenderer) m_pointBatch.reset(checkAllocation(new (std::nothrow) AIDebugPointBatch()));
  Vec3 viewer;
  const bool hasViewer = viewerPosition(viewer);
  if (m_lineDrawer)
    for (const Line& line : m_lines) m_lineDrawer->drawLine(line.from, line.to, tes2::Color32{line.colour});
  for (const Polyline& polyline : m_polylines) drawDebugPath(polyline.points, polyline.colour, polyline.width * 0.5f);
  if (m_pointBatch) {
    for (const Point& point : m_points)
      m_pointBatch->add(point.position, point.colour, point.size, hasViewer ? &viewer : nullptr);
    m_pointBatch->flush();
  }
}

void AIDebugShapes::drawTexts(tes2::world::IDebugTextSink* sink, tes2::IRenderView* view) {
  if (!m_enabled || !sink || !view) return;
  for (const Text& text : m_texts) {
    Vec3 screen;
    if (!insideView(*view, text.position) || !tes2::RenderView::worldToScreen(text.position, screen, view)) continue;
    sink->setColour(text.colour);
    sink->print(screen.x, screen.y, text.text);
  }
}

void AIDebugShapes::expire() {
  if (!m_enabled) return;
  const float now = aiNow();
  const auto old = [now](const auto& shape) { return now - shape.created > shape.lifetime; };
  std::erase_if(m_lines, old);
  std::erase_if(m_points, old);
  std::erase_if(m_texts, old);
  std::erase_if(m_polylines, [&old](const Polyline& p) { return p.lifetime != 0.0f && old(p); });
}

AIDebugPointBatch::AIDebugPointBatch() : m_block(createColouredVertexBlock(c_capacity * c_verticesPerPoint)) {}

AIDebugPointBatch::~AIDebugPointBatch() {
  if (m_block) m_block->release();
}

void AIDebugPointBatch::add(const Vec3& position, uint32_t colour, float size, const Vec3* viewer) {
  if (m_count == c_capacity) flush();
  // Two arms across the line of sight; flat on the ground without a viewer.
  const Vec3 up(0.0f, 1.0f, 0.0f);
  const Vec3 sight = viewer ? normalised(position - *viewer, up) : up;
  const Vec3 across = normalised(cross(sight, up), Vec3(1.0f, 0.0f, 0.0f));
  const Vec3 along = normalised(cross(across, sight), Vec3(0.0f, 0.0f, 1.0f));
  Entry& entry = m_entries[m_count++];
  entry.vertices[0] = position - across * size;
  entry.vertices[1] = position + across * size;
  entry.vertices[2] = position - along * size;
  entry.vertices[3] = position + along * size;
  entry.colour = colour;
}

void AIDebugPointBatch::flush() {
  const uint32_t count = m_count;
  m_count = 0;
  if (!m_block || count == 0) return;
  void* data = nullptr;
  const uint32_t vertices = count * c_verticesPerPoint;
  if (!m_block->lock(&data, 0, vertices * AIDebugDrawResources::c_vertexBytes) || !data) return;
  auto* out = static_cast<uint8_t*>(data);
  for (uint32_t i = 0; i < count; ++i) {
    for (const Vec3& v : m_entries[i].vertices) {
      tes2::putVertexVec3(out, v);
      tes2::putVertexWord(out, m_entries[i].colour);
    }
  }
  m_block->unlock(true);
  drawColouredVertices(m_block, c_lineList, vertices / 2);
}

}  // namespace orka::ks::ai
