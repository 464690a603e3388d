#include "game/module/GameModule.h"

#include "engine/core/ConsoleDictionary.h"
#include "engine/world/IGame.h"
#include "game/module/GameConsoleObjects.h"
#include "game/net/GameNetworkables.h"
#include "game/objects/EnvironmentHearingObjects.h"
#include "game/players/KsPlayer.h"
#include "game/root/GameHosts.h"
#include "game/server/GameServer.h"

namespace orka::ks {

void GameModule::getClassList(std::vector<tes2::ClassEntry>& list) {
  list.push_back({tes2::world::CLSID_GameServer, "orka.ks.gameServer", &createGameServer});
  list.push_back({tes2::world::CLSID_GameClient, "orka.ks.gameClient", &createGameClient});
  list.push_back({CLSID_KsPlayer, "orka.ks.KsPlayer", &createKsPlayer});
}

bool GameModule::init() {
  tes2::consoleDictionary().registerCommands(gameCommandList());
  registerKsPlayerClass();
  registerGameNetworkables();
  installEnvironmentHearingObjects();
  installGameHooks(true);
  return true;
}

bool GameModule::shutdown() {
  tes2::consoleDictionary().unregisterCommands(gameCommandList());
  installGameHooks(false);
  return true;
}

tes2::IModule* createGameModule() { return new GameModule(); }

}  // namespace orka::ks
