#include "engine/geom/StandardMeshRenderer.h"

#include <algorithm>

#include "engine/geom/GeomLog.h"
#include "engine/geom/GeometryModule.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/IShaderProgram.h"
#include "engine/rend/RenderStateCache.h"

namespace orka::tes2::geom {

IStandardMeshRenderer* standardMeshRenderer() {
  return queryAs<IStandardMeshRenderer>(g_standardMeshRenderer, IID_IStandardMeshRenderer);
}

StandardMeshRenderer::~StandardMeshRenderer() {
  if (m_skinningShader) m_skinningShader->release();
  if (m_builder) m_builder->release();
}

IBase* StandardMeshRenderer::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_IStandardMeshRenderer) return static_cast<IStandardMeshRenderer*>(this);
  if (iid == IID_IDeviceResetListener) return static_cast<IDeviceResetListener*>(this);
  return nullptr;
}

void StandardMeshRenderer::fetchSubShaderBuilder() {
  IStandardMeshSubShaderBuilder* builder = nullptr;
  if (gShaderManager)
    builder = queryAs<IStandardMeshSubShaderBuilder>(gShaderManager->getSubShaderBuilder("StandardMesh"),
                                                     IID_IStandardMeshSubShaderBuilder);
  if (builder) builder->addRef();
  if (m_builder) m_builder->release();
  m_builder = builder;
}

void StandardMeshRenderer::addGeometry(IStandardMeshDrawable* geometry) { m_registered.push_back(geometry); }

void StandardMeshRenderer::removeGeometry(IStandardMeshDrawable* geometry) {
  auto it = std::find(m_registered.begin(), m_registered.end(), geometry);
  if (it == m_registered.end()) {
    ORKA_GEOM_ERROR << "Couldn't find StandardMesh in list";
    return;
  }
  m_registered.erase(it);
  // A geometry dying between queueing and drawing must not be drawn.
  for (List* list : {&m_opaque, &m_translucent, &m_ownFieldOfView, &m_animated, &m_animatedOwnFieldOfView})
    list->erase(std::remove(list->begin(), list->end(), geometry), list->end());
}

void StandardMeshRenderer::queueGeometry(IStandardMeshDrawable* geometry, IRenderView* view,
                                         IRenderContext* context) {
  m_view = view;
  m_context = context;
  if (geometry->getAlpha() < 255) {
    m_translucent.push_back(geometry);
  } else if (geometry->hasOwnFieldOfView()) {
    m_ownFieldOfView.push_back(geometry);
  } else if (geometry->getTransparencyClass() == 2) {
    m_translucent.push_back(geometry);
    m_opaque.push_back(geometry);
  } else {
    m_opaque.push_back(geometry);
  }
}

void StandardMeshRenderer::queueAnimatedGeometry(IStandardMeshDrawable* geometry, IRenderView* view,
                                                 IRenderContext* context) {
  m_view = view;
  m_context = context;
  (geometry->hasOwnFieldOfView() ? m_animatedOwnFieldOfView : m_animated).push_back(geometry);
}

void StandardMeshRenderer::drawListBody(List& list) {
  for (IStandardMeshDrawable* geometry : list) {
    g_objectOpaque = geometry->getAlpha() == 255;
    geometry->draw(m_view, m_context);
  }
  g_objectOpaque = true;
}

void StandardMeshRenderer::drawList(List& list) {
  if (m_builder) m_builder->beginFrame(m_view, false);
  drawListBody(list);
  if (m_builder) m_builder->endFrame();
  list.clear();
}

void StandardMeshRenderer::setUpSkinning() {
  if (g_forceSwSkinning || m_skinningShader || !gRenderer) return;
  if (gRenderer->getVertexShaderVersion() == 0) {
    if (!m_softwareSkinningLogged)
      ORKA_LOG(DTLog) << "No vertex shaders on this device: animated meshes are skinned in software";
    m_softwareSkinningLogged = true;
    return;
  }
  m_skinningShader = gRenderer->createVertexShader("Shaders/SkinningShader2Bones", {0x804851});
  // Tried again at every draw, but reported once: an error report each frame
  // floods the log, and where reports open a box the game stops at it every frame.
  if (!m_skinningShader && !m_skinningFailureReported)
    ORKA_GEOM_ERROR << "Shaders/SkinningShader2Bones vertex shader not created";
  m_skinningFailureReported = !m_skinningShader;
}

IBase* StandardMeshRenderer::getSkinningShader() { return m_skinningShader; }

void StandardMeshRenderer::drawAnimated(List& list) {
  if (m_skinningShader) RenderStateCache::setVertexShader(m_skinningShader);
  if (m_builder) m_builder->beginFrame(m_view, false);
  for (IStandardMeshDrawable* geometry : list) geometry->draw(m_view, m_context);
  if (m_builder) m_builder->endFrame();
  list.clear();
  if (m_skinningShader) RenderStateCache::setVertexShader(nullptr);
}

void StandardMeshRenderer::drawOpaque(bool) {
  g_drawPhase = 0;
  setUpSkinning();
  drawAnimated(m_animated);
  drawList(m_opaque);
  g_drawPhase = 0;
}

void StandardMeshRenderer::drawTranslucent(bool) {
  g_drawPhase = 1;
  drawList(m_translucent);
  g_drawPhase = 0;
}

void StandardMeshRenderer::drawOwnFieldOfView(bool) {
  g_drawPhase = 2;
  setUpSkinning();
  drawAnimated(m_animatedOwnFieldOfView);
  drawList(m_ownFieldOfView);
  g_drawPhase = 0;
}

void StandardMeshRenderer::drawAllStatesOff() {
  if (m_builder) m_builder->beginFrame(m_view, true);
  g_drawPhase = 2;
  drawListBody(m_ownFieldOfView);
  g_drawPhase = 0;
  drawListBody(m_opaque);
  g_drawPhase = 1;
  drawListBody(m_translucent);
  g_drawPhase = 0;
  if (m_builder) m_builder->endFrame();
  m_ownFieldOfView.clear();
  m_opaque.clear();
  m_translucent.clear();
}

void StandardMeshRenderer::beginImmediate(IRenderView* view, bool skipStates) {
  if (m_builder) m_builder->beginFrame(view, skipStates);
}

void StandardMeshRenderer::flushImmediate() {
  drawListBody(m_ownFieldOfView);
  drawListBody(m_opaque);
  drawListBody(m_translucent);
  if (m_builder) m_builder->endFrame();
  m_ownFieldOfView.clear();
  m_opaque.clear();
  m_translucent.clear();
}

void StandardMeshRenderer::deviceReset() {
  if (gRenderer && gRenderer->isTextureFormatSupported(TF_P_8))
    loadLightmapPalette();
  else
    loadLightmaps();
}

}  // namespace orka::tes2::geom
