#include "menus/ControlGroupPages.h"

#include "engine/core/Debug.h"
#include "engine/input/DefaultControlMaps.h"
#include "menus/ControlMapLines.h"
#include "menus/ControlsOptionsPage.h"
#include "menus/SettingsFiles.h"

namespace orka::menus {

namespace {

namespace io = tes2::io;

// The game inputs every Common file binds the same way, after the player's own.
constexpr const char* c_fixedGameLines[] = {
    "ControlMap.addAxisToAxisMapping c_GIMouseLookX IDFMouse IDAxis_0 0",
    "ControlMap.addAxisToAxisMapping c_GIMouseLookY IDFMouse IDAxis_1 0",
    "ControlMap.addButtonToTriggerMapping c_GIOk IDFMouse IDButton_0 c_CMPushAndHold",
    "ControlMap.addKeyToTriggerMapping c_GIEscape IDFKeyboard IDKey_Escape c_CMNonRepetive",
    "ControlMap.addKeyToTriggerMapping c_GITab IDFKeyboard IDKey_Tab c_CMNonRepetive",
    "ControlMap.addKeyToTriggerMapping c_GIEnter IDFKeyboard IDKey_Enter c_CMNonRepetive",
    "ControlMap.addKeyToTriggerMapping c_GIDelete IDFKeyboard IDKey_Delete c_CMNonRepetive",
    "ControlMap.addKeyToTriggerMapping c_GIUp IDFKeyboard IDKey_ArrowUp c_CMNonRepetive",
    "ControlMap.addKeyToTriggerMapping c_GIDown IDFKeyboard IDKey_ArrowDown c_CMNonRepetive",
    "ControlMap.addKeyToTriggerMapping c_GILeft IDFKeyboard IDKey_ArrowLeft c_CMNonRepetive",
    "ControlMap.addKeyToTriggerMapping c_GIRight IDFKeyboard IDKey_ArrowRight c_CMNonRepetive",
    "ControlMap.addKeyToTriggerMapping c_GIBack IDFKeyboard IDKey_Backspace c_CMNonRepetive",
    "ControlMap.addAxisToTriggerMapping c_GIMouseWheelUp c_GIMouseWheelDown IDFMouse IDAxis_2",
    "ControlMap.addKeyToTriggerMapping c_GIMenu IDFKeyboard IDKey_Escape c_CMNonRepetive",
    "ControlMap.addKeyToTriggerMapping c_GIToggleConsole IDFKeyboard IDKey_Grave c_CMNonRepetive",
    "ControlMap.addKeyToTriggerMapping c_GIScript1 IDFKeyboard IDKey_F1 c_CMNonRepetive",
    "ControlMap.addKeyToTriggerMapping c_GIScript2 IDFKeyboard IDKey_F2 c_CMNonRepetive",
    "ControlMap.addKeyToTriggerMapping c_GIScript3 IDFKeyboard IDKey_F3 c_CMNonRepetive",
    "ControlMap.addKeyToTriggerMapping c_GIScript4 IDFKeyboard IDKey_F4 c_CMNonRepetive",
    "ControlMap.addKeyToTriggerMapping c_GIPageUp IDFKeyboard IDKey_PageUp c_CMNonRepetive",
    "ControlMap.addKeyToTriggerMapping c_GIPageDown IDFKeyboard IDKey_PageDown c_CMNonRepetive",
    "ControlMap.addKeyToTriggerMapping c_GIRightShift IDFKeyboard IDKey_RightShift c_CMPushAndHold",
    "ControlMap.addKeyToTriggerMapping c_GILeftShift IDFKeyboard IDKey_LeftShift c_CMPushAndHold",
    // Right Ctrl does not repeat: the console's line editing uses it.
    "ControlMap.addKeyToTriggerMapping c_GIRightCtrl IDFKeyboard IDKey_RightCtrl c_CMNonRepetive",
    "ControlMap.addKeyToTriggerMapping c_GILeftCtrl IDFKeyboard IDKey_LeftCtrl c_CMPushAndHold",
    "ControlMap.addKeyToTriggerMapping c_GIRightAlt IDFKeyboard IDKey_RightAlt c_CMPushAndHold",
    "ControlMap.addKeyToTriggerMapping c_GILeftAlt IDFKeyboard IDKey_LeftAlt c_CMPushAndHold",
};
static_assert(std::size(c_fixedGameLines) == 27);

constexpr const char* c_mouseLookLines[] = {
    "ControlMap.addAxisToAxisMapping c_PIMouseLookX IDFMouse IDAxis_0 0\n",
    "ControlMap.addAxisToAxisMapping c_PIMouseLookY IDFMouse IDAxis_1 0\n",
};

void add(std::vector<std::string>& lines, const std::string& line) { lines.push_back(line + "\n"); }

// "%f" and "%d" as the files carry them, whatever the process's locale.
std::string valueLine(const char* command, float value) {
  SettingsText text;
  text.format("%s %f", command, static_cast<double>(value));
  return text.text();
}

std::string flagLine(const char* command, bool value) { return std::string(command) + (value ? " 1\n" : " 0\n"); }

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line;
  return text;
}

}  // namespace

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

