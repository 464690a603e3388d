#include "ai/bot/debug/AIMeshView.h"

#include "engine/rend/IBlocks.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/RenderStateCache.h"
#include "engine/rend/VertexWriter.h"
#include "platform/d3d8/D3D8Types.h"

namespace orka::ks::ai {

using tes2::Vec3;

void AIMeshView::build(PathfindingMapManager* pathfinding) {
  if (m_block || !pathfinding || !tes2::gRenderer) return;
  m_meshes.clear();
  pathfinding->collectAIMeshes(m_meshes);
  uint64_t count = 0;
  // Whole triangles only: a trailing corner or two is not drawn.
  for (const AIMeshObject& mesh : m_meshes) count += mesh.corners.size() / 3 * 3;
  if (count == 0 || count > UINT32_MAX / c_vertexBytes) return;
  tes2::gRenderer->beginBlockCluster("", 0, 0, "");
  m_block = tes2::gRenderer->createVertexBlock(tes2::BUManaged, c_vertexFormat, uint32_t(count));
  tes2::gRenderer->endBlockCluster();
  if (!m_block) return;
  void* data = nullptr;
  if (!m_block->lock(&data, 0, uint32_t(count) * c_vertexBytes) || !data) return;
  auto* out = static_cast<uint8_t*>(data);
  for (const AIMeshObject& mesh : m_meshes) {
    for (size_t i = 0; i + 2 < mesh.corners.size(); i += 3) {
      const Vec3 a = mesh.world.transformPoint(mesh.corners[i]);
      const Vec3 b = mesh.world.transformPoint(mesh.corners[i + 1]);
      const Vec3 c = mesh.world.transformPoint(mesh.corners[i + 2]);
      Vec3 normal = cross(b - a, c - a);
      normal.normalize();
      for (const Vec3& p : {a, b, c}) {
        tes2::putVertexVec3(out, p);
        tes2::putVertexVec3(out, normal);
      }
    }
  }
  m_block->unlock(true);
  m_vertexCount = uint32_t(count);
}

void AIMeshView::draw() {
  if (!m_block || m_vertexCount == 0 || !tes2::gRenderer) return;
  namespace RSC = tes2::RenderStateCache;
  tes2::RenderMaterial white;
  for (int i = 0; i < 4; ++i) white.diffuse[i] = white.ambient[i] = 1.0f;
  RSC::pushStates();
  RSC::setWorldMatrix(tes2::Mat4::identity());
  RSC::setLightingEnable(true);
  RSC::setMaterial(white);
  tes2::rend::setTextureStageColorOp(0, d3d8::D3DTOP_SELECTARG1, d3d8::D3DTA_DIFFUSE, d3d8::D3DTA_DIFFUSE);
  tes2::gRenderer->setVertexBlock(m_block, 0);
  tes2::gRenderer->drawPrimitive(4, 0, m_vertexCount / 3);
  RSC::popStates();
}

void AIMeshView::destroy() {
  if (m_block) m_block->release();
  m_block = nullptr;
  m_vertexCount = 0;
  m_meshes.clear();
}

AIMeshView& getAIMeshView() {
  static AIMeshView view;
  return view;
}

void drawAIMeshView() { getAIMeshView().draw(); }

void destroyAIMeshView() { getAIMeshView().destroy(); }

}  // namespace orka::ks::ai
