// The HUD map switches, the console's settings and statistics switches, and
// the table of intro movies by mod.
#include "game/module/DisplayCommandHelpers.h"
#include "game/module/DisplayCommandHost.h"
#include "game/module/GameConsoleObjects.h"

namespace orka::ks {

namespace {

using tes2::CKMethod;
using tes2::ConsoleFunction;
using H = IDisplayCommandHost;
using namespace display_commands;

IHudMaps& maps() { return *g_displayCommandHost->getHudMaps(); }

// Before the menu exists the hud commands are not active: there is nothing to act on.
GameConsoleObject s_hud(GameConsoleObjectId::Hud);
GameCommand s_useThumbnailMap(
    "useThumbnailMap", "bool", [](ConsoleFunction& call) { call.setResultBool(maps().getThumbnailMap()); },
    [](ConsoleFunction& call) { maps().setThumbnailMap(call.argBool(0)); }, &hudMapsExist);
GameCommand s_toggleUseThumbnailMap(
    "toggleUseThumbnailMap", CKMethod, "void", {}, 0, 0,
    [](ConsoleFunction&) { maps().setThumbnailMap(!maps().getThumbnailMap()); }, &hudMapsExist);
// Toggles only when the wanted state differs, so the submerged state still holds the map on.
GameCommand s_fullscreenMap(
    "fullscreenMap", "bool", [](ConsoleFunction& call) { call.setResultBool(maps().getFullscreenMap()); },
    [](ConsoleFunction& call) {
      if (maps().getFullscreenMap() != call.argBool(0)) maps().toggleFullscreenMap();
    },
    &hudMapsExist);
GameCommand s_toggleFullscreenMap("toggleFullscreenMap", CKMethod, "void", {}, 0, 0,
                                  [](ConsoleFunction&) { maps().toggleFullscreenMap(); }, &hudMapsExist);
GameCommand s_toggleDebugMap("toggleDebugMap", CKMethod, "void", {}, 0, 0,
                             [](ConsoleFunction&) { maps().toggleDebugMap(); }, &hudMapsExist);

GameConsoleObject s_consoleFull(GameConsoleObjectId::ConsoleFull);
GameCommand s_engineSpeed("engineSpeed", "float", &getFloat<&H::getEngineSpeed>, &setFloat<&H::setEngineSpeed>,
                          &displayHostExists);
GameCommand s_worldsize("worldsize", "int", &getInt<&H::getWorldsize>, &setInt<&H::setWorldsize>,
                        &displayHostExists);
GameCommand s_debugOutputOnlyToFile("debugOutputOnlyToFile", "bool",
                                    &getSetupSwitch<SetupSwitch::DebugOutputOnlyToFile>,
                                    &setSetupSwitch<SetupSwitch::DebugOutputOnlyToFile>, &displayHostExists);
GameCommand s_showClientPredictionStatus("showClientPredictionStatus", "bool",
                                         &getSwitch<DisplaySwitch::ShowClientPredictionStatus>,
                                         &setSwitch<DisplaySwitch::ShowClientPredictionStatus>, &displayExists);

GameConsoleObject s_consoleEndUser(GameConsoleObjectId::ConsoleEndUser);
GameCommand s_showFPS("showFPS", "bool", &getSetupSwitch<SetupSwitch::ShowFPS>,
                      &setSetupSwitch<SetupSwitch::ShowFPS>, &displayHostExists);
GameCommand s_drawFpsGraph("drawFpsGraph", "bool", &getSwitch<DisplaySwitch::DrawFpsGraph>,
                           &setSwitch<DisplaySwitch::DrawFpsGraph>, &displayExists);
GameCommand s_showStats("showStats", "bool", &getSetupSwitch<SetupSwitch::ShowStats>,
                        &setSetupSwitch<SetupSwitch::ShowStats>, &displayHostExists);
GameCommand s_showNetGraph("showNetGraph", "bool", &getSetupSwitch<SetupSwitch::ShowNetGraph>,
                           &setSetupSwitch<SetupSwitch::ShowNetGraph>, &displayHostExists);

GameConsoleObject s_menu(GameConsoleObjectId::Menu);
GameCommand s_setIntroMoviePath(
    "setIntroMoviePath", CKMethod, "void", {"std::string", "std::string"}, 2, 2,
    [](ConsoleFunction& call) { g_displayCommandHost->setIntroMoviePath(call.argText(0), call.argText(1)); },
    &displayHostExists);
GameCommand s_getIntroMoviePath(
    "getIntroMoviePath", CKMethod, "std::string", {"std::string"}, 1, 1,
    [](ConsoleFunction& call) { call.setResultText(g_displayCommandHost->getIntroMoviePath(call.argText(0))); },
    &displayHostExists);

}  // namespace

}  // namespace orka::ks
