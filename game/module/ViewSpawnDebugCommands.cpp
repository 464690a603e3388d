// The game object's view distance (scripts from archives only), the camera
// positions before spawning and the soldier and name-tag debugging switches.
#include "game/module/ClientCommandHost.h"
#include "game/module/GameAvailability.h"
#include "game/module/GameConsoleObjects.h"

namespace orka::ks {

namespace {

using tes2::CKMethod;
using tes2::ConsoleFunction;

IClientCommandHost& host() { return *g_clientCommandHost; }

GameConsoleObject s_gameArchive(GameConsoleObjectId::GameArchive);
GameCommand s_viewDistance(
    "viewDistance", "float", [](ConsoleFunction& call) { call.setResultFloat(host().getViewDistance()); },
    [](ConsoleFunction& call) { host().setViewDistance(call.argFloat(0)); }, &clientHostExists);

GameConsoleObject s_gameFull(GameConsoleObjectId::GameFull);
GameCommand s_showVersion("showVersion", CKMethod, "void", {}, 0, 0, [](ConsoleFunction&) {}, &alwaysAvailable);
GameCommand s_debugShowFullSoldier("debugShowFullSoldier", CKMethod, "void", {"bool"}, 1, 1,
                                   [](ConsoleFunction& call) { host().debugShowFullSoldier(call.argBool(0)); },
                                   &clientHostExists);
GameCommand s_debugAddWeaponToSoldier("debugAddWeaponToSoldier", CKMethod, "void", {"std::string"}, 1, 1,
                                      [](ConsoleFunction& call) { host().debugAddWeaponToSoldier(call.argText(0)); },
                                      &clientHostExists);
GameCommand s_debugShowAllVehicleNameTags(
    "debugShowAllVehicleNameTags", CKMethod, "void", {"bool"}, 1, 1,
    [](ConsoleFunction& call) { host().debugShowAllVehicleNameTags(call.argBool(0)); }, &clientHostExists);
GameCommand s_setBeforeSpawnCameraPosition(
    "setBeforeSpawnCameraPosition", CKMethod, "void", {"int", "orka::tes2::Vec3"}, 2, 2,
    [](ConsoleFunction& call) { host().setBeforeSpawnCameraPosition(call.argInt(0), call.argVec3(1)); },
    &clientHostExists);

}  // namespace

}  // namespace orka::ks
