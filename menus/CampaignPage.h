#pragma once
// The page behind "Campaign": a fixed run of levels played one after the
// other on one side, its progress kept in a save slot of the current profile
// ("save/<profile>/<team>/"). It lists the levels played so far and the next
// one, shows a played level's statistics, begins a new campaign or continues
// the saved one, starts the next level, and after a level the debriefing's
// "DoneCampaign" and "NextCampaign". The single-player page owns it; its team
// is the side played and the save slot. Main thread only.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "menus/KsMenuHosts.h"
#include "menus/MenuPage.h"
#include "menus/OptionsPageHosts.h"

namespace orka::glyx {
class KsListBoxData;
class StringData;
}  // namespace orka::glyx

namespace orka::menus {

class LevelList;
struct LevelInfo;

// The single-player page as its campaign part reaches it.
class ICampaignOwner {
 public:
  virtual ~ICampaignOwner() = default;
  // The side played, 1 or 2; also the campaign's save slot.
  virtual int32_t getTeam() = 0;
  virtual void setTeam(int32_t team) = 0;
  // "SinglePlayerSettings.con" of the current profile.
  virtual void loadSettings() = 0;
  virtual void saveSettings() = 0;
};

// The start-up object: the campaign's map list and current level, scripts,
// settings files, the save slot's files and restarts.
class ICampaignApplication {
 public:
  virtual ~ICampaignApplication() = default;
  virtual void clearMapList() = 0;
  virtual std::vector<std::string> getMapList() = 0;
  virtual std::string getCurrentLevelName() = 0;
  virtual void setCurrentLevel(const std::string& name) = 0;
  // The entry after the current level; after the last the first when wrap, else "".
  virtual std::string getNextLevelName(bool wrap) = 0;
  virtual std::string getReadableSettingsFile(const std::string& name) = 0;
  // Runs a script through the main console with eight empty arguments; false when it did not run.
  virtual bool runScript(const std::string& path) = 0;
  virtual bool fileExists(const std::string& path) = 0;
  // The plain file names in a folder (its path ends with "/").
  virtual std::vector<std::string> listFiles(const std::string& folder) = 0;
  virtual bool deleteFile(const std::string& path) = 0;
  // This run came from a restart.
  virtual bool isRestarted() = 0;
  // Does not return in the program; the running mod for an empty name.
  virtual void restartKestalexe(const std::string& options, const std::string& mod) = 0;
  // A game object exists (a game is loaded or running).
  virtual bool gameExists() = 0;
  virtual void setReturnToMenu(bool on) = 0;
  virtual void togglePause(bool on) = 0;
};

// A played level's figures, read from its statistics file.
struct LevelStatistics {
  int32_t score = 0;
  int32_t kills = 0;
  int32_t deaths = 0;
  int32_t victoryType = -1;
  int32_t winner = -1;
  std::map<std::string, int32_t> vehiclesDestroyed;
  std::map<std::string, int32_t> bulletsFired;
  std::map<std::string, int32_t> bulletsGivingDamage;
};

// The menu host's part in a campaign.
class ICampaignMenu {
 public:
  virtual ~ICampaignMenu() = default;
  virtual std::string getProfileName() = 0;
  // -1 none, 0 skirmish, 1 and 4 campaign, 2 joined, 3 hosting.
  virtual int32_t getSessionKind() = 0;
  virtual void setSessionKind(int32_t kind) = 0;
  virtual void playMenuOk() = 0;
  virtual void playMenuCancel() = 0;
  virtual void playMenuHighLight() = 0;
  // Music numbers: 1 menu, 2 load, 3 win, 4 campaign lose.
  virtual void playMenuMusic(int32_t music) = 0;
  virtual void stopMenuMusic() = 0;
  // The debriefing-music flag: answers it and clears it.
  virtual bool takeDebriefingMusic() = 0;
  // The interface the menu opens (1 the campaign).
  virtual void setInterface(int32_t interfaceId) = 0;
  // The loading menu with the loading states goToInterface sets.
  virtual void showLoadingMenu() = 0;
  // Back to the front end: in-game mark cleared, menu mode 0.
  virtual void showFrontEnd() = 0;
  virtual void setLevelName(const std::string& name) = 0;
  // The lexicon text of key; the key itself when no lexicon has it.
  virtual std::u16string lookupText(const std::string& key) = 0;
  // Runs "save/<profile>/<id>/<folder>.con" into fresh statistics; false when it did not run.
  virtual bool loadLevelStatistics(const std::string& profile, int32_t campaignId, const std::string& folder,
                                   LevelStatistics& statistics) = 0;
  virtual void clearMessages() = 0;
  // The menu's picture name of team 1 or 2; "" for others.
  virtual std::string getTeamPicture(int32_t team) = 0;
};

// The local player's campaign totals, as the campaign file carries them.
struct CampaignTotals {
  std::string name;
  int32_t team = 0;
  int32_t score = 0;
  int32_t kills = 0;
  int32_t deaths = 0;
  std::map<std::string, int32_t> vehiclesDestroyed;
  std::map<std::string, int32_t> bulletsFired;
  std::map<std::string, int32_t> bulletsGivingDamage;
};

// The game: its server's campaign save and map restart, the local player and templates.
class ICampaignGame {
 public:
  virtual ~ICampaignGame() = default;
  // The game answers the game-server interface.
  virtual bool isGameServer() = 0;
  // Writes the level statistics and the campaign file of the server's campaign id.
  virtual bool saveCampaign(const std::string& profile) = 0;
  virtual void restartMap() = 0;
  // False without a local player.
  virtual bool getLocalPlayerTotals(CampaignTotals& totals) = 0;
  // The vehicle type and category of an object template; false when there is
  // no such template or it is no vehicle.
  virtual bool getVehicleKind(const std::string& templateName, int32_t& type, int32_t& category) = 0;
};

// The in-game debriefing page: state 2 while the round's result waits, 3 once shown.
class ICampaignDebriefingPage {
 public:
  virtual ~ICampaignDebriefingPage() = default;
  virtual int32_t getState() = 0;
  virtual void setState(int32_t state) = 0;
  virtual void setResultTitle(const std::u16string& text) = 0;
  virtual void setResultSubtitle(const std::u16string& text) = 0;
  virtual glyx::KsListBoxData* getStatisticsList() = 0;
  virtual glyx::KsListBoxData* getPlayerList() = 0;
};

// The in-game information menu's briefing.
class ICampaignInfoPage {
 public:
  virtual ~ICampaignInfoPage() = default;
  virtual void setBriefingTexts(const std::u16string& first, const std::u16string& second,
                                const std::u16string& third) = 0;
  virtual void setBriefingPicture(const std::string& picture) = 0;
};

// The join page's loading screen.
class ICampaignJoinPage {
 public:
  virtual ~ICampaignJoinPage() = default;
  // 0 while nothing loads.
  virtual int32_t getLoadState() = 0;
  virtual void setLoadState(int32_t state) = 0;
  virtual void setLoadMode(int32_t mode) = 0;
  virtual void setInfoText(const std::u16string& text) = 0;
};

class ICampaignChangeTeamPage {
 public:
  virtual ~ICampaignChangeTeamPage() = default;
  virtual void setActive(bool active) = 0;
};

class ICampaignOptionsPage {
 public:
  virtual ~ICampaignOptionsPage() = default;
  virtual void loadOptions() = 0;
  virtual void saveWithoutConfirmation() = 0;
};

// A link not given is skipped; levels null: the program's level list.
struct CampaignLinks {
  ICampaignApplication* application = nullptr;
  ICampaignMenu* menu = nullptr;
  ICampaignGame* game = nullptr;
  ICampaignDebriefingPage* debriefing = nullptr;
  ICampaignInfoPage* info = nullptr;
  ICampaignJoinPage* join = nullptr;
  ICampaignChangeTeamPage* changeTeam = nullptr;
  ICampaignOptionsPage* options = nullptr;
  LevelList* levels = nullptr;
};

class CampaignPage final : public MenuPage, public IMenuLevelPage, public IOptionsCampaignPage {
 public:
  static constexpr const char* c_path = "Campaign";
  static constexpr const char* c_mapListScript = "Kestal/Game/CampaignMapList.con";

