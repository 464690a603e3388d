#include "game/module/GameAvailability.h"

#include "engine/net/NetworkDescriptorManager.h"
#include "engine/world/IGame.h"
#include "game/root/GameHosts.h"

namespace orka::ks {

namespace {

IMenuHost* menu() { return g_gameSetup ? g_gameSetup->getMenuHost() : nullptr; }

bool gameAnswers(tes2::InterfaceId iid) {
  return tes2::world::g_game && tes2::world::g_game->queryInterface(iid);
}

}  // namespace

bool alwaysAvailable() { return true; }
bool setupExists() { return g_gameSetup != nullptr; }
bool menuExists() { return menu() != nullptr; }

bool menuMessageListExists() {
  IMenuHost* host = menu();
  return host && host->getChatList();
}

bool hudExists() {
  IMenuHost* host = menu();
  return host && host->getHudNode();
}

bool debriefingPageExists() {
  IMenuHost* host = menu();
  return host && host->getDebriefingPage();
}

bool gameExists() { return gameAnswers(tes2::world::IID_IGame); }
bool serverGameExists() { return gameAnswers(tes2::world::IID_IGameServer); }
bool clientGameExists() { return gameAnswers(tes2::world::IID_IGameClient); }
bool networkGameExists() { return gameAnswers(tes2::world::IID_INetworkGame); }
bool networkDescriptorManagerExists() { return tes2::net::g_networkDescriptorManager != nullptr; }

}  // namespace orka::ks
