#include "engine/geom/AnimatedMeshGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/rend/RendTypes.h"
#include "engine/geom/AnimatedMeshTemplate.h"
#include "engine/geom/GeomLog.h"
#include "engine/geom/ITerrain.h"
#include "engine/geom/MeshModule.h"
#include "engine/geom/Skeleton.h"
#include "engine/geom/Skin.h"
#include "engine/geom/VertexBytes.h"
#include "engine/rend/IBlocks.h"
#include "engine/rend/IRenderView.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/IShaderProgram.h"
#include "engine/rend/RenderStateCache.h"
#include "platform/d3d8/D3D8.h"

namespace orka::tes2::geom {

static_assert(sizeof(AnimatedMeshGeometry) <= c_animatedMeshGeometryBlock, "a geometry must fit its pool block");

void* AnimatedMeshGeometry::operator new(size_t size) { return g_animatedMeshGeometryPool->allocate(size); }

void AnimatedMeshGeometry::operator delete(void* block) {
  if (g_animatedMeshGeometryPool)
    g_animatedMeshGeometryPool->free(block);
  else
    ORKA_GEOM_ERROR << "mem err";
}

IGeometry* AnimatedMeshTemplate::newGeometry() {
  if (!g_animatedMeshGeometryPool) {
    ORKA_GEOM_ERROR << "mem err";
    return nullptr;
  }
  return new AnimatedMeshGeometry(this);
}

AnimatedMeshGeometry::AnimatedMeshGeometry(AnimatedMeshTemplate* meshTemplate) : StandardMeshGeometry(meshTemplate) {}

AnimatedMeshTemplate* AnimatedMeshGeometry::animatedTemplate() const {
  return static_cast<AnimatedMeshTemplate*>(m_template);
}

IBase* AnimatedMeshGeometry::queryInterface(InterfaceId iid) {
  if (iid == IID_IAnimatedGeometry) return static_cast<IAnimatedGeometry*>(this);
  return StandardMeshGeometry::queryInterface(iid);
}

void AnimatedMeshGeometry::setSkeleton(Skeleton* skeleton) {
  if (!skeleton || skeleton == m_skeleton) return;
  // A skeleton of another shape cannot take over the bone numbers in use.
  if (!m_skeleton || m_skeleton->getBoneCount() == skeleton->getBoneCount()) m_skeleton = skeleton;
  animatedTemplate()->prepareSkinning(m_skeleton, this);
}

void AnimatedMeshGeometry::setSkinnedBounds(const BoundingBox& box) {
  m_bounds = box;
  m_radius = box.radius;
}

void AnimatedMeshGeometry::render(IRenderView* view, IRenderContext* context) {
  if (!context) {
    if (IStandardMeshRenderer* renderer = standardMeshRenderer()) renderer->queueAnimatedGeometry(this, view, context);
    return;
  }
  if (context->getContextType() == c_visibilityContext) return;
  draw(view, context);
}

int AnimatedMeshGeometry::chooseLod(IRenderView* view, bool shadow) {
  const auto& lods = m_template->getLods();
  if (lods.empty()) return -1;
  const int last = int(lods.size()) - 1;
  float m = 0.0f;
  if (view) {
    const Vec3 offset = view->getCameraMatrix().row(3) - m_transform->row(3);
    m = offset.lengthSquared() / m_maxScale - m_radius * m_radius;
  }
  m_fast = m >= 100.0f;
  if (shadow) return last;
  if (m_forcedLod != -1) return std::clamp(m_forcedLod, 0, last);
  if (hasOwnFieldOfView() || !view) return 0;
  const float saved = gRenderer->getGlobalLodPercent();
  gRenderer->setGlobalLodPercent(saved * (view->getFov() < 0.5f ? 0.5f : 0.05f));
  const float percent = gRenderer->getGlobalLodPercent();
  const float zoom = view->getZoom();
  int lod = 0;
  for (int i = last; i >= 0; --i) {
    const float d = m_template->getLodDistance(i);
    if (d * d * percent * zoom < m) {
      lod = i;
      break;
    }
  }
  gRenderer->setGlobalLodPercent(saved);
  return lod;
}

void AnimatedMeshGeometry::writeConstants(IRenderView* view, bool shadow, int lod) {
  d3d8::IDirect3DDevice8* device = gRenderer->getDevice();
  if (!device) return;
  const float scroll = m_textureMatrix.at(3, 0);
  float block[9][4] = {};
  const float c4[4] = {256.0f, 1.0f, -scroll, 0.0f};
  std::copy(c4, c4 + 4, block[4]);
  if (shadow) {
    device->SetVertexShaderConstant(4, block[4], 1);
  } else {
    const Mat4& world = *m_transform;
    const Mat4& projection = hasOwnFieldOfView() ? m_ownProjection : view->getProjectionMatrix();
    Mat4 worldView, full, transposed;
    worldView.multiplyFull(world, view->getViewMatrix());
    full.multiplyFull(worldView, projection);
    transposed.transpose(full);
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) block[r][c] = transposed.at(r, c);
    const float s = RenderStateCache::getFogStartMirror();
    const float e = RenderStateCache::getFogEndMirror();
    // An empty fog range would give infinite terms: no fog instead.
    const float c5[4] = {e != s ? e / (e - s) : 1.0f, e != s ? -1.0f / (e - s) : 0.0f, 0.0f, 1.0f};
    std::copy(c5, c5 + 4, block[5]);
    IStandardMeshRenderer* meshRenderer = standardMeshRenderer();
    const Vec3 lightDirection = meshRenderer ? meshRenderer->getLightDirection() : Vec3(0, -1, 0);
    const Vec3 lightColor = meshRenderer ? meshRenderer->getLightColor() : Vec3(1, 1, 1);
    const Vec3 ambient = meshRenderer ? meshRenderer->getAmbientColor() : Vec3(0, 0, 0);
    Mat4 inverseRotation;
    inverseRotation.transpose(world);
    const Vec3 local = inverseRotation.rotateVector(lightDirection);
    const float c6[4] = {local.x, local.y, local.z, 1.0f};
    std::copy(c6, c6 + 4, block[6]);
    const Vec3 terrainLight = gTerrain ? gTerrain->getShadowAmbient() : Vec3(0, 0, 0);
    const Vec3& shadowAmbient = m_template->getShadowAmbient();
    const float lit = g_animatedMeshDiffuseFactor * m_brightness;
    auto channel = [&](float a, float t, float light) {
      return std::clamp(a + t + lit, 0.0f, 255.0f) * light / 255.0f;
    };
    const float c7[4] = {channel(shadowAmbient.x, terrainLight.x, lightColor.x),
                         channel(shadowAmbient.y, terrainLight.y, lightColor.y),
                         channel(shadowAmbient.z, terrainLight.z, lightColor.z), 1.0f};
    std::copy(c7, c7 + 4, block[7]);
    const Vec3 c8 = g_animatedMeshAmbientColor + ambient;
    const float c8w[4] = {c8.x, c8.y, c8.z, 1.0f};
    std::copy(c8w, c8w + 4, block[8]);
    device->SetVertexShaderConstant(0, block, 9);
  }