  explicit CampaignPage(ICampaignOwner* owner, const CampaignLinks& links = {});
  ~CampaignPage() override;

  void setLinks(const CampaignLinks& links) { m_links = links; }
  const CampaignLinks& getLinks() const { return m_links; }

  bool registerData() override;
  bool registerFunctions() override;

  // ---- IMenuLevelPage: the menu opens interface 1 ----
  void show() override;
  void setListLineSpacing(int32_t spacing) override;
  // ---- IOptionsCampaignPage: the profile changed ----
  void reloadSavedCampaigns() override;

  // ---- the screen's functions ----
  bool scrollUpLevelsList();
  bool scrollDownLevelsList();
  bool scrollUpStatisticsList();
  bool scrollDownStatisticsList();
  bool initCampaign();
  // False when no level is current.
  bool startCampaign();
  bool replayCampaign();
  bool doneCampaign();
  // False when no level is current.
  bool nextCampaign();
  bool selectCampaignLevel();
  bool selectCampaign();
  bool newCampaign();
  bool continueCampaign();

  // Prepares the current campaign level's start in this process; the start-up
  // calls it after a restart with "+campaignProfile", "+campaignId" and "+newCampaign".
  void launchCampaign(const std::string& profile, int32_t campaignId, bool isNew);
  // (aiSkill + botRatio + nrOfLives) x 0.33333334 x 25, truncated.
  void updateOverallDifficulty();
  // The debriefing's statistics and player line from the local player's campaign totals.
  void fillDebriefingStatistics();

