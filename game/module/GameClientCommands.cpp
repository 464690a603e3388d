// The game object's commands for every console line: chat to all, the
// player and map lists, votes, team-kill decisions, renaming, suicide, the
// buddy list, a few switches and the remote console's input line.
#include "engine/net/NetworkDescriptorManager.h"
#include "engine/world/IGame.h"
#include "engine/world/IGameServer.h"
#include "engine/world/INetworkGame.h"
#include "engine/world/IPlayer.h"
#include "game/module/ClientCommandHost.h"
#include "game/module/GameAvailability.h"
#include "game/module/GameCommandAccess.h"
#include "game/module/GameConsoleObjects.h"
#include "game/root/GameHosts.h"

namespace orka::ks {

namespace {

using namespace game_commands;
using tes2::world::IGameServer;
using tes2::CKMethod;
using tes2::ConsoleFunction;
using tes2::world::g_game;

IMenuHost& menu() { return *g_gameSetup->getMenuHost(); }
bool& clientSwitch(ClientSwitch which) { return g_clientCommandHost->clientSwitch(which); }

// The local player stands for himself in the game's calls.
constexpr int32_t c_localPlayer = -1;

GameConsoleObject s_game(GameConsoleObjectId::GameEndUser);
GameCommand s_sayAll("sayAll", CKMethod, "void", {"std::string"}, 1, 1,
                     [](ConsoleFunction& call) { menu().sayAll(call.argText(0)); }, &menuExists);
GameCommand s_listPlayers("listPlayers", CKMethod, "std::string", {}, 0, 0,
                          [](ConsoleFunction& call) { call.setResultText(g_game->listPlayers()); }, &gameExists);
GameCommand s_listMaps("listMaps", CKMethod, "std::string", {}, 0, 0,
                       [](ConsoleFunction& call) { call.setResultText(g_game->listMaps()); }, &gameExists);
GameCommand s_voteMap("voteMap", CKMethod, "bool", {"int"}, 1, 1,
                      [](ConsoleFunction& call) { call.setResultBool(network().voteMap(call.argInt(0))); },
                      &networkGameExists);
GameCommand s_voteKickPlayer("voteKickPlayer", CKMethod, "bool", {"int"}, 1, 1,
                             [](ConsoleFunction& call) { call.setResultBool(network().voteKickPlayer(call.argInt(0))); },
                             &networkGameExists);
GameCommand s_voteKickTeamPlayer(
    "voteKickTeamPlayer", CKMethod, "bool", {"int"}, 1, 1,
    [](ConsoleFunction& call) { call.setResultBool(network().voteKickTeamPlayer(call.argInt(0))); },
    &networkGameExists);
GameCommand s_TKForgive("TKForgive", CKMethod, "void", {}, 0, 0,
                        [](ConsoleFunction&) { network().TKForgive(c_localPlayer); }, &networkGameExists);
GameCommand s_TKPunish("TKPunish", CKMethod, "void", {}, 0, 0,
                       [](ConsoleFunction&) { network().TKPunish(c_localPlayer); }, &networkGameExists);
// The game takes the name without an answer of its own: taken while a local player exists.
GameCommand s_changePlayerName(
    "changePlayerName", CKMethod, "bool", {"std::string"}, 1, 1,
    [](ConsoleFunction& call) {
      tes2::world::IPlayer* local =
          tes2::world::g_playerManager ? tes2::world::g_playerManager->getLocalPlayer() : nullptr;
      if (local) g_game->changePlayerName(local->getId(), call.argText(0));
      call.setResultBool(local != nullptr);
    },
    &gameExists);
GameCommand s_dumpNetworkDebugStats(
    "dumpNetworkDebugStats", "bool",
    [](ConsoleFunction& call) { call.setResultBool(tes2::net::g_networkDescriptorManager->debugStatistics() != 0); },
    [](ConsoleFunction& call) { tes2::net::g_networkDescriptorManager->setDebugStatistics(call.argBool(0)); },
    &networkDescriptorManagerExists);
GameCommand s_debugCallbackDisabled(
    "debugCallbackDisabled", "bool",
    [](ConsoleFunction& call) { call.setResultBool(clientSwitch(ClientSwitch::DebugCallbackDisabled)); },
    [](ConsoleFunction& call) { clientSwitch(ClientSwitch::DebugCallbackDisabled) = call.argBool(0); },
    &clientHostExists);
GameCommand s_useHud(
    "useHud", "bool", [](ConsoleFunction& call) { call.setResultBool(clientSwitch(ClientSwitch::UseHud)); },
    [](ConsoleFunction& call) { clientSwitch(ClientSwitch::UseHud) = call.argBool(0); }, &clientHostExists);
GameCommand s_gameModeTest("gameModeTest", "bool", &getBool<&IGameServer::getGameModeTest>,
                           &setBool<&IGameServer::setGameModeTest>, &serverGameExists);
GameCommand s_getIp("getIp", CKMethod, "void", {}, 0, 0, [](ConsoleFunction&) { menu().showServerAddress(); },
                    &menuExists);
GameCommand s_getLevelName("getLevelName", CKMethod, "void", {}, 0, 0,
                           [](ConsoleFunction&) { menu().showLevelName(); }, &menuExists);
GameCommand s_getServerName("getServerName", CKMethod, "void", {}, 0, 0,
                            [](ConsoleFunction&) { menu().showServerName(); }, &menuExists);
GameCommand s_buddyList("buddyList", CKMethod, "std::string", {}, 0, 0,
                        [](ConsoleFunction& call) { call.setResultText(menu().getBuddyListText()); }, &hudExists);
GameCommand s_addPlayerToBuddyList("addPlayerToBuddyList", CKMethod, "bool", {"int"}, 1, 1,
                                   [](ConsoleFunction& call) { call.setResultBool(menu().addBuddy(call.argInt(0))); },
                                   &hudExists);
GameCommand s_addPlayerToBuddyListByName(
    "addPlayerToBuddyListByName", CKMethod, "bool", {"std::string"}, 1, 1,
    [](ConsoleFunction& call) { call.setResultBool(menu().addBuddyByName(call.argText(0))); }, &hudExists);
GameCommand s_removePlayerFromBuddyList("removePlayerFromBuddyList", CKMethod, "void", {"int"}, 1, 1,
                                        [](ConsoleFunction& call) { menu().removeBuddy(call.argInt(0)); },
                                        &hudExists);
GameCommand s_suicide("suicide", CKMethod, "void", {}, 0, 0, [](ConsoleFunction&) { network().suicide(c_localPlayer); },
                      &networkGameExists);
GameCommand s_setRemoteConsoleCurrentLine(
    "setRemoteConsoleCurrentLine", CKMethod, "void", {"std::string"}, 0, 1,
    [](ConsoleFunction& call) {
      g_clientCommandHost->setRemoteConsoleCurrentLine(call.argumentCount() > 0 ? call.argText(0) : std::string());
    },
    &clientHostExists);

}  // namespace

}  // namespace orka::ks
