#pragma once
// The vehicle side of the ammunition display under "Ammo": the primary and
// the secondary weapon's counters, bars, pictures and redraw flags. The
// primary counters go to the shared primary ammunition page. Main thread only.
#include <cstdint>
#include <string>

#include "menus/HudPage.h"

namespace orka::glyx {
class StringData;
}

namespace orka::ks {

class IHudFireArm;
class PrimaryAmmoPage;

class AmmoPage : public HudPage, public menus::IAmmoPage {
 public:
  static constexpr const char* c_path = "Ammo";

  // primary: not owned; null leaves the primary counters alone.
  explicit AmmoPage(PrimaryAmmoPage* primary);

  bool registerData() override;
  void show() override {}
  void hide() override {}

  // Counters of the primary (else the secondary) weapon from its magazines.
  void updateFromWeapon(IHudFireArm& weapon, bool primary);
  // Both redraw flags; true.
  bool requestRedraw();
  // A new picture also asks for that side's redraw; the same one does nothing.
  void setPrimaryIcon(const std::string& name);
  void setSecondaryIcon(const std::string& name);
  // The vehicle template's layout ("NumberOfWeaponIcons" and the two AmmoBar kinds).
  void setLayout(int32_t weaponIcons, int32_t primaryBar, int32_t secondaryBar);

  // ---- the managers' face ----
  // The icon value and the ammunition flag are kept for the menu host; the
  // menu file does not read them.
  void setIconValue(int32_t value) override { m_iconValue = value; }
  int32_t getIconValue() override { return m_iconValue; }
  void setAmmoFlag(bool flag) override { m_ammoFlag = flag; }
  bool getAmmoFlag() override { return m_ammoFlag; }
  bool flagPage() override { return requestRedraw(); }

  int32_t getPrimaryAmmoText() const { return m_primaryAmmoText; }
  int32_t getSecondaryAmmo() const { return m_secondaryAmmo; }
  int32_t getSecondaryAmmoText() const { return m_secondaryAmmoText; }
  int32_t getMaxSecondaryAmmo() const { return m_maxSecondaryAmmo; }
  bool isUnlimitedPrimaryAmmo() const { return m_unlimitedPrimaryAmmo; }
  bool isUnlimitedSecondaryAmmo() const { return m_unlimitedSecondaryAmmo; }
  bool getRedrawPrimaryAmmo() const { return m_redrawPrimaryAmmo; }
  bool getRedrawSecondaryAmmo() const { return m_redrawSecondaryAmmo; }
  void clearRedraw() { m_redrawPrimaryAmmo = m_redrawSecondaryAmmo = false; }

 private:
  PrimaryAmmoPage* m_primary;
  int32_t m_numberOfWeaponIcons = 0;
  int32_t m_primaryAmmoBar = 0;
  int32_t m_primaryAmmoText = 0;
  bool m_redrawPrimaryAmmo = false;
  int32_t m_secondaryAmmo = 0;
  int32_t m_secondaryAmmoBar = 0;
  int32_t m_secondaryAmmoText = 0;
  int32_t m_maxSecondaryAmmo = 0;
  bool m_redrawSecondaryAmmo = false;
  bool m_unlimitedPrimaryAmmo = false;
  bool m_unlimitedSecondaryAmmo = false;
  std::string m_primaryIcon;
  std::string m_secondaryIcon;
  glyx::StringData* m_primaryIconData = nullptr;
  glyx::StringData* m_secondaryIconData = nullptr;
  int32_t m_iconValue = 0;
  bool m_ammoFlag = false;
};

}  // namespace orka::ks
