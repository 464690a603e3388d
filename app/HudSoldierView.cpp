#include "app/HudSoldierView.h"

#include "engine/world/IObject.h"
#include "engine/world/IObjectTemplate.h"
#include "game/objects/FireArms.h"
#include "game/objects/KitPart.h"
#include "game/objects/KsSoldier.h"
#include "game/templates/ActiveKitPartTemplate.h"
#include "game/templates/FireArmsTemplate.h"
#include "game/templates/GameTemplateKinds.h"

namespace orka::ks {

void HudItemView::reset(tes2::world::IObject* item) {
  m_item = item;
  m_fireArms = dynamic_cast<FireArmsImpl*>(item);
  const FireArmsTemplate* t = m_fireArms ? m_fireArms->getFireArmsTemplate() : nullptr;
  if (!t) {
    m_fireArms = nullptr;
    return;
  }
  m_look.magSize = t->magSize;
  m_look.numOfMag = t->numOfMag;
  m_look.crossHairType = static_cast<int32_t>(t->crossHairType);
  m_look.crossHairIcon = t->crossHairIcon;
  m_look.scopeIcon = t->scopeIcon;
  m_look.sightIcon = t->sightIcon;
  m_look.sniperSight = t->sniperSight;
  m_look.hudAmmoType = static_cast<int32_t>(t->hudAmmoType);
  m_look.ammoIcon = t->ammoIcon;
  m_look.ammoBar = t->ammoBar;
  m_look.ammoBarFill = t->ammoBarFill;
  m_look.ammoBarSize = t->ammoBarSize;
  m_look.ammoBarPosX = t->ammoBarPosX;
  m_look.ammoBarPosY = t->ammoBarPosY;
  m_look.ammoBarTextPosX = t->ammoBarTextPosX;
  m_look.ammoBarTextPosY = t->ammoBarTextPosY;
  m_look.hasMag = t->hasMag;
}

std::vector<int32_t> HudItemView::getMagazines() {
  // A weapon that shares another's magazines shows those.
  return m_fireArms ? m_fireArms->getMagazineOwner()->getMagazines() : std::vector<int32_t>{};
}

float HudItemView::getDeviation() { return m_fireArms ? m_fireArms->getDeviation() : 0.0f; }

float HudItemView::getHeat() { return m_fireArms ? m_fireArms->getHeat() : 0.0f; }

const HudFireArmTemplate* HudItemView::getHudTemplate() { return m_fireArms ? &m_look : nullptr; }

int32_t HudItemView::getTemplateId() {
  tes2::world::IObjectTemplate* t = m_item ? m_item->getTemplate() : nullptr;
  return t ? t->getId() : -1;
}

bool HudItemView::isHandFireArm() {
  tes2::world::IObjectTemplate* t = m_item ? m_item->getTemplate() : nullptr;
  return t && t->getClassId() == CLSID_HandFireArmsTemplate;
}

bool HudSoldierView::reset(tes2::world::IObject* object) {
  m_soldier = object ? soldierObjectOf(object) : nullptr;
  return m_soldier != nullptr;
}

IHudItem* HudSoldierView::viewItem(HudItemView& view, tes2::world::IObject* item) {
  if (!item) return nullptr;
  view.reset(item);
  return &view;
}

IHudItem* HudSoldierView::getActiveItem() {
  return m_soldier ? viewItem(m_active, m_soldier->getItem(m_soldier->activeItem)) : nullptr;
}

IHudItem* HudSoldierView::getItem(int32_t slot) {
  return m_soldier ? viewItem(m_slot, m_soldier->getItem(slot)) : nullptr;
}

float HudSoldierView::getMedicProgress() { return m_soldier ? m_soldier->medicalProgress : -1.0f; }

// The shown value lingers a moment after each repair step.
float HudSoldierView::getRepairProgress() { return m_soldier ? m_soldier->repairProgressShown : -1.0f; }

bool HudSoldierView::getRocketPackCharge(float& charge) {
  if (!m_soldier) return false;
  for (tes2::world::IObject* object : m_soldier->activeKitParts) {
    auto* part = dynamic_cast<ActiveKitPartImpl*>(object);
    const ActiveKitPartTemplate* t = part ? part->activeTemplate() : nullptr;
    if (!t || part->getMode() == ActiveKitPartImpl::SwitchedOff) continue;
    const tes2::Vec3 push = t->activeAcceleration + t->passiveAcceleration;
    if (push.x == 0.0f && push.y == 0.0f && push.z == 0.0f) continue;
    charge = part->getHeat();
    return true;
  }
  return false;
}

}  // namespace orka::ks
