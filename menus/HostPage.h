#pragma once
// The page behind the create-game screen: server settings bound to its own
// variables, the game types, the levels of the chosen type and the rotation,
// and the start of a hosted game from them. The GUI system's registry owns
// what the page registers; the page keeps plain pointers to its texts and
// lists. One page in the program, main thread only.
#include <cstdint>
#include <string>

#include "menus/HostPageHosts.h"
#include "menus/MenuPage.h"

namespace orka::glyx {
class KsListBoxData;
class StringData;
}  // namespace orka::glyx

namespace orka::menus {

struct LevelInfo;

class HostPage final : public MenuPage {
 public:
  static constexpr const char* c_path = "Host/Create";
  static constexpr const char* c_coopPath = "Host/Create/Coop";
  static constexpr const char* c_lanPath = "Host/Lan";
  static constexpr const char* c_internetPath = "Host/Internet";

  HostPage() = default;
  ~HostPage() = default;

  void setLinks(const HostPageLinks& links) { m_links = links; }

  bool registerData() override;
  bool registerFunctions() override;

  // The create-game screen's functions; each answers true.
  bool initCreateGame();
  bool selectGameType();
  bool selectLevel();
  bool selectSelectedLevel();
  bool addLevel();
  bool removeLevel();
  bool moveUpLevelsList();
  bool moveDownLevelsList();
  bool scrollUpLevelsList();
  bool scrollDownLevelsList();
  bool scrollUpSelectedLevelsList();
  bool scrollDownSelectedLevelsList();
  // The application's up and down inputs show the picture of the selected level.
  void refreshLevelPicture();
  void setListLineSpacing(float spacing);

  // The application's server settings into the page, and back.
  void loadSettings();
  void saveSettings();
  // A server's settings into the page, without reading or naming a file (a
  // server started from its own settings file shows them).
  void showSettings(const ks::ServerSettings& settings);
  // The player's own host settings, under "Settings/": the current profile's
  // "ServerSettings.con" (the one beside the program is the dedicated server's).
  static std::string hostSettingsFile();

  // The two host buttons; the internet one answers true whatever happens.
  bool hostInternetGame();
  bool hostLanGame();
  // Checks the settings, writes them and the map list, then restarts the
  // program as host or starts the game in place; false after an error.
  bool startHosting();
  void startHostedGame();
  void startServer();
  bool startReporting(const std::string& address, int32_t port, bool internet);
  void stopReporting();

  // Game play modes (the game session's numbers).
  static constexpr int32_t c_ctf = 1, c_conquest = 2, c_tdm = 3, c_coop = 4, c_objectiveMode = 5;
  // The play mode of a game type name, ignoring case; objective mode as itself.
  static int32_t gameTypeMode(const std::string& name, bool keepObjectiveMode);

  std::string levelPicture;
  glyx::StringData* levelPictureData = nullptr;
  std::string serverName;
  // The game server's address as last reported (the console's getIp prints it).
  std::string hostAddress;
  glyx::StringData* serverNameData = nullptr;
  int scoreLimit = 10;
  int rotationTime = 0;  // for the menu files only
  int numberOfRounds = 5;
  int spawnTime = 20;
  int gameTime = 0;
  int maxPlayers = 32;
  bool dedicated = false;
  std::string password;
  glyx::StringData* passwordData = nullptr;
  int friendlyFire = 50;  // per cent
  int tickets = 100;
  int attackerTicketsModifier = 100;
  int gameStartDelay = 20;
  int alliedTeamRatio = 1;
  int axisTeamRatio = 1;
  int coopAiSkill = 75;
  int coopCpu = 20;
  // The host buttons' confirmation while a game is loaded or running: 0 none, 1 asked, 2 confirmed.
  int lanDisconnectConfirm = 0;
  int internetDisconnectConfirm = 0;
  glyx::KsListBoxData* levelsList = nullptr;
  glyx::KsListBoxData* selectedLevelsList = nullptr;
  // Set by addLevel, cleared by removeLevel: which list's selection the next select call ignores.
  bool selectedListActive = false;
  glyx::KsListBoxData* gameTypeList = nullptr;
  int gameType = c_conquest;
  bool initialised = false;
  bool hostInternet = false;
  // The display names last handled by selectLevel and selectSelectedLevel.
  std::string lastLevelsSelection;
  std::string lastSelectedLevelsSelection;

 private:
  // Moves the selected entry of from to the end of to; false when none is selected.
  bool moveEntry(glyx::KsListBoxData& from, glyx::KsListBoxData& to);
  void showLevelPicture(const LevelInfo& level);
  bool hostGame(int& confirm, bool internet);
  bool hostingError(const char* id);

  HostPageLinks m_links;
};

}  // namespace orka::menus
