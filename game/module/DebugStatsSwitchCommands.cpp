// The game object's switches for network statistics on the server's
// connections and in the client, the server's debug flags and lines, the
// application's AI-statistics and network-information displays, and the
// script-cache flag.
#include "engine/world/IGame.h"
#include "engine/world/IGameClient.h"
#include "engine/world/IGameServer.h"
#include "game/module/DisplayCommandHelpers.h"
#include "game/module/DisplayCommandHost.h"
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
using namespace display_commands;

// Scripts set and read it; nothing else looks at it.
bool s_conFileCacheEnabled = true;

GameConsoleObject s_game(GameConsoleObjectId::GameFull);
GameCommand s_getStatsGatheringEnabled(
    "getStatsGatheringEnabled", CKMethod, "bool", {"int"}, 1, 1,
    [](ConsoleFunction& call) { call.setResultBool(server().getStatsGatheringEnabled(call.argInt(0))); },
    &serverGameExists);
GameCommand s_setStatsGatheringEnabled(
    "setStatsGatheringEnabled", CKMethod, "void", {"int", "bool"}, 2, 2,
    [](ConsoleFunction& call) { server().setStatsGatheringEnabled(call.argInt(0), call.argBool(1)); },
    &serverGameExists);
// A float switch: any value but 0 turns gathering on; it reads back as 1 or 0.
GameCommand s_networkStatsGatheringEnabled(
    "networkStatsGatheringEnabled", "float",
    [](ConsoleFunction& call) { call.setResultFloat(client().getNetworkStatsGatheringEnabled() ? 1.0f : 0.0f); },
    [](ConsoleFunction& call) { client().setNetworkStatsGatheringEnabled(call.argFloat(0) != 0.0f); },
    &clientGameExists);
GameCommand s_debugDamage("debugDamage", "bool", &getBool<&IGameServer::getDebugDamage>,
                          &setBool<&IGameServer::setDebugDamage>, &serverGameExists);
GameCommand s_drawDebug("drawDebug", "bool", &getBool<&IGameServer::getDrawDebug>,
                        &setBool<&IGameServer::setDrawDebug>, &serverGameExists);
GameCommand s_clearDebugLines("clearDebugLines", CKMethod, "void", {}, 0, 0,
                              [](ConsoleFunction&) { server().clearDebugLines(); }, &serverGameExists);
GameCommand s_showAIStats("showAIStats", "bool", &getSetupSwitch<SetupSwitch::ShowAIStats>,
                          &setSetupSwitch<SetupSwitch::ShowAIStats>, &displayHostExists);
GameCommand s_showNetworkInfo("showNetworkInfo", "bool", &getSetupSwitch<SetupSwitch::ShowNetworkInfo>,
                              &setSetupSwitch<SetupSwitch::ShowNetworkInfo>, &displayHostExists);

// Declared the plain way: it records "Game" and is not dynamic.
GameConsoleObject s_gamePlain(GameConsoleObjectId::GameFull, true);
GameCommand s_enableConFileCache(
    "enableConFileCache", "bool", [](ConsoleFunction& call) { call.setResultBool(s_conFileCacheEnabled); },
    [](ConsoleFunction& call) { s_conFileCacheEnabled = call.argBool(0); }, &alwaysAvailable);

}  // namespace

}  // namespace orka::ks
