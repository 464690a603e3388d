#pragma once
// The page behind the end of a round ("Debriefing"): the result heading and
// text, the campaign grade with its score, the local player's statistics and a
// short ranking list. The loading menu file shows it; in a multiplayer game
// the in-game menu file with the scoreboard replaces it after a delay or when
// the player switches. The frame writes the result every frame of a round's
// end (update), the in-game status step chooses the menu file (endOfRound);
// the campaign page writes its own result through its debriefing face.
// Main thread only.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "menus/CampaignPage.h"
#include "menus/PageManagers.h"

namespace orka::glyx {
class KsListBoxData;
class WstringData;
}  // namespace orka::glyx
namespace orka::menus {
class KsMenu;
class LevelList;
}  // namespace orka::menus

namespace orka::ks {

// A player as the ranking shows him.
struct DebriefingPlayer {
  std::string name;
  int32_t team = 0;
  int32_t score = 0;
  int32_t kills = 0;
  int32_t deaths = 0;
  int32_t ping = 0;
  bool local = false;
};

// The local player's counts of the round, by template id.
struct DebriefingCounts {
  std::map<int32_t, uint16_t> fired;
  std::map<int32_t, uint16_t> hits;
  std::map<int32_t, uint16_t> destroyed;
};

// An object template as the statistics sort it.
struct DebriefingTemplate {
  std::string name;
  // A player control object: type and category hold its vehicle kind.
  bool vehicle = false;
  int32_t vehicleType = -1;
  int32_t vehicleCategory = -1;
};

// The game server's campaign figures.
struct DebriefingCampaign {
  int32_t score = 0;
  float progress = 0.0f;
  bool lost = false;
};

// What the page reads of the running game.
class IDebriefingGame {
 public:
  virtual ~IDebriefingGame() = default;
  // False without a local player.
  virtual bool getLocalPlayer(DebriefingPlayer& player) = 0;
  virtual bool getLocalCounts(DebriefingCounts& counts) = 0;
  // The score manager's: 0 draw, 1 minor, 2 major, 3 total, 4 undecided (also without one).
  virtual int32_t getVictoryType() = 0;
  virtual int32_t getGamePlayMode() = 0;
  // False when the game has no server side.
  virtual bool getCampaign(DebriefingCampaign& campaign) = 0;
  // The level after the current one without wrap-around; "" after the last.
  virtual std::string getNextLevelName() = 0;
  // Every player by score, the best first (ties by kills, then by fewer deaths).
  virtual std::vector<DebriefingPlayer> getSortedPlayers() = 0;
  // False when no template has the id.
  virtual bool findTemplate(int32_t id, DebriefingTemplate& found) = 0;
};

// What the page uses of the menu host and the front end.
class IDebriefingMenu {
 public:
  virtual ~IDebriefingMenu() = default;
  // -1 none, 0 skirmish, 1 and 4 campaign, 2 joined, 3 hosting.
  virtual int32_t getSessionKind() = 0;
  // 0 front end, 1 in-game menu file, 3 loading menu file.
  virtual void setMenuMode(int32_t mode) = 0;
  // The pre-game music flag: answers it and clears it.
  virtual bool takePreGameMusic() = 0;
  virtual void playMenuMusic(int32_t music) = 0;
  virtual void refreshMusicVolume() = 0;
  virtual void stopHeartbeat() = 0;
  // The lexicon text of key; the key itself, widened, when no lexicon has it.
  virtual std::u16string lookupText(const std::string& key) = 0;
  // The application's menu is open.
  virtual bool isMenuOpen() = 0;
  // Either of the single-player page's end-of-game answers.
  virtual bool isSinglePlayerGameOver() = 0;
  // The single-player page's campaign outcome (1 to 12).
  virtual void setCampaignOutcome(int32_t code) = 0;
  // The copy of team 1's or 2's "ticketIcon"; "" for others.
  virtual std::string getTicketIcon(int32_t team) = 0;
  // The end of a round's resets of the menu host.
  virtual void setWasAlive() = 0;
  virtual void clearRestartMessageShown() = 0;
  virtual void hideStatusMessage() = 0;
  virtual void resetTimer() = 0;
};

// The spawn screen as the end of a round closes it.
class IDebriefingSpawnScreen {
 public:
  virtual ~IDebriefingSpawnScreen() = default;
  virtual void setActive(bool active) = 0;
  // "ShowKit".
  virtual void setShowKit(int32_t value) = 0;
  // Opens it once the next round's restart message has gone.
  virtual void setReopenAfterRespawnDelay() = 0;
  // "ShowSpawnText" cleared.
  virtual void clearSpawnText() = 0;
};

// Where the page reaches the rest; a null entry is skipped, but levels and
// pages fall back to the program's level list and in-game manager.
struct DebriefingLinks {
  IDebriefingGame* game = nullptr;
  IDebriefingMenu* menu = nullptr;
  IDebriefingSpawnScreen* spawnScreen = nullptr;
  menus::LevelList* levels = nullptr;
  menus::InGameManager* pages = nullptr;
};

// The campaign outcome codes and the grade's text key for a team.
struct CampaignGrade {
  int32_t alliedCode;
  int32_t axisCode;
  const char* alliedKey;
  const char* axisKey;
};

class DebriefingPage final : public menus::IDebriefingPage, public menus::ICampaignDebriefingPage {
 public:
  static constexpr const char* c_path = "Debriefing";
  // Seconds a multiplayer debriefing stays before the scoreboard replaces it.
  static constexpr float c_scoreboardDelay = 6.0f;
  // The round states.
  static constexpr int32_t c_noResult = 0, c_resultUp = 1, c_gradeGiven = 2, c_campaignResult = 3;

