// The armor's per-tick work: water and deep water, the slow damages of the
// environment on the server, the damage effects shown for the hit points, and
// the ageing of the collider and attacker memories.
#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/geom/ITerrain.h"
#include "engine/world/IGame.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/WorldFunctions.h"
#include "engine/world/physics/Armor.h"
#include "engine/world/physics/OwnedNode.h"

namespace orka::tes2::world {

namespace {

constexpr ClassId c_soldierTemplate = 38035;
constexpr float c_zeroHitPoints = 0.001f;
constexpr int32_t c_effectStart = 0;

// Levels above 0 are hit point ceilings; 0 and below are wrecks, falling back to 0.
const ArmorEffectGroup* groupOf(const ArmorEffectTable& table, int32_t level) {
  if (level > 0) {
    auto it = table.lower_bound(level);
    return it == table.end() ? nullptr : it->second;
  }
  auto it = table.find(level);
  if (it == table.end()) it = table.find(0);
  return it == table.end() ? nullptr : it->second;
}

// The first damage comes the delay after entering, then one a second; out of
// the water the delay starts over.
bool waterDamageDue(bool inWater, float& timer, float delay, float dt) {
  if (!inWater) {
    timer = delay;
    return false;
  }
  timer -= dt;
  if (timer >= 0.0f) return false;
  timer = 1.0f;
  return true;
}

IObject* childWithId(IObject* parent, int32_t id) {
  for (IObject* child = parent->getFirstChild(); child; child = child->getNextSibling())
    if (child->getId() == id) return child;
  return nullptr;
}

}  // namespace

bool Armor::update(float tickTime) {
  updateWaterState();
  if (!m_destroyed && m_owner && g_game)
    if (auto* server = static_cast<IGameServer*>(g_game->queryInterface(IID_IGameServer)))
      applyEnvironmentDamage(*server, tickTime);
  if (!m_destroyedEffectsShown) updateEffects();
  ageMemories(tickTime);
  return true;
}

void Armor::updateWaterState() {
  m_inWater = m_waterContact;
  // A resting object reports no new contacts, so it keeps the one it had.
  IPhysicsNode* node = m_owner ? physicsNodeOf(m_owner) : nullptr;
  if (!node || !node->isAtRest()) m_waterContact = false;
  m_inDeepWater = false;
  if (!m_owner || !geom::gTerrain) return;
  Vec3 p = m_owner->getPosition();
  if (p.y - m_deepWaterLevel < geom::gTerrain->getWaterLevel(p.x, p.z)) m_inWater = m_inDeepWater = true;
}

void Armor::applyEnvironmentDamage(IGameServer& server, float dt) {
  auto damage = [&](float amount) {
    server.applyDamage(m_owner, amount, -1, -1, -1, Vec3(), -1, false, true);
  };
  m_secondAccumulator += dt;
  if (m_secondAccumulator >= 1.0f) {
    if (templateClassOf(m_owner) != c_soldierTemplate) {
      if (m_hitPoints <= m_criticalDamage && m_hpLostWhileCriticalDamage != 0.0f)
        damage(m_secondAccumulator * m_hpLostWhileCriticalDamage);
      if (m_hpLostWhileUpSideDown > 0.01f && isUpsideDown()) damage(m_secondAccumulator * m_hpLostWhileUpSideDown);
    }
    m_secondAccumulator = 0.0f;
  }
  if (waterDamageDue(m_inWater && m_damageFromWater, m_waterTimer, m_waterDamageDelay, dt))
    damage(m_hpLostWhileDamageFromWater);
  if (waterDamageDue(m_inDeepWater && m_damageFromDeepWater, m_deepWaterTimer, m_deepWaterDamageDelay, dt))
    damage(m_hpLostWhileDamageFromDeepWater);
}

bool Armor::isUpsideDown() {
  IPhysicsNode* node = physicsNodeOf(m_owner);
  if (!node) ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "No physicsNodeComp!";
  // Without a node nothing shows the object resting: it counts as moving.
  if (!m_collidedThisTick && (!node || !node->isAtRest())) return false;
  if (!geom::gTerrain) return false;
  const Mat4& m = m_owner->getTransform();
  Vec3 p = m.row(3);
  Vec3 normal;
  float ground = geom::gTerrain->getHeightAndNormal(p.x, p.z, normal);
  if (!(p.y - 2.0f * m_owner->getRadius() < ground)) return false;
  // Lying where it last landed, it is judged against the slope; dropped onto it, against the sky.
  float upright = m_referenceHeight < ground + 0.1f ? dot(m.row(1), normal) : m.row(1).y;
  return upright < 0.3f;
}

int32_t Armor::damageLevel() {
  if (m_hitPoints > c_zeroHitPoints) return static_cast<int32_t>(std::ceil(m_hitPoints));
  m_destroyedEffectsShown = true;
  if (m_lastContactMaterial == -1) return 0;
  if (m_inWater) return -1;
  return -m_lastContactMaterial;
}

void Armor::updateEffects() {
  int32_t level = damageLevel();
  const ArmorEffectGroup* group = m_effectTable ? groupOf(*m_effectTable, level) : nullptr;
  if (group == m_currentEffectGroup) return;
  if (m_currentEffectGroup && m_owner)
    for (int i = 0; i < m_effectCount; ++i)
      if (IObject* effect = childWithId(m_owner, m_effectObjectIds[i])) effect->stop();
  m_effectCount = 0;
  if (group && m_owner) {
    size_t count = std::min(group->templates.size(), group->positions.size());
    for (size_t i = 0; i < count; ++i) {
      if (i >= static_cast<size_t>(c_maxEffectObjects)) {
        ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "ZNQ: can't have more then 32 damage Effects on the same damage level";
        continue;
      }
      IObjectTemplate* effectTemplate = group->templates[i];
      IObject* effect = effectTemplate ? effectTemplate->createObject() : nullptr;
      if (!effect) continue;
      m_effectObjectIds[m_effectCount++] = effect->getId();
      m_owner->addChild(effect);
      Mat4 placed = Mat4::identity();
      placed.setRow(3, group->positions[i], 1.0f);
      effect->setRelativeTransform(placed);
      effect->start();
      effect->handleEvent(c_effectStart, 0);
    }
  }
  m_currentEffectGroup = group;
}

void Armor::ageMemories(float tickTime) {
  // The shares of the live colliders are used up from the head by elapsed time.
  if (m_head != m_tail) {
    m_colliderShares[m_head] -= tickTime;
    while (m_head != m_tail && m_colliderShares[m_head] < 0.0f) {
      float overshoot = m_colliderShares[m_head];
      m_head = (m_head + 1) % c_recentColliderCount;
      if (m_head != m_tail) m_colliderShares[m_head] += overshoot;
    }
  }
  if (!m_collidedThisTick && m_owner) m_referenceHeight = std::max(m_referenceHeight, m_owner->getPosition().y);
  if (!m_owner || templateClassOf(m_owner) != c_soldierTemplate || m_collidedThisTick) m_attackerTimer -= tickTime;
  m_collidedThisTick = false;
  if (m_attackerTimer < 0.0f) {
    m_attackerTimer = 0.0f;
    m_lastAttacker = -1;
    m_attackerFlag = true;
  }
}

}  // namespace orka::tes2::world
