#include "ai/bot/console/AIConsole.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <typeinfo>

#include "ai/bot/main/AIMain.h"
#include "ai/bot/main/AISettings.h"
#include "ai/planinterpreter/BAPInterpreter.h"
#include "ai/bot/behaviour/BehaviourRegistry.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/bots/BotSettings.h"
#include "ai/bot/core/UtilityCurves.h"
#include "ai/bot/entries/ControlEntries.h"
#include "engine/world/IGame.h"
#include "tests/ai/bot/AIMainDoubles.h"

using namespace orka;
using namespace orka::ks::ai;

namespace {

// Files a modifier set directly, leaving the set bodies out of these tests.
class SetConsole final : public AIConsole {
 public:
  void fileSet(const std::string& name, int n) { m_modifierSets[name] = std::make_unique<BehaviourModifierSet>(n); }
};

// The singletons in AI.reset's order, the settings sized for a small level:
// vehicle types Tank (0) and Plane (1), four bots, three behaviours.
struct Console : ::testing::Test {
  void configure() {
    settings.setNVehiclesTypes(2);
    settings.setVehicle(0, "Tank");
    settings.setVehicle(1, "Plane");
    settings.setMaxNBots(4);
    settings.setNBehaviours(3);
  }

  BAPControlEntry* entryAt(int vehicleType, BAPStatementType type, BotLodLevel level) {
    BAPInterpreter* interpreter = settings.getInterpreter(vehicleType);
    return interpreter ? interpreter->getEntry(type, level) : nullptr;
  }

