#include "menus/PrimaryAmmoPage.h"

namespace orka::ks {

bool PrimaryAmmoPage::registerData() {
  if (!m_system) return true;
  registerIntData(*m_system, &m_primaryAmmo, "PrimaryAmmo", c_path);
  registerIntData(*m_system, &m_maxPrimaryAmmo, "MaxPrimaryAmmo", c_path);
  registerIntData(*m_system, &m_primaryMag, "PrimaryMag", c_path);
  return true;
}

void PrimaryAmmoPage::set(int32_t shots, int32_t maximum, int32_t magazines) {
  m_primaryAmmo = shots;
  m_maxPrimaryAmmo = maximum;
  m_primaryMag = magazines;
}

}  // namespace orka::ks
