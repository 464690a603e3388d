#include "engine/rend/ShadowTextures.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ClassManager.h"
#include "engine/core/Debug.h"
#include "engine/core/RefCounted.h"
#include "engine/rend/IRenderView.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/ITexture.h"
#include "engine/rend/ITextures.h"
#include "engine/rend/RenderStateCache.h"
#include "engine/rend/RenderView.h"
#include "platform/d3d8/D3D8.h"

namespace orka::tes2 {

using namespace orka::d3d8;

namespace {

constexpr uint32_t c_shadowTextureSize = 128;
constexpr float c_casterRange = 50.0f;
constexpr float c_maxHeightAboveGround = 10.0f;
constexpr uint32_t c_casterQueryMask = OFVisible | OFShadowCaster | OFRoot;
constexpr uint32_t c_textureTransformCount2 = 2;
constexpr uint32_t c_texCoordCameraSpacePosition = 0x20000;

// Clip space to texture space.
const Mat4& textureSpace() {
  static const Mat4 matrix(Vec4(0.5f, 0, 0, 0), Vec4(0, -0.5f, 0, 0), Vec4(0, 0, 0.5f, 0), Vec4(0.5f, 0.5f, 0, 1));
  return matrix;
}

class ShadowDrawContext final : public RefCounted<IDrawContext> {
 public:
  IBase* queryInterface(InterfaceId iid) override { return iid == IID_IBase ? this : nullptr; }
  uint32_t getContextId() override { return 0xdf868dfbu; }
  uint32_t getContextKind() override { return 0xebbb18fbu; }
  uint32_t getContextFlags() override { return 0; }
};

IRenderView* createStandardView() {
  IBase* made = g_classManager ? g_classManager->createInstanceByName("orka.tes2.rend.RenderView.Standard",
                                                                     IID_IRenderView, nullptr)
                               : nullptr;
  if (made) return static_cast<IRenderView*>(made);
  // Without the rend module registered the class is still ours to make.
  return new RenderView();
}

uint32_t toByte(float value) {
  if (!(value > 0.0f)) return 0;
  return value >= 255.0f ? 255u : static_cast<uint32_t>(value);
}

// The part of the viewport where the ground of a shadow's square can show:
// the box round it (its reach each way, in height as well) projected by the
// drawn view, cut at the near plane. Empty (width 0) when the box shows
// nowhere; false when it cannot be bounded (the whole viewport then).
struct ScreenRect {
  uint32_t x = 0, y = 0, width = 0, height = 0;
};
bool shadowScreenRect(const Vec3& centre, float reach, const Mat4& viewProjection, const ScreenRect& viewport,
                      ScreenRect& rect) {
  Vec4 corners[8];
  const float* m = viewProjection.m;
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 p(centre.x + ((corner & 1) ? reach : -reach), centre.y + ((corner & 2) ? reach : -reach),
                 centre.z + ((corner & 4) ? reach : -reach));
    corners[corner] = Vec4(p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12], p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13],
                           p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14], p.x * m[3] + p.y * m[7] + p.z * m[11] + m[15]);
  }
  // The box's corners before the near plane (clip z at least 0) and where its
  // edges cross that plane.
  float minX = 0, maxX = 0, minY = 0, maxY = 0;
  bool any = false;
  const auto take = [&](const Vec4& c) {
    if (!(c.w > 1e-6f)) return false;
    const float x = c.x / c.w, y = c.y / c.w;
    minX = any ? std::min(minX, x) : x;
    maxX = any ? std::max(maxX, x) : x;
    minY = any ? std::min(minY, y) : y;
    maxY = any ? std::max(maxY, y) : y;
    any = true;
    return true;
  };
  for (int a = 0; a < 8; ++a) {
    if (corners[a].z >= 0.0f && !take(corners[a])) return false;
    for (int bit = 1; bit < 8; bit <<= 1) {
      const int b = a | bit;
      if (b == a) continue;
      const Vec4 &ca = corners[a], &cb = corners[b];
      if ((ca.z < 0.0f) == (cb.z < 0.0f)) continue;
      const float t = ca.z / (ca.z - cb.z);
      const Vec4 cross(ca.x + (cb.x - ca.x) * t, ca.y + (cb.y - ca.y) * t, 0.0f, ca.w + (cb.w - ca.w) * t);
      if (!take(cross)) return false;
    }
  }
  rect = ScreenRect{};
  if (!any) return true;
  if (maxX < -1.0f || minX > 1.0f || maxY < -1.0f || minY > 1.0f) return true;
  // Clip space y is up, the viewport's rows go down; a pixel's margin each way.
  const auto column = [&](float ndc) { return (std::clamp(ndc, -1.0f, 1.0f) + 1.0f) * 0.5f * float(viewport.width); };
  const auto row = [&](float ndc) { return (1.0f - std::clamp(ndc, -1.0f, 1.0f)) * 0.5f * float(viewport.height); };
  const auto left = static_cast<uint32_t>(std::max(0.0f, std::floor(column(minX)) - 1.0f));
  const auto right = static_cast<uint32_t>(std::min(float(viewport.width), std::ceil(column(maxX)) + 1.0f));
  const auto top = static_cast<uint32_t>(std::max(0.0f, std::floor(row(maxY)) - 1.0f));
  const auto bottom = static_cast<uint32_t>(std::min(float(viewport.height), std::ceil(row(minY)) + 1.0f));
  if (right <= left || bottom <= top) return true;
  rect = ScreenRect{viewport.x + left, viewport.y + top, right - left, bottom - top};
  return true;
}

