#pragma once
// The four control group pages of the controls page: Common, Infantry,
// Land/Sea and Air. Each keeps its group's mouse (and for the vehicle groups
// keyboard) settings, publishes them for the screen's slider and check boxes
// and stores its rows of the controls page as the current profile's group
// file "Controls/<group>.con": ControlMap lines that build the group's control
// map and game lines that set the page's values when the console runs them.
// The controls page owns the four pages. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "menus/MenuPage.h"

namespace orka::menus {

class ControlsOptionsPage;

class ControlGroupPage : public MenuPage {
 public:
  virtual ~ControlGroupPage() = default;

  bool registerData() override;
  bool registerFunctions() override;

  // "Save<Group>Controls": the pointer file and the group file for the current
  // profile ("Custom" when it is "Default"), then the file read back. False
  // when the pointer file or the group file did not open.
  virtual bool save();
  // "Load<Group>Controls": the group's rows from the current profile's file,
  // which then runs through the console.
  virtual bool load();
  // "Reset<Group>Controls".
  bool reset() { return load(); }
  // "Default<Group>Controls": the "Default" profile's group file saved into
  // the current profile.
  bool restoreDefaults();

  // The value in effect; the slider takes it while it is unset (-1.0).
  void setMouseSensitivity(float value);
  float getMouseSensitivity() const { return m_mouseSensitivity; }
  // What the screen's slider edits; it takes effect with the next save.
  float getSensitivitySlider() const { return m_sensitivitySlider; }
  void setSensitivitySlider(float value) { m_sensitivitySlider = value; }
  void resetSensitivitySlider() { m_sensitivitySlider = m_mouseSensitivity; }
  bool getMouseInvert() const { return m_mouseInvert; }
  void setMouseInvert(bool invert) { m_mouseInvert = invert; }
  float getKeyboardSensitivity() const { return m_keyboardSensitivity; }
  void setKeyboardSensitivity(float value) { m_keyboardSensitivity = value; }

  // 1 Common, 2 Infantry, 3 Land/Sea, 4 Air.
  int32_t getGroup() const { return m_traits.group; }
  const char* getPath() const { return m_traits.path; }
  // "Controls/Common.con" and the like, relative to a profile's folder.
  const char* getFileName() const { return m_traits.fileName; }
  // The group file's text as a save writes it now.
  std::string fileText();

 protected:
  struct Traits {
    int32_t group;
    const char* path;
    const char* fileName;
    // "Common", "Infantry", "LandSea", "Air" in the function names.
    const char* functionName;
    const char* sensitivityData;
    // Null: the group publishes no such data.
    const char* invertData;
    const char* keyboardData;
    float initialSensitivity;
  };

  ControlGroupPage(ControlsOptionsPage* controlsPage, const Traits& traits);

  // The group file's lines; each ends with a line feed.
  virtual void writeLines(std::vector<std::string>& lines) = 0;
  // One line of a group file into the controls page's rows.
  virtual void readLine(const std::string& line) = 0;
  // Reads profile's group file into the rows and runs it; when it does not
  // open and runWhenMissing is set, the console is still handed the file.
  void readAndRun(const std::string& profile, bool runWhenMissing);
  // The group's rows and values from profile's file.
  virtual void loadFrom(const std::string& profile);

  ControlsOptionsPage* m_controlsPage;
  Traits m_traits;
  float m_mouseSensitivity;
  float m_sensitivitySlider = -1.0f;
  bool m_mouseInvert = false;
  float m_keyboardSensitivity = 0.5f;
};

class CommonControlsPage final : public ControlGroupPage {
 public:
  explicit CommonControlsPage(ControlsOptionsPage* controlsPage);
  // Also saves the Infantry, Land/Sea and Air groups, which carry the common lines.
  bool save() override;
  // The common player-input lines that every vehicle group file carries too.
  void writeCommonPlayerInput(std::vector<std::string>& lines);

 protected:
  void writeLines(std::vector<std::string>& lines) override;
  void readLine(const std::string& line) override;
};

class InfantryControlsPage final : public ControlGroupPage {
 public:
  explicit InfantryControlsPage(ControlsOptionsPage* controlsPage);

 protected:
  void writeLines(std::vector<std::string>& lines) override;
  void readLine(const std::string& line) override;
};

class LandSeaControlsPage final : public ControlGroupPage {
 public:
  explicit LandSeaControlsPage(ControlsOptionsPage* controlsPage);

 protected:
  void writeLines(std::vector<std::string>& lines) override;
  void readLine(const std::string& line) override;
};

// Its load reads the "Default" profile's file first, so that rows and values
// the current profile's file leaves out keep the defaults.
class AirControlsPage final : public ControlGroupPage {
 public:
  explicit AirControlsPage(ControlsOptionsPage* controlsPage);

 protected:
  void writeLines(std::vector<std::string>& lines) override;
  void readLine(const std::string& line) override;
  void loadFrom(const std::string& profile) override;
};

}  // namespace orka::menus
