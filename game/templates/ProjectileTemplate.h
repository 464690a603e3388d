#pragma once
// ProjectileTemplate (class and family 38037): everything a weapon launches,
// tracers included. A bundle template whose objects are Projectiles; the
// projectile reads these fields while it flies, collides and explodes.
#include <cstdint>
#include <string>

#include "engine/core/Distributions.h"
#include "engine/world/BundleTemplate.h"
#include "game/templates/GameTemplateKinds.h"

namespace orka::tes2::world {
struct MaterialEntry;
class BlockPool;
}  // namespace orka::tes2::world

namespace orka::ks {

using tes2::RandomDistribution;

class ProjectileTemplate : public tes2::world::BundleTemplate {
 public:
  ProjectileTemplate();

  ClassId getClassId() override { return CLSID_ProjectileTemplate; }
  tes2::world::IObjectTemplate* queryTemplateInterface(uint32_t family) override;
  // A projectile from the projectile pool; null ("mem err" logged) while the pool does not exist.
  tes2::world::IObject* createObject() override;
  // Stores the name and looks the geometry template up at once, so it is
  // loaded before the first projectile needs it.
  void setGeometry(const std::string& name) override;
  bool writeScript(tes2::io::IBasicStream* out) override;

  // What the construction of a projectile resolves while still unresolved:
  // the material entry, and both effect names as long as the start effect is unknown.
  void resolveNames();

  bool fadeOnDist = false;
  bool useMMOnEndEffect = false;
  bool noFFSound = false;
  float minDist = 2.0f;
  float maxDist = 10.0f;
  float minDistAlpha = 1.0f;
  float maxDistAlpha = 0.2f;
  int32_t damageType = 0;
  float gravityModifier = 1.0f;
  float explodeNearEnemyDistance = -1.0f;
  std::string endEffectTemplate;
  tes2::world::IObjectTemplate* endEffect = nullptr;  // the template manager's
  std::string startEffectTemplate;
  tes2::world::IObjectTemplate* startEffect = nullptr;
  RandomDistribution timeToLive{tes2::CRD_UNIFORM, 3.0f, 0.0f, false};
  float radius = 10.0f;
  float minDamage = 1.0f;
  float distToStartLoseDamage = 0.0f;
  float distToMinDamage = 0.0f;
  float proximityFusePrimer = -1.0f;
  bool hasCollisionEffect = false;
  bool hasOnTimeEffect = false;
  bool invisibleAtEndEffect = false;
  bool dieAfterColl = true;
  bool dieAtObjectHit = false;
  bool stopAtEndEffect = false;
  bool invisible = false;
  bool isSticky = false;
  bool detonateOnWaterCollision = true;
  float forceOnExplosion = 150.0f;
  float yModOnExplosion = 1.0f;
  int32_t material2 = -1;
  tes2::world::MaterialEntry* materialEntry = nullptr;  // the material manager's
  bool damageOwner = false;
  float tracerScaler = 0.0f;
  float timeToRemoveTK = -1.0f;
  bool addToProjectileList = false;
  int32_t projectileType = -1;

 protected:
  ~ProjectileTemplate() override = default;
};

// The pool of projectile objects (1024 blocks) that the game template module creates at init.
tes2::world::BlockPool& projectilePool();

}  // namespace orka::ks