// The projection that puts into the part of the viewport what the projection
// puts into the whole: the same pixels, clipped at the part's edges.
Mat4 projectionForPart(const Mat4& projection, const ScreenRect& whole, const ScreenRect& part) {
  const float sx = float(whole.width) / float(part.width), sy = float(whole.height) / float(part.height);
  const float ox = (2.0f * (float(whole.x) - float(part.x)) + float(whole.width) - float(part.width)) / float(part.width);
  const float oy = 1.0f - (2.0f * (float(whole.y) - float(part.y)) + float(whole.height)) / float(part.height);
  const Mat4 toPart(Vec4(sx, 0, 0, 0), Vec4(0, sy, 0, 0), Vec4(0, 0, 1, 0), Vec4(ox, oy, 0, 1));
  Mat4 result;
  result.multiplyFull(projection, toPart);
  return result;
}

}  // namespace

IDrawContext* createShadowDrawContext() { return new ShadowDrawContext(); }

ShadowTextures::ShadowTextures(IShadowObjectSource* objects) : m_objects(objects) {}

ShadowTextures::~ShadowTextures() { releaseAll(); }

void ShadowTextures::clearEntry(ShadowTextureEntry& entry) {
  entry.caster = nullptr;
  entry.strength = 0;
  entry.casterId = 0;
  entry.frameLastUsed = 0;
  entry.casterPosition = Vec3();
  entry.used = entry.casterAnimated = entry.needsRendering = false;
}

void ShadowTextures::setCount(uint32_t count) {
  while (m_entries.size() > count) {
    ShadowTextureEntry& gone = m_entries.back();
    if (gone.texture) gone.texture->release();
    if (gone.view) gone.view->release();
    m_entries.pop_back();
  }
  m_entries.resize(count);
  if (m_context) m_context->release();
  m_context = createShadowDrawContext();
  for (ShadowTextureEntry& entry : m_entries) {
    ITexture* texture = gRenderer ? gRenderer->createTexture(c_shadowTextureSize, c_shadowTextureSize, 1,
                                                             TF_ARGB_8888, TURenderTarget, "", nullptr)
                                  : nullptr;
    if (entry.texture) entry.texture->release();
    entry.texture = texture;
    clearEntry(entry);
    IRenderView* view = createStandardView();
    if (entry.view) entry.view->release();
    entry.view = view;
    entry.view->setProjectionType(1);
  }
}

void ShadowTextures::setLightDirection(const Vec3& direction) {
  m_light = direction;
  while (m_light.y < 0.8f) {
    m_light.y = 0.82f;
    m_light.normalize();
  }
}

