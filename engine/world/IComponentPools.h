#pragma once
// The component kinds a simple-object template gives its objects. The physics
// subsystem owns their pools; the world reaches them through these views.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/IBase.h"
#include "engine/core/Vec.h"

namespace orka::tes2::world {

class IObject;
class IObjectTemplate;

constexpr InterfaceId IID_IGeometryAlpha = 673937151;

class IGeometryAlpha : public IBase {
 public:
  virtual void setAlpha(uint8_t alpha) = 0;
};

class IPhysicsNodeSetup : public IBase {
 public:
  virtual void setOwner(IObject* owner) = 0;
  virtual void setDrag(float drag) = 0;
  virtual void setDragOffset(const Vec3& offset) = 0;
  virtual void setMass(float mass) = 0;
  virtual void setCenterOfMassOffset(const Vec3& offset) = 0;
  virtual void setInertiaModifier(const Vec3& modifier) = 0;
};

class IResponseSetup : public IBase {
 public:
  virtual void setOwner(IObject* owner) = 0;
  virtual void setGrip(uint8_t grip) = 0;
  virtual void setCollisionGroups(uint32_t groups) = 0;
};

// Effect templates and their positions of one damage level, in step.
struct ArmorEffectList {
  std::vector<IObjectTemplate*> templates;
  std::vector<Vec3> positions;
};
// Damage level to its effects; a level of "none" maps to null.
using ArmorEffectMap = std::map<int32_t, ArmorEffectList*>;

// What the template hands a new armor, in the order the armor takes it.
struct ArmorSettings {
  float maxHitPoints = 10.0f;
  float hitPoints = 10.0f;
  float damageMod = 1.0f;
  bool damageFromWater = false;
  float speedMod = 0.05f;
  float criticalDamage = 0.0f;
  float angleMod = 0.0f;
  float explosionRadius = 15.0f;
  int32_t explosionMaterial = 204;
  float explosionDamage = 10.0f;
  float explosionForce = 150.0f;
  float explosionForceMod = 1.0f;
  float explosionForceMax = 300.0f;
  float hpLostWhileCriticalDamage = 1.0f;
  float hpLostWhileUpSideDown = 1.0f;
  float hpLostWhileDamageFromWater = 1.0f;
  bool canBeRepairedAndDestroyed = false;
  float waterDamageDelay = 0.0f;
  float hpLostWhileDamageFromDeepWater = 1.0f;
  bool damageFromDeepWater = false;
  float deepWaterLevel = 0.0f;
  float deepWaterDamageDelay = 1.0f;
  float sinkInToLandAfterDeathSpeed = 0.0f;
};

class IArmor : public IBase {
 public:
  virtual void setOwner(IObject* owner) = 0;
  virtual void configure(const ArmorSettings& settings) = 0;
  virtual void takeDamage(float amount) = 0;
  virtual void addHitPoints(float amount) = 0;
  // False when the owner's step should end here.
  virtual bool update(float tickTime) = 0;
  virtual float getMaxHitPoints() = 0;
  virtual void setHitPoints(float hitPoints) = 0;
  virtual bool isChangingHitPoints() = 0;
  virtual bool isDestroyed() = 0;
  virtual void markCollided() = 0;
  virtual void setCollisionMaterial(int32_t material) = 0;
  virtual bool isRecentDamageSource(IObject* other) = 0;
  virtual void recordDamageShare(IObject* other) = 0;
  virtual void setCollisionHeight(float height) = 0;
};

enum class PhysicsNodeKind { Static, Point, Mobile };
enum class ResponseKind { Static, Point, Mobile };

// The physics subsystem's component pools; each answer carries one reference.
class IComponentPools {
 public:
  virtual ~IComponentPools() = default;
  virtual IPhysicsNodeSetup* createPhysicsNode(PhysicsNodeKind kind) = 0;
  virtual IResponseSetup* createResponse(ResponseKind kind) = 0;
  virtual IArmor* createArmor(const ArmorEffectMap& effects) = 0;
  // The physics node manager's registration of a node (its CIPhysicsNode
  // view); false without a manager.
  virtual bool addNode(IBase* node) = 0;
  virtual void removeNode(IBase* node) = 0;
};

// Null until the physics subsystem installs its pools: objects then get no
// physics, response or armor components.
extern IComponentPools* g_componentPools;

}  // namespace orka::tes2::world
