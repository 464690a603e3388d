#pragma once
// The running game as the ticket page reads it: the game root, the score
// manager, the local player and the level's control points. Answers as
// without a game while there is none.
#include "menus/TicketPage.h"

namespace orka::ks {

class SetupTicketGame final : public ITicketGame {
 public:
  bool gameExists() override;
  int32_t getGameStatus() override;
  int32_t getGamePlayMode() override;
  bool getTeamScores(int32_t team, TicketTeamScores& scores) override;
  int32_t getLocalPlayerTeam() override;
  int32_t getStartingTickets(int32_t team) override;
  // Points whose template has unableToChangeTeam are left out.
  std::vector<int32_t> getControlPointOwners() override;
};

}  // namespace orka::ks
