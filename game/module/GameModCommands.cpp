// The commands through which a mod's "init.con" describes the mod, and the
// map list, settings folder and level folder of the running program.
#include "game/module/GameAvailability.h"
#include "game/module/GameConsoleObjects.h"
#include "game/module/StartupCommandHost.h"
#include "game/root/GameHosts.h"

namespace orka::ks {

namespace {

using tes2::CKMethod;
using tes2::ConsoleFunction;

IStartupCommandHost& host() { return *g_startupCommandHost; }

template <StartupText Which>
void getText(ConsoleFunction& call) {
  call.setResultText(host().startupText(Which));
}
template <StartupText Which>
void setText(ConsoleFunction& call) {
  host().startupText(Which) = call.argText(0);
}

GameConsoleObject s_game(GameConsoleObjectId::GameFull);
GameCommand s_addModPath(
    "addModPath", CKMethod, "void", {"std::string"}, 1, 1,
    [](ConsoleFunction& call) {
      if (g_gameSetup) g_gameSetup->addModPath(call.argText(0));
    },
    &setupExists);
GameCommand s_addLevel(
    "addLevel", CKMethod, "void", {"std::string"}, 1, 1,
    [](ConsoleFunction& call) { host().addLevel(call.argText(0)); }, &startupHostExists);
// The map list's last line and the campaign save name the level to play.
GameCommand s_setCurrentLevel(
    "setCurrentLevel", CKMethod, "void", {"std::string"}, 1, 1,
    [](ConsoleFunction& call) { host().setCurrentLevel(call.argText(0)); }, &startupHostExists);
GameCommand s_settingsPath(
    "settingsPath", "std::string", [](ConsoleFunction& call) { call.setResultText(host().getSettingsPath()); },
    [](ConsoleFunction& call) { host().setSettingsPath(call.argText(0)); }, &startupHostExists);
GameCommand s_customGameName("customGameName", "std::string", &getText<StartupText::CustomGameName>,
                             &setText<StartupText::CustomGameName>, &startupHostExists);
GameCommand s_customGameVersion("customGameVersion", "std::string", &getText<StartupText::CustomGameVersion>,
                                &setText<StartupText::CustomGameVersion>, &startupHostExists);
GameCommand s_customGameUrl("customGameUrl", "std::string", &getText<StartupText::CustomGameUrl>,
                            &setText<StartupText::CustomGameUrl>, &startupHostExists);
GameCommand s_customGameInfo("customGameInfo", "std::string", &getText<StartupText::CustomGameInfo>,
                             &setText<StartupText::CustomGameInfo>, &startupHostExists);
GameCommand s_addModServerInfoIcon(
    "addModServerInfoIcon", CKMethod, "void", {"std::string", "std::string"}, 2, 2,
    [](ConsoleFunction& call) { host().addModServerInfoIcon(call.argText(0), call.argText(1)); },
    &startupHostExists);
GameCommand s_setRentAServerUrl("setRentAServerUrl", CKMethod, "void", {"std::string"}, 1, 1,
                                &setText<StartupText::RentAServerUrl>, &startupHostExists);
GameCommand s_gameLevelPath("gameLevelPath", "std::string", &getText<StartupText::GameLevelPath>,
                            &setText<StartupText::GameLevelPath>, &startupHostExists);

}  // namespace

}  // namespace orka::ks
