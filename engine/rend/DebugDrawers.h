#pragma once
// World-space lines, line strips and circles for debug views, each drawer
// with one dynamic block of position-and-colour vertices. Without a renderer
// they log once at construction and draw nothing. Main thread only.
#include <cstdint>

#include "engine/core/Vec.h"
#include "engine/rend/RendTypes.h"

namespace orka::tes2 {

class IVertexBlock;

class DebugLineDrawer {
 public:
  DebugLineDrawer(uint32_t vertexCount, bool depthTest);
  ~DebugLineDrawer();
  DebugLineDrawer(const DebugLineDrawer&) = delete;
  DebugLineDrawer& operator=(const DebugLineDrawer&) = delete;

  void drawLine(const Vec3& from, const Vec3& to, Color32 colour);
  // At most the drawer's vertex count of the points are drawn.
  void drawLineStrip(const Vec3* points, uint32_t count, Color32 colour);

  IVertexBlock* vertexBlock() { return m_block; }

 private:
  uint32_t m_vertexCount;
  bool m_depthTest;
  IVertexBlock* m_block = nullptr;
};

class DebugCircleDrawer {
 public:
  // A circle needs two vertices at least; fewer are raised to two.
  DebugCircleDrawer(uint32_t vertexCount, bool depthTest);
  ~DebugCircleDrawer();
  DebugCircleDrawer(const DebugCircleDrawer&) = delete;
  DebugCircleDrawer& operator=(const DebugCircleDrawer&) = delete;

  // The last vertex meets the first, closing the circle.
  void drawCircle(const Vec3& normal, const Vec3& centre, float radius, Color32 colour);

  IVertexBlock* vertexBlock() { return m_block; }

 private:
  uint32_t m_vertexCount;
  bool m_depthTest;
  IVertexBlock* m_block = nullptr;
};

// The vertex of circle point i of count around the normal (engine normalisation).
Vec3 debugCirclePoint(const Vec3& normal, const Vec3& centre, float radius, uint32_t i, uint32_t count);

}  // namespace orka::tes2
