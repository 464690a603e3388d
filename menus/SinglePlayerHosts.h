#pragma once
// What the single-player pages (the single-player, skirmish and campaign
// pages) reach outside the menus library: the menu host, the application's
// game starts, the running game server and the in-game pages. Their owners
// implement these faces and hand them to the single-player page, which shares
// them with its two sub-pages; a face that was not given is skipped. Main
// thread only.
#include <cstdint>
#include <string>

namespace orka::menus {

class HostPage;
class IHostOptionsPage;
class IMenuApplication;
class IMenuGame;
class ISettingsProfileHost;

// The menu host as the single-player pages use it.
class ISinglePlayerMenu {
 public:
  virtual ~ISinglePlayerMenu() = default;
  // -1 none, 0 skirmish, 1 and 4 campaign, 2 joined, 3 hosting.
  virtual int32_t getSessionKind() = 0;
  virtual void setSessionKind(int32_t kind) = 0;
  // 0 front end, 1 in-game, 3 loading.
  virtual void setRequestedMode(int32_t mode) = 0;
  // The level name the menu shows and prints.
  virtual void setLevelName(const std::string& name) = 0;
  virtual void playMenuOk() = 0;
  virtual void playMenuCancel() = 0;
  virtual void playMenuHighLight() = 0;
  virtual void playMenuStartGame() = 0;
  virtual void clearMessages() = 0;
  virtual void hidePauseMessage() = 0;
  // The menu's update starts the campaign level next frame.
  virtual void setPendingCampaignStart() = 0;
  // Back to the front end: the in-game mark cleared and the front-end timer
  // set to 2.0 seconds (session kind, mode and music are set by the caller).
  virtual void leaveGame() = 0;
  virtual void stopMenuMusic() = 0;
  // 1 menu, 2 load, 3 win, 4 campaign lose, 5 lose, 6 debriefing.
  virtual void playMenuMusic(int32_t music) = 0;
};

// What the running game server says of the skirmish just started.
struct SkirmishServerValues {
  float ticketRatio = 1.0f;  // 1.0 is 100 per cent
  int32_t scoreLimit = 0;
  float friendlyFireFactor = 0.0f;
  int32_t gameTime = 0;
  // The server's information flag the in-game information menu shows.
  bool information = false;
};

// The start-up object's single-player starts and what they leave behind.
class ISinglePlayerStarts {
 public:
  virtual ~ISinglePlayerStarts() = default;
  // Setup::startSinglePlayer: team, start kind (the pages pass 1), the two
  // ratios in the order the server takes them, lives and the AI skill factor.
  virtual void startSinglePlayer(int32_t team, int32_t startKind, int32_t ratioA, int32_t ratioB, int32_t lives,
                                 float aiSkill) = 0;
  // Root path, level folder and "/".
  virtual void setLevelPath(const std::string& path) = 0;
  // Resumes a paused game (Setup::toggleGamePause with 0).
  virtual void resumeGame() = 0;
  virtual void setReturnToMenu(bool on) = 0;
  // The game display's busy state.
  virtual bool isDisplayBusy() = 0;
  // False (values untouched) when the game is no game server.
  virtual bool getServerValues(SkirmishServerValues& values) = 0;
  // Restarts the current map; false when the game is no game server.
  virtual bool restartMap() = 0;
};

// The join, password and loading page.
class ISinglePlayerJoinPage {
 public:
  virtual ~ISinglePlayerJoinPage() = default;
  // 0 nothing loads, 1 a single-player level loads, 3 it has started.
  virtual int32_t getLoadState() = 0;
  virtual void setLoadState(int32_t state) = 0;
  // 2 skirmish, 3 campaign.
  virtual void setLoadingMode(int32_t mode) = 0;
  // Both take the level's folder name.
  virtual void setLoadingText(const std::string& levelFolder) = 0;
  virtual void setServerAddress(const std::string& levelFolder) = 0;
  virtual void setInfoText(const std::u16string& text) = 0;
};

// The in-game information menu.
class ISinglePlayerInfoPage {
 public:
  virtual ~ISinglePlayerInfoPage() = default;
  // The friendly-fire percentage, the lives setting and the server's information flag.
  virtual void setGameValues(int32_t friendlyFirePercent, int32_t livesSetting, bool information) = 0;
  virtual void updateBriefing() = 0;
};

// The in-game change-team and kit page.
class ISinglePlayerChangeTeamPage {
 public:
  virtual ~ISinglePlayerChangeTeamPage() = default;
  virtual void setActive(bool active) = 0;
};

struct SinglePlayerLinks {
  ISinglePlayerMenu* menu = nullptr;
  // Restart, restarted flag, settings files and script runs.
  IMenuApplication* application = nullptr;
  // Whether a game object exists.
  IMenuGame* game = nullptr;
  ISinglePlayerStarts* starts = nullptr;
  ISinglePlayerJoinPage* joinPage = nullptr;
  ISinglePlayerInfoPage* infoPage = nullptr;
  ISinglePlayerChangeTeamPage* changeTeamPage = nullptr;
  // The general options page: its file saved without asking and read back.
  IHostOptionsPage* generalOptions = nullptr;
  // The create-game page's tickets, score limit, friendly fire and game time.
  HostPage* hostPage = nullptr;
  // The current profile; null: the process's front end.
  ISettingsProfileHost* profiles = nullptr;
};

}  // namespace orka::menus