bool ControlGroupPage::registerFunctions() {
  if (!m_system) return true;
  const std::string group = m_traits.functionName;
  const std::string path = m_traits.path;
  registerPageFunction<ControlGroupPage>(*m_system, "Save" + group + "Controls", this, &ControlGroupPage::save, path);
  registerPageFunction<ControlGroupPage>(*m_system, "Load" + group + "Controls", this, &ControlGroupPage::load, path);
  registerPageFunction<ControlGroupPage>(*m_system, "Reset" + group + "Controls", this, &ControlGroupPage::reset,
                                         path);
  registerPageFunction<ControlGroupPage>(*m_system, "Default" + group + "Controls", this,
                                         &ControlGroupPage::restoreDefaults, path);
  return true;
}

void ControlGroupPage::setMouseSensitivity(float value) {
  m_mouseSensitivity = value;
  if (m_sensitivitySlider == -1.0f) m_sensitivitySlider = value;
}

void ControlGroupPage::takeSliderValue() {
  // An unset slider (-1.0) would write -1 and turn the mouse round: the
  // sensitivity in effect stays and the slider takes it.
  setMouseSensitivity(m_sensitivitySlider == -1.0f ? m_mouseSensitivity : m_sensitivitySlider);
}

std::string ControlGroupPage::fileText() {
  std::vector<std::string> lines;
  writeLines(lines);
  return joined(lines);
}

bool ControlGroupPage::save() {
  const SettingsFiles files = m_controlsPage->settingsFiles();
  const int32_t outcome = files.save(m_controlsPage->profiles(), SettingsKind::Controls, m_traits.fileName,
                                     std::string(), [this] { return fileText(); }, false);
  if (outcome != c_confirmSaved) {
    ORKA_LOG(tes2::DTError) << "Control file " << m_traits.fileName << " was not saved";
    return false;
  }
  load();
  return true;
}

bool ControlGroupPage::load() {
  m_controlsPage->clearGroupBindings(m_traits.group);
  loadFrom(m_controlsPage->profiles().getProfileName());
  return true;
}

void ControlGroupPage::loadFrom(const std::string& profile) { readAndRun(profile, true); }

void ControlGroupPage::readAndRun(const std::string& profile, bool runWhenMissing) {
  const SettingsFiles files = m_controlsPage->settingsFiles();
  const std::string relative = SettingsFiles::profilePath(profile, m_traits.fileName);
  const std::optional<std::string> text = SettingsFiles::readFile(files.getWritableFile(relative));
  if (text) {
    size_t start = 0;
    while (start < text->size()) {
      size_t end = text->find('\n', start);
      if (end == std::string::npos) end = text->size();
      std::string line = text->substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty()) readLine(line);
      start = end + 1;
    }
    m_controlsPage->updateConflicts();
  } else {
    ORKA_LOG(tes2::DTWarning) << "Control file " << relative << " did not open";
  }
  if (text || runWhenMissing) files.runFile(relative);
}

