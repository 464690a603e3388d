// The game commands that create the local player and bots, spawn objects,
// move the local player to a team and draw player names from the teams'
// name lists.
#include <sstream>

#include "engine/world/IGame.h"
#include "engine/world/IGameServer.h"
#include "engine/world/INetworkGame.h"
#include "game/module/GameAvailability.h"
#include "game/module/GameCommandAccess.h"
#include "game/module/GameConsoleObjects.h"
#include "game/root/Game.h"
#include "game/root/GameHosts.h"
#include "game/templates/GameEnumerations.h"

namespace orka::ks {

namespace {

using namespace game_commands;
using tes2::world::IGameServer;
using tes2::CKMethod;
using tes2::ConsoleFunction;
using tes2::world::g_game;

constexpr const char* c_localPlayerControlMap = "defaultPlayerInputControlMap";

// The spawn-at-camera flag is the game root's own, not the interface's; a
// stand-in root has none.
Game* gameRoot() { return dynamic_cast<Game*>(g_game.get()); }

// A team number as the game takes it: values past the signed range are no team.
int32_t teamOf(uint32_t team) { return static_cast<int32_t>(team); }

KitType kitOf(const std::string& text) {
  std::istringstream in(text);
  KitType kit = KTUnknown;
  in >> kit;
  return kit;
}

void createAIPlayer(ConsoleFunction& call) {
  const tes2::Vec3 position = call.argumentCount() > 3 ? call.argVec3(3) : tes2::Vec3{0.0f, 0.0f, 0.0f};
  g_game->createAIPlayer(call.argText(0), call.argInt(1), kitOf(call.argText(2)), position);
}

GameConsoleObject s_object(GameConsoleObjectId::GameFull);
GameCommand s_createLocalPlayer(
    "createLocalPlayer", CKMethod, "bool", {"std::string", "int"}, 2, 2,
    [](ConsoleFunction& call) {
      call.setResultBool(g_gameSetup->createLocalPlayer(call.argText(0), call.argInt(1), c_localPlayerControlMap));
    },
    &setupExists);
GameCommand s_createAIPlayer("createAIPlayer", CKMethod, "void", {"std::string", "int", "KitType", "Pos3"}, 3, 4,
                             &createAIPlayer, &gameExists);
GameCommand s_createUnspawnedAIPlayer(
    "createUnspawnedAIPlayer", CKMethod, "void", {"std::string", "int"}, 2, 2,
    [](ConsoleFunction& call) { g_game->createUnspawnedAIPlayer(call.argText(0), call.argInt(1)); }, &gameExists);
GameCommand s_autoSpawnBots("autoSpawnBots", "bool", &getBool<&IGameServer::getAutoSpawnBots>,
                            &setBool<&IGameServer::setAutoSpawnBots>, &serverGameExists);
// The AI-level switch belongs to the AI's set-up, which an operator may redo
// after an AI.reset.
GameConsoleObject s_operatorObject(GameConsoleObjectId::GameOperator);
GameCommand s_isAiLevel(
    "isAiLevel", "bool", [](ConsoleFunction& call) { call.setResultBool(g_game->isAiLevel()); },
    [](ConsoleFunction& call) { g_game->setAiLevel(call.argBool(0)); }, &gameExists);
GameConsoleObject s_fullAgainObject(GameConsoleObjectId::GameFull);
GameCommand s_spawnObjectAt(
    "spawnObjectAt", CKMethod, "bool", {"std::string", "Pos3", "Vec3"}, 3, 3,
    [](ConsoleFunction& call) {
      call.setResultBool(g_game->spawnObjectAt(call.argText(0), call.argVec3(1), call.argVec3(2)));
    },
    &gameExists);
GameCommand s_spawnObject("spawnObject", CKMethod, "bool", {"std::string"}, 1, 1,
                          [](ConsoleFunction& call) { call.setResultBool(server().spawnObject(call.argText(0))); },
                          &serverGameExists);
GameCommand s_spawnAtCameraPosition(
    "spawnAtCameraPosition", "bool",
    [](ConsoleFunction& call) {
      Game* game = gameRoot();
      call.setResultBool(game && game->getSpawnAtCameraPosition());
    },
    [](ConsoleFunction& call) {
      if (Game* game = gameRoot()) game->setSpawnAtCameraPosition(call.argBool(0));
    },
    &gameExists);
GameCommand s_setTeam("setTeam", CKMethod, "void", {"int"}, 1, 1,
                      [](ConsoleFunction& call) { network().setTeam(call.argInt(0)); }, &networkGameExists);
GameCommand s_addFirstNameOnTeam(
    "addFirstNameOnTeam", CKMethod, "void", {"U32", "std::string"}, 2, 2,
    [](ConsoleFunction& call) { g_game->addRandomFirstName(teamOf(call.argUInt(0)), call.argText(1)); },
    &gameExists);
GameCommand s_addSecondNameOnTeam(
    "addSecondNameOnTeam", CKMethod, "void", {"U32", "std::string"}, 2, 2,
    [](ConsoleFunction& call) { g_game->addRandomLastName(teamOf(call.argUInt(0)), call.argText(1)); },
    &gameExists);
GameCommand s_getRandomNameForTeam(
    "getRandomNameForTeam", CKMethod, "std::string", {"U32"}, 1, 1,
    [](ConsoleFunction& call) { call.setResultText(g_game->getRandomNameForTeam(teamOf(call.argUInt(0)))); },
    &gameExists);
GameCommand s_randomNames(
    "randomNames", "bool", [](ConsoleFunction& call) { call.setResultBool(g_game->getRandomNameMixing()); },
    [](ConsoleFunction& call) { g_game->setRandomNameMixing(call.argBool(0)); }, &gameExists);

}  // namespace

}  // namespace orka::ks
