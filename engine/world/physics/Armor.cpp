#include "engine/world/physics/Armor.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/geom/ITerrain.h"
#include "engine/world/BlockPool.h"
#include "engine/world/IGame.h"
#include "engine/world/ILodObject.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/IPlayer.h"
#include "engine/world/LodSelectorTemplates.h"
#include "engine/world/WorldFunctions.h"
#include "engine/world/physics/ArmorServices.h"

namespace orka::tes2::world {

namespace {

constexpr ClassId c_soldierTemplate = 38035;
constexpr float c_zeroHitPoints = 0.001f;

BlockPool& armorPool() {
  static BlockPool pool(sizeof(Armor), 128);
  return pool;
}

}  // namespace

bool createArmorPool() { return armorPool().create(); }
void releaseArmorPool() { armorPool().release(); }

Armor* Armor::create(const ArmorEffectTable* effects) {
  if (!armorPool().exists()) {
    ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "mem err";
    return nullptr;
  }
  return new Armor(effects);
}

void* Armor::operator new(std::size_t size) noexcept { return armorPool().allocate(size); }
void Armor::operator delete(void* block) noexcept { armorPool().free(block); }

uint32_t Armor::release() {
  int32_t count = --m_refCount;
  if (count == 0) delete this;
  return static_cast<uint32_t>(count);
}

void Armor::setHitPoints(float value) {
  if (m_destroyed && !m_canBeRepairedAndDestroyed) return;
  float newValue = value <= c_zeroHitPoints ? 0.0f : value;
  changeHitPoints(newValue);
  if (newValue > m_maxHitPoints) m_maxHitPoints = newValue;
}

void Armor::takeDamage(float damage) {
  if (m_destroyed || !isServer()) return;
  float newValue = m_hitPoints - damage;
  changeHitPoints(newValue <= c_zeroHitPoints ? 0.0f : newValue);
}

void Armor::addHitPoints(float amount) {
  if (m_destroyed && !m_canBeRepairedAndDestroyed) return;
  if (!isServer()) return;
  changeHitPoints(std::min(m_hitPoints + amount, m_maxHitPoints));
}

void Armor::sendEvent(int32_t event) {
  if (m_owner) m_owner->handleEvent(event, 0);
}

void Armor::changeHitPoints(float newValue) {
  float old = m_hitPoints;
  // A wreck destroyed again would credit, announce and explode a second time.
  if (m_destroyed && newValue <= c_zeroHitPoints) {
    m_hitPoints = newValue;
    return;
  }
  m_changingHitPoints = true;
  if (newValue <= c_zeroHitPoints) {
    m_destroyed = true;
    m_critical = true;
    IObjectTemplate* ownerTemplate = m_owner ? m_owner->getTemplate() : nullptr;
    if (m_lastAttacker != -1 && g_playerManager && ownerTemplate && ownerTemplate->getClassId() != c_soldierTemplate)
      if (auto* counter = dynamic_cast<IVehicleDestroyedCounter*>(g_playerManager->getPlayerById(m_lastAttacker)))
        counter->addVehicleDestroyed(ownerTemplate->getId());
    switchDestroyedLevel(true);
    sendEvent(20);
    if (m_explosionDamage > c_zeroHitPoints && g_game && m_owner)
      g_game->createExplosion(m_owner->getPosition(), m_explosionRadius, m_explosionMaterial, m_explosionDamage,
                              m_lastAttacker, 0, -1, -1, m_explosionForce, m_owner, 1.0f, m_attackerFlag, 0);
  } else if ((old > m_criticalDamage || old <= c_zeroHitPoints) && newValue <= m_criticalDamage) {
    if (old <= c_zeroHitPoints) switchDestroyedLevel(false);
    sendEvent(19);
    m_critical = true;
    m_destroyed = false;
    m_destroyedEffectsShown = false;
  } else if ((old <= m_criticalDamage || old <= c_zeroHitPoints) && newValue > m_criticalDamage) {
    if (old < c_zeroHitPoints) switchDestroyedLevel(false);
    sendEvent(18);
    m_critical = false;
    m_destroyed = false;
    m_destroyedEffectsShown = false;
  }
  m_changingHitPoints = false;
  m_hitPoints = newValue;
}

void Armor::switchDestroyedLevel(bool destroyed) {
  if (!m_owner) return;
  IObject* lodObject = WorldObject::findChildByTemplateId(m_owner, CLSID_LodObjectTemplate,
                                                          CLSID_PlayerControlObjectTemplate);
  auto* lod = lodObject ? static_cast<ILodObject*>(lodObject->queryInterface(IID_ILodObject)) : nullptr;
  ILodSelector* selector = lod ? lod->getLodSelector() : nullptr;
  // Only the distance-compare selector keeps a destroyed level.
  if (!selector || selector->getClassId() != CLSID_DistCompareLodSelector2) return;
  selector->setDestroyed(destroyed);
}

void Armor::setContactMaterial(int32_t material) {
  if (m_destroyed) return;
  m_lastContactMaterial = material;
  if (material < 16) m_lastLowContactMaterial = material;
  if (material != 1) return;
  m_waterContact = true;
  if (m_owner && templateClassOf(m_owner) == c_soldierTemplate) {
    auto* swimming = dynamic_cast<ISwimmingState*>(m_owner);
    m_waterContact = swimming && swimming->isSwimming();
  }
}

void Armor::setLastAttacker(int32_t playerId) {
  if (playerId == -1 || m_destroyed) return;
  m_lastAttacker = playerId;
  m_attackerTimer = 2.0f;
}

bool Armor::isInWater() {
  if (m_inWater) return true;
  if (!m_owner || !geom::gTerrain) return false;
  Vec3 position = m_owner->getPosition();
  if (position.y < geom::gTerrain->getWaterLevel(position.x, position.z)) m_inWater = true;
  return m_inWater;
}

void Armor::addRecentCollider(IObject* object) {
  float live = 0.0f;
  for (int i = m_head; i != m_tail; i = (i + 1) % c_recentColliderCount) live += m_colliderShares[i];
  m_colliders[m_tail] = object;
  m_colliderShares[m_tail] = std::max(0.0f, 1.0f - live);
  m_tail = (m_tail + 1) % c_recentColliderCount;
  if (m_tail == m_head) m_head = (m_head + 1) % c_recentColliderCount;
}

bool Armor::isRecentCollider(IObject* object) {
  for (int i = m_head; i != m_tail; i = (i + 1) % c_recentColliderCount)
    if (m_colliders[i] == object) return true;
  return false;
}

}  // namespace orka::tes2::world
