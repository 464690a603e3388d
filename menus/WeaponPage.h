#pragma once
// The soldier's weapon selection under "Weapon": a row of the kit's weapon
// pictures in which the next and previous item keys move a highlight, fire
// confirms and a time-out (counted by the menu file) closes the row; a direct
// item key opens the row briefly on the new item. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "menus/HudPage.h"

namespace orka::glyx {
class StringData;
}

namespace orka::ks {

// What the weapon page reaches outside the menus: the local player, the
// menu's sounds and the application's input counters.
class IWeaponPageHost {
 public:
  virtual ~IWeaponPageHost() = default;
  // A local player exists and controls his own soldier.
  virtual bool isLocalPlayerOnFoot() = 0;
  // The menu's selection sound (trigger 1).
  virtual void playSelectSound() = 0;
  // The menu's second selection sound (trigger 2), on an item switch.
  virtual void playItemSwitchSound() = 0;
  // The application's remembered active item of the local soldier.
  virtual void setActiveItem(int32_t item) = 0;
  // The application's fire-suppression counter.
  virtual void setFireSuppression(int32_t count) = 0;
};

class WeaponPage : public HudPage {
 public:
  static constexpr const char* c_path = "Weapon";
  static constexpr const char* c_iconPath = "Weapon/Icon";
  static constexpr int32_t c_icons = 10;
  static constexpr float c_browseTimeOut = 3.0f;
  static constexpr float c_switchTimeOut = 1.5f;
  // Slots with an item key the input step can press (1 to 6).
  static constexpr int32_t c_itemKeys = 6;

  // host: not owned; null: no local player, no sounds.
  explicit WeaponPage(IWeaponPageHost* host);

  // The selection state, then "WeaponIcon1" .. "WeaponIcon10" under "Weapon/Icon"; true.
  bool registerData() override;

  // The kit's weapon pictures in slot order; the first ten are published.
  void setWeaponIcons(const std::vector<std::string>& names);
  // Browsing: nothing unless the page shows and the local player is on foot.
  void selectNext();
  void selectPrevious();
  // The local soldier made item n active (the row's choice or a direct key).
  void onItemEnabled(int32_t item);
  // Closes an open row and holds the fire button off for one input step.
  void close();
  // The frame's time counts the open row's time-out; the row closes when it runs out.
  void advanceTimeOut(float frameTime);
  // The row takes the fire and alternative fire presses (it was opened by browsing).
  bool capturesFire() const { return m_selectingWeapon && !m_openedByItemChange; }
  // A captured fire press: the item held, an empty slot or one without an
  // item key closes the row and answers 0; else the slot whose item key the
  // input step presses.
  int32_t confirm(int32_t heldItem);

  int32_t getWeaponSelect() const { return m_weaponSelect; }
  int32_t getActiveWeapon() const { return m_activeWeapon; }
  bool isSelectingWeapon() const { return m_selectingWeapon; }
  bool isOpenedByItemChange() const { return m_openedByItemChange; }
  int32_t getNumberOfItems() const { return m_numberOfItems; }
  float getCurrentWeaponTimeOut() const { return m_currentWeaponTimeOut; }
  float getWeaponTimeOut() const { return m_weaponTimeOut; }
  const std::string& getWeaponIcon(int32_t slot) const;

 private:
  bool canBrowse();
  void startBrowsing();

  IWeaponPageHost* m_host;
  int32_t m_weaponSelect = 1;
  int32_t m_activeWeapon = 2;
  bool m_selectingWeapon = false;
  bool m_openedByItemChange = false;
  int32_t m_numberOfItems = 0;
  float m_currentWeaponTimeOut = 0.0f;
  float m_weaponTimeOut = 0.0f;
  std::array<std::string, c_icons> m_icons;
  std::array<glyx::StringData*, c_icons> m_iconData{};
};

}  // namespace orka::ks
