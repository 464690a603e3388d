#pragma once
// What the briefing and the scoreboard read of the running game: the play
// mode and the server's settings, and the players in score order with the
// score manager's team records. Main thread only.
#include "menus/InfoMenuPage.h"
#include "menus/ScoreboardPage.h"

namespace orka::ks {

class SetupBriefingGame final : public IBriefingGame {
 public:
  int32_t getGamePlayMode() override;
  bool getServerValues(BriefingServerValues& values) override;
  int32_t getServerSettingsGamePlayMode() override;
};

class SetupScoreboardGame final : public IScoreboardGame {
 public:
  bool readScoreboard(ScoreboardState& state) override;
};

}  // namespace orka::ks
