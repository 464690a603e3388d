#include "menus/OverheatPage.h"

#include "menus/HudFireArm.h"

namespace orka::ks {

bool OverheatPage::registerData() {
  if (!m_system) return true;
  registerFloatData(*m_system, &m_overHeat, "OverHeat", c_path);
  registerIntData(*m_system, &m_showRecover, "ShowRecover", c_path);
  registerFloatData(*m_system, &m_recover, "Recover", c_path);
  return true;
}

void OverheatPage::setWeaponHeat(IHudFireArm& weapon) { m_overHeat = weapon.getHeat(); }

void OverheatPage::setRecover(int32_t kind, float value) {
  m_showRecover = kind;
  m_recover = value;
}

}  // namespace orka::ks
