#pragma once
// The skirmish screen: the levels that have a single-player side, the
// strength of the computer's side, and the start of a skirmish against bots on
// this machine, in place when no game is loaded, else through a restart after
// which the start-up calls launchSkirmish. The single-player page owns it and
// keeps its team and its settings file. Main thread only.
#include <cstdint>
#include <string>

#include "menus/KsMenuHosts.h"
#include "menus/MenuPage.h"

namespace orka::glyx {
class KsListBoxData;
class StringData;
}  // namespace orka::glyx

namespace orka::menus {

class SinglePlayerPage;
struct LevelInfo;

class SkirmishPage final : public MenuPage, public IMenuLevelPage {
 public:
  static constexpr const char* c_path = "Skirmish";

  explicit SkirmishPage(SinglePlayerPage& owner) : m_owner(owner) {}
  ~SkirmishPage() = default;

  bool registerData() override;
  bool registerFunctions() override;

  // The published functions; all answer true but startSkirmish without a current level.
  bool scrollUpSkirmishLevelsList();
  bool scrollDownSkirmishLevelsList();
  bool initSkirmish();
  bool startSkirmish();
  bool replaySkirmish();
  bool doneSkirmish();
  bool selectSkirmishLevel();

  // Starts the saved level in this process (also the start-up's call after a restart).
  void launchSkirmish();
  void startSkirmishGame();
  void updateOverallDifficulty();
  // The owner's team.
  void setTeam(int32_t team);
  void setListRowHeight(int32_t height);

  // IMenuLevelPage: the menu opens the screen after a restart.
  void show() override { initSkirmish(); }
  void setListLineSpacing(int32_t spacing) override { setListRowHeight(spacing); }

  // (aiSkill + botRatio + nrOfLives) thirds of 25, cut toward zero; the
  // campaign page computes its own the same way.
  static int32_t overallDifficultyOf(int32_t aiSkill, int32_t botRatio, int32_t nrOfLives);

  std::string mapText;
  glyx::StringData* mapData = nullptr;
  // The folder of the last started level, as the settings file keeps it.
  std::string savedMap;
  int aiSkill = 2;
  int botRatio = 2;
  int ticketRatio = 2;
  int nrOfLives = 2;
  int overallDifficulty = 0;
  int difficultyLevel = 1;
  bool custom = false;
  // Starting leaves the loaded game: 0 not asked, 1 asked, 2 answered.
  int showDisconnectConfirm = 0;
  glyx::KsListBoxData* levelsList = nullptr;
  // The debriefing goes straight back to the front end when set; this page never sets it.
  uint8_t finishedFlag = 0;

 private:
  void showLevel(LevelInfo& level);

  SinglePlayerPage& m_owner;
};

}  // namespace orka::menus
