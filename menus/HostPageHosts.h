#pragma once
// What the host page reaches outside the menus library: the menu host, the
// application, the join, general options and info pages and the matchmaking
// manager. Their owners implement these faces and hand them to the page; a
// face the page has not been given is skipped. Main thread only.
#include <cstdint>
#include <string>

#include "game/log/ServerSettings.h"

namespace orka::menus {

// The menu host's part in hosting: its session, the requested menu, the
// loading text, the error text and the menu sounds.
class IHostMenu {
 public:
  virtual ~IHostMenu() = default;
  // -1 none, 0 skirmish, 1 and 4 campaign, 2 joined, 3 hosting.
  virtual int32_t getSessionKind() = 0;
  virtual void setSessionKind(int32_t kind) = 0;
  // 0 front end, 1 in-game, 2 map, 3 loading.
  virtual void setRequestedMode(int32_t mode) = 0;
  // The lexicon key of the level being loaded.
  virtual void setLoadingTextKey(const std::string& key) = 0;
  // Shows the lexicon text of the id as the menu's error.
  virtual void showErrorText(const std::string& id) = 0;
  virtual void playMenuOk() = 0;
  virtual void playMenuCancel() = 0;
  virtual void playMenuInvalid() = 0;
  virtual void playMenuHighLight() = 0;
};

// The application's server settings, map list, current level, restart and
// server start.
class IHostApplication {
 public:
  virtual ~IHostApplication() = default;
  // file (under "Settings/") becomes the application's settings file and is
  // read anew; a copy of the record.
  virtual ks::ServerSettings readServerSettings(const std::string& file) = 0;
  // Writes file (under "Settings/") from the record (texts quoted by the writer).
  virtual void saveServerSettings(const ks::ServerSettings& settings, const std::string& file) = 0;
  // No other socket holds the game port at that address (empty: any).
  virtual bool gamePortFree(const std::string& address, int32_t port) = 0;
  virtual void clearMapList() = 0;
  virtual void addToMapList(const std::string& levelFolder) = 0;
  // Writes the map list file with currentLevel as its current level.
  virtual void saveMapList(const std::string& currentLevel) = 0;
  // The map list file ("Settings/maplist.con", or the one beside the host settings).
  virtual std::string mapListFile() = 0;
  virtual void setCurrentLevel(const std::string& levelFolder) = 0;
  virtual std::string getCurrentLevelName() = 0;
  virtual std::string getNextLevelName(bool wrap) = 0;
  virtual std::string getReadableSettingsFile(const std::string& name) = 0;
  // Runs a script file through the main console with eight empty arguments.
  virtual void runScript(const std::string& path) = 0;
  // The application's dedicated flag and its settings record's field.
  virtual void setDedicated(bool dedicated) = 0;
  virtual void setServerGamePlayMode(int32_t mode) = 0;
  // A game object exists (a game is loaded or running).
  virtual bool gameExists() = 0;
  // Does not return in the program; the current game for an empty mod.
  virtual void restartKestalexe(const std::string& options, const std::string& mod) = 0;
  // Starts the game server from the application's settings record and these values.
  virtual void startServer(int32_t maxPlayers, int32_t scoreLimit, int32_t gameTime, float gameStartDelay,
                           float roundStartDelay, float soldierFriendlyFire, float vehicleFriendlyFire,
                           float ticketRatio, float attackerTicketRatio, int32_t numberOfRounds, int32_t spawnTime,
                           const std::string& password, bool freeCamera) = 0;
  virtual void setMenuActive(bool active) = 0;
};

// The join page's loading screen.
class IHostJoinPage {
 public:
  virtual ~IHostJoinPage() = default;
  virtual void setErrorText(const std::u16string& text) = 0;  // the level line
  virtual void setInfoText(const std::u16string& text) = 0;   // the escape line
  virtual void setLoadPicture(const std::string& picture) = 0;
  // 0 while nothing loads.
  virtual int32_t getLoadState() = 0;
  virtual void setLoadState(int32_t state) = 0;
  virtual void setTransitionEffect(int32_t value) = 0;
};

// The general options page's file.
class IHostOptionsPage {
 public:
  virtual ~IHostOptionsPage() = default;
  virtual void save() = 0;
  virtual void loadOptions() = 0;
};

// The in-game info page's welcome lines and briefing.
class IHostInfoPage {
 public:
  virtual ~IHostInfoPage() = default;
  virtual int32_t getWelcomeLineCount() = 0;
  virtual void setWelcomeLineCount(int32_t count) = 0;
  virtual std::string getWelcomeLine(int32_t index) = 0;
  // Indexes above 9 are ignored.
  virtual void setText(int32_t index, const std::string& text) = 0;
  virtual void updateBriefing() = 0;
};

// The matchmaking manager's host side.
class IHostReporting {
 public:
  virtual ~IHostReporting() = default;
  // The first call creates the host object and loads the host services.
  virtual void startHosting(const std::string& address) = 0;
  virtual bool hasHost() = 0;
  virtual void setHostPort(int32_t port) = 0;
  // Every loaded host service of that name; a name none has does nothing.
  virtual void startServices(const std::string& name) = 0;
  virtual void stopServices(const std::string& name) = 0;
};

struct HostPageLinks {
  IHostMenu* menu = nullptr;
  IHostApplication* application = nullptr;
  IHostJoinPage* joinPage = nullptr;
  IHostOptionsPage* optionsPage = nullptr;
  IHostInfoPage* infoPage = nullptr;
  IHostReporting* reporting = nullptr;
};

}  // namespace orka::menus
