// The remote console commands of the admin settings file and the console:
// admin.enableRemoteConsole user password [port] and admin.disableRemoteConsole.
#include "game/module/GameConsoleObjects.h"
#include "game/module/StartupCommandHost.h"

namespace orka::ks {

namespace {

using tes2::CKMethod;
using tes2::ConsoleFunction;

constexpr int32_t c_defaultRemoteConsolePort = 4711;

GameConsoleObject s_admin(GameConsoleObjectId::Admin);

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

}  // namespace

}  // namespace orka::ks
