// The commands through which a mod's "init.con" describes the mod.
#include "game/module/GameAvailability.h"
#include "game/module/GameConsoleObjects.h"
#include "game/root/GameHosts.h"

namespace orka::ks {

namespace {

using tes2::CKMethod;
using tes2::ConsoleFunction;

GameConsoleObject s_game(GameConsoleObjectId::GameFull);
GameCommand s_addModPath(
    "addModPath", CKMethod, "void", {"std::string"}, 1, 1,
    [](ConsoleFunction& call) {
      if (g_gameSetup) g_gameSetup->addModPath(call.argText(0));
    },
    &setupExists);

}  // namespace

}  // namespace orka::ks
