#pragma once
// The running game as the debriefing page reads it: the local player with his
// round counts, the score manager's victory type, the game server's campaign
// figures and the level after the current one; and the spawn screen as the
// debriefing closes it. Each answers as without a game while there is none.
#include "menus/DebriefingPage.h"

namespace orka::ks {

class Setup;

class SetupDebriefingGame final : public IDebriefingGame {
 public:
  // Without the start-up object there is no next level.
  explicit SetupDebriefingGame(Setup* setup = nullptr) : m_setup(setup) {}
  bool getLocalPlayer(DebriefingPlayer& player) override;
  bool getLocalCounts(DebriefingCounts& counts) override;
  // 4 (undecided) without a score manager.
  int32_t getVictoryType() override;
  int32_t getGamePlayMode() override;
  bool getCampaign(DebriefingCampaign& campaign) override;
  std::string getNextLevelName() override;
  std::vector<DebriefingPlayer> getSortedPlayers() override;
  bool findTemplate(int32_t id, DebriefingTemplate& found) override;

 private:
  Setup* m_setup;
};

// The in-game manager's spawn screen, through the face the campaign closes it with.
class AppDebriefingSpawnScreen final : public IDebriefingSpawnScreen {
 public:
  void setActive(bool active) override;
  void setShowKit(int32_t value) override;
  void setReopenAfterRespawnDelay() override;
  void clearSpawnText() override;
};

}  // namespace orka::ks
