#include "menus/HudPage.h"

namespace orka::ks {

bool HudPage::registerVisible(const std::string& name, const std::string& path) {
  if (!m_system) return false;
  return registerBoolData(*m_system, &m_visible, name, path);
}

}  // namespace orka::ks
