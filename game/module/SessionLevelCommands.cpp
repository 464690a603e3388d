// The commands that change and restart levels, start a server, connect to
// one, reconnect and disconnect, report the level folder, write its pre-cache
// script and carry the campaign's progress. Level changes, restarts and
// joins are the application's work; the rest is the game root's.
#include "engine/world/IGame.h"
#include "engine/world/IGameClient.h"
#include "game/module/GameAvailability.h"
#include "game/module/GameCommandAccess.h"
#include "game/module/GameConsoleObjects.h"
#include "game/root/Game.h"
#include "game/root/GameHosts.h"

namespace orka::ks {

namespace {

using namespace game_commands;
using tes2::CKMethod;
using tes2::ConsoleFunction;
using tes2::world::g_game;

constexpr int32_t c_defaultPort = 14567;
constexpr float c_defaultTimeoutSeconds = 5.0f;

void startServer(ConsoleFunction& call) {
  const std::string address = call.argumentCount() > 0 ? call.argText(0) : std::string();
  const int32_t port = call.argumentCount() > 1 ? call.argInt(1) : c_defaultPort;
  auto* server = gameAs<tes2::world::IGameServer>(tes2::world::IID_IGameServer);
  call.setResultBool(server->startServer(address, port, "", 0));
}

// Through the application: only a client-mode program with a game client connects.
void connectThroughSetup(ConsoleFunction& call) {
  const std::string address = call.argText(0);
  const std::string playerName = call.argText(1);
  call.setResultBool(g_gameSetup->connectToServer(address, playerName, 0, "") != 0);
}

// The game client's own connect; found only while no application object exists.
void connectThroughClient(ConsoleFunction& call) {
  const int32_t count = call.argumentCount();
  const int32_t port = count > 1 ? call.argInt(1) : c_defaultPort;
  const std::string password = count > 2 ? call.argText(2) : std::string();
  const float timeout = count > 3 ? call.argFloat(3) : c_defaultTimeoutSeconds;
  auto* client = gameAs<tes2::world::IGameClient>(tes2::world::IID_IGameClient);
  call.setResultInt(client->connectToServer(call.argText(0), port, password, timeout));
}

// A server closes its network server, a client its connection.
void disconnect(ConsoleFunction&) {
  if (auto* client = gameAs<tes2::world::IGameClient>(tes2::world::IID_IGameClient))
    client->disconnect(0);
  else if (auto* server = gameAs<tes2::world::IGameServer>(tes2::world::IID_IGameServer))
    server->stopServer(0);
}

Game* gameRoot() { return dynamic_cast<Game*>(g_game.get()); }

void getGameLevelPath(ConsoleFunction& call) {
  Game* game = gameRoot();
  call.setResultText(game ? game->getGameLevelPath() : std::string());
}

void writePrecache(ConsoleFunction& call) {
  Game* game = gameRoot();
  call.setResultBool(game && game->writePrecacheFile(game->getGameLevelPath()));
}

GameConsoleObject s_object(GameConsoleObjectId::GameFull);
GameCommand s_runLevel(
    "runLevel", CKMethod, "void", {"std::string"}, 1, 1,
    [](ConsoleFunction& call) { g_gameSetup->runLevel(call.argText(0)); }, &setupExists);
GameCommand s_restartServer(
    "restartServer", CKMethod, "void", {}, 0, 0, [](ConsoleFunction&) { g_gameSetup->restartServer(); },
    &setupExists);
GameCommand s_startServer("startServer", CKMethod, "bool", {"std::string", "int"}, 0, 2, &startServer,
                          &serverGameExists);
// Two commands under one name: the first active one answers, so the client's
// own form is reached only without an application object.
GameCommand s_connectToServer("connectToServer", CKMethod, "bool", {"std::string", "std::string"}, 2, 2,
                              &connectThroughSetup, &setupExists);
GameCommand s_connectToServerClient("connectToServer", CKMethod, "ConnectResult",
                                    {"std::string", "int", "std::string", "float"}, 1, 4, &connectThroughClient,
                                    &clientGameExists);
GameCommand s_reconnect(
    "reconnect", CKMethod, "void", {}, 0, 0, [](ConsoleFunction&) { g_gameSetup->reconnect(""); }, &setupExists);
// Declared with a result it never gives.
GameCommand s_disconnect("disconnect", CKMethod, "bool", {}, 0, 0, &disconnect, &networkGameExists);
GameCommand s_getGameLevelPath("getGameLevelPath", CKMethod, "std::string", {}, 0, 0, &getGameLevelPath,
                               &gameExists);
GameCommand s_writePrecache("writePrecache", CKMethod, "bool", {}, 0, 0, &writePrecache, &gameExists);
GameCommand s_setCampaignScores(
    "setCampaignScores", CKMethod, "void", {"int"}, 1, 1,
    [](ConsoleFunction& call) { g_gameSetup->setCampaignScores(call.argInt(0)); }, &setupExists);
GameCommand s_setCampaignDifficulty(
    "setCampaignDifficulty", CKMethod, "void", {"float"}, 1, 1,
    [](ConsoleFunction& call) { g_gameSetup->setCampaignDifficulty(call.argFloat(0)); }, &setupExists);
GameCommand s_setMissionNr(
    "setMissionNr", CKMethod, "void", {"U32"}, 1, 1,
    [](ConsoleFunction& call) { g_gameSetup->setMissionNr(call.argUInt(0)); }, &setupExists);

}  // namespace

}  // namespace orka::ks
