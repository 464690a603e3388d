#include "menus/ControlsOptionsPage.h"

#include "menus/ControlGroupPages.h"
#include "menus/SettingsFiles.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <vector>

#include "engine/core/IBase.h"
#include "engine/core/Localization.h"
#include "engine/input/InputDeviceIds.h"
#include "engine/io/IControlMap.h"
#include "engine/io/IInputDevice.h"
#include "engine/io/IoGlobals.h"
#include "glyx/StringData.h"
#include "menus/InputNames.h"
#include "menus/KsMenu.h"
#include "menus/MenuPage.h"

namespace orka::menus {

namespace {

using namespace tes2::io;

// The group lists; rows 16 and 17 stand in the Infantry and the Land/Sea list.
constexpr int32_t c_commonRows[] = {0, 1, 2, 3, 4, 5, 42, 56, 57, 58, 60, 61, 64, 65, 66, 68, 69, 70, 71, 72, 73, 74, 75, 76};
constexpr int32_t c_infantryRows[] = {6, 7, 8, 9, 10, 11, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 59};
constexpr int32_t c_landSeaRows[] = {26, 27, 28, 29, 30, 31, 34, 35, 36, 37, 38, 39, 40, 62, 16, 17};
constexpr int32_t c_airRows[] = {43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 63, 67, 77, 78, 79};
constexpr int c_commonCount = static_cast<int>(std::size(c_commonRows));

constexpr int32_t c_axisPairs[][2] = {{6, 7}, {8, 9}, {16, 17}, {26, 27}, {28, 29}, {30, 31}, {43, 44}, {45, 46}, {47, 48}, {49, 50}};

template <size_t N>
bool contains(const int32_t (&rows)[N], int32_t row) {
  for (int32_t r : rows)
    if (r == row) return true;
  return false;
}

// The Common list followed by one group's list.
struct CompareList {
  std::vector<int32_t> rows;
};

template <size_t N>
CompareList compareList(const int32_t (&group)[N]) {
  CompareList list;
  list.rows.assign(std::begin(c_commonRows), std::end(c_commonRows));
  list.rows.insert(list.rows.end(), std::begin(group), std::end(group));
  return list;
}

const char* const c_groupPathParts[] = {"", "/Common/", "/Infantry/", "/LandSea/", "/Air/"};

// The keys bound by their own name, in the order they are tested.
constexpr InputDeviceKeys c_namedKeys[] = {
    IDKey_ArrowLeft, IDKey_ArrowRight, IDKey_ArrowUp,   IDKey_ArrowDown,   IDKey_LeftAlt,    IDKey_RightAlt,
    IDKey_LeftShift, IDKey_RightShift, IDKey_LeftCtrl,  IDKey_RightCtrl,   IDKey_F1,         IDKey_F2,
    IDKey_F3,        IDKey_F4,         IDKey_F5,        IDKey_F6,          IDKey_F7,         IDKey_F8,
    IDKey_F9,        IDKey_F10,        IDKey_F11,       IDKey_F12,         IDKey_Tab,        IDKey_PageUp,
    IDKey_PageDown,  IDKey_Insert,     IDKey_Delete,    IDKey_Home,        IDKey_End,        IDKey_Numpad0,
    IDKey_Numpad1,   IDKey_Numpad2,    IDKey_Numpad3,   IDKey_Numpad4,     IDKey_Numpad5,    IDKey_Numpad6,
    IDKey_Numpad7,   IDKey_Numpad8,    IDKey_Numpad9,   IDKey_Multiply,    IDKey_Add,        IDKey_Subtract,
    IDKey_Divide,    IDKey_NumpadComma, IDKey_NumpadEnter, IDKey_Enter,    IDKey_Space,      IDKey_Pause,
    IDKey_Backspace, IDKey_PrintScreen, IDKey_Comma,    IDKey_Period,      IDKey_Slash,      IDKey_Backslash,
    IDKey_Equals,    IDKey_LeftBracket, IDKey_RightBracket, IDKey_Semicolon, IDKey_Minus,    IDKey_Apostrophe,
    IDKey_Decimal,   IDKey_OEM_102,    IDKey_Capital,   IDKey_Numlock,     IDKey_ScrollLock,
};
static_assert(std::size(c_namedKeys) == 65);

constexpr InputDeviceKeys c_lettersAndDigits[] = {
    IDKey_0, IDKey_1, IDKey_2, IDKey_3, IDKey_4, IDKey_5, IDKey_6, IDKey_7, IDKey_8, IDKey_9,
    IDKey_A, IDKey_B, IDKey_C, IDKey_D, IDKey_E, IDKey_F, IDKey_G, IDKey_H, IDKey_I, IDKey_J, IDKey_K, IDKey_L, IDKey_M,
    IDKey_N, IDKey_O, IDKey_P, IDKey_Q, IDKey_R, IDKey_S, IDKey_T, IDKey_U, IDKey_V, IDKey_W, IDKey_X, IDKey_Y, IDKey_Z,
};

constexpr int c_unnamedKey = 255;
constexpr const char* c_illegalButton = "CONFIRMATION_ILLEGAL_BUTTON_ERROR";
// Readings exactly at a threshold do not count.
constexpr float c_axisThreshold = 0.2f;
constexpr float c_wheelThreshold = 1.0f;

bool moved(float value) { return value > c_axisThreshold || value < -c_axisThreshold; }

template <class Device>
Device* deviceOf(int bit, tes2::InterfaceId iid) {
  IInputDeviceManager* manager = g_inputDeviceManager;
  return manager ? tes2::queryAs<Device>(manager->getDevice(bit), iid) : nullptr;
}

}  // namespace

ControlsOptionsPage::ControlsOptionsPage()
    : m_commonPage(std::make_unique<CommonControlsPage>(this)),
      m_airPage(std::make_unique<AirControlsPage>(this)),
      m_infantryPage(std::make_unique<InfantryControlsPage>(this)),
      m_landSeaPage(std::make_unique<LandSeaControlsPage>(this)) {}

ControlsOptionsPage::~ControlsOptionsPage() = default;

void ControlsOptionsPage::setSystem(glyx::System* system) {
  MenuPage::setSystem(system);
  m_commonPage->setSystem(system);
  m_airPage->setSystem(system);
  m_infantryPage->setSystem(system);
  m_landSeaPage->setSystem(system);
}

// ---- whole-page operations ----

bool ControlsOptionsPage::saveAllControls() {
  updateConflicts();
  bool conflict = false;
  for (int32_t row = 0; row < c_controlRowCount; ++row)
    if (m_primaryConflict[row] || m_alternateConflict[row]) conflict = true;
  int32_t outcome = c_confirmConflicts;
  if (!conflict) {
    clearControlMaps();
    // Common saves the other three groups too; each group is still written
    // in turn so that its file follows the common lines just saved.
    const bool written = m_commonPage->save() && m_infantryPage->save() && m_landSeaPage->save() && m_airPage->save();
    outcome = written ? c_confirmControlsSaved : c_confirmControlsNotSaved;
  }
  ISettingsProfileHost& host = profiles();
  if (!host.isProfileViewShown()) host.setConfirmation(outcome);
  if (m_links.refreshRadioPage) m_links.refreshRadioPage();
  return true;
}

bool ControlsOptionsPage::loadAllControls() {
  clearControlMaps();
  m_commonPage->load();
  m_infantryPage->load();
  m_landSeaPage->load();
  m_airPage->load();
  return true;
}

bool ControlsOptionsPage::defaultAllControls() {
  clearControlMaps();
  clearAllBindings();
  m_commonPage->restoreDefaults();
  m_infantryPage->restoreDefaults();
  m_landSeaPage->restoreDefaults();
  m_airPage->restoreDefaults();
  return true;
}

void ControlsOptionsPage::clearGroupBindings(int32_t group) {
  for (int32_t row = 0; row < c_controlRowCount; ++row) {
    if (getRowGroup(row) != group) continue;
    clearCell(row, false);
    clearCell(row, true);
  }
}

void ControlsOptionsPage::clearAllBindings() {
  for (int32_t row = 0; row < c_controlRowCount; ++row) {
    clearCell(row, false);
    clearCell(row, true);
  }
}

void ControlsOptionsPage::clearControlMaps() {
  IControlMapManager* manager = g_controlMapManager;
  if (!manager) return;
  for (const char* name : {c_playerControlMap, c_airControlMap, c_gameControlMap, c_landSeaControlMap}) {
    if (IControlMap* map = manager->getControlMapByName(name)) map->deleteAllMappings();
  }
}

// ---- the mouse ----

void ControlsOptionsPage::applyMouseSettings(bool invert, float sensitivity) {
  auto* mouse = deviceOf<IAxisDevice>(IDFMouse, IID_IAxisDevice);
  if (static_cast<uint8_t>(invert ? 1 : 0) != m_mouseInvertApplied) {
    if (mouse) mouse->setInvertAxis(1, invert);
    m_mouseInvertApplied = invert ? 1 : 0;
  }
  if (sensitivity != m_mouseSensitivityApplied) {
    const float scale = sensitivity * 5.0f + 0.1f;
    if (mouse) {
      mouse->setAxisScale(0, scale);
      mouse->setAxisScale(1, scale);
    }
    m_mouseSensitivityApplied = sensitivity;
  }
}

void ControlsOptionsPage::forceMouseSettings(bool invert, float sensitivity) {
  m_mouseSensitivityApplied = -1.0f;
  applyMouseSettings(invert, sensitivity);
}

void ControlsOptionsPage::applyCommonMouseSettings() { applyMouseSettings(false, getCommonMouseSensitivity()); }
void ControlsOptionsPage::forceCommonMouseSettings() { forceMouseSettings(false, getCommonMouseSensitivity()); }

void ControlsOptionsPage::resetMenuMouse() {
  auto* mouse = deviceOf<IAxisDevice>(IDFMouse, IID_IAxisDevice);
  if (!mouse) return;
  mouse->setInvertAxis(1, false);
  mouse->setAxisScale(0, 1.0f);
  mouse->setAxisScale(1, 1.0f);
}

// ---- the group pages ----

ControlGroupPage* ControlsOptionsPage::getGroupPage(int32_t group) const {
  switch (group) {
    case c_groupCommon: return m_commonPage.get();
    case c_groupInfantry: return m_infantryPage.get();
    case c_groupLandSea: return m_landSeaPage.get();
    case c_groupAir: return m_airPage.get();
    default: return nullptr;
  }
}

void ControlsOptionsPage::resetGroupPages() {
  m_commonPage->resetSensitivitySlider();
  m_airPage->resetSensitivitySlider();
  m_infantryPage->resetSensitivitySlider();
  m_landSeaPage->resetSensitivitySlider();
}

void ControlsOptionsPage::writeCommonPlayerInput(std::vector<std::string>& lines) {
  m_commonPage->writeCommonPlayerInput(lines);
}

bool ControlsOptionsPage::loadCommonControls() { return m_commonPage->load(); }
bool ControlsOptionsPage::loadInfantryControls() { return m_infantryPage->load(); }
bool ControlsOptionsPage::loadLandSeaControls() { return m_landSeaPage->load(); }
bool ControlsOptionsPage::loadAirControls() { return m_airPage->load(); }
bool ControlsOptionsPage::saveInfantryControls() { return m_infantryPage->save(); }
bool ControlsOptionsPage::saveLandSeaControls() { return m_landSeaPage->save(); }
bool ControlsOptionsPage::saveAirControls() { return m_airPage->save(); }

SettingsFiles ControlsOptionsPage::settingsFiles() const {
  return SettingsFiles(m_links.application ? m_links.application : processMenuApplication());
}

ISettingsProfileHost& ControlsOptionsPage::profiles() {
  if (m_links.profiles) return *m_links.profiles;
  // Made once: a save that switches profile reloads the controls, which asks
  // again while the first answer is still in use.
  if (!m_processProfiles) m_processProfiles = std::make_unique<FrontEndProfileHost>(FrontEndProfileHost::current());
  return *m_processProfiles;
}

// ---- group settings ----

float ControlsOptionsPage::getCommonMouseSensitivity() const { return m_commonPage->getMouseSensitivity(); }
void ControlsOptionsPage::setCommonMouseSensitivity(float value) { m_commonPage->setMouseSensitivity(value); }
float ControlsOptionsPage::getInfantryMouseSensitivity() const { return m_infantryPage->getMouseSensitivity(); }
void ControlsOptionsPage::setInfantryMouseSensitivity(float value) { m_infantryPage->setMouseSensitivity(value); }
bool ControlsOptionsPage::getInfantryMouseInvert() const { return m_infantryPage->getMouseInvert(); }
void ControlsOptionsPage::setInfantryMouseInvert(bool invert) { m_infantryPage->setMouseInvert(invert); }
float ControlsOptionsPage::getLandSeaMouseSensitivity() const { return m_landSeaPage->getMouseSensitivity(); }
void ControlsOptionsPage::setLandSeaMouseSensitivity(float value) { m_landSeaPage->setMouseSensitivity(value); }
bool ControlsOptionsPage::getLandSeaMouseInvert() const { return m_landSeaPage->getMouseInvert(); }
void ControlsOptionsPage::setLandSeaMouseInvert(bool invert) { m_landSeaPage->setMouseInvert(invert); }
float ControlsOptionsPage::getLandSeaKeyboardSensitivity() const { return m_landSeaPage->getKeyboardSensitivity(); }
void ControlsOptionsPage::setLandSeaKeyboardSensitivity(float value) { m_landSeaPage->setKeyboardSensitivity(value); }
float ControlsOptionsPage::getAirMouseSensitivity() const { return m_airPage->getMouseSensitivity(); }
void ControlsOptionsPage::setAirMouseSensitivity(float value) { m_airPage->setMouseSensitivity(value); }
bool ControlsOptionsPage::getAirMouseInvert() const { return m_airPage->getMouseInvert(); }
void ControlsOptionsPage::setAirMouseInvert(bool invert) { m_airPage->setMouseInvert(invert); }
float ControlsOptionsPage::getAirKeyboardSensitivity() const { return m_airPage->getKeyboardSensitivity(); }
void ControlsOptionsPage::setAirKeyboardSensitivity(float value) { m_airPage->setKeyboardSensitivity(value); }

int32_t ControlsOptionsPage::getRowGroup(int32_t row) {
  if (contains(c_commonRows, row)) return c_groupCommon;
  if (contains(c_infantryRows, row)) return c_groupInfantry;
  if (contains(c_landSeaRows, row)) return c_groupLandSea;
  if (contains(c_airRows, row)) return c_groupAir;
  return c_groupNone;
}

int32_t ControlsOptionsPage::getAxisPartnerRow(int32_t row) {
  for (const auto& pair : c_axisPairs) {
    if (pair[0] == row) return pair[1];
    if (pair[1] == row) return pair[0];
  }
  return 0;
}

bool ControlsOptionsPage::registerData() {
  glyx::System& system = *m_system;
  const std::string path = c_path;
  registerBoolData(system, &m_waitForKey, "WaitForKey", path);
  registerIntData(system, &m_activeRow, "ActiveKey", path + "/Key");
  registerBoolData(system, &m_alternate, "Alternate", path);
  registerIntData(system, &m_tab, "Tab", path);
  m_conflictTextData = registerWstringData(system, m_conflictText, "ConflictText", path + "/Conflict");
  for (int32_t row = 0; row < c_controlRowCount; ++row) {
    const int32_t group = getRowGroup(row);
    const std::string rowPath = group == c_groupNone ? std::string() : path + c_groupPathParts[group];
    const int number = row + 1;
    m_primaryDisplayData[row] =
        registerWstringData(system, m_rows[row].primary.display, numbered("Key%d", number), rowPath + "Primary");
    m_alternateDisplayData[row] = registerWstringData(system, m_rows[row].alternate.display,
                                                      numbered("AltKey%d", number), rowPath + "Alternate");
    m_primaryConflict[row] = false;
    registerBoolData(system, &m_primaryConflict[row], numbered("Conflict%d", number), rowPath + "PrimaryConflict");
    m_alternateConflict[row] = false;
    registerBoolData(system, &m_alternateConflict[row], numbered("AltConflict%d", number),
                     rowPath + "AlternateConflict");
  }
  m_commonPage->registerData();
  m_airPage->registerData();
  m_infantryPage->registerData();
  m_landSeaPage->registerData();
  return true;
}

bool ControlsOptionsPage::registerFunctions() {
  registerPageFunction(*m_system, "PrimaryMouseButton", this, &ControlsOptionsPage::bindPrimaryMouseButton, c_path);
  registerPageFunction(*m_system, "SaveAllControls", this, &ControlsOptionsPage::saveAllControls, c_path);
  registerPageFunction(*m_system, "LoadAllControls", this, &ControlsOptionsPage::loadAllControls, c_path);
  registerPageFunction(*m_system, "DefaultAllControls", this, &ControlsOptionsPage::defaultAllControls, c_path);
  m_commonPage->registerFunctions();
  m_airPage->registerFunctions();
  m_infantryPage->registerFunctions();
  m_landSeaPage->registerFunctions();
  return true;
}

const ControlRow& ControlsOptionsPage::getControlRow(int row) const {
  static const ControlRow none;
  return validRow(row) ? m_rows[row] : none;
}

void ControlsOptionsPage::placeBinding(int row, const std::u16string& display, const std::string& binding) {
  m_activeRow = row;
  assignCapturedInput(display, binding, false);
}

void ControlsOptionsPage::setAxisInverted(int row, bool alternateColumn, bool inverted) {
  if (validRow(row)) m_rows[row].cell(alternateColumn).axisInverted = inverted ? 1 : 0;
}

bool ControlsOptionsPage::getConflict(int32_t row, bool alternateColumn) const {
  if (!validRow(row)) return false;
  return alternateColumn ? m_alternateConflict[row] : m_primaryConflict[row];
}

std::u16string ControlsOptionsPage::getPrimaryDisplayText(int32_t row) const {
  return validRow(row) ? m_rows[row].primary.display : std::u16string();
}

void ControlsOptionsPage::showErrorText(const std::string& key) {
  if (KsMenu* host = menu()) host->showErrorText(key);
}

void ControlsOptionsPage::setCellText(int32_t row, bool alternateColumn, const std::u16string& text) {
  glyx::WstringData* data = alternateColumn ? m_alternateDisplayData[row] : m_primaryDisplayData[row];
  m_rows[row].cell(alternateColumn).display = m_system ? setDataWstring(*m_system, data, text) : text;
}

void ControlsOptionsPage::clearCell(int32_t row, bool alternateColumn) {
  setCellText(row, alternateColumn, std::u16string());
  m_rows[row].cell(alternateColumn).binding.clear();
}

// ---- assignment ----

void ControlsOptionsPage::assignCapturedInput(const std::u16string& displayText, const std::string& bindingName,
                                              bool keepWaiting) {
  const int32_t row = m_activeRow;
  // The menu may set any number: nothing is written, the wait still ends.
  if (!validRow(row)) {
    if (!keepWaiting) m_waitForKey = false;
    return;
  }
  if (!keepWaiting) {
    // Rebinding one row of an axis pair empties the partner's cell of this column too.
    const int32_t partner = getAxisPartnerRow(row);
    if (partner != 0 && isAxisBinding(m_rows[row].cell(m_alternate).binding)) {
      m_activeRow = partner;
      assignCapturedInput(std::u16string(), std::string(), true);
      m_activeRow = row;
    }
  }
  ControlRow& cells = m_rows[row];
  // An alternate binding exists only beside a primary one.
  const bool alternateColumn = m_alternate && !cells.primary.display.empty();
  setCellText(row, alternateColumn, displayText);
  cells.cell(alternateColumn).binding = bindingName;
  if (cells.alternate.display == cells.primary.display) clearCell(row, true);
  if (!keepWaiting) m_waitForKey = false;
}

bool ControlsOptionsPage::bindPrimaryMouseButton() {
  assignCapturedInput(getInputDisplayName("IDButton_0", c_selectorPlain), "Mouse_IDButton_0", false);
  m_waitForKey = false;
  updateConflicts();
  return true;
}

// ---- capture ----

void ControlsOptionsPage::bindCaptured(const std::string& displayName, int32_t selector, const std::string& binding) {
  assignCapturedInput(getInputDisplayName(displayName, selector), binding, false);
}

void ControlsOptionsPage::bindAxisPair(const std::string& displayName, const std::string& binding,
                                       uint8_t activeInverted, uint8_t partnerInverted, int32_t partnerSelector) {
  const int32_t row = m_activeRow;
  if (!validRow(row)) return;
  const int32_t partner = getAxisPartnerRow(row);
  m_rows[row].cell(m_alternate).axisInverted = activeInverted;
  if (partner == 0) return;
  m_rows[partner].cell(m_alternate).axisInverted = partnerInverted;
  m_activeRow = partner;
  bindCaptured(displayName, partnerSelector, binding);
  m_activeRow = row;
}

bool ControlsOptionsPage::captureKeyboard(IKeyboardDevice* keyboard) {
  auto refuse = [this] {
    assignCapturedInput(std::u16string(), std::string(), false);
    showErrorText(c_illegalButton);
  };
  if (keyPressed(keyboard, IDKey_Grave)) {
    refuse();
    return true;
  }
  if (keyPressed(keyboard, IDKey_Escape)) {
    assignCapturedInput(std::u16string(), std::string(), false);
    return true;
  }
  for (InputDeviceKeys key : c_namedKeys) {
    if (!keyPressed(keyboard, key)) continue;
    const std::string name = inputDeviceKeyName(key);
    bindCaptured(name, c_selectorPlain, name);
    return true;
  }
  if (keyPressed(keyboard, c_unnamedKey)) {
    refuse();
    return true;
  }
  return false;
}

bool ControlsOptionsPage::captureMouse(IAxisDevice* mouse) {
  const float x = mouse->getAxis(0, true);
  const float y = mouse->getAxis(1, true);
  const float wheel = mouse->getAxis(2, true);
  // Button 0 clicks in the menu: "PrimaryMouseButton" binds it.
  for (int button = 1; button <= 5; ++button) {
    if (!mouse->isButtonDown(1u << button)) continue;
    bindCaptured(numbered("IDButton_%d", button), c_selectorPlain, numbered("Mouse_IDButton_%d", button));
    return true;
  }
  if (moved(x) && std::fabs(x) > std::fabs(y)) {
    bindCaptured("IDAxis_0", c_selectorPlain, "Mouse_IDAxis_0");
    bindAxisPair("IDAxis_0", "Mouse_IDAxis_0", 0, 0, c_selectorPlain);
    return true;
  }
  if (moved(y) && std::fabs(y) > std::fabs(x)) {
    bindCaptured("IDAxis_1", c_selectorPlain, "Mouse_IDAxis_1");
    bindAxisPair("IDAxis_1", "Mouse_IDAxis_1", 0, 0, c_selectorPlain);
    return true;
  }
  if (wheel > c_wheelThreshold || wheel < -c_wheelThreshold) {
    const std::string name = wheel > c_wheelThreshold ? "MWheelUp" : "MWheelDown";
    if (validRow(m_activeRow)) m_rows[m_activeRow].cell(m_alternate).axisInverted = 0;
    bindCaptured(name, c_selectorPlain, name);
    return true;
  }
  return false;
}

bool ControlsOptionsPage::captureController(IAxisDevice* controller) {
  float offsets[4];
  for (int axis = 0; axis < 4; ++axis) {
    const float reading = controller->getAxis(axis, true);
    // A rest of exactly 0.0 is not yet taken: this reading becomes it.
    if (m_joystickRest[axis] == 0.0f) {
      m_joystickRest[axis] = reading;
      offsets[axis] = 0.0f;
    } else {
      offsets[axis] = m_joystickRest[axis] - reading;
    }
  }
  for (int button = 0; button < 32; ++button) {
    if (!controller->isButtonDown(1u << button)) continue;
    bindCaptured(numbered("IDButton_%d", button), c_selectorPlus, numbered("Joystick_IDButton_%d", button));
    return true;
  }
  for (int axis = 0; axis < 4; ++axis) {
    const float offset = offsets[axis];
    if (!moved(offset)) continue;
    bool largest = true;
    for (int other = 0; other < 4; ++other)
      if (other != axis && !(std::fabs(offset) > std::fabs(offsets[other]))) largest = false;
    if (!largest) continue;
    const uint8_t pushed = offset > c_axisThreshold ? 1 : 0;
    // Axes 0 and 3 run the other way round from 1 and 2.
    const uint8_t inverted = axis == 0 || axis == 3 ? static_cast<uint8_t>(1 - pushed) : pushed;
    const std::string name = numbered("IDAxis_%d", axis);
    const std::string binding = "Joystick_" + name;
    bindCaptured(name, c_selectorMinus - inverted, binding);
    const uint8_t partnerInverted = static_cast<uint8_t>(1 - inverted);
    bindAxisPair(name, binding, inverted, partnerInverted, c_selectorMinus - partnerInverted);
    // The rest of axes 2 and 3 is taken again at the next step.
    if (axis >= 2) m_joystickRest[axis] = 0.0f;
    return true;
  }
  return false;
}

bool ControlsOptionsPage::captureKeyboardLetters(IKeyboardDevice* keyboard) {
  for (InputDeviceKeys key : c_lettersAndDigits) {
    if (!keyPressed(keyboard, key)) continue;
    const std::string name = inputDeviceKeyName(key);
    bindCaptured(name, c_selectorPlain, name);
    return true;
  }
  return false;
}

bool ControlsOptionsPage::keyPressed(IKeyboardDevice* keyboard, int key) const {
  return keyboard->isKeyDown(key) && !(key >= 0 && key < 256 && m_heldAtWait.test(static_cast<size_t>(key)));
}

void ControlsOptionsPage::holdKeysDownNow() {
  m_heldAtWait.reset();
  if (auto* keyboard = deviceOf<IKeyboardDevice>(IDFKeyboard, IID_IKeyboardDevice))
    for (int key = 0; key < 256; ++key)
      if (keyboard->isKeyDown(key)) m_heldAtWait.set(static_cast<size_t>(key));
}

bool ControlsOptionsPage::captureInput() {
  auto* keyboard = deviceOf<IKeyboardDevice>(IDFKeyboard, IID_IKeyboardDevice);
  for (int key = 0; key < 256; ++key)
    if (m_heldAtWait.test(static_cast<size_t>(key)) && !(keyboard && keyboard->isKeyDown(key)))
      m_heldAtWait.reset(static_cast<size_t>(key));
  auto* mouse = deviceOf<IAxisDevice>(IDFMouse, IID_IAxisDevice);
  auto* controller = deviceOf<IAxisDevice>(IDFGameController_0, IID_IAxisDevice);
  // Every group runs: when several find an input, the cell keeps the last.
  bool handled = false;
  if (keyboard && captureKeyboard(keyboard)) handled = true;
  if (mouse && captureMouse(mouse)) handled = true;
  if (controller && captureController(controller)) handled = true;
  if (keyboard && captureKeyboardLetters(keyboard)) handled = true;
  updateConflicts();
  return handled;
}

// ---- conflicts ----

void ControlsOptionsPage::updateConflicts() {
  static const CompareList s_lists[3] = {compareList(c_infantryRows), compareList(c_landSeaRows),
                                         compareList(c_airRows)};
  std::vector<const CompareList*> chosen;
  switch (m_tab) {
    case c_groupCommon: chosen = {&s_lists[0], &s_lists[1], &s_lists[2]}; break;
    case c_groupInfantry: chosen = {&s_lists[0]}; break;
    case c_groupLandSea: chosen = {&s_lists[1]}; break;
    case c_groupAir: chosen = {&s_lists[2]}; break;
    default: break;
  }
  for (const CompareList* list : chosen) {
    for (int32_t row : list->rows) {
      m_primaryConflict[row] = false;
      m_alternateConflict[row] = false;
    }
  }

  bool found = false;
  // One column of R against both columns of S; false when the pair is an
  // axis pair's two rows showing the same axis, which skips the pair.
  auto compare = [&](int32_t r, int32_t s, bool neighbours, bool alternateColumn) {
    const ControlCell& mine = m_rows[r].cell(alternateColumn);
    const ControlCell& same = m_rows[s].cell(alternateColumn);
    const ControlCell& other = m_rows[s].cell(!alternateColumn);
    bool* mineFlags = alternateColumn ? m_alternateConflict : m_primaryConflict;
    bool* sameFlags = mineFlags;
    bool* otherFlags = alternateColumn ? m_primaryConflict : m_alternateConflict;
    if (neighbours && mine.display == same.display && (isAxisBinding(mine.binding) || isAxisBinding(same.binding)))
      return false;
    if (mine.display.empty()) return true;
    if (mine.display == same.display) {
      mineFlags[r] = sameFlags[s] = true;
      found = true;
    } else if (mine.display == other.display) {
      mineFlags[r] = otherFlags[s] = true;
      found = true;
    }
    return true;
  };
  for (const CompareList* list : chosen) {
    const int count = static_cast<int>(list->rows.size());
    const int firstCount = m_tab == c_groupCommon ? c_commonCount : count;
    for (int e = 0; e < firstCount; ++e) {
      for (int j = 0; j < count; ++j) {
        if (j == e) continue;
        const bool neighbours = j == e + 1 || j == e - 1;
        const int32_t r = list->rows[e], s = list->rows[j];
        if (!compare(r, s, neighbours, false)) continue;
        compare(r, s, neighbours, true);
      }
    }
  }

  const std::u16string text = found ? tes2::localization().lookupWide("CONTROLS_CONFLICT_DETECTED") : u"";
  m_conflictText = m_system ? setDataWstring(*m_system, m_conflictTextData, text) : text;
}

}  // namespace orka::menus
