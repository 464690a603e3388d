#pragma once
// The soldier's ammunition display: its kind and layout come from the hand
// weapon's template ("AmmoType" under "Ammo", the rest under
// "Ammo/SoldierAmmo"); the counters go to the shared primary ammunition page.
// Main thread only.
#include <cstdint>
#include <string>

#include "menus/HudPage.h"

namespace orka::glyx {
class StringData;
}

namespace orka::ks {

class IHudFireArm;
struct HudFireArmTemplate;
class PrimaryAmmoPage;

class SoldierAmmoPage : public HudPage, public menus::IAmmoPage {
 public:
  static constexpr const char* c_path = "Ammo";
  static constexpr const char* c_layoutPath = "Ammo/SoldierAmmo";

  // primary: not owned; null leaves the counters alone.
  explicit SoldierAmmoPage(PrimaryAmmoPage* primary);

  bool registerData() override;
  void show() override {}
  void hide() override {}

  // Kind, pictures (set every call), position, text position, bar size and magazine flag.
  void setFromTemplate(const HudFireArmTemplate& weaponTemplate);
  // The current magazine, the magazine size and the spare magazines.
  void updateFromWeapon(IHudFireArm& weapon);
  // A kit item's counters.
  void setPrimaryAmmo(int32_t shots, int32_t maximum, int32_t magazines);

  // ---- the managers' face (kept for the menu host; the menu file does not read them) ----
  void setIconValue(int32_t value) override { m_iconValue = value; }
  int32_t getIconValue() override { return m_iconValue; }
  void setAmmoFlag(bool flag) override { m_ammoFlag = flag; }
  bool getAmmoFlag() override { return m_ammoFlag; }
  // The soldier's display has no redraw flags.
  bool flagPage() override { return true; }

  int32_t getAmmoType() const { return m_ammoType; }
  const std::string& getBarPicture() const { return m_bar; }
  const std::string& getBarFillPicture() const { return m_barFill; }
  const std::string& getIcon() const { return m_icon; }

 private:
  PrimaryAmmoPage* m_primary;
  int32_t m_ammoType = 0;
  std::string m_bar;
  std::string m_barFill;
  std::string m_icon;
  glyx::StringData* m_barData = nullptr;
  glyx::StringData* m_barFillData = nullptr;
  glyx::StringData* m_iconData = nullptr;
  int32_t m_posX = 0;
  int32_t m_posY = 0;
  int32_t m_textPosX = 0;
  int32_t m_textPosY = 0;
  int32_t m_barSize = 0;
  bool m_hasMag = false;
  int32_t m_iconValue = 0;
  bool m_ammoFlag = false;
};

}  // namespace orka::ks
