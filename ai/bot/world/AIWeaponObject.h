#pragma once
// The AI's data of one weapon, kept by the weapon object as its component
// 9990004: the weapon template it was made from and the weapon it wraps. A
// live weapon gets an AIWeaponObject, which answers from the fire arm at each
// call; the other sides' armament knowledge keeps AIWeaponSnapshots, copies of
// the fire arm's state refreshed on request.
#include <cstdint>
#include <memory>
#include <vector>

#include "ai/utils/MemoryPool.h"
#include "engine/core/IBase.h"
#include "engine/core/Mat4.h"
#include "engine/core/RefCounted.h"
#include "engine/core/Vec.h"
#include "game/objects/SoldierServices.h"

namespace orka::tes2::world {
class IObject;
}

namespace orka::ks {
class FireArmsImpl;
}

namespace orka::ks::ai {

class AIWeaponTemplate;

class AIWeaponData : public tes2::RefCounted<AIComponent> {
 public:
  ~AIWeaponData() override;
  // 1 and 9990004 answer the data itself.
  tes2::IBase* queryInterface(tes2::InterfaceId id) override;
  // The fire arm started: the weapon listens to its shots and measures its projectile.
  void objectStarted(tes2::world::IObject* /*object*/) override { start(); }
  void setTeam(int32_t /*team*/) override {}
  void onWeaponsChanged() override {}

  AIWeaponTemplate& getTemplate() const { return m_template; }
  tes2::world::IObject* getWeapon() const { return m_weapon; }
  virtual bool isLive() const = 0;
  // 0: a weapon.
  int32_t getKind() const { return 0; }

  // Registers the use listener once and fills the weapon template's values
  // from the projectile when they are not filled yet.
  void start();
  // A snapshot copies the fire arm's state; true.
  virtual bool refresh() { return true; }
  virtual int32_t getAmmunition() const;
  // -1 when the fire arm reports a negative ammunition count.
  virtual int32_t getMagazineCount() const;
  virtual std::vector<int32_t> getMagazines() const;
  virtual tes2::Mat4 getTransform() const;
  virtual tes2::Vec3 getPosition() const;
  // The fire arm's heat (0 cold, 1 overheated); 0 without a fire arm. The
  // plans' hysteresis condition and weapon wrapper read it.
  virtual float getStateValue() const;
  // The fire arm reloads by itself; false without a fire arm.
  virtual bool reloadsItself() const;
  // Seconds from one shot to the next (0 unknown).
  float getShotInterval() const;
  // The fire arm heats up as it fires; false without a fire arm.
  virtual bool canOverheat() const;
  // Selected, loaded and neither reloading, cooling down nor between shots;
  // false without a fire arm.
  bool isReadyToFire() const;
  // While on, the fire arm's shots launch no projectile: the AI decides them.
  void setShotsResolvedByAI(bool on);
  // The fire arm is in the cycle of a shot; false without a fire arm.
  bool isFiring() const;
  // Whether a shot waits for the AI's decision, taken once: one the arm fired
  // without a projectile since the last decision, or, with the trigger held,
  // one whose fire delay runs (its launch is then not decided again).
  bool takeShotToDecide(bool triggerHeld);
  bool isFirearm(const tes2::world::IObject* object) const { return object && object == m_weapon; }
  bool isSameWeapon(const AIWeaponData& other) const { return other.getKind() == 0 && other.m_weapon == m_weapon; }

  float getLastUseTime() const { return m_lastUseTime; }
  // At the AI clock's time.
  void markUsed();
  // The fire arm fired: used now, and a shot without a projectile waits for the AI.
  void onShot();
  // Hands the fire arm the whole shots of fraction x the full load, keeping
  // the fractional rest for the next call; answers the shots given.
  int32_t addAmmunition(float fraction);
  float getAmmunitionCarry() const { return m_carry; }
  // The deviation the fire arm is told to aim with, from the bot's skill, the
  // time its aim last changed and a situation factor; answers it.
  float setDeviation(float skill, float time, float factor);
  bool hasUseListener() const { return m_useListener != nullptr; }

 protected:
  AIWeaponData(tes2::world::IObject* weapon, AIWeaponTemplate& weaponTemplate);
  FireArmsImpl* firearm() const;

 private:
  class UseListener;
  void measureProjectile();

  AIWeaponTemplate& m_template;
  // A registry's weapon template, held while the data lives.
  AIWeaponTemplate* m_heldTemplate;
  tes2::world::IObject* m_weapon;
  // The weapon as a fire arm, once found (the bots ask every step). Looked
  // for again while not found: the data is made while its weapon is.
  mutable FireArmsImpl* m_firearm = nullptr;
  std::unique_ptr<UseListener> m_useListener;
  float m_lastUseTime = -1.0f;
  int32_t m_shotsToDecide = 0;
  bool m_delayedShotDecided = false;
  float m_carry = 0.0f;
};

class AIWeaponObject final : public AIWeaponData, public PooledObject<AIWeaponObject, 20> {
 public:
  using PooledObject<AIWeaponObject, 20>::operator new;
  using PooledObject<AIWeaponObject, 20>::operator delete;
  AIWeaponObject(tes2::world::IObject* weapon, AIWeaponTemplate& weaponTemplate)
      : AIWeaponData(weapon, weaponTemplate) {}
  bool isLive() const override { return true; }
};

class AIWeaponSnapshot final : public AIWeaponData, public PooledObject<AIWeaponSnapshot, 20> {
 public:
  using PooledObject<AIWeaponSnapshot, 20>::operator new;
  using PooledObject<AIWeaponSnapshot, 20>::operator delete;
  AIWeaponSnapshot(tes2::world::IObject* weapon, AIWeaponTemplate& weaponTemplate)
      : AIWeaponData(weapon, weaponTemplate) {}
  bool isLive() const override { return false; }

  // A fire arm without ammunition leaves the stored magazines as they were.
  bool refresh() override;
  int32_t getAmmunition() const override { return int32_t(m_ammunition); }
  int32_t getMagazineCount() const override { return int32_t(m_magazines.size()); }
  std::vector<int32_t> getMagazines() const override { return m_magazines; }
  tes2::Mat4 getTransform() const override { return m_transform; }
  tes2::Vec3 getPosition() const override { return m_position; }

 private:
  tes2::Vec3 m_position;
  tes2::Mat4 m_transform;
  float m_ammunition = 0.0f;
  std::vector<int32_t> m_magazines;
};

}  // namespace orka::ks::ai
