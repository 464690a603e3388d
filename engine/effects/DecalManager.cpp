#include "engine/effects/DecalManager.h"

#include <algorithm>

#include "engine/core/Mat4.h"
#include "engine/io/IoClock.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/RenderStateCache.h"

namespace orka::tes2::effects {

using world::IObject;

namespace {

constexpr double c_decalLifetime = 10.0;
constexpr uint32_t c_opaqueWhite = 0xFFFFFFFFu;
constexpr uint32_t c_opDisable = 1, c_opSelectFirst = 2, c_argDiffuse = 0, c_argCurrent = 1, c_argTexture = 2;

DecalVertex corner(const Vec3& p, float u, float v) { return {p.x, p.y, p.z, c_opaqueWhite, u, v}; }

}  // namespace

IBase* DecalList::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == world::IID_IDecalList) return this;
  if (iid == world::IID_IObjectComponent) return &m_component;
  return nullptr;
}

void DecalList::addDecal(const Vec3& p, const Vec3& n, int32_t value) {
  // A full list rewrites its front record in place.
  Decal* d = nullptr;
  if (m_decals.size() >= c_maxDecals) {
    d = &m_decals.front();
    *d = Decal();
  } else {
    d = &m_decals.emplace_back();
  }
  d->value = value;
  // Up cross n, then n cross that; neither normalised, so a floor mark has no extent.
  const Vec3 a(n.z, 0.0f, -n.x);
  const Vec3 b = cross(n, a);
  d->corners[0] = corner(p + b + a, 0.0f, 0.0f);
  d->corners[1] = corner(p + b - a, 0.0f, 1.0f);
  d->corners[2] = corner(p - b - a, 1.0f, 0.0f);
  d->corners[3] = corner(p + b - a, 1.0f, 1.0f);  // as corner 1: the fan draws one triangle
  d->time = static_cast<float>(io::getSystemTime());
}

void DecalList::draw(double now) {
  auto expired = [now](const Decal& d) { return now - d.time > c_decalLifetime; };
  m_decals.erase(std::remove_if(m_decals.begin(), m_decals.end(), expired), m_decals.end());
  if (!m_owner || !gRenderer) return;
  const Mat4& transform = m_owner->getTransform();
  for (const Decal& d : m_decals) {
    DecalVertex corners[4];
    std::copy(std::begin(d.corners), std::end(d.corners), corners);
    for (DecalVertex& c : corners) {
      const Vec3 world = transform.transformPoint(Vec3(c.x, c.y, c.z));
      c.x = world.x, c.y = world.y, c.z = world.z;
    }
    gRenderer->drawPrimitiveUP(c_decalPrimitiveType, 1, c_decalVertexFormat, corners);
  }
}

DecalManager::DecalManager() { world::g_decalManager = this; }

DecalManager::~DecalManager() {
  if (world::g_decalManager == this) world::g_decalManager = nullptr;
  for (DecalList* list : m_lists) list->release();
}

IBase* DecalManager::queryInterface(InterfaceId iid) {
  return iid == IID_IBase || iid == world::IID_IDecalManager ? this : nullptr;
}

world::IDecalList* DecalManager::createDecalList() {
  auto* list = new DecalList(*this);
  m_lists.push_back(list);
  return list;
}

void DecalManager::draw(uint32_t) {
  RenderStateCache::pushStates();
  RenderStateCache::setAlphaBlendEnable(false);
  rend::setTextureStageColorOp(0, c_opSelectFirst, c_argTexture, c_argDiffuse);
  rend::setTextureStageColorOp(1, c_opDisable, c_argTexture, c_argCurrent);
  RenderStateCache::setTexture(0, nullptr);
  RenderStateCache::setWorldMatrix(Mat4::identity());
  const double now = io::getSystemTime();
  for (DecalList* list : m_lists) list->draw(now);
  RenderStateCache::popStates();
}

}  // namespace orka::tes2::effects
