// Ending a game session: the program stays, the session's objects go.
#include "ai/bot/console/AILifecycle.h"
#include "app/AppHosts.h"
#include "app/Setup.h"
#include "engine/sky/Sky.h"
#include "engine/world/IAIMain.h"
#include "engine/world/IGame.h"
#include "engine/world/IObjectManager.h"
#include "game/log/EventLog.h"
#include "game/log/IEventLog.h"
#include "menus/PageManagers.h"

namespace orka::ks {

bool Setup::stopGame() {
  using namespace tes2::world;
  if (!gameRunning) return false;
  gameRunning = false;
  // The level's AI goes while its world is whole: each bot takes its player
  // (soldier, camera, place in the lists) out of the game before the objects
  // go, and the next level's AI fills the teams afresh.
  if (g_aiMain) ks::ai::resetAI();
  if (g_game) g_game->stop();
  tes2::sky::sky().close();
  if (g_objectManager) g_objectManager->removeAllObjects();
  // The radio page's list named the objects just removed.
  if (menus::InGameManager* inGame = menus::inGameManager())
    if (menus::IRadioPage* radio = inGame->getRadioPage()) radio->clearControlPoints();
  if (IGame* game = g_game) {
    game->shutdown();
    // Cleared before the release: the root's teardown must not find itself.
    g_game = nullptr;
    game->release();
  }
  releaseClientPlayerViews();
  return true;
}

void Setup::serverStopped() {
  if (menu) menu->stopHosting();
}

void Setup::endSession() {
  if (gameRunning) stopGame();
  if (eventLog) {
    eventLog->close();
    if (g_eventLog == eventLog.get()) g_eventLog = nullptr;
    eventLog.reset();
  }
}

}  // namespace orka::ks
