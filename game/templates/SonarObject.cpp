#include "game/templates/SonarObject.h"

#include <algorithm>
#include <cmath>

#include "engine/world/IArmor.h"
#include "engine/world/IObjectFilter.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IPlayer.h"
#include "engine/world/IPlayerControlObject.h"
#include "engine/world/ISoundObject.h"
#include "engine/world/WorldFunctions.h"
#include "game/templates/IPlayerControlObjectTemplate.h"
#include "game/templates/SmallBundleTemplates.h"

namespace orka::ks {

using namespace tes2::world;
using tes2::Vec3;

namespace {

bool hasArmor(IObject* object) { return object->getComponent(CIArmor, IID_IArmor) != nullptr; }

// The object query's roots within the radius, in the manager's shared list.
ObjectList* rootsInSphere(const Vec3& centre, float radius) {
  if (!g_objectManager) return nullptr;
  ObjectList& list = g_objectManager->getScratchObjectList();
  ObjectFlagFilter roots(OFRoot);
  g_objectManager->getObjectsInSphere(centre, radius, list, &roots);
  return &list;
}

}  // namespace

IObject* findSonar(IObject* object) {
  for (IObject* child = object->getFirstChild(); child; child = child->getNextSibling()) {
    if (templateClassOf(child) == CLSID_SonarObjectTemplate) return child;
    if (IObject* below = findSonar(child)) return below;
  }
  return nullptr;
}

int32_t controlTeamOf(IObject* object) {
  auto* control = static_cast<IPlayerControlObject*>(object->queryInterface(IID_IPlayerControlObject));
  return control ? control->getTeam() : -1;
}

SonarObjectImpl::SonarObjectImpl(IObjectTemplate* objectTemplate)
    : SimpleObjectImpl(objectTemplate), m_template(static_cast<SonarObjectTemplate*>(objectTemplate)) {
  // Hidden and idle until a player takes the vehicle.
  setFlags(0, OFVisible | OFHasUpdate);
  if (getSoundObject()) getSoundObject()->stop();
}

bool SonarObjectImpl::localPlayerListens() {
  IPlayer* player = g_playerManager ? g_playerManager->getLocalPlayer() : nullptr;
  IObject* controlled = player ? player->getVehicle() : nullptr;
  if (!controlled || templateClassOf(controlled) != CLSID_PlayerControlObjectTemplate) return false;
  auto* position = static_cast<IPlayerControlObjectTemplate*>(
      controlled->getTemplate()->queryInterface(IID_IPlayerControlObjectTemplate));
  return position && (position->getSubPos() || position->getSonarPos());
}

void SonarObjectImpl::update(float tickTime, uint32_t updateFlags) {
  if ((updateFlags & c_sonarIdlePhase) || !localPlayerListens()) return;
  if (m_pingTimer > 0.0f) {
    m_pingTimer -= tickTime;
    if (m_pingTimer <= 0.0f) {
      m_pingTimer = 0.0f;
      if (getSoundObject()) getSoundObject()->start();
    }
  }
  if (m_template && m_template->scanForEnemySonars) {
    m_scanTimer -= tickTime;
    if (m_scanTimer <= 0.0f) {
      scan();
      m_scanTimer = c_sonarScanInterval;
    }
  }
}

void SonarObjectImpl::scan() {
  if (!m_template) return;
  if (ObjectList* found = rootsInSphere(getTransform().row(3), m_template->detectionRadius)) scanAmong(*found);
}

void SonarObjectImpl::scanAmong(const ObjectList& candidates) {
  if (!m_template) return;
  const Vec3 own = getTransform().row(3);
  IObject* ownRoot = getRootParent(this);
  const int32_t ownTeam = controlTeamOf(ownRoot);
  const float range = m_template->detectionRadius;
  for (IObject* object : candidates) {
    if (!object || object == ownRoot || !hasArmor(object)) continue;
    IObject* sonar = findSonar(object);
    if (!sonar) continue;
    const uint32_t flags = sonar->getFlags();
    if ((flags & OFDisabled) || !(flags & OFHasUpdate)) continue;
    // Scanning sonars are not targets.
    if (static_cast<SonarObjectTemplate*>(sonar->getTemplate())->scanForEnemySonars) continue;
    if (controlTeamOf(object) == ownTeam) continue;
    const Vec3 at = sonar->getTransform().row(3);
    const float dx = own.x - at.x;
    const float dz = own.z - at.z;
    const float d2 = dx * dx + dz * dz;  // height is ignored
    if (d2 > range * range) continue;
    const float t = std::sqrt(d2) / range;
    const float interval = std::max(2.0f * t, 0.4f);
    if (m_pingTimer == 0.0f || interval < m_pingTimer) {
      m_pingTimer = interval;
      if (getSoundObject()) {
        getSoundObject()->setParameter(0, std::max(t, 0.1f));
        getSoundObject()->start();
      }
    }
  }
}

void SonarObjectImpl::collectContacts(std::vector<Contact>& contacts) {
  contacts.clear();
  if (!m_template) return;
  if (ObjectList* found = rootsInSphere(getTransform().row(3), m_template->detectionRadius))
    collectContactsAmong(*found, contacts);
}

void SonarObjectImpl::collectContactsAmong(const ObjectList& candidates, std::vector<Contact>& contacts) {
  contacts.clear();
  if (!m_template) return;
  const Vec3 own = getTransform().row(3);
  const float range = m_template->detectionRadius;
  for (IObject* object : candidates) {
    if (!object || !hasArmor(object)) continue;
    const Vec3 delta = own - object->getTransform().row(3);
    const bool inHeight = m_template->enableRadarMode ? delta.y <= 0.0f && delta.y * delta.y <= range * range
                                                      : delta.y >= 0.0f && delta.y <= range;
    if (!inHeight || delta.x * delta.x + delta.z * delta.z > range * range) continue;
    contacts.emplace_back(object, 1.0f - delta.y / range);
  }
}

}  // namespace orka::ks
