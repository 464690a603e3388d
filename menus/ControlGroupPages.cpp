#include "menus/ControlGroupPages.h"

#include "menus/ControlsOptionsPage.h"

namespace orka::menus {

ControlGroupPage::ControlGroupPage(ControlsOptionsPage* controlsPage, const Traits& traits)
    : m_controlsPage(controlsPage), m_traits(traits), m_mouseSensitivity(traits.initialSensitivity) {}

bool ControlGroupPage::registerData() {
  if (!m_system) return true;
  registerFloatData(*m_system, &m_sensitivitySlider, m_traits.sensitivityData, m_traits.path);
  if (m_traits.invertData) registerBoolData(*m_system, &m_mouseInvert, m_traits.invertData, m_traits.path);
  if (m_traits.keyboardData)
    registerFloatData(*m_system, &m_keyboardSensitivity, m_traits.keyboardData, m_traits.path);
  return true;
}

bool ControlGroupPage::registerFunctions() { return true; }

bool ControlGroupPage::save() { return true; }

bool ControlGroupPage::load() { return true; }

bool ControlGroupPage::restoreDefaults() { return true; }

void ControlGroupPage::setMouseSensitivity(float value) {
  m_mouseSensitivity = value;
  if (m_sensitivitySlider == -1.0f) m_sensitivitySlider = value;
}

std::string ControlGroupPage::fileText() { return {}; }

void ControlGroupPage::readAndRun(const std::string&, bool) {}

void ControlGroupPage::loadFrom(const std::string&) {}

CommonControlsPage::CommonControlsPage(ControlsOptionsPage* controlsPage)
    : ControlGroupPage(controlsPage, {ControlsOptionsPage::c_groupCommon, "Options/Controls/Common",
                                      "Controls/Common.con", "Common", "MenuMouseSensitivity", nullptr, nullptr,
                                      0.2f}) {}
bool CommonControlsPage::save() { return ControlGroupPage::save(); }
void CommonControlsPage::writeCommonPlayerInput(std::vector<std::string>&) {}
void CommonControlsPage::writeLines(std::vector<std::string>&) {}
void CommonControlsPage::readLine(const std::string&) {}

InfantryControlsPage::InfantryControlsPage(ControlsOptionsPage* controlsPage)
    : ControlGroupPage(controlsPage, {ControlsOptionsPage::c_groupInfantry, "Options/Controls/Infantry",
                                      "Controls/Infantry.con", "Infantry", "InfMouseSensitivity", "InfMouseInvert",
                                      nullptr, 0.5f}) {}
void InfantryControlsPage::writeLines(std::vector<std::string>&) {}
void InfantryControlsPage::readLine(const std::string&) {}

LandSeaControlsPage::LandSeaControlsPage(ControlsOptionsPage* controlsPage)
    : ControlGroupPage(controlsPage, {ControlsOptionsPage::c_groupLandSea, "Options/Controls/LandSea",
                                      "Controls/Land.con", "LandSea", "LandSeaMouseSensitivity",
                                      "LandSeaMouseInvert", "LandSeaKeyboardSensitivity", 0.5f}) {}
void LandSeaControlsPage::writeLines(std::vector<std::string>&) {}
void LandSeaControlsPage::readLine(const std::string&) {}

AirControlsPage::AirControlsPage(ControlsOptionsPage* controlsPage)
    : ControlGroupPage(controlsPage, {ControlsOptionsPage::c_groupAir, "Options/Controls/Air", "Controls/Air.con",
                                      "Air", "AirMouseSensitivity", "AirMouseInvert", "AirKeyboardSensitivity",
                                      0.5f}) {}
void AirControlsPage::writeLines(std::vector<std::string>&) {}
void AirControlsPage::readLine(const std::string&) {}
void AirControlsPage::loadFrom(const std::string&) {}

}  // namespace orka::menus