  BehaviourRegistry registry;
  AISettings settings;
  SetConsole console;
};

TEST_F(Console, MakesTheInterpreterEntriesWithTheirStatementTypes) {
  const std::map<std::string, BAPStatementType> expected = {
      {"TankMoveTo", BAPSTMoveTo},
      {"TankMoveToObject", BAPSTMoveToObject},
      {"TankMoveToDirection", BAPSTMoveToDirection},
      {"TankResetControls", BAPSTResetControls},
      {"TankTurnTo", BAPSTTurn},
      {"CarMoveTo", BAPSTMoveTo},
      {"CarMoveToDirection", BAPSTMoveToDirection},
      {"CarMoveToObject", BAPSTMoveToObject},
      {"CarResetControls", BAPSTResetControls},
      {"PlaneMoveTo", BAPSTMoveTo},
      {"PlaneMoveToDirection", BAPSTMoveToDirection},
      {"PlaneMoveToObject", BAPSTMoveToObject},
      {"PlaneAimAt", BAPSTAimAt},
      {"PlaneResetControls", BAPSTResetControls},
      {"PlaneRoll", BAPSTResetControls},
      {"PlaneRoll3d", BAPSTRoll3d},
      {"BoatMoveTo", BAPSTMoveTo},
      {"BoatMoveToObject", BAPSTMoveToObject},
      {"BoatMoveToDirection", BAPSTMoveToDirection},
      {"BoatResetControls", BAPSTResetControls},
      {"InfanteryMoveTo", BAPSTMoveTo},
      {"InfanteryMoveToObject", BAPSTMoveToObject},
      {"InfanteryMoveToDirection", BAPSTMoveToDirection},
      {"InfanteryResetControls", BAPSTResetControls},
      {"Trigger", BAPSTTrigger},
      {"TriggerContinously", BAPSTTriggerContinously},
      {"KeyTurretAimAt", BAPSTAimAt},
      {"MouseTurretAimAt", BAPSTAimAt},
      {"MouseTurretLookAt", BAPSTLookAt},
      {"Sense", BAPSTSense},
      {"SoldierPose", BAPSTSoldierPose},
      {"MoveToLight", BAPSTMoveTo},
      {"MoveToLightSoldier", BAPSTMoveTo},
      {"MoveToMedium", BAPSTMoveTo},
      {"MoveToMediumBoat", BAPSTMoveTo},
      {"MoveToMediumSoldier", BAPSTMoveTo},
      {"MoveToObjectMedium", BAPSTMoveToObject},
      {"MoveToObjectMediumBoat", BAPSTMoveToObject},
      {"MoveToObjectMediumSoldier", BAPSTMoveToObject},
      {"InfoWrapper", BAPSTInfoWrapper},
  };
  ASSERT_EQ(expected.size(), 40u);
  const auto& entries = console.getInterpreterEntries();
  ASSERT_EQ(entries.size(), expected.size());
  for (const auto& [name, entry] : entries) {
    ASSERT_NE(entry, nullptr) << name;
    ASSERT_TRUE(expected.count(name)) << name;
    EXPECT_EQ(entry->getStatementType(), expected.at(name)) << name;
  }
  // PlaneRoll is an object of its own, of the reset-controls kind.
  BAPControlEntry* roll = console.findInterpreterEntry("PlaneRoll");
  BAPControlEntry* reset = console.findInterpreterEntry("PlaneResetControls");
  EXPECT_NE(roll, reset);
  EXPECT_EQ(typeid(*roll), typeid(EntryPlaneResetControls));
  EXPECT_EQ(console.findInterpreterEntry("tankmoveto"), nullptr);
  EXPECT_EQ(getAIConsole(), &console);
}

TEST_F(Console, InterpreterEntriesReachOnlyKnownTypesAndNames) {
  configure();
  console.addInterpreterEntry("Boat", "TankMoveTo");          // unknown vehicle type
  console.addInterpreterEntry("Tank", "tankmoveto");          // other capitals
  console.addInterpreterEntry("tank", "TankMoveTo", BLLFull);
  for (int type : {0, 1})
    for (BotLodLevel level : {BLLFull, BLLMedium, BLLLight}) EXPECT_EQ(entryAt(type, BAPSTMoveTo, level), nullptr);

  console.addInterpreterEntry("Tank", "TankMoveTo", BLLMedium);
  BAPControlEntry* moveTo = console.findInterpreterEntry("TankMoveTo");
  EXPECT_EQ(entryAt(0, BAPSTMoveTo, BLLFull), nullptr);
  EXPECT_EQ(entryAt(0, BAPSTMoveTo, BLLMedium), moveTo);
  EXPECT_EQ(entryAt(0, BAPSTMoveTo, BLLLight), moveTo);

  // PlaneRoll serves the reset statement; the roll statement stays unhandled.
  console.addInterpreterEntry("Plane", "PlaneRoll");
  EXPECT_EQ(entryAt(1, BAPSTResetControls, BLLFull), console.findInterpreterEntry("PlaneRoll"));
  EXPECT_EQ(entryAt(1, BAPSTRoll3d, BLLFull), nullptr);

  console.removeInterpreterEntry("Tank", "TankMoveTo", BLLLight);
  EXPECT_EQ(entryAt(0, BAPSTMoveTo, BLLMedium), moveTo);
  EXPECT_EQ(entryAt(0, BAPSTMoveTo, BLLLight), nullptr);

  console.activateDefaultInterpreter("Plane", BAPSTSense, BLLMedium);
  console.activateDefaultInterpreter("Ship", BAPSTSense, BLLFull);
  EXPECT_FALSE(settings.getInterpreter(1)->isDefaultActive(BAPSTSense, BLLFull));
  EXPECT_TRUE(settings.getInterpreter(1)->isDefaultActive(BAPSTSense, BLLLight));
  EXPECT_FALSE(settings.getInterpreter(0)->isDefaultActive(BAPSTSense, BLLLight));
}

TEST_F(Console, BehaviourNamesWaitForTheBehaviourCount) {
  registry.setBehaviourName(0, "Idle");  // ignored: no count yet
  console.setBehaviour(0, "Idle");
  EXPECT_EQ(console.getBehaviour(0), "");
  configure();
  console.setBehaviour(1, "Fire");
  console.setBehaviour(3, "Roam");  // past the count
  EXPECT_EQ(console.getBehaviour(1), "Fire");
  EXPECT_EQ(registry.getBehaviourId("Fire"), 1);
  EXPECT_EQ(registry.getBehaviourId("Roam"), -1);
  settings.setNBehaviours(-1);
  EXPECT_EQ(console.getBehaviour(1), "");  // named, but the count is unset again
}

TEST_F(Console, VehicleBehavioursAreBuiltFromTheNamedTables) {
  configure();
  console.setBehaviour(0, "Idle");
  console.setBehaviour(1, "Fire");
  console.setBehaviour(2, "NULL");
  console.fileSet("Calm", 3);
  ASSERT_NE(console.findBehaviourModifiers("Calm"), nullptr);

  console.setVehicleBehaviour("Tank", "Fire", "BBFire", "BBPFire2d", 1, 0x3, "", "Calm");
  auto* fire = dynamic_cast<BBFire*>(settings.getVehicleBehaviour(0, 1));
  ASSERT_NE(fire, nullptr);
  EXPECT_EQ(fire->getKindList(), (KindList{0, 1}));
  EXPECT_EQ(fire->getModifiers(), console.findBehaviourModifiers("Calm")->data());

  // Unknown vehicle type, set, behaviour or kind leave the settings alone.
  console.setVehicleBehaviour("Boat", "Idle", "BBIdle", "BBPIdle2d", 0, 0, "", "Calm");
  console.setVehicleBehaviour("Tank", "Idle", "BBIdle", "BBPIdle2d", 0, 0, "", "Wild");
  console.setVehicleBehaviour("Tank", "Idle", "bbidle", "BBPIdle2d", 0, 0, "", "Calm");
  console.setVehicleBehaviour("Tank", "Walk", "BBIdle", "BBPIdle2d", 0, 0, "", "Calm");
  EXPECT_EQ(settings.getVehicleBehaviour(0, 0), nullptr);

  // "NULL" builds nothing and stores none under its id.
  console.setVehicleBehaviour("Tank", "NULL", "BBIdle", "BBPIdle2d", 0, 0, "", "Calm");
  EXPECT_EQ(settings.getVehicleBehaviour(0, 2), nullptr);
  console.setVehicleBehaviour("Tank", "NULL", "", "", 0, 0, "", "Calm");
  EXPECT_EQ(settings.getVehicleBehaviour(0, 1), fire);  // other ids untouched

  console.setVehicleDefaultBehaviour("Tank", "Fire");
  console.setVehicleDefaultBehaviour("Plane", "Walk");
  EXPECT_EQ(settings.getDefaultBehaviour(0), fire);
  EXPECT_EQ(settings.getDefaultBehaviour(1), nullptr);
}

TEST_F(Console, AReconfiguredPartAndARecreatedCurveStayForTheBotsThatHoldThem) {
  configure();
  console.setBehaviour(0, "Idle");
  console.fileSet("Calm", 3);
  registry.createUCConstant("Flat", 2.0f);
  // A generator name the kind does not accept: a part without generator, answering 0.
  console.setVehicleBehaviour("Tank", "Idle", "BBScout", "BBPFire2d", 0, 0, "Flat", "Calm");
  BehaviourPart* first = settings.getVehicleBehaviour(0, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->getGenerator(), nullptr);
  EXPECT_TRUE(first->lacksGenerator());
  Bot bot(1);
  EXPECT_EQ(first->latchUtility(bot), 0.0f);
  EXPECT_FALSE(first->hasUtilityChanged(bot, 0.87f, 1.15f));
  EXPECT_EQ(first->startPlan(bot), nullptr);
  const UtilityCurve* firstCurve = first->getCurve();
  ASSERT_NE(firstCurve, nullptr);

  registry.createUCConstant("Flat", 3.0f);
  console.setVehicleBehaviour("Tank", "Idle", "BBScout", "BBPScout", 0, 0, "Flat", "Calm");
  BehaviourPart* second = settings.getVehicleBehaviour(0, 0);
  ASSERT_NE(second, first);
  EXPECT_NE(second->getGenerator(), nullptr);
  EXPECT_FLOAT_EQ(second->getCurve()->evaluate(0.0f), 3.0f);
  // The bot's earlier part and curve still answer (a freed one would be
  // reported by the sanitizer, a lost one at exit).
  first->resetForBot(bot);
  EXPECT_FLOAT_EQ(first->getLatchedUtility(bot), BehaviourPart::c_resetLatch);
  EXPECT_FLOAT_EQ(firstCurve->evaluate(0.0f), 2.0f);
  EXPECT_FLOAT_EQ(bot.getBotSettings().ageFactor(*first, 5.0), 1.0f) << "not the behaviour in force";
  EXPECT_TRUE(registry.clear());
  EXPECT_FLOAT_EQ(second->getCurve()->evaluate(0.0f), 3.0f) << "a cleared name keeps its curve alive";
}

TEST(AIConsoleTest, WithoutSettingsTheBodiesDoNothing) {
  BehaviourRegistry registry;
  AIConsole console;
  console.setBehaviour(0, "Idle");
  console.addInterpreterEntry("Tank", "TankMoveTo");
  console.setVehicleDefaultBehaviour("Tank", "Idle");
  console.setVehicleBehaviour("Tank", "NULL", "", "", 0, 0, "", "Calm");
  console.activateDefaultInterpreter("Tank", BAPSTSense, BLLFull);
  EXPECT_EQ(console.getBehaviour(0), "");
}

TEST(AIConsoleTest, DestructionClearsTheGlobalAndTheAiLevel) {
  test::FakeCounter counter;
  test::EffectGame game{counter};
  tes2::world::g_game = &game;
  {
    AIConsole console;
    EXPECT_EQ(getAIConsole(), &console);
    EXPECT_EQ(game.aiLevelCalls, 0);
  }
  EXPECT_EQ(getAIConsole(), nullptr);
  EXPECT_EQ(game.aiLevelCalls, 1);
  EXPECT_FALSE(game.aiLevel);
  tes2::world::g_game = nullptr;
}

}  // namespace

namespace {

TEST(AIConsoleTest, OwnsTheAIMainObjectAndResetsItOnClear) {
  test::FakeCounter counter;
  test::CallLog log;
  AISettings settings;
  settings.setMaxNBots(4);
  test::EffectGame game{counter};
  tes2::world::g_game = &game;
  {
    AIConsole console;
    console.setAIMain(std::make_unique<AIMain>(std::make_unique<test::RecordingParts>(log, counter), counter));
    ASSERT_NE(console.getAIMain(), nullptr);
    log.clear();
    EXPECT_TRUE(console.clear());
    EXPECT_EQ(log, (test::CallLog{"debug.reset", "pathfinding.reset", "bots.reset"}));
    EXPECT_NE(console.getAIMain(), nullptr);
    EXPECT_NE(IBotManager::instance(), nullptr);
  }
  // The AI main object went with the console, its bot manager with it.
  EXPECT_EQ(IBotManager::instance(), nullptr);
  EXPECT_EQ(tes2::world::g_aiMain, nullptr);
  tes2::world::g_game = nullptr;
}

}  // namespace
