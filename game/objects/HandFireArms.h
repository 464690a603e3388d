#pragma once
// HandFireArms: a fire arm a soldier carries as an item. On top of the fire
// arm it is filed in an item slot, raised and put away, takes aim deviation
// from the carrying soldier's movement scaled by his stance, recharges a
// charge weapon for the time it was put away and tells its owner when its
// ammunition rises.
#include <cstddef>
#include <cstdint>

#include "game/objects/FireArms.h"
#include "game/objects/ItemPart.h"

namespace orka::ks {

class HandFireArmsTemplate;

class HandFireArmsImpl : public FireArmsImpl {
 public:
  // From the hand fire arms pool; null ("mem err" logged) while it does not exist.
  static void* operator new(std::size_t size) noexcept;
  static void operator delete(void* block) noexcept;

  tes2::IBase* queryInterface(tes2::InterfaceId iid) override;

  float getDeviationModifier() override;
  void updateDeviation(bool misc) override;
  void onAmmoChanged() override;

  // The item interface.
  void pickUp(tes2::world::IPlayer* player, tes2::world::IObject* holder);
  void drop(tes2::world::IPlayer* player, tes2::world::IObject* holder);
  void setOwnerId(int32_t id) { m_ownerId = id; }
  int32_t getOwnerId() const { return m_ownerId; }
  void setItemType(int32_t type) { m_itemType = type; }
  int32_t getItemType() const { return m_itemType; }
  bool activate();
  void deactivate();
  int32_t getItemIndex();
  bool isSelectable() { return canFire(); }

  bool isActive() const { return m_active; }
  float getTurnDeviation() const { return m_turnDeviation; }
  float getSpeedDeviation() const { return m_speedDeviation; }
  float getMiscDeviation() const { return m_miscDeviation; }
  IItem* itemPart() { return &m_part; }

 protected:
  explicit HandFireArmsImpl(tes2::world::IObjectTemplate* objectTemplate);
  ~HandFireArmsImpl() override = default;

 private:
  HandFireArmsTemplate* handTemplate() const;
  // The carrying soldier (the root), or null.
  tes2::world::IObject* carryingSoldier();

  ItemPart<HandFireArmsImpl> m_part{*this};
  HandFireArmsTemplate* m_handTemplate = nullptr;
  int32_t m_ownerId = -1;
  int32_t m_itemType = -1;
  bool m_active = false;
  float m_turnDeviation = 0.0f;
  float m_speedDeviation = 0.0f;
  float m_miscDeviation = 0.0f;
  double m_timePutAway = 0.0;
};

using HandFireArms = tes2::world::ObjectShell<HandFireArmsImpl, tes2::world::CLSID_PlayerObject>;

tes2::world::BlockPool& handFireArmsPool();
// The high-resolution counter in seconds: when a weapon was put away.
double systemSeconds();

}  // namespace orka::ks
