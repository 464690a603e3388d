#pragma once
// An in-game page factory that makes this folder's real pages and leaves the
// other places empty; it keeps typed pointers to what it made.
#include <memory>

#include "menus/AmmoPage.h"
#include "menus/CrossHairPage.h"
#include "menus/OverheatPage.h"
#include "menus/PageManagers.h"
#include "menus/PrimaryAmmoPage.h"
#include "menus/SoldierAmmoPage.h"
#include "menus/WeaponPage.h"

namespace orka::ks::testing {

class HudPagesFactory : public menus::IInGamePageFactory {
 public:
  explicit HudPagesFactory(IWeaponPageHost* weaponHost = nullptr) : m_weaponHost(weaponHost) {}

  std::unique_ptr<menus::IHudPage> createPrimaryAmmoPage() override { return keep(primary); }
  std::unique_ptr<menus::IAmmoPage> createSoldierAmmoPage() override { return keep(soldierAmmo, primary); }
  std::unique_ptr<menus::IAmmoPage> createAmmoPage() override { return keep(ammo, primary); }
  std::unique_ptr<menus::ICrossHairPage> createCrossHairPage() override { return keep(crossHair); }
  std::unique_ptr<menus::IHudPage> createOverheatPage() override { return keep(overheat); }
  std::unique_ptr<menus::IHudPage> createWeaponPage() override { return keep(weapon, m_weaponHost); }

  PrimaryAmmoPage* primary = nullptr;
  SoldierAmmoPage* soldierAmmo = nullptr;
  AmmoPage* ammo = nullptr;
  CrossHairPage* crossHair = nullptr;
  OverheatPage* overheat = nullptr;
  WeaponPage* weapon = nullptr;

 private:
  template <class Page, class... Arguments>
  std::unique_ptr<Page> keep(Page*& out, Arguments... arguments) {
    auto page = std::make_unique<Page>(arguments...);
    out = page.get();
    return page;
  }

  IWeaponPageHost* m_weaponHost;
};

}  // namespace orka::ks::testing
