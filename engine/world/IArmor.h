#pragma once
// The damage component of world objects: hit points, the critical and
// destroyed states, the explosion at destruction, and the memories of the
// last attacker and of recent colliders.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/IBase.h"
#include "engine/core/Vec.h"

namespace orka::tes2::world {

class IObject;
class IObjectTemplate;

constexpr InterfaceId IID_IArmor = 50340;
constexpr ClassId CLSID_Armor = 50341;

// Effect templates and their offsets in the owner's frame, in step.
struct ArmorEffectGroup {
  std::vector<IObjectTemplate*> templates;
  std::vector<Vec3> positions;
};
// Damage level to its effects; a level of "none" maps to null.
using ArmorEffectTable = std::map<int32_t, ArmorEffectGroup*>;

constexpr int c_recentColliderCount = 16;

class IArmor : public IBase {
 public:
  virtual void setOwner(IObject* owner) = 0;
  // At most 128.
  virtual void setMaxHitPoints(float value) = 0;
  virtual float getMaxHitPoints() = 0;
  virtual void setHitPoints(float value) = 0;
  virtual float getHitPoints() = 0;
  // Only in the process that runs the game server.
  virtual void takeDamage(float damage) = 0;
  virtual void addHitPoints(float amount) = 0;
  virtual void setCriticalDamage(float value) = 0;
  virtual float getCriticalDamage() = 0;
  virtual void setUserValue(int32_t value) = 0;
  virtual int32_t getUserValue() = 0;
  virtual void setDamageMod(float value) = 0;
  virtual float getDamageMod() = 0;
  virtual void setAngleMod(float value) = 0;
  virtual float getAngleMod() = 0;
  virtual void setSpeedMod(float value) = 0;
  virtual float getSpeedMod() = 0;
  virtual void setDamageFromWater(bool on) = 0;
  virtual bool getDamageFromWater() = 0;
  // Also restarts the water countdown, which the getter answers.
  virtual void setWaterDamageDelay(float seconds) = 0;
  virtual float getWaterDamageDelay() = 0;
  virtual void setContactMaterial(int32_t material) = 0;
  virtual int32_t getContactMaterial() = 0;
  virtual int32_t getLowContactMaterial() = 0;
  virtual void setLastHitVector(const Vec3& vector) = 0;
  virtual const Vec3* getLastHitVector() = 0;
  virtual void setLastAttacker(int32_t playerId) = 0;
  virtual int32_t getLastAttacker() = 0;
  virtual void setAttackerFlag(bool flag) = 0;
  virtual bool getAttackerFlag() = 0;
  virtual void setAttackerDetail(int32_t detail) = 0;
  virtual int32_t getAttackerDetail() = 0;
  virtual IObject* getOwner() = 0;
  // The per-tick work; always true.
  virtual bool update(float tickTime) = 0;
  // True while the events of a hit point change are being sent.
  virtual bool isChangingHitPoints() = 0;
  virtual void setExplosionRadius(float value) = 0;
  virtual float getExplosionRadius() = 0;
  virtual void setExplosionMaterial(int32_t material) = 0;
  virtual int32_t getExplosionMaterial() = 0;
  virtual void setExplosionForce(float value) = 0;
  virtual float getExplosionForce() = 0;
  virtual void setExplosionForceMod(float value) = 0;
  virtual float getExplosionForceMod() = 0;
  virtual void setExplosionForceMax(float value) = 0;
  virtual float getExplosionForceMax() = 0;
  virtual void setSpareValue(float value) = 0;
  virtual float getSpareValue() = 0;
  virtual bool isDestroyed() = 0;
  virtual bool isCritical() = 0;
  virtual void setHpLostWhileCriticalDamage(float value) = 0;
  virtual float getHpLostWhileCriticalDamage() = 0;
  virtual void setHpLostWhileUpSideDown(float value) = 0;
  virtual float getHpLostWhileUpSideDown() = 0;
  virtual void setHpLostWhileDamageFromWater(float value) = 0;
  virtual float getHpLostWhileDamageFromWater() = 0;
  virtual void setCollided() = 0;
  virtual void setCanBeRepairedAndDestroyed(bool on) = 0;
  virtual bool getCanBeRepairedAndDestroyed() = 0;
  virtual bool isInWater() = 0;
  virtual void setReferenceHeight(float height) = 0;
  virtual float getReferenceHeight() = 0;
  virtual void setDeepWaterLevel(float level) = 0;
  virtual float getDeepWaterLevel() = 0;
  virtual void setHpLostWhileDamageFromDeepWater(float value) = 0;
  virtual float getHpLostWhileDamageFromDeepWater() = 0;
  virtual void setDamageFromDeepWater(bool on) = 0;
  virtual bool getDamageFromDeepWater() = 0;
  virtual void setDeepWaterDamageDelay(float seconds) = 0;
  virtual float getDeepWaterDamageDelay() = 0;
  virtual void addRecentCollider(IObject* object) = 0;
  virtual IObject* const* getRecentColliders() = 0;
  virtual void clearRecentColliders() = 0;
  virtual bool isRecentCollider(IObject* object) = 0;
  virtual void setSpareHeight(float height) = 0;
  virtual float getSpareHeight() = 0;
  virtual void setExplosionDamage(float value) = 0;
  virtual float getExplosionDamage() = 0;
};

}  // namespace orka::tes2::world
