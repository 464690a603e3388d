#include "menus/CrossHairPage.h"

#include "glyx/StringData.h"
#include "menus/HudFireArm.h"

namespace orka::ks {

namespace {

// A picture that cannot be made ends the registration without a box.
glyx::StringData* registerPicture(glyx::System& system, const std::string& text, const char* name) {
  if (menus::allocationFails(name)) return nullptr;
  return registerStringData(system, text, name, CrossHairPage::c_path);
}

}  // namespace

CrossHairPage::CrossHairPage() { m_visible = true; }

bool CrossHairPage::registerData() {
  if (!m_system) return true;
  glyx::System& system = *m_system;
  registerBoolData(system, &m_sniperSight, "SniperSight", c_path);
  if (!(m_scopeIconData = registerPicture(system, m_scopeIcon, "ScopeIcon"))) return false;
  if (!(m_sightIconData = registerPicture(system, m_sightIcon, "SightIcon"))) return false;
  registerIntData(system, &m_scopeIndex, "ScopeIndex", c_path);
  registerFloatData(system, &m_radius, "Radius", c_path);
  registerFloatData(system, &m_deviation, "Deviation", c_path);
  registerVisible("ShowCrossHair", c_path);
  registerIntData(system, &m_crossHairType, "CrossHairType", c_path);
  if (!(m_iconData = registerPicture(system, m_icon, "CrossHairIcon"))) return false;
  registerBoolData(system, &m_showCenterPoint, "ShowCenterPoint", c_path);
  return true;
}

void CrossHairPage::setFromTemplate(const HudFireArmTemplate& weaponTemplate) {
  m_crossHairType = weaponTemplate.crossHairType;
  setPicture(m_iconData, m_icon, weaponTemplate.crossHairIcon);
  setPicture(m_scopeIconData, m_scopeIcon, weaponTemplate.scopeIcon);
  setPicture(m_sightIconData, m_sightIcon, weaponTemplate.sightIcon);
  m_sniperSight = weaponTemplate.sniperSight;
}

void CrossHairPage::setIcon(const std::string& name) { setPicture(m_iconData, m_icon, name); }

void CrossHairPage::setDeviation(float deviation) {
  m_radius = deviation * m_radiusScale;
  m_deviation = deviation * m_deviationScale;
}

void CrossHairPage::setPicture(glyx::StringData* data, std::string& copy, const std::string& name) {
  copy = name;
  if (m_system) menus::setDataString(*m_system, data, name);
}

}  // namespace orka::ks
