// The game commands that set a round's rules on a server: tickets and their
// loss, the team ratio, the victory thresholds, spawning, the assault team,
// the outside-the-world damage, god mode, the combat area and the name-tag
// distances. Level and game-play mode scripts run them.
#include <limits>

#include "engine/world/IGame.h"
#include "engine/world/IGameServer.h"
#include "game/module/GameAvailability.h"
#include "game/module/GameCommandAccess.h"
#include "game/module/GameConsoleObjects.h"

namespace orka::ks {

namespace {

using namespace game_commands;
using tes2::world::IGameServer;
using tes2::CKMethod;
using tes2::ConsoleFunction;
using tes2::world::g_game;

// A team number as the game takes it: values past the signed range are no team.
int32_t teamOf(uint32_t team) { return static_cast<int32_t>(team); }
int32_t countOf(uint32_t n) { return static_cast<int32_t>(n); }
// Toward zero; a value no whole number holds goes to the nearest end, not beyond it.
int32_t wholeUnits(float value) {
  if (!(value == value)) return 0;
  if (value >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

GameConsoleObject s_object(GameConsoleObjectId::GameFull);
GameCommand s_setNumberOfTickets(
    "setNumberOfTickets", CKMethod, "void", {"U32", "U32"}, 2, 2,
    [](ConsoleFunction& call) { server().setNumberOfTickets(teamOf(call.argUInt(0)), countOf(call.argUInt(1))); },
    &serverGameExists);
GameCommand s_setNumberOfTicketPerPlayer(
    "setNumberOfTicketPerPlayer", CKMethod, "void", {"U32", "U32"}, 2, 2,
    [](ConsoleFunction& call) {
      server().setNumberOfTicketPerPlayer(teamOf(call.argUInt(0)), static_cast<float>(call.argUInt(1)));
    },
    &serverGameExists);
GameCommand s_setCurrentNumberOfTickets(
    "setCurrentNumberOfTickets", CKMethod, "void", {"U32", "U32"}, 2, 2,
    [](ConsoleFunction& call) {
      server().setCurrentNumberOfTickets(teamOf(call.argUInt(0)), countOf(call.argUInt(1)));
    },
    &serverGameExists);
GameCommand s_setTicketLostPerMin(
    "setTicketLostPerMin", CKMethod, "void", {"U32", "float"}, 2, 2,
    [](ConsoleFunction& call) { server().setTicketLostPerMin(teamOf(call.argUInt(0)), call.argFloat(1)); },
    &serverGameExists);
GameCommand s_setTeamRatio("setTeamRatio", CKMethod, "void", {"U32", "U32"}, 2, 2,
                           [](ConsoleFunction& call) {
                             server().setTeamRatio(static_cast<float>(call.argUInt(0)),
                                                   static_cast<float>(call.argUInt(1)));
                           },
                           &serverGameExists);
GameCommand s_setMinorVictory("setMinorVictory", CKMethod, "void", {"float"}, 1, 1,
                              [](ConsoleFunction& call) { server().setMinorVictory(call.argFloat(0)); },
                              &serverGameExists);
GameCommand s_setMajorVictory("setMajorVictory", CKMethod, "void", {"float"}, 1, 1,
                              [](ConsoleFunction& call) { server().setMajorVictory(call.argFloat(0)); },
                              &serverGameExists);
GameCommand s_spawnPlayers("spawnPlayers", "bool", &getBool<&IGameServer::getSpawnPlayers>,
                           &setBool<&IGameServer::setSpawnPlayers>, &serverGameExists);
GameCommand s_spawnWaves("spawnWaves", "bool", &getBool<&IGameServer::getSpawnWaves>,
                         &setBool<&IGameServer::setSpawnWaves>, &serverGameExists);
GameCommand s_spawnDelay("spawnDelay", "float", &getFloat<&IGameServer::getSpawnDelay>,
                         &setFloat<&IGameServer::setSpawnDelay>, &serverGameExists);
GameCommand s_forcePlayerToTeam("forcePlayerToTeam", "bool", &getBool<&IGameServer::getForcePlayerToTeam>,
                                &setBool<&IGameServer::setForcePlayerToTeam>, &serverGameExists);
GameCommand s_damageForBeingOutSideWorld("damageForBeingOutSideWorld", "float",
                                         &getFloat<&IGameServer::getDamageForBeingOutSideWorld>,
                                         &setFloat<&IGameServer::setDamageForBeingOutSideWorld>, &serverGameExists);
GameCommand s_materialToGiveDamage(
    "materialToGiveDamage", "U8",
    [](ConsoleFunction& call) { call.setResultChar(static_cast<uint8_t>(server().getMaterialToGiveDamage())); },
    [](ConsoleFunction& call) { server().setMaterialToGiveDamage(call.argChar(0)); }, &serverGameExists);
GameCommand s_assultTeam(
    "assultTeam", "U8", [](ConsoleFunction& call) { call.setResultChar(server().getAssaultTeam()); },
    [](ConsoleFunction& call) { server().setAssaultTeam(call.argChar(0)); }, &serverGameExists);
GameCommand s_setGodMode("setGodMode", CKMethod, "void", {"bool"}, 1, 1,
                         [](ConsoleFunction& call) { server().setGodMode(call.argBool(0)); }, &serverGameExists);
GameCommand s_setUseActiveCombatArea("setUseActiveCombatArea", CKMethod, "void", {"bool"}, 1, 1,
                                     [](ConsoleFunction& call) { g_game->setUseActiveCombatArea(call.argBool(0)); },
                                     &gameExists);
// The game root keeps the area in whole units.
GameCommand s_setActiveCombatArea(
    "setActiveCombatArea", CKMethod, "void", {"float", "float", "float", "float"}, 4, 4,
    [](ConsoleFunction& call) {
      g_game->setActiveCombatArea(wholeUnits(call.argFloat(0)), wholeUnits(call.argFloat(1)),
                                  wholeUnits(call.argFloat(2)), wholeUnits(call.argFloat(3)));
    },
    &gameExists);
GameCommand s_setMaxNameTagDistance(
    "setMaxNameTagDistance", CKMethod, "void", {"float", "float"}, 2, 2,
    [](ConsoleFunction& call) { server().setMaxNameTagDistance(call.argFloat(0), call.argFloat(1)); },
    &serverGameExists);

}  // namespace

}  // namespace orka::ks
