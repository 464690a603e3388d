// The admin object's kicks, bans and ban list, on the running game server,
// which keeps the list in its network server and rewrites the ban list file
// after each change. The file's lines are admin.addAddressToBanList calls.
#include "engine/world/IGame.h"
#include "engine/world/IGameServer.h"
#include "game/module/GameAvailability.h"
#include "game/module/GameCommandAccess.h"
#include "game/module/GameConsoleObjects.h"

namespace orka::ks {

namespace {

using namespace game_commands;
using tes2::CKMethod;
using tes2::ConsoleFunction;
using tes2::world::g_game;
using tes2::world::IGameServer;

GameConsoleObject s_admin(GameConsoleObjectId::Admin);
// Queued: the player leaves at the server's next game-rules update.
GameCommand s_kickPlayer("kickPlayer", CKMethod, "void", {"int"}, 1, 1,
                         [](ConsoleFunction& call) { server().kickPlayer(call.argInt(0)); }, &serverGameExists);
GameCommand s_banPlayer("banPlayer", CKMethod, "void", {"int"}, 1, 1,
                        [](ConsoleFunction& call) { server().banPlayer(call.argInt(0)); }, &serverGameExists);
GameCommand s_addAddressToBanList(
    "addAddressToBanList", CKMethod, "void", {"std::string"}, 1, 1,
    [](ConsoleFunction& call) { server().addAddressToBanList(call.argText(0)); }, &serverGameExists);
GameCommand s_removeAddressFromBanList(
    "removeAddressFromBanList", CKMethod, "void", {"std::string"}, 1, 1,
    [](ConsoleFunction& call) { server().removeAddressFromBanList(call.argText(0)); }, &serverGameExists);
GameCommand s_listBannedAddresses(
    "listBannedAddresses", CKMethod, "std::string", {}, 0, 0,
    [](ConsoleFunction& call) { call.setResultText(server().listBannedAddresses()); }, &serverGameExists);
GameCommand s_clearBanList("clearBanList", CKMethod, "void", {}, 0, 0,
                           [](ConsoleFunction&) { server().clearBanList(); }, &serverGameExists);
GameCommand s_banTime("banTime", "float", &getFloat<&IGameServer::getBanTime>, &setFloat<&IGameServer::setBanTime>,
                      &serverGameExists);

}  // namespace

}  // namespace orka::ks
