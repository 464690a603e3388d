#pragma once
// The damage component: hit points and their bands (alive, critical,
// destroyed) with the events 18, 19 and 20, the explosion at destruction, and
// the attacker and recent-collider memories. Comes from a pool of 128.
#include <cstddef>

#include "engine/world/IArmor.h"

namespace orka::tes2::world {

class IGameServer;

class Armor final : public IArmor {
 public:
  static constexpr int c_maxEffectObjects = 32;

  // Null, with "mem err", while the armor pool does not exist.
  static Armor* create(const ArmorEffectTable* effects);
  static void* operator new(std::size_t size) noexcept;
  static void operator delete(void* block) noexcept;

  uint32_t addRef() override { return static_cast<uint32_t>(++m_refCount); }
  uint32_t release() override;
  IBase* queryInterface(InterfaceId iid) override {
    return iid == IID_IBase || iid == IID_IArmor ? this : nullptr;
  }

  void setOwner(IObject* owner) override { m_owner = owner; }
  void setMaxHitPoints(float value) override { m_maxHitPoints = value > 128.0f ? 128.0f : value; }
  float getMaxHitPoints() override { return m_maxHitPoints; }
  void setHitPoints(float value) override;
  float getHitPoints() override { return m_hitPoints; }
  void takeDamage(float damage) override;
  void addHitPoints(float amount) override;
  void setCriticalDamage(float value) override { m_criticalDamage = value; }
  float getCriticalDamage() override { return m_criticalDamage; }
  void setUserValue(int32_t value) override { m_userValue = value; }
  int32_t getUserValue() override { return m_userValue; }
  void setDamageMod(float value) override { m_damageMod = value; }
  float getDamageMod() override { return m_damageMod; }
  void setAngleMod(float value) override { m_angleMod = value; }
  float getAngleMod() override { return m_angleMod; }
  void setSpeedMod(float value) override { m_speedMod = value; }
  float getSpeedMod() override { return m_speedMod; }
  void setDamageFromWater(bool on) override { m_damageFromWater = on; }
  bool getDamageFromWater() override { return m_damageFromWater; }
  void setWaterDamageDelay(float seconds) override { m_waterDamageDelay = m_waterTimer = seconds; }
  float getWaterDamageDelay() override { return m_waterTimer; }
  void setContactMaterial(int32_t material) override;
  int32_t getContactMaterial() override { return m_lastContactMaterial; }
  int32_t getLowContactMaterial() override { return m_lastLowContactMaterial; }
  void setLastHitVector(const Vec3& vector) override { m_lastHitVector = vector; }
  const Vec3* getLastHitVector() override { return &m_lastHitVector; }
  void setLastAttacker(int32_t playerId) override;
  int32_t getLastAttacker() override { return m_lastAttacker; }
  void setAttackerFlag(bool flag) override { m_attackerFlag = flag; }
  bool getAttackerFlag() override { return m_attackerFlag; }
  void setAttackerDetail(int32_t detail) override { m_attackerDetail = detail; }
  int32_t getAttackerDetail() override { return m_attackerDetail; }
  IObject* getOwner() override { return m_owner; }
  bool update(float tickTime) override;
  bool isChangingHitPoints() override { return m_changingHitPoints; }
  void setExplosionRadius(float value) override { m_explosionRadius = value; }
  float getExplosionRadius() override { return m_explosionRadius; }
  void setExplosionMaterial(int32_t material) override { m_explosionMaterial = material; }
  int32_t getExplosionMaterial() override { return m_explosionMaterial; }
  void setExplosionForce(float value) override { m_explosionForce = value; }
  float getExplosionForce() override { return m_explosionForce; }
  void setExplosionForceMod(float value) override { m_explosionForceMod = value; }
  float getExplosionForceMod() override { return m_explosionForceMod; }
  void setExplosionForceMax(float value) override { m_explosionForceMax = value; }
  float getExplosionForceMax() override { return m_explosionForceMax; }
  void setSpareValue(float value) override { m_spareValue = value; }
  float getSpareValue() override { return m_spareValue; }
  bool isDestroyed() override { return m_destroyed; }
  bool isCritical() override { return m_critical; }
  void setHpLostWhileCriticalDamage(float value) override {
    if (!m_destroyed) m_hpLostWhileCriticalDamage = value;
  }
  float getHpLostWhileCriticalDamage() override { return m_hpLostWhileCriticalDamage; }
  void setHpLostWhileUpSideDown(float value) override { m_hpLostWhileUpSideDown = value; }
  float getHpLostWhileUpSideDown() override { return m_hpLostWhileUpSideDown; }
  void setHpLostWhileDamageFromWater(float value) override { m_hpLostWhileDamageFromWater = value; }
  float getHpLostWhileDamageFromWater() override { return m_hpLostWhileDamageFromWater; }
  void setCollided() override { m_collidedThisTick = true; }
  void setCanBeRepairedAndDestroyed(bool on) override { m_canBeRepairedAndDestroyed = on; }
  bool getCanBeRepairedAndDestroyed() override { return m_canBeRepairedAndDestroyed; }
  bool isInWater() override;
  void setReferenceHeight(float height) override { m_referenceHeight = height; }
  float getReferenceHeight() override { return m_referenceHeight; }
  void setDeepWaterLevel(float level) override { m_deepWaterLevel = level; }
  float getDeepWaterLevel() override { return m_deepWaterLevel; }
  void setHpLostWhileDamageFromDeepWater(float value) override { m_hpLostWhileDamageFromDeepWater = value; }
  float getHpLostWhileDamageFromDeepWater() override { return m_hpLostWhileDamageFromDeepWater; }
  void setDamageFromDeepWater(bool on) override { m_damageFromDeepWater = on; }
  bool getDamageFromDeepWater() override { return m_damageFromDeepWater; }
  void setDeepWaterDamageDelay(float seconds) override { m_deepWaterDamageDelay = m_deepWaterTimer = seconds; }
  float getDeepWaterDamageDelay() override { return m_deepWaterTimer; }
  void addRecentCollider(IObject* object) override;
  IObject* const* getRecentColliders() override { return m_colliders; }
  void clearRecentColliders() override { m_head = m_tail = 0; }
  bool isRecentCollider(IObject* object) override;
  void setSpareHeight(float height) override { m_spareHeight = height; }
  float getSpareHeight() override { return m_spareHeight; }
  void setExplosionDamage(float value) override { m_explosionDamage = value; }
  float getExplosionDamage() override { return m_explosionDamage; }

