#include "menus/AmmoPage.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <numeric>
#include <vector>

#include "glyx/StringData.h"
#include "menus/HudFireArm.h"
#include "menus/PrimaryAmmoPage.h"

namespace orka::ks {
namespace {

int32_t clampToInt(int64_t value) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

AmmoPage::AmmoPage(PrimaryAmmoPage* primary) : m_primary(primary) {}

bool AmmoPage::registerData() {
  if (!m_system) return true;
  glyx::System& system = *m_system;
  registerIntData(system, &m_numberOfWeaponIcons, "NumberOfWeaponIcons", c_path);
  registerIntData(system, &m_primaryAmmoText, "PrimaryAmmoText", c_path);
  registerIntData(system, &m_primaryAmmoBar, "PrimaryAmmoBar", c_path);
  registerBoolData(system, &m_redrawPrimaryAmmo, "RedrawPrimaryAmmo", c_path);
  registerIntData(system, &m_secondaryAmmo, "SecondaryAmmo", c_path);
  registerIntData(system, &m_secondaryAmmoText, "SecondaryAmmoText", c_path);
  registerIntData(system, &m_maxSecondaryAmmo, "MaxSecondaryAmmo", c_path);
  registerIntData(system, &m_secondaryAmmoBar, "SecondaryAmmoBar", c_path);
  registerBoolData(system, &m_redrawSecondaryAmmo, "RedrawSecondaryAmmo", c_path);
  registerBoolData(system, &m_unlimitedPrimaryAmmo, "UnlimitedPrimaryAmmo", c_path);
  registerBoolData(system, &m_unlimitedSecondaryAmmo, "UnlimitedSecondaryAmmo", c_path);
  m_primaryIconData = registerStringData(system, m_primaryIcon, "PrimaryAmmoIcon", c_path);
  m_secondaryIconData = registerStringData(system, m_secondaryIcon, "SecondaryAmmoIcon", c_path);
  return true;
}

void AmmoPage::updateFromWeapon(IHudFireArm& weapon, bool primary) {
  const std::vector<int32_t> magazines = weapon.getMagazines();
  const HudFireArmTemplate* look = weapon.getHudTemplate();
  int32_t current = 0, maximum = 0, total = 0;
  if (!magazines.empty()) {
    current = magazines.front();
    // Script values: the product and the sum may leave the int range.
    maximum = look ? clampToInt(int64_t{look->numOfMag} * look->magSize) : 0;
    total = clampToInt(std::accumulate(magazines.begin(), magazines.end(), int64_t{0}));
  }
  // An empty list gives -1: the weapon has not even a current magazine.
  const int32_t spare = clampToInt(static_cast<int64_t>(magazines.size()) - 1);
  const bool unlimited = current == -1 || maximum == -1;
  if (primary) {
    m_primaryAmmoText = current;
    m_unlimitedPrimaryAmmo = unlimited;
    if (m_primary) m_primary->set(total, maximum, spare);
  } else {
    m_maxSecondaryAmmo = maximum;
    m_secondaryAmmo = total;
    m_secondaryAmmoText = current;
    m_unlimitedSecondaryAmmo = unlimited;
  }
}

bool AmmoPage::requestRedraw() {
  m_redrawPrimaryAmmo = true;
  m_redrawSecondaryAmmo = true;
  return true;
}

void AmmoPage::setPrimaryIcon(const std::string& name) {
  if (name == m_primaryIcon) return;
  m_primaryIcon = name;
  if (m_system) menus::setDataString(*m_system, m_primaryIconData, name);
  m_redrawPrimaryAmmo = true;
}

void AmmoPage::setSecondaryIcon(const std::string& name) {
  if (name == m_secondaryIcon) return;
  m_secondaryIcon = name;
  if (m_system) menus::setDataString(*m_system, m_secondaryIconData, name);
  m_redrawSecondaryAmmo = true;
}

void AmmoPage::setLayout(int32_t weaponIcons, int32_t primaryBar, int32_t secondaryBar) {
  m_numberOfWeaponIcons = weaponIcons;
  m_primaryAmmoBar = primaryBar;
  m_secondaryAmmoBar = secondaryBar;
}

}  // namespace orka::ks
