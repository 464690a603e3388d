// The start-up requests that the command line and the start-up scripts leave
// for the start stage.
#include "app/AppHosts.h"
#include "app/Setup.h"
#include "engine/world/IGame.h"

namespace orka::ks {

void Setup::handleStartupRequests() {
  if (gameRunning || !useMenu || !menu) return;
  if (!tes2::world::g_game && (dedicated || !displayActive)) return;
  if (continueSkirmish) {
    continueSkirmish = false;
    menu->continueSkirmish();
  } else if (continueCampaignPending) {
    continueCampaignPending = false;
    menu->continueCampaign(campaignProfile, campaignId, newCampaign);
  } else if (joinServerPending) {
    joinServerPending = false;
    menu->joinServer(joinServer, isInternet);
  } else if (hostServer) {
    hostServer = false;
    if (!dedicated) menu->hostServer();
  } else if (goToInterface >= 0) {
    menu->goToInterface(goToInterface);
    goToInterface = -1;
  }
}

}  // namespace orka::ks
