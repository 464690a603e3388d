#pragma once
// The soldier page's view of the game's soldier and of the items he carries:
// the fire arms values the HUD reads, the medic and repair progress and the
// rocket pack's charge. One view serves one question at a time. Main thread only.
#include <cstdint>

#include "menus/SoldierPage.h"

namespace orka::tes2::world {
class IObject;
}

namespace orka::ks {

class FireArmsImpl;
class KsSoldierImpl;

// Any carried object; the fire arms values are there only for fire arms.
class HudItemView final : public IHudItem {
 public:
  // Null: an item without values.
  void reset(tes2::world::IObject* item);

  std::vector<int32_t> getMagazines() override;
  float getDeviation() override;
  float getHeat() override;
  const HudFireArmTemplate* getHudTemplate() override;
  int32_t getTemplateId() override;
  bool isHandFireArm() override;

 private:
  tes2::world::IObject* m_item = nullptr;
  FireArmsImpl* m_fireArms = nullptr;
  HudFireArmTemplate m_look;
};

class HudSoldierView final : public IHudSoldier {
 public:
  // False (and the view empty) when the object is none or no soldier.
  bool reset(tes2::world::IObject* object);

  IHudItem* getActiveItem() override;
  IHudItem* getItem(int32_t slot) override;
  float getMedicProgress() override;
  float getRepairProgress() override;
  bool getRocketPackCharge(float& charge) override;

 private:
  IHudItem* viewItem(HudItemView& view, tes2::world::IObject* item);

  KsSoldierImpl* m_soldier = nullptr;
  HudItemView m_active;
  HudItemView m_slot;
};

}  // namespace orka::ks
