// Drawing the sky: the box and the cloud sheets follow the camera with the
// sky's own projection (near 0.1, far 40000) and no depth buffer, so the
// world drawn afterwards covers them.
#include <algorithm>
#include <cmath>

#include "engine/geom/IGeometryTemplate.h"
#include "engine/geom/StandardMeshGeometry.h"
#include "engine/geom/StandardMeshInterfaces.h"
#include "engine/rend/IRenderView.h"
#include "engine/rend/RenderStateCache.h"
#include "engine/sky/Sky.h"
#include "engine/world/IObject.h"

namespace orka::tes2::sky {

namespace {

constexpr float c_sunDistance = 4096.0f;
constexpr float c_cloudSheetScale = 20.0f;
constexpr uint32_t c_compareGreater = 5;
constexpr uint32_t c_fogLinear = 3;

float clampedAngle(float radians) { return std::clamp(radians, -1000.0f, 1000.0f); }

// Queues the mesh in the StandardMesh renderer and draws it at once.
void drawImmediate(geom::IGeometry* geometry, IRenderView* view) {
  geom::IStandardMeshRenderer* renderer = geom::standardMeshRenderer();
  auto* mesh = static_cast<geom::IGeometry*>(geometry->queryInterface(geom::IID_IStandardMeshGeometry));
  if (!renderer || !mesh) return;
  renderer->beginImmediate(view, true);
  static_cast<geom::StandardMeshGeometry*>(mesh)->render(view, nullptr);
  renderer->flushImmediate();
}

}  // namespace

void Cloud::render(IRenderView* view) {
  if (!m_geometry || !view) return;
  const Vec3 eye = view->getCameraMatrix().row(3);
  m_world = Mat4(Vec4(c_cloudSheetScale, 0.0f, 0.0f, 0.0f), Vec4(0.0f, 0.0f, 0.0f, 0.0f),
             Vec4(0.0f, 0.0f, c_cloudSheetScale, 0.0f), Vec4(eye.x, eye.y + m_height, eye.z, 1.0f));
  m_geometry->setTransform(&m_world);
  RenderStateCache::pushStates();
  RenderStateCache::setProjectionMatrix(view->getProjectionMatrix());
  RenderStateCache::setDepthBufferMode(0);
  RenderStateCache::setBlendFactors(static_cast<uint32_t>(m_srcBlend), static_cast<uint32_t>(m_dstBlend));
  RenderStateCache::setTextureMatrix(0, m_textureMatrix);
  RenderStateCache::setTextureTransformFlags(0, 3);
  RenderStateCache::setWorldMatrix(m_world);
  drawImmediate(m_geometry, view);
  RenderStateCache::popStates();
}

void Sky::render(IRenderView* view) {
  if (!m_skyBox || !m_view) return;
  if (!view) view = gRenderView;
  if (!view) return;
  const Mat4& camera = view->getCameraMatrix();
  m_view->setCameraMatrix(camera);
  if (m_view->getFov() != view->getFov() || m_view->getAspect() != view->getAspect()) {
    m_view->setFov(view->getFov());
    m_view->setAspect(view->getAspect());
  }
  const Vec3 eye = camera.row(3);
  if (m_sun) m_sun->setPosition(eye + sunLightDirection * c_sunDistance);

  const float a = clampedAngle(rotationAngle * 3.14159265f / 180.0f);
  const float c = std::cos(a), s = std::sin(a);
  m_boxTransform = Mat4(Vec4(c, 0.0f, -s, 0.0f), Vec4(0.0f, 1.0f, 0.0f, 0.0f), Vec4(s, 0.0f, c, 0.0f),
           Vec4(eye.x, eye.y + skyHeightOffset, eye.z, 1.0f));
  m_skyBox->setTransform(&m_boxTransform);
  RenderStateCache::pushStates();
  RenderStateCache::setLightingEnable(false);
  RenderStateCache::setProjectionMatrix(m_view->getProjectionMatrix());
  RenderStateCache::setDepthBufferMode(0);
  drawImmediate(m_skyBox, view);
  RenderStateCache::popStates();

  RenderStateCache::pushStates();
  RenderStateCache::setProjectionMatrix(m_view->getProjectionMatrix());
  RenderStateCache::setDepthBufferMode(0);
  RenderStateCache::setAlphaBlendEnable(true);
  RenderStateCache::setAlphaTestEnable(true);
  RenderStateCache::setAlphaTestFunc(c_compareGreater);
  RenderStateCache::setAlphaTestRef(0);
  RenderStateCache::setFogEnable(true);
  RenderStateCache::setFogPixelMode(0);
  RenderStateCache::setFogVertexMode(c_fogLinear, true);
  RenderStateCache::setFogStart(500.0f);
  RenderStateCache::setFogEnd(1000.0f);
  RenderStateCache::setFogColor(Color32{0xFFFFFFFFu});
  int32_t drawn = 0;
  for (Cloud* cloud = m_clouds; cloud && drawn < m_cloudCount; cloud = cloud->next, ++drawn) cloud->render(m_view);
  RenderStateCache::popStates();
}

}  // namespace orka::tes2::sky
