#include "game/objects/FireArmsBundle.h"

#include "engine/core/Debug.h"
#include "engine/world/BlockPool.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/ObjectFlags.h"
#include "engine/world/WorldFunctions.h"
#include "game/objects/FireArms.h"
#include "game/templates/FireArmsBundleTemplate.h"
#include "game/templates/GameObjectPools.h"

namespace orka::ks {

using namespace tes2::world;

namespace {

constexpr uint32_t c_repeatedStep = 0x4;

}  // namespace

BlockPool& fireArmsBundlePool() {
  static BlockPool pool(sizeof(FireArmsBundle), 64);
  return pool;
}

void* FireArmsBundleImpl::operator new(std::size_t size) noexcept {
  return allocateGameObject(fireArmsBundlePool(), size);
}

void FireArmsBundleImpl::operator delete(void* block) noexcept { fireArmsBundlePool().free(block); }

FireArmsBundleImpl::FireArmsBundleImpl(IObjectTemplate* objectTemplate) : BundleImpl(objectTemplate) {
  if (objectTemplate)
    m_bundleTemplate =
        static_cast<FireArmsBundleTemplate*>(objectTemplate->queryTemplateInterface(CLSID_FireArmsBundleTemplate));
  setFlags(OFHasUpdate, 0);
}

std::vector<FireArmsImpl*> FireArmsBundleImpl::fireArmsChildren() {
  std::vector<FireArmsImpl*> children;
  for (IObject* child = getFirstChild(); child; child = child->getNextSibling())
    if (templateClassOf(child) == CLSID_FireArmsTemplate) if (auto* fireArms = dynamic_cast<FireArmsImpl*>(child)) children.push_back(fireArms);
  return children;
}

int32_t FireArmsBundleImpl::getTotalAmmo() {
  int32_t total = 0;
  for (FireArmsImpl* child : fireArmsChildren()) {
    const int32_t ammo = child->getTotalAmmo();
    if (ammo == -1) return -1;
    total += ammo;
  }
  return total;
}

std::vector<int32_t>& FireArmsBundleImpl::getMagazines() {
  m_magazines.clear();
  for (FireArmsImpl* child : fireArmsChildren()) {
    const std::vector<int32_t>& magazines = child->getMagazines();
    m_magazines.insert(m_magazines.end(), magazines.begin(), magazines.end());
  }
  return m_magazines;
}

IObjectTemplate* FireArmsBundleImpl::getProjectileTemplate() {
  const std::vector<FireArmsImpl*> children = fireArmsChildren();
  return children.empty() ? nullptr : children.front()->getProjectileTemplate();
}

void FireArmsBundleImpl::update(float tickTime, uint32_t updateFlags) {
  BundleImpl::update(tickTime, updateFlags);
  if (updateFlags & c_repeatedStep) return;
  if (m_reloadTimer > 0.0f) m_reloadTimer -= tickTime;
  if (m_roundTimer > 0.0f) m_roundTimer -= tickTime;
}

void FireArmsBundleImpl::handleEvent(int32_t event, intptr_t value) {
  FireArmsBundleTemplate* t = m_bundleTemplate;
  const bool busy = m_reloadTimer > 0.0f || m_roundTimer > 0.0f;
  if (t && (event == c_eventFire || event == c_eventAltFire)) {
    if (busy) return;
    const int32_t previous = m_currentIndex;
    const std::vector<FireArmsImpl*> children = fireArmsChildren();
    const auto count = static_cast<int32_t>(children.size());
    m_currentIndex = previous + 1 < count ? previous + 1 : 0;
    for (int32_t i = 0; i < count; ++i)
      if (i == previous || t->fireAllAtOnce) children[static_cast<size_t>(i)]->handleEvent(event, value);
    m_roundTimer = 1.0f / t->roundOfFire;
    return;
  }
  if (t && event == c_eventReload) {
    if (busy) return;
    m_currentIndex = 0;
    m_reloadTimer = t->reloadTime;
  }
  BundleImpl::handleEvent(event, value);
}

tes2::world::IObject* FireArmsBundleTemplate::createObject() { return new FireArmsBundle(this); }

}  // namespace orka::ks
