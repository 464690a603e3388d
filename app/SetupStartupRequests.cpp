// The start-up requests that the command line and the start-up scripts leave
// for the start stage.
#include "app/AppHosts.h"
#include "app/Setup.h"
#include "engine/world/IGame.h"

namespace orka::ks {

namespace {
// The menu's interface numbers of the pages the requests open.
constexpr int32_t c_singlePlayerInterface = 0;
constexpr int32_t c_hostInterface = 3;
constexpr int32_t c_internetJoinInterface = 6;
constexpr int32_t c_lanJoinInterface = 7;
}  // namespace

void Setup::handleStartupRequests() {
  if (gameRunning || !useMenu) return;
  if (!tes2::world::g_game && (dedicated || !displayActive)) return;
  // One request a start: the first one present is served and cleared.
  if (continueSkirmish) {
    continueSkirmish = false;
    if (menu) {
      menu->setCurrentInterface(c_singlePlayerInterface);
      menu->continueSkirmish();
    }
  } else if (continueCampaignPending) {
    continueCampaignPending = false;
    if (menu) menu->continueCampaign(campaignProfile, campaignId, newCampaign);
  } else if (joinServerPending) {
    // Still pending while the join starts the client: it takes the start's own player name then.
    if (menu) {
      if (!password.empty()) menu->setJoinPassword(password);
      menu->setCurrentInterface(isInternet ? c_internetJoinInterface : c_lanJoinInterface);
      menu->joinServer(joinServer, isInternet);
    }
    joinServerPending = false;
  } else if (hostServer) {
    hostServer = false;
    if (!dedicated && menu) {
      menu->setCurrentInterface(c_hostInterface);
      menu->hostServer();
    }
  } else if (goToInterface >= 0) {
    if (menu) menu->goToInterface(goToInterface);
    goToInterface = -1;
  }
}

}  // namespace orka::ks
