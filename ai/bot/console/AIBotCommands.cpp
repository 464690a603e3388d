// The bot commands of the AI console object: the counts, adding bots to
// players and taking them out of play, killing them, and single orders by
// hand; then the debug view's switches, the camera that rides with a bot, the
// pathfinding counts, and the queries a developer reads the bots with. Each
// command converts its arguments and calls one body of the AI console, the AI
// main object or the bot manager.
#include <memory>
#include <sstream>
#include <vector>

#include "ai/bot/console/AIConsole.h"
#include "ai/bot/console/AIConsoleCommand.h"
#include "ai/bot/main/AIMain.h"
#include "ai/bot/bots/BotManager.h"
#include "ai/bot/bots/BotSpawner.h"
#include "ai/bot/core/IAISettings.h"
#include "ai/bot/core/IBotManager.h"
#include "ai/bot/navigation/PathfindingMapManager.h"
#include "game/templates/GameEnumerations.h"

namespace orka::ks::ai {

namespace {
namespace botconsole {

using tes2::CKMethod;
using tes2::CKProperty;
using tes2::ConsoleFunction;

AIMain& aiMain() { return *getAIMain(); }
AIConsole& body() { return *AIConsole::instance(); }
IBotManager& bots() { return *IBotManager::instance(); }

// --- counts, adding and removing bots ---
// The count alone is open to end users too: a server's operator reads it
// through the remote console. Everything after it is the full console's.
tes2::ConsoleObject s_aiBotCountObject("AI", tes2::c_endUserAccess, true);
AIConsoleFunction s_getBotCount(aiCommandList(), "getBotCount", CKMethod, "tes2::uint", {}, 0, 0,
                                [](ConsoleFunction& c) { c.setResultUInt(bots().getBotCount()); }, aiBotManagerExists);
tes2::ConsoleObject s_aiBotObject("AI", c_aiOperatorAccess, true);
AIConsoleFunction s_getNumberOfActiveBots(aiCommandList(), "getNumberOfActiveBots", CKMethod, "tes2::uint", {}, 0, 0,
                                          [](ConsoleFunction& c) { c.setResultUInt(bots().activeBotCount()); },
                                          aiBotManagerExists);
AIConsoleFunction s_getNumberOfDeactivedBots(aiCommandList(), "getNumberOfDeactivedBots", CKMethod, "tes2::uint", {},
                                             0, 0, [](ConsoleFunction& c) { c.setResultUInt(bots().releasedBotCount()); },
                                             aiBotManagerExists);
AIConsoleFunction s_addBot(aiCommandList(), "addBot", CKMethod, "int",
                           {"std::string", "int", "std::string", "std::string", "std::string"}, 5, 5,
                           [](ConsoleFunction& c) {
                             c.setResultInt(
                                 body().addBot(c.argText(0), c.argInt(1), c.argText(2), c.argText(3), c.argText(4)));
                           },
                           aiConsoleExists);
AIConsoleFunction s_addUnspawnedBot(aiCommandList(), "addUnspawnedBot", CKMethod, "int",
                                    {"std::string", "int", "std::string", "std::string"}, 4, 4,
                                    [](ConsoleFunction& c) {
                                      c.setResultInt(
                                          body().addUnspawnedBot(c.argText(0), c.argInt(1), c.argText(2), c.argText(3)));
                                    },
                                    aiConsoleExists);
AIConsoleFunction s_deactivateBot(aiCommandList(), "deactivateBot", CKMethod, "bool", {"int"}, 1, 1,
                                  [](ConsoleFunction& c) { c.setResultBool(aiMain().deactivateBot(c.argInt(0))); },
                                  aiMainExists);
AIConsoleFunction s_updateBot(aiCommandList(), "updateBot", CKMethod, "void", {"int"}, 1, 1,
                              [](ConsoleFunction& c) { body().updateBot(c.argInt(0)); }, aiConsoleExists);
AIConsoleFunction s_killBotId(aiCommandList(), "killBotId", CKMethod, "std::string", {"int"}, 1, 1,
                              [](ConsoleFunction& c) { c.setResultText(body().killBotId(c.argInt(0))); }, aiConsoleExists);
AIConsoleFunction s_killBotName(aiCommandList(), "killBotName", CKMethod, "std::string", {"std::string"}, 1, 1,
                                [](ConsoleFunction& c) { c.setResultText(body().killBotName(c.argText(0))); },
                                aiConsoleExists);
AIConsoleFunction s_killAllBots(aiCommandList(), "killAllBots", CKMethod, "void", {}, 0, 0,
                                [](ConsoleFunction&) { body().killAllBots(); }, aiConsoleExists);

// --- single orders; the bodies pass over a bot they cannot order ---
AIConsoleFunction s_botGiveOrder(aiCommandList(), "botGiveOrder", CKMethod, "void",
                                 {"int", "std::string", "std::string"}, 3, 3,
                                 [](ConsoleFunction& c) { body().botGiveOrder(c.argInt(0), c.argText(1), c.argText(2)); },
                                 aiConsoleExists);
// With five arguments the third point is (0, 0, 0).
AIConsoleFunction s_botSetWaypointsPatrol(
    aiCommandList(), "botSetWaypoints_Patrol", CKMethod, "void",
    {"int", "float", "int", "tes2::Pos3", "tes2::Pos3", "tes2::Pos3"}, 5, 6,
    [](ConsoleFunction& c) {
      const tes2::Pos3 third = c.argumentCount() == 6 ? c.argVec3(5) : tes2::Pos3{};
      body().botSetWaypointsPatrol(c.argInt(0), c.argFloat(1), c.argInt(2), c.argVec3(3), c.argVec3(4), third);
    },
    aiConsoleExists);
AIConsoleFunction s_botSetWaypointsPatrol3d(
    aiCommandList(), "botSetWaypoints_Patrol3d", CKMethod, "void",
    {"int", "float", "int", "tes2::Pos3", "tes2::Pos3", "tes2::Pos3"}, 5, 6,
    [](ConsoleFunction& c) {
      const tes2::Pos3 third = c.argumentCount() == 6 ? c.argVec3(5) : tes2::Pos3{};
      body().botSetWaypointsPatrol3d(c.argInt(0), c.argFloat(1), c.argInt(2), c.argVec3(3), c.argVec3(4), third);
    },
    aiConsoleExists);
// The bot comes last here and first in botFlyTo.
AIConsoleFunction s_botMoveTo(aiCommandList(), "botMoveTo", CKMethod, "void", {"float", "tes2::Pos3", "int"}, 3, 3,
                              [](ConsoleFunction& c) { body().botMoveTo(c.argFloat(0), c.argVec3(1), c.argInt(2)); },
                              aiConsoleExists);
AIConsoleFunction s_botFlyTo(aiCommandList(), "botFlyTo", CKMethod, "void",
                             {"int", "float", "float", "float", "tes2::Pos3"}, 5, 5,
                             [](ConsoleFunction& c) {
                               body().botFlyTo(c.argInt(0), c.argFloat(1), c.argFloat(2), c.argFloat(3), c.argVec3(4));
                             },
                             aiConsoleExists);

// --- the debug view's switches and the values it reports ---
AIConsoleFunction s_snoopBot(
    aiCommandList(), "snoopBot", CKProperty, "int", [](ConsoleFunction& c) { c.setResultInt(aiMain().getSnoopBot()); },
    [](ConsoleFunction& c) { aiMain().setSnoopBot(c.argInt(0)); }, aiMainExists);

struct SwitchRow {
  const char* name;
  bool (AIMain::*get)() const;
  void (AIMain::*set)(bool);
};
const SwitchRow c_switches[] = {
    {"validateDataStructuresEnabled", &AIMain::isValidateDataStructuresEnabled,
     &AIMain::setValidateDataStructuresEnabled},
    {"showBotUrgencies", &AIMain::getShowBotUrgencies, &AIMain::setShowBotUrgencies},
    {"showBotSpawnCoord", &AIMain::getShowBotSpawnCoord, &AIMain::setShowBotSpawnCoord},
    {"showStrategies", &AIMain::getShowStrategies, &AIMain::setShowStrategies},
    {"showSAIStats", &AIMain::getShowSAIStats, &AIMain::setShowSAIStats},
    {"showBotStats", &AIMain::getShowBotStats, &AIMain::setShowBotStats},
    {"showStrategicAreas", &AIMain::getShowStrategicAreas, &AIMain::setShowStrategicAreas},
};

// One flag of the AI main object, found by the command's name in the table.
class SwitchCommand final : public AIConsoleFunction {
 public:
  explicit SwitchCommand(const SwitchRow& row)
      : AIConsoleFunction(aiCommandList(), row.name, CKProperty, "bool", {"bool"}, 0, 1, nullptr, aiMainExists),
        m_row(row) {}