bool ControlGroupPage::restoreDefaults() {
  m_sensitivitySlider = -1.0f;
  const SettingsFiles files = m_controlsPage->settingsFiles();
  SettingsText pointer;
  pointer.line(std::string("rem ** ") + c_defaultProfile + " **");
  pointer.line(std::string("run Profiles/") + c_defaultProfile + "/" + m_traits.fileName);
  if (!files.writeFile(SettingsFiles::pointerFile(SettingsKind::Controls), pointer.text())) return true;
  // The "Default" profile's file is read by its path: selecting that profile
  // and back would run the profile page's selection inside a load.
  m_controlsPage->clearGroupBindings(m_traits.group);
  loadFrom(c_defaultProfile);
  save();
  return true;
}

// ---- Common ----

CommonControlsPage::CommonControlsPage(ControlsOptionsPage* controlsPage)
    : ControlGroupPage(controlsPage, {ControlsOptionsPage::c_groupCommon, "Options/Controls/Common",
                                      "Controls/Common.con", "Common", "MenuMouseSensitivity", nullptr, nullptr,
                                      0.2f}) {}

bool CommonControlsPage::save() {
  if (!ControlGroupPage::save()) return false;
  // The vehicle files carry the common lines too.
  bool all = m_controlsPage->saveInfantryControls();
  all = m_controlsPage->saveLandSeaControls() && all;
  all = m_controlsPage->saveAirControls() && all;
  return all;
}

void CommonControlsPage::writeCommonPlayerInput(std::vector<std::string>& lines) {
  writeControlMapLines(lines, *m_controlsPage, io::defaultCommonInputTableSize, io::defaultCommonInputTable, 0);
  add(lines, "ControlMap.addKeysToAxisMapping c_PICameraX IDFKeyboard IDKey_Numpad6 IDKey_Numpad4");
  add(lines, "ControlMap.addKeysToAxisMapping c_PICameraY IDFKeyboard IDKey_Numpad8 IDKey_Numpad2");
}

void CommonControlsPage::writeLines(std::vector<std::string>& lines) {
  add(lines, "rem *** Controlmaps ***");
  add(lines, "");
  add(lines, "rem *** Game Input ***");
  add(lines, std::string("ControlMap.create ") + ControlsOptionsPage::c_gameControlMap);
  writeControlMapLines(lines, *m_controlsPage, io::defaultGameInputTableSize, io::defaultGameInputTable, 0);
  for (const char* line : c_fixedGameLines) add(lines, line);
  add(lines, "");
  add(lines, "rem *** Additional variables***");
  takeSliderValue();
  lines.push_back(valueLine("game.setCommonMouseSensitivity", m_mouseSensitivity));
  add(lines, "");
  add(lines, "rem *** Common Player Input ***");
  add(lines, std::string("ControlMap.create ") + ControlsOptionsPage::c_playerControlMap);
  writeCommonPlayerInput(lines);
  add(lines, "");
  add(lines, "rem *** Run User defined control map file ***");
  add(lines, "run User.con");
}

void CommonControlsPage::readLine(const std::string& line) {
  if (readControlMapLine(line, io::defaultGameInputTableSize, io::defaultGameInputTable, true, *m_controlsPage))
    return;
  readControlMapLine(line, io::defaultCommonInputTableSize, io::defaultCommonInputTable, false, *m_controlsPage);
}

// ---- Infantry ----

InfantryControlsPage::InfantryControlsPage(ControlsOptionsPage* controlsPage)
    : ControlGroupPage(controlsPage, {ControlsOptionsPage::c_groupInfantry, "Options/Controls/Infantry",
                                      "Controls/Infantry.con", "Infantry", "InfMouseSensitivity", "InfMouseInvert",
                                      nullptr, 0.5f}) {}

