#include "menus/WeaponPage.h"

#include <algorithm>

#include "glyx/StringData.h"
#include "menus/PageManagers.h"

namespace orka::ks {

WeaponPage::WeaponPage(IWeaponPageHost* host) : m_host(host) {}

bool WeaponPage::registerData() {
  if (!m_system) return true;
  glyx::System& system = *m_system;
  registerIntData(system, &m_weaponSelect, "WeaponSelect", c_path);
  registerIntData(system, &m_activeWeapon, "ActiveWeapon", c_path);
  registerBoolData(system, &m_selectingWeapon, "SelectingWeapon", c_path);
  registerVisible("ShowWeaponIcon", c_path);
  registerIntData(system, &m_numberOfItems, "NumberOfItems", c_path);
  registerFloatData(system, &m_currentWeaponTimeOut, "CurrentWeaponTimeOut", c_path);
  registerFloatData(system, &m_weaponTimeOut, "WeaponTimeOut", c_path);
  for (int32_t i = 0; i < c_icons; ++i)
    m_iconData[i] = registerStringData(system, m_icons[i], "WeaponIcon" + std::to_string(i + 1), c_iconPath);
  return true;
}

void WeaponPage::setWeaponIcons(const std::vector<std::string>& names) {
  // Only ten pictures exist in the menu file, so the row never offers more.
  const int32_t count = std::min(static_cast<int32_t>(names.size()), c_icons);
  for (int32_t i = 0; i < count; ++i) {
    if (m_icons[i] == names[i]) continue;
    m_icons[i] = names[i];
    if (m_system) menus::setDataString(*m_system, m_iconData[i], names[i]);
  }
  m_numberOfItems = count;
}

const std::string& WeaponPage::getWeaponIcon(int32_t slot) const {
  static const std::string c_none;
  return slot >= 1 && slot <= c_icons ? m_icons[slot - 1] : c_none;
}

bool WeaponPage::canBrowse() { return m_visible && m_host && m_host->isLocalPlayerOnFoot(); }

void WeaponPage::startBrowsing() {
  if (!m_selectingWeapon) {
    m_selectingWeapon = true;
    m_openedByItemChange = false;
    m_currentWeaponTimeOut = 0.0f;
    m_weaponTimeOut = c_browseTimeOut;
  }
  m_currentWeaponTimeOut = 0.0f;
  m_host->playSelectSound();
}

void WeaponPage::selectNext() {
  if (!canBrowse()) return;
  startBrowsing();
  m_weaponSelect = m_weaponSelect + 1 <= m_numberOfItems ? m_weaponSelect + 1 : 1;
}

void WeaponPage::selectPrevious() {
  if (!canBrowse()) return;
  startBrowsing();
  m_weaponSelect = m_weaponSelect >= 2 ? m_weaponSelect - 1 : m_numberOfItems;
}

void WeaponPage::onItemEnabled(int32_t item) {
  menus::InGameManager* manager = menus::inGameManager();
  if (manager && manager->getAmmoPage()) manager->getAmmoPage()->flagPage();
  m_activeWeapon = item;
  if (m_selectingWeapon) {
    m_selectingWeapon = false;
    m_openedByItemChange = false;
  } else {
    m_weaponSelect = item;
    m_selectingWeapon = true;
    m_openedByItemChange = true;
    m_currentWeaponTimeOut = 0.0f;
    m_weaponTimeOut = c_switchTimeOut;
  }
  if (manager && manager->getCrossHairPage()) manager->getCrossHairPage()->setCrossHairValue(0);
  if (m_host) {
    m_host->setActiveItem(item);
    m_host->playItemSwitchSound();
  }
}

void WeaponPage::close() {
  if (!m_selectingWeapon) return;
  m_selectingWeapon = false;
  m_openedByItemChange = false;
  if (m_host) m_host->setFireSuppression(1);
}

void WeaponPage::advanceTimeOut(float frameTime) {
  if (!m_selectingWeapon) return;
  m_currentWeaponTimeOut += frameTime;
  // Run out without a choice: nothing was confirmed, so fire is not held off.
  if (m_currentWeaponTimeOut >= m_weaponTimeOut) {
    m_selectingWeapon = false;
    m_openedByItemChange = false;
  }
}

int32_t WeaponPage::confirm(int32_t heldItem) {
  if (!capturesFire()) return 0;
  // Nothing to switch to: the row would otherwise stay open until its time-out.
  const bool noItem = m_weaponSelect < 1 || m_weaponSelect > m_numberOfItems || m_weaponSelect > c_itemKeys;
  if (m_weaponSelect == heldItem || noItem) {
    close();
    return 0;
  }
  return m_weaponSelect;
}

}  // namespace orka::ks