 private:
  explicit Armor(const ArmorEffectTable* effects) : m_effectTable(effects) {}
  ~Armor() = default;

  void changeHitPoints(float newValue);
  void switchDestroyedLevel(bool destroyed);
  void sendEvent(int32_t event);
  // The per-tick parts of update.
  void updateWaterState();
  void applyEnvironmentDamage(IGameServer& server, float tickTime);
  bool isUpsideDown();
  int32_t damageLevel();
  void updateEffects();
  void ageMemories(float tickTime);

  int32_t m_refCount = 1;
  int32_t m_lastContactMaterial = -1;
  int32_t m_lastLowContactMaterial = -1;
  bool m_inWater = false;
  bool m_waterContact = false;
  int32_t m_lastAttacker = -1;
  int32_t m_attackerDetail = 0;
  Vec3 m_lastHitVector;
  float m_referenceHeight = -1.0f;
  float m_attackerTimer = 0.0f;
  bool m_attackerFlag = true;
  IObject* m_owner = nullptr;
  float m_hitPoints = 10.0f;
  float m_maxHitPoints = 10.0f;
  int32_t m_userValue = 0;
  float m_damageMod = 1.0f;
  float m_angleMod = 0.0f;
  float m_speedMod = 0.05f;
  const ArmorEffectGroup* m_currentEffectGroup = nullptr;
  IObject* m_colliders[c_recentColliderCount] = {};
  float m_colliderShares[c_recentColliderCount] = {};
  int m_head = 0;
  int m_tail = 0;
  float m_spareHeight = -1.0f;
  bool m_damageFromWater = false;
  float m_waterTimer = 0.0f;
  float m_secondAccumulator = 0.0f;
  float m_waterDamageDelay = 0.0f;
  float m_criticalDamage = 0.0f;
  bool m_changingHitPoints = false;
  float m_explosionRadius = 0.0f;
  int32_t m_explosionMaterial = 0;
  float m_explosionDamage = 0.0f;
  float m_explosionForce = 0.0f;
  float m_explosionForceMod = 0.0f;
  float m_explosionForceMax = 0.0f;
  bool m_destroyed = false;
  bool m_critical = false;
  float m_spareValue = 0.0f;
  float m_hpLostWhileCriticalDamage = 1.0f;
  float m_hpLostWhileUpSideDown = 1.0f;
  float m_hpLostWhileDamageFromWater = 1.0f;
  bool m_destroyedEffectsShown = false;
  bool m_collidedThisTick = false;
  bool m_canBeRepairedAndDestroyed = true;
  bool m_inDeepWater = false;
  float m_hpLostWhileDamageFromDeepWater = 1.0f;
  bool m_damageFromDeepWater = false;
  float m_deepWaterTimer = 0.0f;
  float m_deepWaterDamageDelay = 0.0f;
  float m_deepWaterLevel = 0.0f;
  const ArmorEffectTable* m_effectTable;
  int32_t m_effectObjectIds[c_maxEffectObjects] = {};
  int32_t m_effectCount = 0;
};

bool createArmorPool();
void releaseArmorPool();

}  // namespace orka::tes2::world
