// The admin commands of the remote console and of remote administration:
// the lines of the admin settings file ("admin.enableRemoteConsole user
// password [port]", "admin.enableRemoteAdmin password") are these commands,
// and a client sends single console lines to its server with
// admin.execRemoteCommand. The server runs them with the plain line access,
// so they reach the admin commands and none of the full-access ones.
#include "engine/world/IGame.h"
#include "engine/world/IGameClient.h"
#include "game/module/GameAvailability.h"
#include "game/module/GameCommandAccess.h"
#include "game/module/GameConsoleObjects.h"
#include "game/module/StartupCommandHost.h"

namespace orka::ks {

namespace {

using namespace game_commands;
using tes2::CKMethod;
using tes2::ConsoleFunction;
using tes2::world::g_game;

constexpr int32_t c_defaultRemoteConsolePort = 4711;

GameConsoleObject s_admin(GameConsoleObjectId::Admin);

GameCommand s_getRemoteConsoleEnabled(
    "getRemoteConsoleEnabled", CKMethod, "bool", {}, 0, 0,
    [](ConsoleFunction& call) { call.setResultBool(g_startupCommandHost->getRemoteConsoleEnabled()); },
    &startupHostExists);
// The answer is not looked at: before a server runs it is false by design.
GameCommand s_enableRemoteConsole(
    "enableRemoteConsole", CKMethod, "void", {"std::string", "std::string", "int"}, 2, 3,
    [](ConsoleFunction& call) {
      const int32_t port = call.argumentCount() > 2 ? call.argInt(2) : c_defaultRemoteConsolePort;
      g_startupCommandHost->enableRemoteConsole(call.argText(0), call.argText(1), port);
    },
    &startupHostExists);
GameCommand s_disableRemoteConsole(
    "disableRemoteConsole", CKMethod, "void", {}, 0, 0,
    [](ConsoleFunction&) { g_startupCommandHost->disableRemoteConsole(); }, &startupHostExists);
GameCommand s_enableConsoleInfoServer(
    "enableConsoleInfoServer", CKMethod, "void", {}, 0, 0,
    [](ConsoleFunction&) { g_startupCommandHost->setConsoleInfoServer(true); }, &startupHostExists);
GameCommand s_disableConsoleInfoServer(
    "disableConsoleInfoServer", CKMethod, "void", {}, 0, 0,
    [](ConsoleFunction&) { g_startupCommandHost->setConsoleInfoServer(false); }, &startupHostExists);

// A password of more than 8 characters is refused by the game and changes nothing.
GameCommand s_enableRemoteAdmin(
    "enableRemoteAdmin", CKMethod, "void", {"std::string"}, 1, 1,
    [](ConsoleFunction& call) { g_game->enableRemoteAdmin(call.argText(0)); }, &gameExists);
// Records "bool" but answers nothing: the game's answer is not passed on.
GameCommand s_disableRemoteAdmin(
    "disableRemoteAdmin", CKMethod, "bool", {}, 0, 0, [](ConsoleFunction&) { g_game->disableRemoteAdmin(); },
    &gameExists);
// "1" once the line is queued for the server; the server's outcome never comes back.
GameCommand s_execRemoteCommand(
    "execRemoteCommand", CKMethod, "bool", {"std::string"}, 1, 1,
    [](ConsoleFunction& call) { call.setResultBool(client().execRemoteCommand(call.argText(0))); },
    &clientGameExists);

}  // namespace

}  // namespace orka::ks