  // Constants 9 to 11 are the identity rows unmatched vertices address.
  const std::vector<uint16_t>& palette = animatedTemplate()->getBonePalette(lod);
  std::vector<float> rows((3 + 3 * palette.size()) * 4, 0.0f);
  rows[0] = rows[5] = rows[10] = 1.0f;
  BoundingBox box;
  box.min = Vec3(999999.0f, 999999.0f, 999999.0f);
  box.max = Vec3(-999999.0f, -999999.0f, -999999.0f);
  for (size_t p = 0; p < palette.size(); ++p) {
    float* out = &rows[(3 + 3 * p) * 4];
    if (palette[p] >= m_skeleton->getBoneCount()) {
      out[0] = out[5] = out[10] = 1.0f;
      continue;
    }
    const Mat4& bone = m_skeleton->bone(palette[p]).worldMatrix;
    for (int column = 0; column < 3; ++column)
      for (int r = 0; r < 4; ++r) out[column * 4 + r] = bone.at(r, column);
    const Vec3 at = bone.row(3);
    box.min = Vec3(std::min(box.min.x, at.x), std::min(box.min.y, at.y), std::min(box.min.z, at.z));
    box.max = Vec3(std::max(box.max.x, at.x), std::max(box.max.y, at.y), std::max(box.max.z, at.z));
  }
  device->SetVertexShaderConstant(9, rows.data(), uint32_t(3 + 3 * palette.size()));
  if (!palette.empty() && box.min.x <= box.max.x) {
    box.min = box.min - Vec3(0.7f, 0.7f, 0.7f);
    box.max = box.max + Vec3(0.7f, 0.7f, 0.7f);
    box.updateRadii();
    m_bounds = box;
    m_radius = box.radius;
  }
}

AnimatedMeshGeometry::SoftwareSkinning AnimatedMeshGeometry::skinInSoftware(int lod, int pass) {
  AnimatedMeshTemplate* t = animatedTemplate();
  if (lod >= c_maxLods || !t->getSkin()->skinVertices(*m_skeleton, m_scratch, t->getUsedSkinVertices(lod), m_fast))
    return SoftwareSkinning::SkinFailed;
  IVertexBlock* block = t->getDynamicBlock(pass);
  const uint32_t bytes = t->getSkinnedBytes(lod);
  void* data = nullptr;
  if (!block || bytes == 0 || !block->lock(&data, 0, bytes) || !data) return SoftwareSkinning::LockFailed;
  auto* out = static_cast<uint8_t*>(data);
  const uint8_t* end = out + bytes;
  const float scroll = m_textureMatrix.at(3, 0);
  float largest = 0.0f;
  for (const auto& material : m_template->getLods()[size_t(lod)]) {
    for (size_t v = 0; v < material->positions.size() && out + 32 <= end; ++v, out += 32) {
      const int32_t slot = v < material->skinSlots.size() ? material->skinSlots[v] : -1;
      const bool skinned = slot >= 0 && size_t(slot) < m_scratch.size();
      const Vec3 position = skinned ? m_scratch[size_t(slot)] : material->positions[v];
      writeVec3At(out, position);
      writeVec3At(out + 12, material->normals[v]);
      const Vec2 uv = material->uvs[v];
      writeFloatAt(out + 24, scroll != 0.0f ? uv.x - scroll : uv.x);
      writeFloatAt(out + 28, uv.y);
      largest = std::max(largest, position.lengthSquared());
    }
  }
  block->unlock(false);
  if (largest > m_radius * m_radius) m_radius = std::sqrt(largest);
  return SoftwareSkinning::Written;
}

