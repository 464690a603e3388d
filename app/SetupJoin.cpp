// Joining a server as a client, the reconnect to the last server, and the
// players who play at this computer with their view and control map.
#include <climits>
#include <string>

#include "app/AppHosts.h"
#include "app/AppLevelDisplay.h"
#include "app/GameDisplay.h"
#include "app/Setup.h"
#include "engine/core/ClassManager.h"
#include "engine/core/Localization.h"
#include "engine/input/InputSampler.h"
#include "engine/rend/IRenderView.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/RendTypes.h"
#include "engine/world/IGame.h"
#include "engine/world/IGameClient.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IPlayer.h"
#include "game/client/GameClient.h"
#include "game/players/KsPlayer.h"
#include "game/root/Game.h"
#include "game/server/GameServer.h"

namespace orka::ks {
namespace {

namespace world = tes2::world;

constexpr int32_t c_defaultServerPort = 14567;
constexpr float c_connectTimeoutSeconds = 10.0f;
constexpr const char* c_defaultControlMap = "defaultPlayerInputControlMap";
// Where a join without an address goes: nowhere, so such a connect fails.
constexpr const char* c_fallbackHost = "";

world::IGameClient* gameClient() {
  return world::g_game ? tes2::queryAs<world::IGameClient>(world::g_game, world::IID_IGameClient) : nullptr;
}

// The leading decimal digits; none give 0, and a run too long for an int
// stops growing instead of overflowing (no such port exists either way).
int32_t leadingNumber(const std::string& text) {
  int32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    if (value > (INT_MAX - 9) / 10) break;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The game object's player creation: both game classes take the view, the
// client as the record it keeps with its request. -1 when none was made.
int32_t createGamePlayer(const std::string& name, int32_t team, tes2::IRenderView* view) {
  const tes2::Vec3 origin{0.0f, 0.0f, 0.0f};
  if (auto* client = dynamic_cast<GameClient*>(world::g_game.get()))
    return client->createPlayer(name, view, team, origin, false);
  if (auto* server = dynamic_cast<GameServer*>(world::g_game.get()))
    return server->createPlayer(name, team, view, origin, false);
  return -1;
}

}  // namespace

// The game keeps the views it was given: the server by player, the client as
// its player's creation record.
tes2::IRenderView* localPlayerRenderView(world::IPlayer* player) {
  KsPlayer* own = asKsPlayer(player);
  if (!own) return nullptr;
  if (auto* client = dynamic_cast<GameClient*>(world::g_game.get()))
    return client->getLocalPlayer() == player ? static_cast<tes2::IRenderView*>(own->getCreationRecord()) : nullptr;
  if (auto* server = dynamic_cast<GameServer*>(world::g_game.get())) return server->playerView(own);
  return nullptr;
}

namespace {

// Host and port of "host:port": the port is the leading number after the
// first ":" (0 without digits), the default port when there is no ":".
void splitServerAddress(const std::string& address, std::string& host, int32_t& port) {
  const size_t colon = address.find(':');
  host = address.substr(0, colon);
  port = colon == std::string::npos ? c_defaultServerPort : leadingNumber(address.substr(colon + 1));
}

void loadingProgress(Setup& setup, bool start) {
  if (setup.display) setup.display->updateLoadCounter(start);
}

void refreshTerrainSampling() {
  if (world::g_objectManager) world::g_objectManager->refreshTerrainSampling();
}

}  // namespace

bool Setup::startClient(const std::string& serverAddress, const std::string& playerName, int32_t team,
                        const std::string& password) {
  if (gameRunning) return false;
  dedicated = false;
  loadingProgress(*this, true);
  beginGame("");
  // A name the command line gave ("+playerName") is the player's for every
  // join of this run, from a "+joinServer" start or from the join pages: the
  // pages have just reloaded the profile's options, whose name would replace it.
  const std::string& chosen = !this->playerName.empty() ? this->playerName : playerName;
  const std::string name = chosen.empty() ? tes2::localization().lookup("DEFAULT_PLAYER_NAME") : chosen;
  gameMode = GMClient;
  world::IGame* game = Game::createGameObject(world::CLSID_GameClient);
  if (!game || !game->init()) return false;
  const std::string address = serverAddress.empty() ? std::string(c_fallbackHost) : serverAddress;
  game->setReconnectPassword(reconnectPassword);
  const int32_t result = connectToServer(address, name, team, password);
  reconnectAddress = address;
  reconnectPlayerName = name;
  if (result == world::CRConnected) {
    menuShown = false;
    refreshTerrainSampling();
    loadingProgress(*this, false);
    return true;
  }
  if (menu) {
    switch (result) {
      case world::CRWrongPassword: menu->setConnectionError(2); break;
      case world::CRReservedOnly: menu->setConnectionError(3); break;
      case world::CRClientOlder: menu->setJoinFailure(2); break;
      case world::CRServerFull: menu->setJoinFailure(4); break;
      default: menu->setJoinFailure(1); break;
    }
  }
  loadingProgress(*this, false);
  return false;
}

int32_t Setup::connectToServer(const std::string& address, const std::string& name, int32_t team,
                               const std::string& password) {
  world::IGameClient* client = gameMode == GMClient ? gameClient() : nullptr;
  if (!client) return world::CRFailed;
  std::string host;
  int32_t port = 0;
  splitServerAddress(address, host, port);
  const int32_t result = client->connectToServer(host, port, password, c_connectTimeoutSeconds);
  if (result == world::CRConnected) createLocalPlayer(name, team, c_defaultControlMap);
  return result;
}

bool Setup::reconnect(const std::string& password) {
  if (reconnectAddress.empty()) {
    loadingProgress(*this, false);
    return false;
  }
  dedicated = false;
  loadingProgress(*this, true);
  // The game object is still the client of the earlier join.
  const int32_t side = menu ? menu->getSinglePlayerTeam() : 0;
  const int32_t result = connectToServer(reconnectAddress, reconnectPlayerName, side, password);
  if (result == world::CRConnected) {
    menuShown = false;
    refreshTerrainSampling();
    return true;
  }
  if (menu) {
    switch (result) {
      case world::CRWrongPassword: menu->setConnectionError(1); break;
      case world::CRClientOlder: menu->setJoinFailure(2); break;
      case world::CRServerFull: menu->setJoinFailure(4); break;
      default: menu->setJoinFailure(1); break;
    }
  }
  loadingProgress(*this, false);
  return false;
}

bool Setup::createLocalPlayer(const std::string& name, int32_t team, const std::string& controlMap) {
  // The display's aspect, the renderer's field of view and near plane.
  tes2::IRenderView* view = appLevelDisplay().createPlayerView(display ? getViewDistance() : 0.0f);
  if (!view) return false;

  const int32_t playerId = createGamePlayer(name, team, view);
  if (playerId < 0) {
    view->release();
    return false;
  }
  if (dynamic_cast<GameClient*>(world::g_game.get())) clientPlayerViews.push_back(view);
  if (world::g_playerManager) {
    world::g_playerManager->setLocalPlayerById(playerId);
    if (KsPlayer* local = asKsPlayer(world::g_playerManager->getLocalPlayer())) local->setReady(true);
  }
  if (!inputSampler || !inputSampler->setPlayerControlMap(controlMap, playerId)) {
    // The player stays in the game without input.
    if (world::g_game) world::g_game->controlMapNotBound(playerId);
    return false;
  }
  localPlayerIds.push_back(playerId);
  lastLocalPlayerIndex = int32_t(localPlayerIds.size()) - 1;
  inputSampler->skipPending();
  return true;
}

void Setup::releaseClientPlayerViews() {
  for (tes2::IRenderView* view : clientPlayerViews) view->release();
  clientPlayerViews.clear();
}

void Setup::setPlayerControlMap(const std::string& controlMap, int32_t playerId) {
  if (inputSampler) inputSampler->setPlayerControlMap(controlMap, playerId);
}

void Setup::resetInputSampler() {
  if (inputSampler) inputSampler->skipPending();
}

}  // namespace orka::ks
