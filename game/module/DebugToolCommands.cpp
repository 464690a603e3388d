// The debug object's error-window switch, message outlets and script
// switches, and the editor tools' on and off.
#include "engine/world/IGame.h"
#include "engine/world/IObject.h"
#include "engine/world/IPlayer.h"
#include "engine/world/WorldFunctions.h"
#include "game/module/ClientCommandHost.h"
#include "game/module/DebugSwitches.h"
#include "game/module/GameAvailability.h"
#include "game/module/GameConsoleObjects.h"
#include "game/objects/KsSoldier.h"
#include "game/root/GameHosts.h"
#include "game/templates/GameTemplateKinds.h"

namespace orka::ks {

DebugSwitches& debugSwitches() {
  static DebugSwitches switches;
  return switches;
}

namespace {

using tes2::CKMethod;
using tes2::ConsoleFunction;
using tes2::world::IObject;

IMenuHost& menu() { return *g_gameSetup->getMenuHost(); }

// The player with id 255 (the first local one) when he controls a soldier.
KsSoldierImpl* localSoldier() {
  if (!g_clientCommandHost || !g_clientCommandHost->hasLocalPlayers() || !tes2::world::g_game) return nullptr;
  tes2::world::IPlayer* player = tes2::world::g_game->getPlayer(255);
  IObject* controlled = player ? player->getVehicle() : nullptr;
  if (!controlled) return nullptr;
  IObject* soldier = tes2::world::templateClassOf(controlled) == CLSID_KsSoldierTemplate
                         ? controlled
                         : tes2::world::WorldObject::findChildByTemplateId(controlled, CLSID_KsSoldierTemplate,
                                                                           static_cast<tes2::ClassId>(-1));
  return soldier ? dynamic_cast<KsSoldierImpl*>(soldier) : nullptr;
}

GameConsoleObject s_debugEndUser(GameConsoleObjectId::DebugEndUser);
GameCommand s_doNotDisplayErrorWindow(
    "doNotDisplayErrorWindow", "bool",
    [](ConsoleFunction& call) {
      call.setResultBool(g_clientCommandHost->clientSwitch(ClientSwitch::DoNotDisplayErrorWindow));
    },
    [](ConsoleFunction& call) {
      g_clientCommandHost->clientSwitch(ClientSwitch::DoNotDisplayErrorWindow) = call.argBool(0);
    },
    &clientHostExists);
GameCommand s_debugOutputMessage(
    "debugOutputMessage", CKMethod, "void", {"std::string", "int"}, 2, 2,
    [](ConsoleFunction& call) { menu().showDebugMessage(call.argText(0), call.argInt(1)); }, &menuExists);
GameCommand s_outputServerMessage("outputServerMessage", CKMethod, "void", {"std::string"}, 1, 1,
                                  [](ConsoleFunction& call) { menu().showMessageText(call.argText(0)); },
                                  &menuExists);
GameCommand s_debriefing("debriefing", CKMethod, "void", {"int"}, 1, 1,
                         [](ConsoleFunction& call) { menu().updateDebriefing(call.argInt(0)); },
                         &debriefingPageExists);

GameConsoleObject s_debugFull(GameConsoleObjectId::DebugFull, true);
GameCommand s_animationTweakingEnabled(
    "animationTweakingEnabled", CKMethod, "void", {"bool"}, 1, 1,
    [](ConsoleFunction& call) { debugSwitches().animationTweakingEnabled = call.argBool(0); });
GameCommand s_useFrustumGrid("useFrustumGrid", CKMethod, "void", {"bool"}, 1, 1,
                             [](ConsoleFunction& call) { debugSwitches().useFrustumGrid = call.argBool(0); });
GameCommand s_speak("speak", CKMethod, "void", {"int", "std::string", "std::string"}, 3, 3,
                    [](ConsoleFunction& call) {
                      const std::string symbols = call.argText(1);
                      const std::string soundName = call.argText(2);
                      if (KsSoldierImpl* soldier = localSoldier()) soldier->speak(call.argInt(0), symbols, soundName);
                    });
GameCommand s_setDebugFreeCameraEnter(
    "setDebugFreeCameraEnter", CKMethod, "void", {"bool"}, 1, 1,
    [](ConsoleFunction& call) { debugSwitches().debugFreeCameraEnter = call.argBool(0); }, &gameExists);

GameConsoleObject s_toolHandler(GameConsoleObjectId::ToolHandler, true);
GameCommand s_setToolActive("setToolActive", CKMethod, "void", {"std::string", "bool"}, 2, 2,
                            [](ConsoleFunction& call) {
                              if (g_clientCommandHost) g_clientCommandHost->setToolActive(call.argText(0), call.argBool(1));
                            });
GameCommand s_unactivateAllTools("unactivateAllTools", CKMethod, "void", {}, 0, 0, [](ConsoleFunction&) {
  if (g_clientCommandHost) g_clientCommandHost->unactivateAllTools();
});

}  // namespace

}  // namespace orka::ks
