// The commands for the single-player side, the game's player limit, spawning
// and killing players by id, and the team soldier and kit template tables
// that decide what a spawning player becomes.
#include <sstream>

#include "engine/world/IGame.h"
#include "game/module/GameAvailability.h"
#include "game/module/GameCommandAccess.h"
#include "game/module/GameConsoleObjects.h"
#include "game/root/GameHosts.h"
#include "game/templates/GameEnumerations.h"

namespace orka::ks {

namespace {

using namespace game_commands;
using tes2::CKMethod;
using tes2::ConsoleFunction;
using tes2::world::g_game;

// A kit name or digit; any other word is 6, no kit.
void setKit(ConsoleFunction& call) {
  std::istringstream in(call.argText(1));
  KitType kit = KTUnknown;
  in >> kit;
  g_game->setKit(call.argInt(0), kit, call.argText(2));
}

GameConsoleObject s_object(GameConsoleObjectId::GameFull);
GameCommand s_team(
    "team", "int", [](ConsoleFunction& call) { call.setResultInt(g_gameSetup->getTeam()); },
    [](ConsoleFunction& call) { g_gameSetup->setTeam(call.argInt(0)); }, &setupExists);
GameCommand s_maxNrOfPlayers(
    "maxNrOfPlayers", "int", [](ConsoleFunction& call) { call.setResultInt(g_game->getMaxNrOfPlayers()); },
    [](ConsoleFunction& call) { g_game->setMaxNrOfPlayers(call.argInt(0)); }, &gameExists);
GameCommand s_spawnPlayer(
    "spawnPlayer", CKMethod, "void", {"int"}, 1, 1, [](ConsoleFunction& call) { g_game->spawnPlayer(call.argInt(0)); },
    &gameExists);
GameCommand s_killPlayer(
    "killPlayer", CKMethod, "void", {"int"}, 1, 1, [](ConsoleFunction& call) { server().killPlayer(call.argInt(0)); },
    &serverGameExists);
GameCommand s_spawnTemplateName(
    "spawnTemplateName", CKMethod, "void", {"int", "std::string"}, 2, 2,
    [](ConsoleFunction& call) { g_game->spawnTemplateName(call.argInt(0), call.argText(1)); }, &gameExists);
GameCommand s_setTeamSkin(
    "setTeamSkin", CKMethod, "void", {"int", "std::string"}, 2, 2,
    [](ConsoleFunction& call) { g_game->setTeamSkin(call.argInt(0), call.argText(1)); }, &gameExists);
GameCommand s_setKit("setKit", CKMethod, "void", {"int", "KitType", "std::string"}, 3, 3, &setKit, &gameExists);

}  // namespace

}  // namespace orka::ks
