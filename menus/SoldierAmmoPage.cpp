#include "menus/SoldierAmmoPage.h"

#include <vector>

#include "glyx/StringData.h"
#include "menus/HudFireArm.h"
#include "menus/PrimaryAmmoPage.h"

namespace orka::ks {

SoldierAmmoPage::SoldierAmmoPage(PrimaryAmmoPage* primary) : m_primary(primary) {}

bool SoldierAmmoPage::registerData() {
  if (!m_system) return true;
  glyx::System& system = *m_system;
  registerIntData(system, &m_ammoType, "AmmoType", c_path);
  registerIntData(system, &m_posX, "SoldierAmmoPosX", c_layoutPath);
  registerIntData(system, &m_posY, "SoldierAmmoPosY", c_layoutPath);
  registerIntData(system, &m_textPosX, "SoldierAmmoTextPosX", c_layoutPath);
  registerIntData(system, &m_textPosY, "SoldierAmmoTextPosY", c_layoutPath);
  registerIntData(system, &m_barSize, "SoldierAmmoBarSize", c_layoutPath);
  registerBoolData(system, &m_hasMag, "SoldierAmmoHasMag", c_layoutPath);
  m_barData = registerStringData(system, m_bar, "SoldierAmmoBar", c_layoutPath);
  m_barFillData = registerStringData(system, m_barFill, "SoldierAmmoBarFill", c_layoutPath);
  m_iconData = registerStringData(system, m_icon, "SoldierAmmoIcon", c_layoutPath);
  return true;
}

void SoldierAmmoPage::setFromTemplate(const HudFireArmTemplate& weaponTemplate) {
  m_ammoType = weaponTemplate.hudAmmoType;
  m_bar = weaponTemplate.ammoBar;
  m_barFill = weaponTemplate.ammoBarFill;
  m_icon = weaponTemplate.ammoIcon;
  if (m_system) {
    menus::setDataString(*m_system, m_barData, m_bar);
    menus::setDataString(*m_system, m_barFillData, m_barFill);
    menus::setDataString(*m_system, m_iconData, m_icon);
  }
  m_barSize = weaponTemplate.ammoBarSize;
  m_posX = weaponTemplate.ammoBarPosX;
  m_posY = weaponTemplate.ammoBarPosY;
  m_textPosX = weaponTemplate.ammoBarTextPosX;
  m_textPosY = weaponTemplate.ammoBarTextPosY;
  m_hasMag = weaponTemplate.hasMag;
}

void SoldierAmmoPage::updateFromWeapon(IHudFireArm& weapon) {
  const std::vector<int32_t> magazines = weapon.getMagazines();
  const HudFireArmTemplate* look = weapon.getHudTemplate();
  // Without a magazine the display shows an empty weapon rather than a stale one.
  const int32_t current = magazines.empty() ? 0 : magazines.front();
  const int32_t spare = magazines.empty() ? 0 : static_cast<int32_t>(magazines.size()) - 1;
  setPrimaryAmmo(current, look ? look->magSize : 0, spare);
}

void SoldierAmmoPage::setPrimaryAmmo(int32_t shots, int32_t maximum, int32_t magazines) {
  if (m_primary) m_primary->set(shots, maximum, magazines);
}

}  // namespace orka::ks
