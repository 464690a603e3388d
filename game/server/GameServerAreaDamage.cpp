// Explosions: damage falling off with distance, the share of a soldier the
// blast sees, the push on loose objects, and the hits queued for the round.
#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectFilter.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IPhysicsComponents.h"
#include "engine/world/IPlayer.h"
#include "engine/world/ObjectFlags.h"
#include "engine/world/physics/IMaterialManager.h"
#include "game/objects/KsSoldier.h"
#include "game/players/KsPlayer.h"
#include "game/server/DamageObjects.h"
#include "game/server/DamageRules.h"
#include "game/server/GameServer.h"

namespace orka::ks {

using namespace tes2;
using namespace tes2::world;
using tes2::DTError;

namespace {

// Collision objects only, never a soldier nor the exploding object's tree.
class BlastLineFilter final : public IObjectFilter {
 public:
  explicit BlastLineFilter(IObject* ignoredRoot) : m_ignoredRoot(ignoredRoot) {}
  bool accept(IObject* object) override {
    if (!(object->getFlags() & OFCollision)) return false;
    if (m_ignoredRoot && rootOf(object) == m_ignoredRoot) return false;
    return !isSoldier(object);
  }
  uint32_t getFlags() override { return 0; }
  bool acceptSecondary(IObject*) override { return true; }

 private:
  IObject* m_ignoredRoot;
};

// Root objects only; the object manager answers them without their children.
class RootsFilter final : public IObjectFilter {
 public:
  bool accept(IObject*) override { return true; }
  uint32_t getFlags() override { return OFRoot; }
  bool acceptSecondary(IObject*) override { return true; }
};

int32_t materialOf(IObject* object) {
  for (IObject* at = object; at; at = at->getParent())
    if (auto* simple = dynamic_cast<SimpleObjectImpl*>(at)) return simple->getMaterial();
  return 0;
}

}  // namespace

void GameServer::createExplosion(const Vec3& position, float radius, int32_t material, float damage,
                                 int32_t attacker, int32_t, int32_t attackerTeam, int32_t firingTemplate, float force,
                                 IObject* source, float verticalForceModifier, bool, int32_t statisticsOff) {
  AreaDamage area;
  area.centre = position;
  area.radius = radius;
  area.damageKind = material;
  area.baseDamage = damage;
  area.attackerId = attacker;
  area.explodingArmorOwner = source;
  area.attackerTeam = attackerTeam;
  area.weaponTemplateId = firingTemplate;
  area.pushFactor = force;
  area.explodingObject = source;
  area.verticalScale = verticalForceModifier;
  area.statisticsOff = statisticsOff != 0;
  applyAreaDamage(area);
}

void GameServer::applyAreaDamage(const AreaDamage& area) {
  if (!g_objectManager || !(area.radius > 0.0f)) return;
  std::vector<IObject*> found;
  RootsFilter roots;
  g_objectManager->getObjectsInSphere(area.centre, area.radius, found, &roots);
  bool enemyHit = false;
  for (IObject* object : found) {
    if (IObject* armored = armoredUpFrom(object); armored && damageObjectInArea(area, armored)) enemyHit = true;
    IPlayerControlObject* pco = controlUpFrom(object);
    if (!pco) continue;
    for (const auto& [id, position] : pco->getPositions()) {
      IObject* occupant = position ? position->getOccupant() : nullptr;
      if (!occupant || (occupant->getFlags() & OFDisabled)) continue;
      if (IObject* armored = armoredUpFrom(occupant); armored && damageObjectInArea(area, armored)) enemyHit = true;
    }
  }
  if (enemyHit && !area.statisticsOff && area.weaponTemplateId > 0) {
    IPlayer* attacker =
        area.attackerId >= 0 && g_playerManager ? g_playerManager->getPlayerById(area.attackerId) : nullptr;
    if (KsPlayer* ks = asKsPlayer(attacker)) ks->addBulletGivingDamage(area.weaponTemplateId);
  }
}

bool GameServer::damageObjectInArea(const AreaDamage& area, IObject* object) {
  if (!object) return false;
  const bool soldier = isSoldier(object);
  float e = 1.0f;
  if (soldier) {
    e = exposure(area, object);
    if (e == 0.0f) return false;
  }
  IArmor* armor = armorUpFrom(object);
  if (!armor) return false;
  if (area.explodingArmorOwner && armor == armorUpFrom(area.explodingArmorOwner)) return false;

  const float m = g_materialManager ? g_materialManager->getDamageMod(static_cast<uint32_t>(area.damageKind),
                                                                      static_cast<uint32_t>(materialOf(object)))
                                    : 1.0f;
  const Vec3 offset = object->getPosition() - area.centre;
  const float d = areaDistance(offset, area.verticalScale);
  if (!(d < area.radius)) return false;
  const float raw = areaFalloff(area.radius, d) * m * e * area.baseDamage;
  const float damage = friendlyFireDamage(object, raw, area.attackerTeam, true);

  if (damage > 0.0f) {
    Vec3 point = area.centre;
    IPhysicsNode* node = object->getParent() ? nullptr : physicsNodeOf(object);
    if (node && d >= 0.001f) {
      float strength = armor->getExplosionForceMod() * e * (1.0f / area.radius) * area.pushFactor;
      if (soldier && raw > 0.0f) strength *= damage / raw;
      strength = std::min(strength, armor->getExplosionForceMax());
      const float ratio = d / area.radius;
      const AreaPush push = areaPush(offset, area.verticalScale, object->getTransform(), soldier, ratio,
                                     m_soldierPushLimit, m_soldierUpwardPush);
      if (!push.pushed) strength = 0.0f;
      // The push acts at the blast centre, or where the object's bounds face it.
      const Vec3 toCentre = area.centre - object->getPosition();
      const float bound = object->getRadius();
      if (toCentre.lengthSquared() > bound * bound) point = object->getPosition() + unitOrZero(toCentre) * bound;
      if (strength > 0.0f) {
        node->wake();
        node->addImpulseAtPoint(point, push.impulse(strength));
      }
    }
    queueAreaDamage(object->getId(), damage, area.attackerId, area.attackerTeam, area.weaponTemplateId, point, true,
                    true, true);
  }
  IPlayerControlObject* pco = controlUpFrom(rootOf(object));
  return pco && pco->getTeam() != area.attackerTeam;
}

float GameServer::exposure(const AreaDamage& area, IObject* soldier) {
  bool known = true;
  const int32_t stance = soldierStance(soldier);
  const float e = stanceExposure(
      stance, soldier->getPosition(), [&](const Vec3& point) { return blastReaches(area, soldier, point); }, known);
  if (!known) ORKA_LOG(DTError) << "Unknown pose";
  return e;
}

int32_t GameServer::soldierStance(IObject* soldier) {
  auto* ks = dynamic_cast<KsSoldierImpl*>(soldier);
  return ks ? ks->stance() : -1;
}

bool GameServer::blastReaches(const AreaDamage& area, IObject* soldier, const Vec3& point) {
  if (!g_objectManager) return true;
  BlastLineFilter filter(area.explodingObject ? rootOf(area.explodingObject) : nullptr);
  IObject* hit = nullptr;
  Vec3 where;
  Vec3 normal;
  if (g_objectManager->findObjectOnLine(hit, where, normal, nullptr, area.centre, point - area.centre, &filter) && hit &&
      rootOf(hit) != rootOf(soldier))
    return false;
  // No static collision geometry stands in the world yet.
  return true;
}

}  // namespace orka::ks