void AnimatedMeshGeometry::drawLevel(int lod, bool shadow) {
  AnimatedMeshTemplate* t = animatedTemplate();
  const StandardMeshLod& materials = m_template->getLods()[size_t(lod)];
  if (shadow) {
    if (t->isHardwareReady()) {
      for (const auto& material : materials) drawMaterial(*material, false);
      return;
    }
    RenderStateCache::setWorldMatrix(worldMatrix());
    gRenderer->setVertexBlock(t->getDynamicBlock(1), 0);
    for (const auto& material : materials) {
      gRenderer->setIndexBlock(material->shadowIndexBlock, 0);
      gRenderer->drawIndexedPrimitive(material->primitiveType, 0, 0);
    }
    return;
  }
  const Vec3 a = g_animatedMeshAmbientColor * 255.0f;
  auto byte = [](float v) { return uint8_t(std::clamp(v, 0.0f, 255.0f)); };
  RenderStateCache::setAmbient(Color32::fromBytes(byte(a.x), byte(a.y), byte(a.z), 255));
  const float saved = m_brightness;
  m_brightness *= g_animatedMeshDiffuseFactor;
  RenderStateCache::setWorldMatrix(worldMatrix());
  for (const auto& material : materials)
    if (!(material->flags & c_fadeInMaterial)) drawMaterial(*material, true);
  m_brightness = saved;
}

int AnimatedMeshGeometry::draw(IRenderView* view, IRenderContext* context) {
  if (!gRenderer) return 0;
  const uint32_t type = context ? context->getContextType() : 0;
  const bool shadow = context && type == c_shadowContext;
  if (context && !shadow && type != c_visibilityContext) {
    ORKA_GEOM_ERROR << type << " Context not implemented";
    return 0;
  }
  AnimatedMeshTemplate* t = animatedTemplate();
  const bool collisionView = !context && g_drawCollisionLods >= 0 && !m_template->getCollisionMeshes().empty();
  if (collisionView) {
    drawCollisionView();
    return 0;
  }
  // A reloaded template prepares its skinning again for the skeleton in use.
  if (m_skeleton && !t->isSkinningPrepared()) t->prepareSkinning(m_skeleton, this);
  // A skeleton with fewer bones than the skin was bound to would index past it.
  if (!m_skeleton || !t->getSkin() || !t->isSkinningPrepared() ||
      m_skeleton->getBoneCount() < t->getBoundBoneCount()) {
    if (shadow)
      drawShadow();
    else
      drawVisibility();
    return 0;
  }
  const int lod = chooseLod(view, shadow);
  if (lod < 0 || m_template->getLods()[size_t(lod)].empty()) {
    m_lastLod = -1;
    return -1;
  }
  m_lastLod = lod;
  if (t->isHardwareReady()) {
    writeConstants(view, shadow, lod);
    if (shadow) {
      RenderStateCache::setVertexShader(t->getShadowVertexShader());
      drawLevel(lod, true);
      RenderStateCache::setVertexShader(nullptr);
      return lod;
    }
    // The vertex shader computes the fog.
    RenderStateCache::setFogPixelMode(0);
    RenderStateCache::setFogVertexMode(0, false);
    RenderStateCache::setFogEnable(true);
  } else {
    const SoftwareSkinning result = skinInSoftware(lod, shadow ? 1 : 0);
    if (result == SoftwareSkinning::LockFailed) {
      m_lastLod = -1;
      return -1;
    }
    if (shadow) {
      if (result == SoftwareSkinning::Written) drawLevel(lod, true);
      return lod;
    }
  }
  // The renderer binds the skinning program around the animated list; a
  // template skinned in software (a palette too large) draws without it.
  IShaderProgram* program = nullptr;
  if (!t->isHardwareReady())
    if (IStandardMeshRenderer* meshRenderer = standardMeshRenderer())
      program = queryAs<IShaderProgram>(meshRenderer->getSkinningShader(), IID_IShaderProgram);
  if (program) RenderStateCache::setVertexShader(nullptr);
  drawLevel(lod, false);
  if (program) RenderStateCache::setVertexShader(program);
  return lod;
}

}  // namespace orka::tes2::geom