uint32_t ShadowTextures::takeDrawnCount() {
  const uint32_t drawn = m_drawn;
  m_drawn = 0;
  return drawn;
}

void ShadowTextures::update(IShadowTerrain* terrain, IRenderView* view) {
  if (!m_objects || !terrain || !view) return;
  m_found.clear();
  m_objects->getObjectsInSphere(view->getCameraMatrix().row(3), c_casterRange, m_found, c_casterQueryMask);
  ++m_frame;
  for (ShadowTextureEntry& entry : m_entries) entry.used = entry.needsRendering = false;
  if (m_found.empty()) return;

  bool mayTake = true;
  for (IShadowObject* object : m_found) {
    if (!object) continue;
    const uint32_t id = object->getId();
    // An entry without a caster is free, whatever id it was cleared to.
    auto it = std::find_if(m_entries.begin(), m_entries.end(),
                           [&](const ShadowTextureEntry& e) { return e.caster && e.casterId == id; });
    ShadowTextureEntry* entry = it == m_entries.end() ? nullptr : &*it;
    if (entry && entry->casterAnimated) entry->needsRendering = true;
    // Keep the pointer of this frame's object: the one stored may be gone.
    if (entry) entry->caster = object;
    if (!entry) {
      if (!mayTake) continue;
      uint32_t oldest = 0;
      for (ShadowTextureEntry& candidate : m_entries) {
        if (candidate.used || !candidate.texture || !candidate.view) continue;
        const uint32_t age = m_frame - candidate.frameLastUsed;
        if (!entry || age > oldest) {
          entry = &candidate;
          oldest = age;
        }
      }
      if (!entry) {
        mayTake = false;
        continue;
      }
      entry->caster = object;
      entry->casterId = id;
      entry->needsRendering = true;
    }
    const Vec3 position = object->getPosition();
    const float height = std::fabs(position.y - terrain->getHeight(position.x, position.z));
    if (!(height <= c_maxHeightAboveGround)) {
      entry->needsRendering = false;
      entry->used = false;
      continue;
    }
    entry->radius = std::min(object->getRadius() * 1.02f, 100.0f);
    entry->view->setOrthoWidth(2.0f * entry->radius);
    entry->view->setOrthoHeight(2.0f * entry->radius);
    entry->view->setNear(entry->radius);
    entry->view->setFar(3.0f * entry->radius);
    if ((position - entry->casterPosition).lengthSquared() > 0.0009f) entry->needsRendering = true;
    entry->strength = static_cast<uint32_t>(255.0f - height * 0.1f * 255.0f);
    entry->frameLastUsed = m_frame;
    entry->used = true;
  }
  if (std::any_of(m_entries.begin(), m_entries.end(),
                  [](const ShadowTextureEntry& e) { return e.used && e.needsRendering; })) {
    renderTextures(terrain);
  }
  drawShadows(terrain, view);
}

void ShadowTextures::collectParts(ShadowTextureEntry& entry, IShadowObject* object, bool withSiblings) {
  for (IShadowObject* o = object; o; o = withSiblings ? o->getNextSibling() : nullptr) {
    const uint32_t flags = o->getFlags();
    if (!o->hasWorldObjectView() || (flags & OFDisabled) || !(flags & OFShadowCaster)) continue;
    IShadowGeometry* geometry = o->getGeometry();
    if (geometry && geometry->isSkinned()) {
      o->setFlags(OFSkinnedShadow, 0);
      o->update();
      entry.casterAnimated = true;
    }
    if (geometry && geometry->getTemplateKind() != c_noShadowTemplateKind) entry.parts.emplace_back(o, geometry);
    collectParts(entry, o->getFirstChild(), true);
  }
}

