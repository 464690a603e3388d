// Contacts that become damage: projectile hits, objects running into each
// other, and objects (soldiers above all) striking the terrain.
#include <algorithm>
#include <cmath>

#include "engine/world/IAIMain.h"
#include "engine/world/IObject.h"
#include "engine/world/IPhysicsComponents.h"
#include "engine/world/IPlayer.h"
#include "engine/world/physics/IMaterialManager.h"
#include "game/server/DamageObjects.h"
#include "game/server/DamageRules.h"
#include "game/server/GameServer.h"
#include "game/templates/GameTemplateKinds.h"
#include "game/templates/Projectile.h"
#include "game/templates/ProjectileServices.h"
#include "game/templates/ProjectileTemplate.h"

namespace orka::ks {

using namespace tes2;
using namespace tes2::world;

namespace {

// Without a material manager every material and pair counts 1.
float materialDamage(int32_t material) {
  return g_materialManager ? g_materialManager->getMaterialDamage(static_cast<uint32_t>(material)) : 1.0f;
}
float pairFactor(int32_t first, int32_t second) {
  return g_materialManager ? g_materialManager->getDamageMod(static_cast<uint32_t>(first), static_cast<uint32_t>(second))
                           : 1.0f;
}

// Speed of a node along the unit contact direction.
float speedAlong(IPhysicsNode* node, const Vec3& direction) {
  return std::fabs(dot(node->getVelocity(), direction));
}

}  // namespace

// The contact's angle cosine, from unit copies of velocity and normal.
static float impactCosine(const Vec3& velocity, const Vec3& normal) {
  return std::fabs(dot(unitOrZero(velocity), unitOrZero(normal)));
}

// The impact effect of the material pair at the intensity, facing the normal;
// its sounds follow the intensity and the impact speed.
static void impactEffect(Game& game, int32_t first, int32_t second, float intensity, const Vec3& at,
                         const Vec3& normal, const Vec3& velocity) {
  if (!g_materialManager) return;
  IObjectTemplate* effect =
      g_materialManager->getEffectTemplate(static_cast<uint32_t>(first), static_cast<uint32_t>(second), intensity);
  if (effect) game.createEffectFacing(effect, at, normal, intensity, std::sqrt(velocity.lengthSquared()));
}

static float soldierRule(IArmor* armor, IObject* soldier, float weight, float speed, float q, float k, float m) {
  const float fallHeight = armor->getReferenceHeight() - soldier->getPosition().y - 1.0f;
  return soldierImpactDamage(fallHeight, 1.0f, speed, q, k, m, weight);
}

void GameServer::handleProjectileCollision(IObject* projectile, IObject* other, const Vec3& speed,
                                           const Vec3& contact, const Vec3& relativePosition, int32_t materialA,
                                           int32_t materialB) {
  if (!projectile) return;
  const Vec3 point = rootOf(projectile)->getPosition() + relativePosition;
  const float c = impactCosine(speed, contact);
  if (!other) {
    impactEffect(*this, materialA, materialB, 1.0f, point, contact, speed);
  } else {
    IArmor* armor = armorUpFrom(other);
    if (!armor || armor->isDestroyed()) {
      impactEffect(*this, materialA, materialB, c, point, contact, speed);
    } else {
      // A projectile touching its own tree does nothing at all.
      if (rootOf(other) == rootOf(projectile)) return;
      auto* shot = dynamic_cast<ProjectileImpl*>(projectile);
      const float w = impactAngleWeight(c, armor->getAngleMod());
      const float base = shot ? shot->getDamageAtPosition(materialA, point) : materialDamage(materialA);
      const float damage = base * pairFactor(materialA, materialB) * w;
      impactEffect(*this, materialA, materialB, c, point, contact, speed);
      if (damage > 0.01f && armor->getOwner()) {
        if (shot && shot->firerTemplateId != -1) ++m_projectileHits[shot->firerTemplateId];
        applyDamage(armor->getOwner(), damage, shot ? shot->ownerPlayerId : -1, shot ? shot->ownerTeam : -1,
                    shot ? shot->firerTemplateId : -1, shot ? shot->launchPosition : point, materialB, true,
                    shot ? shot->isWithinTeamKillTime() : true);
      }
    }
  }
  // A projectile that explodes on impact (a mine a soldier walks into) hurts
  // what stands around the contact too.
  if (auto* shot = dynamic_cast<ProjectileImpl*>(projectile)) {
    IObjectTemplate* own = projectile->getTemplate();
    const auto* t =
        own ? static_cast<ProjectileTemplate*>(own->queryTemplateInterface(CLSID_ProjectileTemplate)) : nullptr;
    if (t && t->damageType == 1 && t->hasCollisionEffect)
      createExplosion(point, std::trunc(t->radius), t->material2, materialDamage(t->material2), shot->ownerPlayerId, 0,
                      shot->ownerTeam, shot->firerTemplateId, t->forceOnExplosion, projectile, t->yModOnExplosion,
                      shot->isWithinTeamKillTime(), 0);
  }
  if (g_aiMain) g_aiMain->impactAt(projectile, point);
  if (m_drawDebug) {
    const auto* shot = dynamic_cast<ProjectileImpl*>(projectile);
    m_debugLines.addImpact(!other, point, contact, shot ? shot->launchPosition : point);
  }
  if (g_aiProjectileListener) g_aiProjectileListener->projectileHit(projectile, other, point);
}

void GameServer::handleObjectCollision(IObject* other, IObject* object, const Vec3& speed, const Vec3& contact,
                                       const Vec3& relativePosition, int32_t materialA, int32_t materialB) {
  if (!object) return;
  const float c = impactCosine(speed, contact);
  float s = std::sqrt(speed.lengthSquared());
  const bool soldier = isSoldier(object);
  const Vec3 at = object->getPosition();

  if (!other) {
    IObject* root = rootOf(object);
    if (soldier) {
      s -= 8.0f;
      if (s < 0.0f) return;
    }
    const float weight = materialA == 1 ? c * c : c * c * c;
    impactEffect(*this, materialA, materialB, c, at, contact, speed);
    IArmor* armor = armorUpFrom(object);
    // The terrain's first material hurts only armour that asks for it.
    if (!armor || (materialA == 1 && !armor->getDamageFromWater())) return;
    const float q = armor->getSpeedMod() * s * s;
    const float k = pairFactor(materialA, materialB);
    const float m = materialDamage(materialA);
    const float damage = soldier ? soldierRule(armor, object, weight, s, q, k, m) : q * k * m * weight;
    if (materialA == 1)
      applyDamage(root, damage, -1, -1, -1, Vec3(), 1, false, true);
    else if (damage > 1.0f)
      applyDamage(root, damage, -1, -1, -1, at + relativePosition, materialA, false, true);
    return;
  }

  IArmor* armor = armorUpFrom(object);
  if (!armor || armor->isDestroyed()) {
    impactEffect(*this, materialA, materialB, c, at, contact, speed);
    return;
  }
  if (rootOf(other) == rootOf(object)) return;

  int32_t attackerId = -1;
  int32_t attackerTeam = -1;
  bool known = false;
  if (IPlayerControlObject* pco = controlUpFrom(rootOf(other))) {
    if (IPlayer* driver = pco->getPlayer()) {
      attackerId = driver->getId();
      attackerTeam = teamOf(driver);
      known = true;
    } else if (pco->getLastPlayerId() != -1 && getGameTime() - pco->getLastExitTime() < 2.0) {
      attackerId = pco->getLastPlayerId();
      IPlayer* left = g_playerManager ? g_playerManager->getPlayerById(attackerId) : nullptr;
      attackerTeam = left ? teamOf(left) : -1;
      known = left != nullptr;
    }
  }
  IPhysicsNode* firstNode = physicsNodeOf(other);
  IPhysicsNode* secondNode = physicsNodeOf(object);
  const Vec3 along = unitOrZero(speed);
  const float l1 = firstNode ? speedAlong(firstNode, along) : 0.0f;
  const float l2 = secondNode ? speedAlong(secondNode, along) : 0.0f;
  if (known && firstNode && secondNode) {
    IPlayerControlObject* victimPco = controlUpFrom(rootOf(object));
    // A team mate is credited only when he was at least as fast as the damaged one.
    if (victimPco && victimPco->getTeam() == attackerTeam && l1 < l2) {
      attackerId = -1;
      attackerTeam = -1;
    }
  }

  const float f = armor->getAngleMod();
  const float p = armor->getSpeedMod();
  IArmor* rammer = armorUpFrom(other);
  const float r = rammer ? rammer->getDamageMod() : 1.0f;
  const float m = materialDamage(materialA);
  const float k = pairFactor(materialA, materialB);
  const float w = impactAngleWeight(c, f);
  if (soldier) {
    if (s < 8.0f) return;
    if (firstNode && secondNode) s = l1 + std::max(0.0f, l2 - 8.0f);
  }
  const float q = p * s * s;
  const float damage = soldier ? soldierRule(armor, object, w, s, q, k, m) : q * r * k * m * w;
  impactEffect(*this, materialA, materialB, c, at, contact, speed);
  if (damage > 1.0f && armor->getOwner())
    applyDamage(armor->getOwner(), damage, attackerId, attackerTeam, -1, Vec3(), materialB, true, true);
}

}  // namespace orka::ks
