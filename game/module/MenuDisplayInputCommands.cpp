// The game object's menu names, AI debugging displays, game play mode,
// world-border fog, name-tag distances, effect intensity, mouse look, tree
// billboards and the sound scripts' language folder.
#include <sstream>

#include "game/module/ClientCommandHost.h"
#include "game/module/GameConsoleObjects.h"
#include "game/templates/GameEnumerations.h"

namespace orka::ks {

namespace {

using tes2::CKMethod;
using tes2::ConsoleFunction;

IClientCommandHost& host() { return *g_clientCommandHost; }

template <MenuName Which>
void getMenuName(ConsoleFunction& call) {
  call.setResultText(host().menuName(Which));
}
template <MenuName Which>
void setMenuName(ConsoleFunction& call) {
  host().menuName(Which) = call.argText(0);
}
template <ClientSwitch Which>
void getSwitch(ConsoleFunction& call) {
  call.setResultBool(host().clientSwitch(Which));
}
template <ClientSwitch Which>
void setSwitch(ConsoleFunction& call) {
  host().clientSwitch(Which) = call.argBool(0);
}

void getGamePlayMode(ConsoleFunction& call) {
  std::ostringstream out;
  out << static_cast<GamePlayMode>(host().gamePlayMode());
  call.setResultText(out.str());
}
// A word that names no mode stores conquest (the reader logs it).
void setGamePlayMode(ConsoleFunction& call) {
  std::istringstream in(call.argText(0));
  GamePlayMode mode = GPM_CQ;
  in >> mode;
  host().gamePlayMode() = mode;
}

GameConsoleObject s_game(GameConsoleObjectId::GameFull);
GameCommand s_menuMain("menuMain", "std::string", &getMenuName<MenuName::Main>, &setMenuName<MenuName::Main>,
                       &clientHostExists);
GameCommand s_menuInGame("menuInGame", "std::string", &getMenuName<MenuName::InGame>,
                         &setMenuName<MenuName::InGame>, &clientHostExists);
GameCommand s_menuMap("menuMap", "std::string", &getMenuName<MenuName::Map>, &setMenuName<MenuName::Map>,
                      &clientHostExists);
GameCommand s_aiPathfindingDebuggingActive("aiPathfindingDebuggingActive", "bool",
                                           &getSwitch<ClientSwitch::AiPathfindingDebuggingActive>,
                                           &setSwitch<ClientSwitch::AiPathfindingDebuggingActive>,
                                           &clientHostExists);
GameCommand s_aiSensingDebuggingActive("aiSensingDebuggingActive", "bool",
                                       &getSwitch<ClientSwitch::AiSensingDebuggingActive>,
                                       &setSwitch<ClientSwitch::AiSensingDebuggingActive>, &clientHostExists);
GameCommand s_worldBorderFog(
    "worldBorderFog", "bool", [](ConsoleFunction& call) { call.setResultBool(host().getWorldBorderFog()); },
    [](ConsoleFunction& call) { host().setWorldBorderFog(call.argBool(0)); }, &clientHostExists);
GameCommand s_createBillboards("createBillboards", CKMethod, "void", {}, 0, 0,
                               [](ConsoleFunction&) { host().createBillboards(); }, &clientHostExists);
GameCommand s_gamePlayMode("gamePlayMode", "GamePlayMode", &getGamePlayMode, &setGamePlayMode, &clientHostExists);
GameCommand s_addLanguageRunTimeDirectory(
    "addLanguageRunTimeDirectory", CKMethod, "void", {"std::string"}, 1, 1,
    [](ConsoleFunction& call) { host().addLanguageRunTimeDirectory(call.argText(0)); }, &clientHostExists);
GameCommand s_setNameTagDistance(
    "setNameTagDistance", CKMethod, "void", {"float", "float"}, 2, 2,
    [](ConsoleFunction& call) { host().setNameTagDistance(call.argFloat(0), call.argFloat(1)); }, &clientHostExists);
GameCommand s_getNameTagDistance("getNameTagDistance", CKMethod, "void", {}, 0, 0, [](ConsoleFunction&) {},
                                 &clientHostExists);
GameCommand s_intensityScale(
    "intensityScale", "float", [](ConsoleFunction& call) { call.setResultFloat(host().intensityScale()); },
    [](ConsoleFunction& call) { host().intensityScale() = call.argFloat(0); }, &clientHostExists);
GameCommand s_mouseLook("mouseLook", "bool", &getSwitch<ClientSwitch::MouseLook>,
                        &setSwitch<ClientSwitch::MouseLook>, &clientHostExists);

}  // namespace

}  // namespace orka::ks
