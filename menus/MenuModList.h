#pragma once
// The installed mods as the custom game and filter pages list them: the
// start-up object's mod list, each mod as its "init.con" described it, and
// the id of the mod this run plays. The application implements it.
#include <string>
#include <vector>

namespace orka::menus {

struct MenuModInfo {
  std::string name;  // folder name under "Mods": the mod's key
  std::string customGameName;
  std::string serverInfoPicture;  // "" for none
  std::string customGameVersion;
  std::string customGameUrl;
  std::string customGameInfo;
};

class IMenuModList {
 public:
  virtual ~IMenuModList() = default;
  // A copy, in the start-up object's order.
  virtual std::vector<MenuModInfo> getModList() = 0;
  // The running mod's folder name.
  virtual std::string getModId() = 0;
};

}  // namespace orka::menus
