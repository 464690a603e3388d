#pragma once
// The running game as the ticket page reads it: the game root, the score
// manager, the local player and the level's control points. Answers as
// without a game while there is none. Also the Hud console object's maps,
// whose thumbnail map is the ticket page's.
#include "app/AppHosts.h"
#include "game/module/DisplayCommandHost.h"
#include "menus/TicketPage.h"

namespace orka::ks {

// The thumbnail map is the ticket page's "HudMap" (on without the page); the
// full-screen and the debug map are the menu's.
class AppHudMaps final : public IHudMaps {
 public:
  explicit AppHudMaps(IKsMenu& menu) : m_menu(menu) {}
  bool getThumbnailMap() override;
  void setThumbnailMap(bool on) override;
  bool getFullscreenMap() override { return m_menu.getFullscreenMap(); }
  void toggleFullscreenMap() override { m_menu.toggleFullscreenMap(); }
  void toggleDebugMap() override { m_menu.toggleDebugMap(); }

 private:
  IKsMenu& m_menu;
};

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