void ShadowTextures::setUpShadowView(ShadowTextureEntry& entry, IShadowTerrain* terrain) {
  const Vec3 p = entry.caster->getPosition();
  const Vec3 eye = p + m_light * (2.0f * entry.radius);
  // With the sun straight overhead the view looks along the usual up, which
  // leaves the camera unplaced: north is up in the texture then.
  const bool overhead = m_light.x * m_light.x + m_light.z * m_light.z < 1e-6f;
  Mat4 camera;
  camera.lookAt(eye, p, overhead ? Vec3(0, 0, 1) : Vec3(0, 1, 0));
  entry.view->setCameraMatrix(camera);
  entry.patches.clear();
  terrain->collectShadowPatches(entry.view, entry);
  if (entry.patches.size() > 1) std::sort(entry.patches.begin(), entry.patches.end());
}

void ShadowTextures::renderTextures(IShadowTerrain* terrain) {
  if (!gRenderer) return;
  m_rendered = 0;
  m_drawn = 0;
  RenderStateCache::pushStates();
  RenderStateCache::setFogEnable(false);
  RenderStateCache::setDepthBufferMode(D3DZB_FALSE);
  RenderStateCache::setColorWrite(0xf);
  RenderStateCache::setTextureFactor(Color32{0xff000000u});
  rend::setTextureStageColorOp(0, D3DTOP_SELECTARG1, D3DTA_TFACTOR, D3DTA_DIFFUSE);
  rend::setTextureStageAlphaOp(0, D3DTOP_SELECTARG1, D3DTA_TFACTOR, D3DTA_DIFFUSE);
  rend::setTextureStageColorOp(1, D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT);
  RenderStateCache::lockStates();
  IDirect3DDevice8* device = gRenderer->getDevice();
  for (ShadowTextureEntry& entry : m_entries) {
    if (!entry.used || !entry.needsRendering || !entry.caster) continue;
    entry.needsRendering = false;
    entry.casterAnimated = false;
    entry.parts.clear();
    collectParts(entry, entry.caster, false);
    if (entry.parts.empty()) continue;
    setUpShadowView(entry, terrain);
    if (entry.patches.empty()) {
      entry.used = false;
      continue;
    }
    ++m_rendered;
    entry.casterPosition = entry.caster->getPosition();
    ITexture* depth = nullptr;
    gRenderer->getRenderTarget(nullptr, &depth);
    gRenderer->endScene();
    gRenderer->setRenderTarget(entry.texture, depth);
    gRenderer->clear(CFTarget, 0, 1.0f, 0);
    gRenderer->beginScene();
    const Mat4& viewMatrix = entry.view->getViewMatrix();
    const Mat4& projection = entry.view->getProjectionMatrix();
    // Through the cache, so that the pop below puts the drawn view's
    // matrices back on the device: sent past it, the cache would take the
    // device for still holding them, and everything drawn after the pass
    // would be seen from the shadow's camera.
    RenderStateCache::setProjectionMatrix(projection);
    RenderStateCache::setViewMatrix(viewMatrix);
    for (auto& [object, geometry] : entry.parts) {
      const Mat4& world = object->getTransform();
      if (geometry->isSkinned() && device) {
        Mat4 product, full, transposed;
        product.multiplyFull(world, viewMatrix);
        full.multiplyFull(product, projection);
        transposed.transpose(full);
        device->SetVertexShaderConstant(0, transposed.m, 4);
      }
      geometry->setWorldMatrix(world);
      geometry->draw(entry.view, m_context);
    }
  }
  RenderStateCache::unlockStates();
  for (uint32_t state : {SVertexShader, SProjectionMatrix, SWorldMatrix, SViewMatrix}) DirtyIndexList::add(state);
  RenderStateCache::popStates();
  if (m_rendered > 0) {
    gRenderer->endScene();
    gRenderer->setRenderTarget(nullptr, gRenderer->getDepthBuffer());
    gRenderer->beginScene();
  }
}

