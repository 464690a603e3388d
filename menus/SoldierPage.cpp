#include "menus/SoldierPage.h"

#include <vector>

#include "glyx/StringData.h"
#include "menus/CrossHairPage.h"
#include "menus/OverheatPage.h"
#include "menus/SoldierAmmoPage.h"

namespace orka::ks {

namespace {

// Items without fire arms values set the shared pages to their neutral looks.
const HudFireArmTemplate& lookOf(IHudItem& item) {
  static const HudFireArmTemplate c_none;
  const HudFireArmTemplate* look = item.getHudTemplate();
  return look ? *look : c_none;
}

}  // namespace

SoldierPage::SoldierPage(SoldierAmmoPage* ammo, CrossHairPage* crossHair, OverheatPage* overheat,
                         ISoldierPageHost* host)
    : m_ammo(ammo), m_crossHair(crossHair), m_overheat(overheat), m_host(host) {}

bool SoldierPage::registerData() {
  if (!m_system) return true;
  glyx::System& system = *m_system;
  registerIntData(system, &m_pose, "SoldierPose", c_path);
  registerVisible("ShowSoldierIcon", c_path);
  registerFloatData(system, &m_hitPoints, "SoldierHitPoints", c_path);
  registerFloatData(system, &m_maxHitPoints, "SoldierMaxHitPoints", c_path);
  m_iconData = registerStringData(system, m_icon, "SoldierIcon", c_path);
  m_healthBarIconData = registerStringData(system, m_healthBarIcon, "SoldierHealthBarIcon", c_path);
  m_healthBarFullIconData = registerStringData(system, m_healthBarFullIcon, "SoldierHealthBarFullIcon", c_path);
  return true;
}

void SoldierPage::setPoseIcon(int32_t pose, const std::string& icon) {
  m_pose = pose;
  setText(m_iconData, m_icon, icon);
  if (pose == 0) m_standingIcon = icon;
}

void SoldierPage::setHealthBarIcons(const std::string& bar, const std::string& fullBar) {
  setText(m_healthBarIconData, m_healthBarIcon, bar);
  setText(m_healthBarFullIconData, m_healthBarFullIcon, fullBar);
}

void SoldierPage::setHitPoints(float hitPoints, float maximum) {
  m_hitPoints = hitPoints;
  m_maxHitPoints = maximum;
}

void SoldierPage::setCrossHairValue(int32_t value) {
  if (m_crossHair) m_crossHair->setCrossHairValue(value);
}

bool SoldierPage::flagAmmoPage() { return m_ammo ? m_ammo->flagPage() : false; }

void SoldierPage::setText(glyx::StringData* data, std::string& copy, const std::string& text) {
  copy = text;
  if (m_system && data) menus::setDataString(*m_system, data, text);
}

void SoldierPage::update(tes2::world::IObject* object) {
  if (!object || !m_host) return;
  if (IHudSoldier* soldier = m_host->viewSoldier(object)) updateFromSoldier(*soldier);
}

void SoldierPage::showKitItemAmmo(IHudItem& item) {
  const std::vector<int32_t> magazines = item.getMagazines();
  const HudFireArmTemplate& look = lookOf(item);
  int32_t shots = 0;
  if (look.numOfMag == -1 || (!magazines.empty() && magazines.front() == -1)) {
    shots = -1;
  } else {
    for (int32_t magazine : magazines) shots += magazine;
  }
  if (m_ammo) m_ammo->setPrimaryAmmo(shots, look.magSize, 0);
}

void SoldierPage::updateFromSoldier(IHudSoldier& soldier) {
  IHudItem* item = soldier.getActiveItem();
  if (!item) return;
  const HudFireArmTemplate& look = lookOf(*item);
  if (m_ammo) m_ammo->setFromTemplate(look);
  if (m_crossHair) m_crossHair->setFromTemplate(look);

  const int32_t templateId = item->getTemplateId();
  const std::array<int32_t, 5> kitItems = m_host ? m_host->getPickupTemplateIds() : std::array<int32_t, 5>{};
  bool kitItem = false;
  // Ids below 0 stand for kit items the level does not have.
  for (int32_t id : kitItems) kitItem = kitItem || (id >= 0 && id == templateId);
  constexpr int32_t c_detonator = 4;

  if (kitItem) {
    if (m_overheat) {
      m_overheat->hide();
      m_overheat->setWeaponHeat(*item);
    }
    IHudItem* counted = item;
    if (templateId == kitItems[c_detonator])
      if (IHudItem* charges = soldier.getItem(c_explosiveSlot)) counted = charges;
    showKitItemAmmo(*counted);
    if (m_overheat) {
      const float medic = soldier.getMedicProgress();
      const float repair = soldier.getRepairProgress();
      if (medic >= 0.0f)
        m_overheat->setRecover(c_medicRecover, medic);
      else if (repair >= 0.0f)
        m_overheat->setRecover(c_repairRecover, repair);
      else
        m_overheat->hide();
    }
  } else if (item->isHandFireArm()) {
    if (m_overheat) {
      m_overheat->hide();
      m_overheat->setWeaponHeat(*item);
    }
    if (m_ammo) m_ammo->updateFromWeapon(*item);
    if (m_crossHair) m_crossHair->setDeviation(item->getDeviation());
  } else if (m_overheat) {
    m_overheat->hide();
  }

  float charge = 0.0f;
  if (m_overheat && m_overheat->getShowRecover() == 0 && soldier.getRocketPackCharge(charge))
    m_overheat->setRecover(c_rocketPackRecover, charge);
}

}  // namespace orka::ks
