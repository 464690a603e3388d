#include "menus/ReloadTimePage.h"

namespace orka::ks {

bool ReloadTimePage::registerData() {
  if (!m_system) return true;
  registerFloatData(*m_system, &m_reloadTime, "ReloadTime", c_path);
  registerFloatData(*m_system, &m_reloadTimeSecondary, "ReloadTimeSecondary", c_path);
  return true;
}

void ReloadTimePage::hide() { setReloadTimes(0.0f, 0.0f); }

void ReloadTimePage::setReloadTimes(float primary, float secondary) {
  m_reloadTime = primary;
  m_reloadTimeSecondary = secondary;
}

}  // namespace orka::ks
