#pragma once
// What the settings files and the level rotation need of the front end and
// the option pages, which are built elsewhere: each installs its object on
// the application. Without one, the steps that need it are skipped.
#include <cstdint>
#include <string>
#include <vector>

namespace orka::ks {

// One level the menu knows: its name, its mod and the game-play mode texts
// it supports ("ctf", "conquest", ...).
struct MenuLevel {
  std::string name;
  std::string mod;
  std::vector<std::string> modes;
};

class ILevelList {
 public:
  virtual ~ILevelList() = default;
  // The catalogue entry of a level (either of its names, ignoring case);
  // false when the catalogue does not hold it.
  virtual bool findLevel(const std::string& name, MenuLevel& entry) = 0;
  // Every level of the menu's list, in list order.
  virtual std::vector<MenuLevel> levels() = 0;
};

// The option pages' loading and the menu steps of the settings start.
class ISettingsPages {
 public:
  virtual ~ISettingsPages() = default;
  // Menu, loading, win, lose, campaign-lose and debriefing music, in that order.
  virtual void setMusicNames(const std::vector<std::string>& names) = 0;
  virtual void loadGeneralOptions() = 0;
  virtual void applyChatListSizes() = 0;
  virtual void loadSoundOptions() = 0;
  virtual void loadVideoOptions() = 0;
  virtual void loadControls() = 0;
  virtual void setPlayerName(const std::string& name) = 0;
  virtual void updateMenu() = 0;
  virtual void selectControlMap(const std::string& name) = 0;
};

}  // namespace orka::ks
