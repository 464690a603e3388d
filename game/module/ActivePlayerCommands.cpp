// The game layer's player object: what only the game's player class knows of
// the player manager's active player.
#include <algorithm>

#include "engine/world/Player.h"
#include "game/module/GameConsoleObjects.h"
#include "game/players/KsPlayer.h"
#include "game/root/GameHosts.h"

namespace orka::ks {

namespace {

using tes2::CKMethod;
using tes2::ConsoleFunction;
using tes2::world::g_playerManager;

// The manager keeps a removed player chosen; such a pointer must not be used.
KsPlayer* activePlayer() {
  if (!g_playerManager) return nullptr;
  tes2::world::IPlayer* active = g_playerManager->getActivePlayer();
  if (!active) return nullptr;
  const std::vector<tes2::world::IPlayer*>& listed = g_playerManager->getPlayerList();
  if (std::find(listed.begin(), listed.end(), active) == listed.end()) return nullptr;
  return dynamic_cast<KsPlayer*>(active);
}

bool activePlayerExists() { return activePlayer() != nullptr; }

KsPlayer& player() { return *activePlayer(); }

void setTeam(ConsoleFunction& call) {
  KsPlayer& p = player();
  p.setTeam(call.argInt(0));
  if (g_playerManager->getLocalPlayer() == &p && g_gameSetup && g_gameSetup->getMenuHost()) {
    g_gameSetup->getMenuHost()->refreshTeamDisplay();
  }
}

GameConsoleObject s_player(GameConsoleObjectId::Player);
GameCommand s_isAlive(
    "isAlive", "bool", [](ConsoleFunction& call) { call.setResultBool(player().isAlive()); },
    [](ConsoleFunction& call) { player().setAlive(call.argBool(0)); }, &activePlayerExists);
GameCommand s_team("team", "int", [](ConsoleFunction& call) { call.setResultInt(player().getTeam()); }, &setTeam,
                   &activePlayerExists);
GameCommand s_spawnGroup(
    "spawnGroup", "int", [](ConsoleFunction& call) { call.setResultInt(player().getSpawnGroup()); },
    [](ConsoleFunction& call) { player().setSpawnGroup(call.argInt(0)); }, &activePlayerExists);
GameCommand s_kit(
    "kit", "int", [](ConsoleFunction& call) { call.setResultInt(player().getKit()); },
    [](ConsoleFunction& call) { player().setKit(call.argInt(0)); }, &activePlayerExists);
// -1 without a controlled object or armor; a set then does nothing.
GameCommand s_vehicleHp(
    "vehicleHp", "float", [](ConsoleFunction& call) { call.setResultFloat(player().getVehicleHitPoints()); },
    [](ConsoleFunction& call) { player().setVehicleHitPoints(call.argFloat(0)); }, &activePlayerExists);
GameCommand s_debugStats("debugStats", CKMethod, "void", {}, 0, 0, [](ConsoleFunction&) { player().debugStats(); },
                         &activePlayerExists);

}  // namespace

}  // namespace orka::ks