 protected:
  void execute() override {
    setHasResult(false);
    AIMain* main = getAIMain();
    if (!main) return;
    if (argumentCount() == 0)
      setResultBool((main->*m_row.get)());
    else
      (main->*m_row.set)(argBool(0));
  }

 private:
  const SwitchRow& m_row;
};

const std::vector<std::unique_ptr<SwitchCommand>> s_switchCommands = [] {
  std::vector<std::unique_ptr<SwitchCommand>> commands;
  for (const SwitchRow& row : c_switches) commands.push_back(std::make_unique<SwitchCommand>(row));
  return commands;
}();
AIConsoleFunction s_showBotSense(
    aiCommandList(), "showBotSense", CKProperty, "bool",
    [](ConsoleFunction& c) { c.setResultBool(bots().showBotSense()); },
    [](ConsoleFunction& c) { bots().setShowBotSense(c.argBool(0)); }, aiBotManagerExists);
AIConsoleFunction s_showAll(aiCommandList(), "showAll", CKMethod, "void", {"bool"}, 1, 1,
                            [](ConsoleFunction& c) { aiMain().showAll(c.argBool(0)); }, aiMainExists);
AIConsoleFunction s_showStrategic(aiCommandList(), "showStrategic", CKMethod, "void", {"bool"}, 1, 1,
                                  [](ConsoleFunction& c) { aiMain().showStrategic(c.argBool(0)); }, aiMainExists);
AIConsoleFunction s_showBot(aiCommandList(), "showBot", CKMethod, "void", {"bool"}, 1, 1,
                            [](ConsoleFunction& c) { aiMain().showBot(c.argBool(0)); }, aiMainExists);

// --- the camera ---
AIConsoleFunction s_getRendCameraPosition(aiCommandList(), "getRendCameraPosition", CKMethod, "tes2::Vec3", {}, 0, 0,
                                          [](ConsoleFunction& c) { c.setResultVec3(body().getRendCameraPosition()); },
                                          aiConsoleExists);
AIConsoleFunction s_getRendCameraRotation(aiCommandList(), "getRendCameraRotation", CKMethod, "tes2::Vec3", {}, 0, 0,
                                          [](ConsoleFunction& c) { c.setResultVec3(body().getRendCameraRotation()); },
                                          aiConsoleExists);
// Attaching without bots leaves the camera detached.
AIConsoleFunction s_attachCamera(
    aiCommandList(), "attachCamera", CKProperty, "bool",
    [](ConsoleFunction& c) { c.setResultBool(aiMain().isCameraAttached()); },
    [](ConsoleFunction& c) { aiMain().setAttachCamera(c.argBool(0)); }, aiMainExists);
AIConsoleFunction s_attachCameraCycle(aiCommandList(), "attachCameraCycle", CKMethod, "void", {}, 0, 0,
                                      [](ConsoleFunction&) { aiMain().attachCameraCycle(); }, aiMainExists);

// --- pathfinding counts ---
AIConsoleFunction s_getNSearchMaps(aiCommandList(), "getNSearchMaps", CKMethod, "int", {}, 0, 0,
                                   [](ConsoleFunction& c) { c.setResultInt(body().getNSearchMaps()); }, aiConsoleExists);
AIConsoleFunction s_getNSearchTypes(aiCommandList(), "getNSearchTypes", CKMethod, "int", {}, 0, 0,
                                    [](ConsoleFunction& c) { c.setResultInt(body().getNSearchTypes()); },
                                    aiConsoleExists);
AIConsoleFunction s_getNVehicles(aiCommandList(), "getNVehicles", CKMethod, "int", {}, 0, 0,
                                 [](ConsoleFunction& c) { c.setResultInt(body().getNVehicles()); }, aiConsoleExists);
AIConsoleFunction s_checkStrategicPositionForAll(
    aiCommandList(), "checkStrategicPositionForAll", CKMethod, "bool", {c_mapPosName}, 1, 1,
    [](ConsoleFunction& c) {
      AIMain* main = getAIMain();
      const PathfindingMapManager* maps = main ? main->getPathfinding() : nullptr;
      if (maps) c.setResultBool(maps->checkStrategicPositionForAll(mapPosArgument(c, 0)));
    },
    aiPathfindingExists);

// --- queries: they read nothing absent, and answer without an AI as for an
// empty slot ---
const AIConsole* queries() { return AIConsole::instance(); }

AIConsoleFunction s_getAllBots(aiCommandList(), "getAllBots", CKMethod, "std::string", {}, 0, 0,
                               [](ConsoleFunction& c) { c.setResultText(queries() ? queries()->getAllBots() : ""); },
                               aiAlways);
AIConsoleFunction s_getBotPosition(aiCommandList(), "getBotPosition", CKMethod, "Vec3", {"tes2::uint"}, 1, 1,
                                   [](ConsoleFunction& c) {
                                     c.setResultVec3(queries() ? queries()->getBotPosition(c.argUInt(0)) : tes2::Vec3{});
                                   },
                                   aiAlways);
AIConsoleFunction s_getBotGoalPosition(aiCommandList(), "getBotGoalPosition", CKMethod, "Vec3", {"tes2::uint"}, 1, 1,
                                       [](ConsoleFunction& c) {
                                         c.setResultVec3(queries() ? queries()->getBotGoalPosition(c.argUInt(0))
                                                                   : tes2::Vec3{});
                                       },
                                       aiAlways);
AIConsoleFunction s_getBotSide(aiCommandList(), "getBotSide", CKMethod, "int", {"tes2::uint"}, 1, 1,
                               [](ConsoleFunction& c) {
                                 c.setResultInt(queries() ? queries()->getBotSide(c.argUInt(0)) : 0);
                               },
                               aiAlways);
AIConsoleFunction s_getBotVitals(aiCommandList(), "getBotVitals", CKMethod, "bool", {"tes2::uint"}, 1, 1,
                                 [](ConsoleFunction& c) {
                                   c.setResultBool(queries() && queries()->getBotVitals(c.argUInt(0)));
                                 },
                                 aiAlways);
AIConsoleFunction s_getBotVehicle(aiCommandList(), "getBotVehicle", CKMethod, "std::string", {"tes2::uint"}, 1, 1,
                                  [](ConsoleFunction& c) {
                                    c.setResultText(queries() ? queries()->getBotVehicle(c.argUInt(0)) : "NoBot");
                                  },
                                  aiAlways);
// Written by name; a value outside the kits writes nothing.
AIConsoleFunction s_getBotKit(aiCommandList(), "getBotKit", CKMethod, c_kitTypeName, {"tes2::uint"}, 1, 1,
                              [](ConsoleFunction& c) {
                                std::ostringstream out;
                                out << (queries() ? queries()->getBotKit(c.argUInt(0)) : KitType(0));
                                c.setResultText(out.str());
                              },
                              aiAlways);
AIConsoleFunction s_getBotBehaviourList(aiCommandList(), "getBotBehaviourList", CKMethod, "std::string", {"int"}, 1, 1,
                                        [](ConsoleFunction& c) {
                                          c.setResultText(queries() ? queries()->getBotBehaviourList(uint32_t(c.argInt(0)))
                                                                    : "NoBot");
                                        },
                                        aiAlways);
// A behaviour id past the settings' behaviours answers as an empty slot.
AIConsoleFunction s_getBehaviourInfo(aiCommandList(), "getBehaviourInfo", CKMethod, "std::string",
                                     {"tes2::uint", "tes2::uint"}, 2, 2,
                                     [](ConsoleFunction& c) {
                                       IAISettings* settings = IAISettings::instance();
                                       const bool known =
                                           settings && int64_t(c.argUInt(0)) < int64_t(settings->getNBehaviours());
                                       c.setResultText(queries() && known
                                                           ? queries()->getBehaviourInfo(int32_t(c.argUInt(0)),
                                                                                         c.argUInt(1))
                                                           : "NoBot");
                                     },
                                     aiAlways);
AIConsoleFunction s_getActiveBehaviour(aiCommandList(), "getActiveBehaviour", CKMethod, "int", {"tes2::uint"}, 1, 1,
                                       [](ConsoleFunction& c) {
                                         c.setResultInt(queries() ? queries()->getActiveBehaviour(c.argUInt(0)) : 0);
                                       },
                                       aiAlways);

// --- placements a level queues, spawned side by side ---
AIConsoleFunction s_addPlacement(aiCommandList(), "addPlacement", CKMethod, "bool",
                                 {"std::string", "tes2::Pos3", "tes2::Vec3", "std::string", "int", "std::string"}, 6, 6,
                                 [](ConsoleFunction& c) {
                                   c.setResultBool(getBotSpawner().addRequest(c.argText(0), c.argVec3(1), c.argVec3(2),
                                                                              c.argText(3), c.argInt(4), c.argText(5)));
                                 },
                                 aiAlways);
AIConsoleFunction s_spawnBot(aiCommandList(), "spawnBot", CKMethod, "bool", {"int"}, 1, 1,
                             [](ConsoleFunction& c) { c.setResultBool(getBotSpawner().spawnQueuedBot(c.argInt(0))); },
                             aiAlways);

}  // namespace botconsole
}  // namespace

}  // namespace orka::ks::ai
