// Pausing a game this process serves.
#include "app/AppHosts.h"
#include "app/Setup.h"
#include "engine/sound/VoiceManager.h"
#include "engine/world/IGame.h"

namespace orka::ks {

void Setup::toggleGamePause(bool showMenu) {
  using namespace tes2::world;
  IGame* game = g_game;
  if (!game || !game->queryInterface(IID_IGameServer)) return;
  const int32_t status = game->getGameStatus();
  if (status == GSEndGame) return;
  if (!pauseTogglePending) {
    pauseTogglePending = true;
    pauseShowMenu = showMenu;
    return;
  }
  if (status == GSPreGame) return;
  pauseTogglePending = false;
  if (status == GSPaused) {
    if (menu) menu->setPauseMessageShown(false);
    game->setGameStatus(statusBeforePause);
    const float percent = menu ? menu->getVolumePercent() : 100.0f;
    tes2::sound::voiceManager().setSoundGroupVolume("Default", percent / 100.0f);
    return;
  }
  // This call's own flag: the frame passes the pending one, a second request its own.
  if (menu) menu->setPauseMessageShown(showMenu);
  statusBeforePause = status;
  game->setGameStatus(GSPaused);
  tes2::sound::voiceManager().setSoundGroupVolume("Default", 0.0f);
}

}  // namespace orka::ks