  // ---- values the settings file, the commands, the server's save and the debriefing use ----
  int32_t getAiSkill() const { return aiSkill; }
  void setAiSkill(int32_t value) { aiSkill = value; }
  int32_t getBotRatio() const { return botRatio; }
  void setBotRatio(int32_t value) { botRatio = value; }
  int32_t getTicketRatio() const { return ticketRatio; }
  void setTicketRatio(int32_t value) { ticketRatio = value; }
  int32_t getNrOfLives() const { return nrOfLives; }
  void setNrOfLives(int32_t value) { nrOfLives = value; }
  int32_t getDifficultyLevel() const { return difficultyLevel; }
  void setDifficultyLevel(int32_t value) { difficultyLevel = value; }
  int32_t getOverallDifficulty() const { return overallDifficulty; }
  bool isCustom() const { return custom; }
  void setCustom(bool value) { custom = value; }
  int32_t getShowDisconnectConfirm() const { return showDisconnectConfirm; }
  void setShowDisconnectConfirm(int32_t value) { showDisconnectConfirm = value; }
  int32_t getCampaignVictory() const { return campaignVictory; }
  void setCampaignVictory(int32_t value) { campaignVictory = value; }
  bool isBackToFrontEnd() const { return backToFrontEnd != 0; }
  int32_t getCampaignId() const { return campaignId; }
  bool isNewCampaign() const { return newCampaignFlag; }
  bool isFinished() const { return finished; }
  bool isContinueDisabled() const { return disableContinue; }
  int32_t getShowCampaignConfirm() const { return showCampaignConfirm; }
  void setShowCampaignConfirm(int32_t value) { showCampaignConfirm = value; }
  const std::string& getMapText() const { return mapText; }
  const std::u16string& getLevelTitle() const { return levelTitle; }
  const std::string& getCurrentLevelName() const { return currentLevelName; }
  glyx::KsListBoxData* getLevelsList() const { return levelsList; }
  glyx::KsListBoxData* getStatisticsList() const { return statisticsList; }

  // The result texts of a campaignVictory value: title and subtitle keys.
  static std::pair<const char*, const char*> resultKeys(int32_t victory);

 private:
  LevelList* levels() const;
  std::string slotPath(const std::string& file) const;
  void showResult();
  void fillLevelStatistics(const LevelStatistics& statistics);

  ICampaignOwner* m_owner;
  CampaignLinks m_links;

  std::string mapText;
  glyx::StringData* mapData = nullptr;
  std::u16string levelTitle;
  int32_t aiSkill = 2;
  int32_t botRatio = 2;
  int32_t ticketRatio = 2;
  int32_t nrOfLives = 1;
  int32_t overallDifficulty = 0;
  int32_t difficultyLevel = 1;
  bool custom = false;
  int32_t showDisconnectConfirm = 0;
  int32_t campaignId = 0;
  glyx::KsListBoxData* statisticsList = nullptr;
  bool newCampaignFlag = true;
  bool disableContinue = false;
  bool finished = false;
  int32_t showCampaignConfirm = 0;
  glyx::KsListBoxData* levelsList = nullptr;
  int32_t campaignVictory = 0;
  std::string currentLevelName = "El_Alamein";
  uint8_t backToFrontEnd = 0;
};

}  // namespace orka::menus
