#pragma once
// The page behind the controls options screen: 80 bindable rows, each with a
// primary and an alternate cell, published under their control group's path;
// the capture of the next input into the active cell while the page waits for
// one, and the conflict flags between bindings that show the same text. Its
// four group pages keep the groups' settings and files; the page saves, loads
// and restores them all, and hands a group's mouse settings to the mouse. The
// GUI system's registry owns what the page registers; the page keeps plain
// pointers to its display texts. One page in the program, main thread only.
#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "menus/ControlRows.h"
#include "menus/ControlSettings.h"
#include "menus/OptionsPageHosts.h"
#include "menus/PageManagers.h"

namespace orka::glyx {
class WstringData;
}
namespace orka::tes2::io {
class IKeyboardDevice;
class IAxisDevice;
}  // namespace orka::tes2::io

namespace orka::menus {

class AirControlsPage;
class CommonControlsPage;
class ControlGroupPage;
class IMenuApplication;
class InfantryControlsPage;
class ISettingsProfileHost;
class LandSeaControlsPage;
class SettingsFiles;

struct ControlsPageLinks {
  // Settings paths and the console; null: the process's menu application.
  IMenuApplication* application = nullptr;
  // The current profile and the confirmation; null: the process's front end and menu host.
  ISettingsProfileHost* profiles = nullptr;
  // Has the in-game radio page read its key hints (rows 69 to 76) again.
  std::function<void()> refreshRadioPage;
};

class ControlsOptionsPage : public IControlsOptionsPage,
                            public IControlRows,
                            public IControlSettings,
                            public IOptionsControlsPage {
 public:
  static constexpr const char* c_path = "Options/Controls";
  // Control groups, numbered as the screen's tabs.
  static constexpr int32_t c_toolTipRow = 65;
  static constexpr int32_t c_groupNone = 0, c_groupCommon = 1, c_groupInfantry = 2, c_groupLandSea = 3,
                           c_groupAir = 4;

  // The menu's "ShowConfirmText" after "SaveAllControls".
  static constexpr int32_t c_confirmControlsSaved = 1, c_confirmControlsNotSaved = 2, c_confirmConflicts = 5;
  // The control maps the group files build.
  static constexpr const char* c_gameControlMap = "defaultGameControlMap";
  static constexpr const char* c_playerControlMap = "defaultPlayerInputControlMap";
  static constexpr const char* c_landSeaControlMap = "LandSeaPlayerInputControlMap";
  static constexpr const char* c_airControlMap = "AirPlayerInputControlMap";

  ControlsOptionsPage();
  ~ControlsOptionsPage() override;

  void setLinks(const ControlsPageLinks& links) { m_links = links; }
  const ControlsPageLinks& getLinks() const { return m_links; }

  void setSystem(glyx::System* system) override;
  bool registerData() override;
  bool registerFunctions() override;

  // ---- whole-page operations ----
  // "SaveAllControls": nothing written while a binding conflicts (5), else the
  // four groups (1, or 2 when one could not be written); the outcome goes to
  // the confirmation unless the profile view shows. True.
  bool saveAllControls();
  // "LoadAllControls": the control maps emptied, the four groups loaded. True.
  bool loadAllControls();
  // "DefaultAllControls": every group's "Default" profile file saved into the current profile. True.
  bool defaultAllControls();
  // Empties both cells of the group's rows (1 to 4) or of all 80 rows.
  void clearGroupBindings(int32_t group);
  void clearAllBindings();
  // Removes every mapping of the four control maps that exist.
  void clearControlMaps();

  // ---- the mouse ----
  // Hands invert (vertical axis) and sensitivity to the mouse when they
  // differ from what it was last given.
  void applyMouseSettings(bool invert, float sensitivity);
  // The same, the sensitivity handed over even when unchanged.
  void forceMouseSettings(bool invert, float sensitivity) override;
  // The Common group's sensitivity without inversion.
  void applyCommonMouseSettings() override;
  void forceCommonMouseSettings() override;
  // The mouse back to plain values; what was last applied is kept.
  void resetMenuMouse() override;
  bool getAppliedMouseInvert() const { return m_mouseInvertApplied != 0; }
  float getAppliedMouseSensitivity() const { return m_mouseSensitivityApplied; }

  // ---- the group pages ----
  CommonControlsPage* getCommonPage() const { return m_commonPage.get(); }
  AirControlsPage* getAirPage() const { return m_airPage.get(); }
  InfantryControlsPage* getInfantryPage() const { return m_infantryPage.get(); }
  LandSeaControlsPage* getLandSeaPage() const { return m_landSeaPage.get(); }
  // The group page of group 1 to 4; null otherwise.
  ControlGroupPage* getGroupPage(int32_t group) const;
  // Each group's slider takes the sensitivity in effect.
  void resetGroupPages();
  // The Common group's player-input lines, which every vehicle group file carries.
  void writeCommonPlayerInput(std::vector<std::string>& lines);
  bool loadCommonControls();
  bool loadInfantryControls();
  bool loadLandSeaControls();
  bool loadAirControls();
  bool saveInfantryControls();
  bool saveLandSeaControls();
  bool saveAirControls();

  // What the group pages save and load through.
  SettingsFiles settingsFiles() const;
  ISettingsProfileHost& profiles();

  // IControlsOptionsPage
  IControlSettings* getControlSettings() override { return this; }

  // IControlSettings
  float getCommonMouseSensitivity() const override;
  void setCommonMouseSensitivity(float value) override;
  float getInfantryMouseSensitivity() const override;
  void setInfantryMouseSensitivity(float value) override;
  bool getInfantryMouseInvert() const override;
  void setInfantryMouseInvert(bool invert) override;
  float getLandSeaMouseSensitivity() const override;
  void setLandSeaMouseSensitivity(float value) override;
  bool getLandSeaMouseInvert() const override;
  void setLandSeaMouseInvert(bool invert) override;
  float getLandSeaKeyboardSensitivity() const override;
  void setLandSeaKeyboardSensitivity(float value) override;
  float getAirMouseSensitivity() const override;
  void setAirMouseSensitivity(float value) override;
  bool getAirMouseInvert() const override;
  void setAirMouseInvert(bool invert) override;
  float getAirKeyboardSensitivity() const override;
  void setAirKeyboardSensitivity(float value) override;

  // IOptionsControlsPage: the profile page's start-up load and profile switch.
  void loadControlGroups() override { loadAllControls(); }
  void reloadControlGroups() override { loadAllControls(); }
  void updateControlGroups() override { resetGroupPages(); }

  // The group of a row (1 to 4), 0 for rows 12, 32, 33, 41 and rows outside 0..79.
  static int32_t getRowGroup(int32_t row);
  // The other row of an axis pair, 0 for a row without one.
  static int32_t getAxisPartnerRow(int32_t row);

  // One input step while the page waits: binds the first input found on the
  // keyboard, the mouse and the first game controller to the active cell.
  // True when a key was handled or an input was bound.
  bool captureInput() override;
  void holdKeysDownNow() override;
  // Writes the captured input into the active cell (activeRow, alternate),
  // keeping axis pairs and the row's two columns consistent; keepWaiting is
  // true only for the partner row cleared inside.
  void assignCapturedInput(const std::u16string& displayText, const std::string& bindingName, bool keepWaiting);
  // Recomputes the conflict flags of the rows the tab selects and the conflict text.
  void updateConflicts();
  // "PrimaryMouseButton": the menu's own click button bound to the active cell.
  bool bindPrimaryMouseButton();

  // IMenuControlsPage
  bool isCapturingKey() override { return m_waitForKey; }
  void resetKeyCapture() override { m_waitForKey = false; }
  // The capture runs from the application's input step (captureInput).
  void feedKeyCapture() override {}

  // IControlRows
  const ControlRow& getControlRow(int row) const override;
  bool getAlternateColumn() const override { return m_alternate; }
  void setAlternateColumn(bool alternate) override { m_alternate = alternate; }
  void placeBinding(int row, const std::u16string& display, const std::string& binding) override;
  void setAxisInverted(int row, bool alternateColumn, bool inverted) override;

  // The menu's view of the page ("WaitForKey", "ActiveKey", "Alternate", "Tab").
  bool getWaitForKey() const { return m_waitForKey; }
  void setWaitForKey(bool wait) { m_waitForKey = wait; }
  int32_t getActiveRow() const { return m_activeRow; }
  void setActiveRow(int32_t row) { m_activeRow = row; }
  int32_t getTab() const { return m_tab; }
  void setTab(int32_t tab) { m_tab = tab; }
  const std::u16string& getConflictText() const { return m_conflictText; }
  bool getConflict(int32_t row, bool alternateColumn) const;
  // A copy of a row's primary display text (in-game key hints); empty outside 0..79.
  std::u16string getPrimaryDisplayText(int32_t row) const;
  // The key name the page shows for a player input (its row's primary cell),
  // as the in-game key hints use it; empty outside 0..79.
  std::u16string getInputKeyName(int32_t input) const { return getPrimaryDisplayText(input); }
  // What the tool-tip input's primary cell shows.
  std::u16string getToolTipKeyName() override { return getPrimaryDisplayText(c_toolTipRow); }

 protected:
  // The menu host's error line; tests listen here.
  virtual void showErrorText(const std::string& key);

 private:
  // The active cell bound to binding with the display text of its device-neutral name.
  void bindCaptured(const std::string& displayName, int32_t selector, const std::string& binding);
  // The active row's partner bound like it, with the inverted flags of both cells.
  void bindAxisPair(const std::string& displayName, const std::string& binding, uint8_t activeInverted,
                    uint8_t partnerInverted, int32_t partnerSelector);
  void setCellText(int32_t row, bool alternateColumn, const std::u16string& text);
  void clearCell(int32_t row, bool alternateColumn);
  // Down and not held since the wait began.
  bool keyPressed(tes2::io::IKeyboardDevice* keyboard, int key) const;
  bool captureKeyboard(tes2::io::IKeyboardDevice* keyboard);
  bool captureKeyboardLetters(tes2::io::IKeyboardDevice* keyboard);
  bool captureMouse(tes2::io::IAxisDevice* mouse);
  bool captureController(tes2::io::IAxisDevice* controller);
  bool validRow(int32_t row) const { return row >= 0 && row < c_controlRowCount; }

  ControlsPageLinks m_links;
  // Stands in for m_links.profiles when that is null.
  std::unique_ptr<ISettingsProfileHost> m_processProfiles;
  std::unique_ptr<CommonControlsPage> m_commonPage;
  std::unique_ptr<AirControlsPage> m_airPage;
  std::unique_ptr<InfantryControlsPage> m_infantryPage;
  std::unique_ptr<LandSeaControlsPage> m_landSeaPage;
  bool m_waitForKey = false;
  int32_t m_activeRow = 0;
  bool m_alternate = false;
  int32_t m_tab = c_groupCommon;
  std::u16string m_conflictText;
  glyx::WstringData* m_conflictTextData = nullptr;
  // Rest readings of the first controller's axes 0 to 3; 0.0 is not yet taken.
  std::array<float, 4> m_joystickRest{};
  // Keys held when the wait began, until their release.
  std::bitset<256> m_heldAtWait;
  uint8_t m_mouseInvertApplied = 1;
  float m_mouseSensitivityApplied = -1.0f;
  std::array<ControlRow, c_controlRowCount> m_rows{};
  std::array<glyx::WstringData*, c_controlRowCount> m_primaryDisplayData{};
  std::array<glyx::WstringData*, c_controlRowCount> m_alternateDisplayData{};
  // Bound to the menu's "Conflict%d" and "AltConflict%d".
  bool m_primaryConflict[c_controlRowCount] = {};
  bool m_alternateConflict[c_controlRowCount] = {};
};

}  // namespace orka::menus