void ShadowTextures::drawShadows(IShadowTerrain* terrain, IRenderView* view) {
  RenderStateCache::pushStates();
  RenderStateCache::setAlphaBlendEnable(true);
  RenderStateCache::setAlphaTestEnable(true);
  RenderStateCache::setAlphaTestFunc(D3DCMP_GREATER);
  RenderStateCache::setAlphaTestRef(0);
  RenderStateCache::setBlendFactors(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
  RenderStateCache::setDepthFunc(D3DCMP_LESSEQUAL);
  RenderStateCache::setTextureAddressModes(0, D3DTADDRESS_CLAMP, D3DTADDRESS_CLAMP, D3DTADDRESS_CLAMP);
  rend::setTextureStageColorOp(0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_TFACTOR);
  rend::setTextureStageAlphaOp(0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_TFACTOR);
  rend::setTextureStageColorOp(1, D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT);
  RenderStateCache::setTextureTransformFlags(0, c_textureTransformCount2);
  RenderStateCache::setTextureCoordIndex(0, c_texCoordCameraSpacePosition);
  const Vec3 camera = view->getCameraMatrix().row(3);
  // Each shadow draws whole ground patches, far larger than a soldier's
  // shadow: drawn through the part of the viewport its square can cover, the
  // rest of a patch costs no pixels.
  ScreenRect whole;
  if (gRenderer) gRenderer->getViewport(&whole.x, &whole.y, &whole.width, &whole.height);
  Mat4 viewProjection;
  viewProjection.multiplyFull(view->getViewMatrix(), view->getProjectionMatrix());
  bool partSet = false;
  for (ShadowTextureEntry& entry : m_entries) {
    if (!entry.used || !entry.caster) continue;
    ScreenRect part;
    const bool clipped = gRenderer && whole.width > 0 && whole.height > 0 &&
                         shadowScreenRect(entry.casterPosition, 2.0f * entry.radius, viewProjection, whole, part);
    if (clipped && part.width == 0) continue;
    if (clipped) {
      gRenderer->setViewport(part.x, part.y, part.width, part.height);
      RenderStateCache::setProjectionMatrix(projectionForPart(view->getProjectionMatrix(), whole, part));
      partSet = true;
    } else if (partSet) {
      gRenderer->setViewport(whole.x, whole.y, whole.width, whole.height);
      RenderStateCache::setProjectionMatrix(view->getProjectionMatrix());
      partSet = false;
    }
    Mat4 drawnCamera, entryView, step, projected, matrix;
    drawnCamera.setInverseOrthonormal(view->getViewMatrix());
    entryView.setInverseOrthonormal(entry.view->getCameraMatrix());
    step.multiplyFull(drawnCamera, entryView);
    projected.multiplyFull(step, entry.view->getProjectionMatrix());
    matrix.multiplyFull(projected, textureSpace());
    RenderStateCache::setTextureMatrix(0, matrix);
    RenderStateCache::setTexture(0, entry.texture);
    const float distance = std::sqrt((camera - entry.casterPosition).lengthSquared());
    const float fade = std::clamp((entry.radius + c_casterRange - distance) * 0.2f, 0.0f, 1.0f);
    const auto strength = static_cast<float>(entry.strength);
    const uint32_t alpha =
        toByte(fade * (static_cast<float>(entry.caster->getShadowAlpha()) / 255.0f) * m_colour.w * strength);
    RenderStateCache::setTextureFactor(Color32::fromBytes(static_cast<uint8_t>(toByte(strength * m_colour.x)),
                                                          static_cast<uint8_t>(toByte(strength * m_colour.y)),
                                                          static_cast<uint8_t>(toByte(strength * m_colour.z)),
                                                          static_cast<uint8_t>(alpha)));
    terrain->drawShadowPatches(entry.patches, view, 0);
    ++m_drawn;
  }
  if (partSet) gRenderer->setViewport(whole.x, whole.y, whole.width, whole.height);
  RenderStateCache::popStates();
}

void ShadowTextures::releaseAll() {
  for (ShadowTextureEntry& entry : m_entries) {
    if (entry.texture) {
      const uint32_t left = entry.texture->release();
      if (left != 0) ORKA_LOG(DTError) << "shadowTexture release error:" << left;
      entry.texture = nullptr;
    }
  }
  if (m_context) m_context->release();
  m_context = nullptr;
  for (ShadowTextureEntry& entry : m_entries) {
    if (entry.view) entry.view->release();
  }
  m_entries.clear();
}

}  // namespace orka::tes2
