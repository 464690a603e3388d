#pragma once
// The AI's data of one weapon, kept by the weapon object as its component
// 9990004: the weapon template it was made from and the weapon it wraps. A
// live weapon gets an AIWeaponObject, a copy made for inspection an
// AIWeaponSnapshot.
#include "ai/utils/MemoryPool.h"
#include "engine/core/IBase.h"
#include "engine/core/RefCounted.h"

namespace orka::tes2::world {
class IObject;
}

namespace orka::ks::ai {

class AIWeaponTemplate;

class AIWeaponData : public tes2::RefCounted<tes2::IBase> {
 public:
  // 1 and 9990004 answer the data itself.
  tes2::IBase* queryInterface(tes2::InterfaceId id) override;
  AIWeaponTemplate& getTemplate() const { return m_template; }
  tes2::world::IObject* getWeapon() const { return m_weapon; }
  virtual bool isLive() const = 0;

 protected:
  AIWeaponData(tes2::world::IObject* weapon, AIWeaponTemplate& weaponTemplate)
      : m_template(weaponTemplate), m_weapon(weapon) {}

 private:
  AIWeaponTemplate& m_template;
  tes2::world::IObject* m_weapon;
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
};

}  // namespace orka::ks::ai