  explicit DebriefingPage(const DebriefingLinks& links = {});
  ~DebriefingPage() override;

  void setLinks(const DebriefingLinks& links) { m_links = links; }
  const DebriefingLinks& getLinks() const { return m_links; }

  bool registerData() override;
  bool registerFunctions() override;

  // ---- the round's end ----
  // The winning team (0 none): the result, statistics, grade and menu file.
  void update(int32_t winningTeam) override;
  // The menu file and the HUD's reset for the next round.
  void endOfRound(float frameTime) override;
  // "ToggleDebriefing": between debriefing and scoreboard (multiplayer); true.
  bool toggleDebriefing() override;
  // Before a round starts: the round state and the switch cleared.
  void resetRound() override;
  bool isShown() override { return showDebriefing != c_noResult; }
  int32_t getShowDebriefing() override { return showDebriefing; }

  void setHeading(const std::u16string& text);
  void setText(const std::u16string& text);
  void fillStatisticsList();
  void fillRankingList();

  // The large medal of a place (1 to 3) for team 1 or 2; the empty one otherwise.
  static const char* getMedalPicture(int32_t place, int32_t team);
  // The place icon of place 1 to 3; the empty one otherwise.
  static const char* getPlaceIcon(int32_t place);
  // The grade of a campaign's final score.
  static const CampaignGrade& gradeOf(int32_t score);
  static const CampaignGrade& totalDefeat();

  // ---- menus::ICampaignDebriefingPage ----
  int32_t getState() override { return showDebriefing; }
  void setState(int32_t state) override { showDebriefing = state; }
  void setResultTitle(const std::u16string& text) override { setHeading(text); }
  void setResultSubtitle(const std::u16string& text) override { setText(text); }
  glyx::KsListBoxData* getStatisticsList() override { return statisticsList; }
  glyx::KsListBoxData* getPlayerList() override { return rankingList; }
  glyx::KsListBoxData* getRankingList() const { return rankingList; }

  // ---- state; the in-game status step and the join page write some of it ----
  int32_t showDebriefing = c_noResult;  // "ShowDebriefing"
  std::u16string resultHeading;
  std::u16string resultText;
  int32_t campaignScore = 0;     // "CampaignScore"
  int32_t maxCampaignScore = 0;  // "MaxCampaignScore"
  bool scoreboardShown = false;
  float debriefingTime = 0.0f;
  bool toggledByPlayer = false;

 private:
  int32_t sessionKind() const;
  bool isSinglePlayer() const;
  bool isMultiplayer() const;
  std::u16string lookup(const std::string& key) const;
  menus::InGameManager* pages() const;
  void writeResult(int32_t winningTeam, int32_t localTeam, int32_t victoryType);
  void playResultMusic(int32_t music);
  void gradeCampaign(int32_t localTeam);
  void closeHud();
  void addRankingRow(const DebriefingPlayer& player, int32_t place);

  DebriefingLinks m_links;
  glyx::WstringData* headingData = nullptr;
  glyx::WstringData* textData = nullptr;
  glyx::KsListBoxData* statisticsList = nullptr;
  glyx::KsListBoxData* rankingList = nullptr;
};

// The menu host and the single-player page as the debriefing reaches them;
// each call finds the host anew (the one given, else the process's menu()).
class KsMenuDebriefingHost final : public IDebriefingMenu {
 public:
  explicit KsMenuDebriefingHost(menus::KsMenu* menu = nullptr) : m_menu(menu) {}

  int32_t getSessionKind() override;
  void setMenuMode(int32_t mode) override;
  bool takePreGameMusic() override;
  void playMenuMusic(int32_t music) override;
  void refreshMusicVolume() override;
  void stopHeartbeat() override;
  std::u16string lookupText(const std::string& key) override;
  bool isMenuOpen() override;
  bool isSinglePlayerGameOver() override;
  void setCampaignOutcome(int32_t code) override;
  std::string getTicketIcon(int32_t team) override;
  void setWasAlive() override;
  void clearRestartMessageShown() override;
  void hideStatusMessage() override;
  void resetTimer() override;

 private:
  menus::KsMenu* host() const;
  menus::KsMenu* m_menu;
};

}  // namespace orka::ks