void InfantryControlsPage::writeLines(std::vector<std::string>& lines) {
  add(lines, "rem *** Controlmaps ***");
  add(lines, "");
  add(lines, "rem *** Player Input ***");
  add(lines, std::string("ControlMap.create ") + ControlsOptionsPage::c_playerControlMap);
  writeControlMapLines(lines, *m_controlsPage, io::defaultInfantryInputTableSize, io::defaultInfantryInputTable, 0);
  for (const char* line : c_mouseLookLines) lines.push_back(line);
  add(lines, "rem *** For free camera ***");
  add(lines, "ControlMap.addKeyToTriggerMapping c_PIRun IDFKeyboard IDKey_LeftCtrl c_CMPushAndHold");
  add(lines, "");
  add(lines, "rem *** Additional variables***");
  takeSliderValue();
  lines.push_back(valueLine("game.setInfMouseSensitivity", m_mouseSensitivity));
  lines.push_back(flagLine("game.setInfMouseInvert", m_mouseInvert));
  add(lines, "");
  add(lines, "rem *** Common Player Input ***");
  m_controlsPage->writeCommonPlayerInput(lines);
}

void InfantryControlsPage::readLine(const std::string& line) {
  readControlMapLine(line, io::defaultInfantryInputTableSize, io::defaultInfantryInputTable, false, *m_controlsPage);
}

// ---- Land/Sea and Air ----

namespace {

// The vehicle files differ in their names only.
void writeVehicleLines(std::vector<std::string>& lines, ControlGroupPage& page, ControlsOptionsPage& controls,
                       const char* controlMap, const DefaultInputRow* table, int tableSize, const char* prefix) {
  add(lines, "rem *** Controlmaps ***");
  add(lines, "");
  add(lines, "rem *** Player Input ***");
  add(lines, std::string("ControlMap.create ") + controlMap);
  writeControlMapLines(lines, controls, tableSize, table, 0);
  for (const char* line : c_mouseLookLines) lines.push_back(line);
  add(lines, "");
  add(lines, "rem *** Additional variables***");
  const std::string game = std::string("game.set") + prefix;
  lines.push_back(valueLine((game + "KeyboardSensitivity").c_str(), page.getKeyboardSensitivity()));
  page.takeSliderValue();
  lines.push_back(valueLine((game + "MouseSensitivity").c_str(), page.getMouseSensitivity()));
  lines.push_back(flagLine((game + "MouseInvert").c_str(), page.getMouseInvert()));
  add(lines, "");
  add(lines, "rem *** Common Player Input ***");
  controls.writeCommonPlayerInput(lines);
}

}  // namespace

LandSeaControlsPage::LandSeaControlsPage(ControlsOptionsPage* controlsPage)
    : ControlGroupPage(controlsPage, {ControlsOptionsPage::c_groupLandSea, "Options/Controls/LandSea",
                                      "Controls/Land.con", "LandSea", "LandSeaMouseSensitivity",
                                      "LandSeaMouseInvert", "LandSeaKeyboardSensitivity", 0.5f}) {}

void LandSeaControlsPage::writeLines(std::vector<std::string>& lines) {
  writeVehicleLines(lines, *this, *m_controlsPage, ControlsOptionsPage::c_landSeaControlMap,
                    io::defaultLandSeaInputTable, io::defaultLandSeaInputTableSize, "LandSea");
}

void LandSeaControlsPage::readLine(const std::string& line) {
  readControlMapLine(line, io::defaultLandSeaInputTableSize, io::defaultLandSeaInputTable, false, *m_controlsPage);
}

AirControlsPage::AirControlsPage(ControlsOptionsPage* controlsPage)
    : ControlGroupPage(controlsPage, {ControlsOptionsPage::c_groupAir, "Options/Controls/Air", "Controls/Air.con",
                                      "Air", "AirMouseSensitivity", "AirMouseInvert", "AirKeyboardSensitivity",
                                      0.5f}) {}

void AirControlsPage::writeLines(std::vector<std::string>& lines) {
  writeVehicleLines(lines, *this, *m_controlsPage, ControlsOptionsPage::c_airControlMap, io::defaultAirInputTable,
                    io::defaultAirInputTableSize, "Air");
}

void AirControlsPage::readLine(const std::string& line) {
  readControlMapLine(line, io::defaultAirInputTableSize, io::defaultAirInputTable, false, *m_controlsPage);
}

void AirControlsPage::loadFrom(const std::string& profile) {
  // By the "Default" file's path: no profile switch inside a load.
  if (profile != c_defaultProfile) readAndRun(c_defaultProfile, false);
  readAndRun(profile, false);
}

}  // namespace orka::menus
