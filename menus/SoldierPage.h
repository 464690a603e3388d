#pragma once
// The HUD of a soldier on foot under "Soldier": the stance picture, the health
// bar with the kit's bar pictures, and, through the pages it shares with the
// vehicle page, the ammunition of the item in hand, the cross-hair and the
// heat or recovery bar. The in-game status step feeds it every frame while the
// local player controls a soldier. Main thread only.
#include <array>
#include <cstdint>
#include <string>

#include "menus/HudFireArm.h"
#include "menus/HudPage.h"

namespace orka::glyx {
class StringData;
}

namespace orka::ks {

class CrossHairPage;
class OverheatPage;
class SoldierAmmoPage;

// An item a soldier carries, as the soldier page reads it. Items without fire
// arms values answer null for their template.
class IHudItem : public IHudFireArm {
 public:
  virtual int32_t getTemplateId() = 0;
  // The item's template is a hand fire arm's.
  virtual bool isHandFireArm() = 0;
};

// A soldier as the soldier page reads it; the views it hands out live until
// the next question.
class IHudSoldier {
 public:
  virtual ~IHudSoldier() = default;
  // The item at the active index; null when the hands are empty.
  virtual IHudItem* getActiveItem() = 0;
  // The item in that slot; null when the slot is empty.
  virtual IHudItem* getItem(int32_t slot) = 0;
  // -1 while the soldier is not healing, repairing.
  virtual float getMedicProgress() = 0;
  virtual float getRepairProgress() = 0;
  // The charge of the first active kit part, in list order, that is not
  // switched off and pushes (a rocket pack); false when there is none.
  virtual bool getRocketPackCharge(float& charge) = 0;
};

// What the page reaches outside the menus.
class ISoldierPageHost {
 public:
  virtual ~ISoldierPageHost() = default;
  // The soldier behind the object; null when the object is none or no soldier.
  virtual IHudSoldier* viewSoldier(tes2::world::IObject* object) = 0;
  // The menu host's kit-item template ids in its order (medic pack, explosive
  // pack, land mine, repair pack, detonator); below 0: not there.
  virtual std::array<int32_t, 5> getPickupTemplateIds() = 0;
};

class SoldierPage : public HudPage, public menus::ISoldierPage {
 public:
  static constexpr const char* c_path = "Soldier";
  // The slot the explosive pack's charges sit in while the detonator is held.
  static constexpr int32_t c_explosiveSlot = 4;
  // Recovery bar kinds.
  static constexpr int32_t c_medicRecover = 1, c_repairRecover = 2, c_rocketPackRecover = 3;

  // Not owned; a null page or host leaves its part out.
  SoldierPage(SoldierAmmoPage* ammo, CrossHairPage* crossHair, OverheatPage* overheat, ISoldierPageHost* host);

  bool registerData() override;
  void update(tes2::world::IObject* object) override;
  // The per-frame update from a soldier's view.
  void updateFromSoldier(IHudSoldier& soldier);

  // ---- menus::ISoldierPage ----
  void setPoseIcon(int32_t pose, const std::string& icon) override;
  void resetPoseIcon() override { setPoseIcon(0, m_standingIcon); }
  bool hasPoseIcon() override { return !m_icon.empty(); }
  void setHealthBarIcons(const std::string& bar, const std::string& fullBar) override;
  void setHitPoints(float hitPoints, float maximum) override;
  void setCrossHairValue(int32_t value) override;
  bool flagAmmoPage() override;

  int32_t getSoldierPose() const { return m_pose; }
  float getHitPoints() const { return m_hitPoints; }
  float getMaxHitPoints() const { return m_maxHitPoints; }
  const std::string& getSoldierIcon() const { return m_icon; }
  const std::string& getStandingIcon() const { return m_standingIcon; }
  const std::string& getHealthBarIcon() const { return m_healthBarIcon; }
  const std::string& getHealthBarFullIcon() const { return m_healthBarFullIcon; }

 private:
  void setText(glyx::StringData* data, std::string& copy, const std::string& text);
  // The item's counters as a kit item shows them: all its shots, or -1 unlimited.
  void showKitItemAmmo(IHudItem& item);

  SoldierAmmoPage* m_ammo;
  CrossHairPage* m_crossHair;
  OverheatPage* m_overheat;
  ISoldierPageHost* m_host;
  int32_t m_pose = 0;
  float m_hitPoints = 1.0f;
  float m_maxHitPoints = 1.0f;
  std::string m_icon;
  std::string m_healthBarIcon;
  std::string m_healthBarFullIcon;
  std::string m_standingIcon;
  glyx::StringData* m_iconData = nullptr;
  glyx::StringData* m_healthBarIconData = nullptr;
  glyx::StringData* m_healthBarFullIconData = nullptr;
};

}  // namespace orka::ks
