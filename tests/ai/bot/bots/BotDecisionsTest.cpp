// A bot's decisions and plan step with scripted behaviours that build and
// score scripts, the ownership of those scripts, and its shot record.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "ai/actionplan/BAPATrigger.h"
#include "ai/planinterpreter/BotScript.h"
#include "ai/planinterpreter/PlanDataObject.h"
#include "ai/bot/world/AIObjectParts.h"
#include "ai/bot/main/AISettings.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/bot/world/AIWorld.h"
#include "ai/bot/bots/BehaviourBases.h"
#include "ai/bot/behaviour/MovementPlans.h"
#include "ai/bot/fire/FireGeneratorBase.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/bots/BotControlLink.h"
#include "ai/bot/bots/BotManager.h"
#include "ai/bot/bots/BotSettings.h"
#include "ai/bot/core/UtilityCurves.h"
#include "engine/world/IObject.h"
#include "engine/world/Player.h"
#include "engine/world/physics/PhysicsNode.h"
#include "tests/ai/bot/AIDoubles.h"
#include "tests/engine/world/WorldTestSupport.h"

namespace orka::ks::ai {
namespace {

namespace world = tes2::world;
using namespace tes2::io;

// A script that counts the live ones, so that a leak or a second free shows.
class PlanScript final : public BotScript {
 public:
  PlanScript() {
    ++live;
    ++made;
  }
  ~PlanScript() override { --live; }
  bool execute(IBot& bot, bool& ok, bool& finished) override {
    // As a change plan's statement names its vehicle at each step.
    if (heading != c_noAIObjectHandle) bot.setVehicleToChangeTo(heading);
    // As an attack plan's last step sets the turn lock.
    if (locks)
      if (auto* controlled = dynamic_cast<IControlledBot*>(&bot)) controlled->setTurnLock(true);
    ok = !fails;
    finished = ends;
    return true;
  }
  bool fails = false;
  bool ends = false;
  bool locks = false;
  AIObjectHandle heading = c_noAIObjectHandle;
  static inline int live = 0;
  static inline int made = 0;
};

// Builds a new script, keeps the one handed to it, or builds none.
class PlanGenerator final : public BehaviourGenerator {
 public:
  enum Mode { Build, Keep, None };
  using BehaviourGenerator::BehaviourGenerator;
  BotScript* buildPlan(Bot& bot) override {
    ++builds;
    handedOwner = bot.getBotScript() ? bot.getBotScript()->getOwner() : nullptr;
    if (mode == Keep && bot.getBotScript()) return bot.getBotScript();
    return mode == None ? nullptr : new PlanScript();
  }
  Mode mode = Build;
  int builds = 0;
  const void* handedOwner = nullptr;  // the owner of the plan handed to the last build
};

struct Evaluation {
  bool active;
  float weight;
  int32_t inForce;  // the behaviour in force while it was weighed
};

// A behaviour of a set utility; weighing it readies its generator when asked
// to. It works with a generator of its own that it does not hand its base.
class PlanBehaviour final : public BehaviourPart {
 public:
  PlanBehaviour(int32_t id, uint8_t group, float utility = 0.0f)
      : BehaviourPart(id, group), generator(id), utility(utility) {
    shareGenerator(&generator);
  }
  float getUtility(Bot&) const override { return utility; }
  float updateUtility(Bot& bot, bool active, float weight) override {
    evaluations.push_back({active, weight, bot.getBotSettings().behaviourId});
    if (readies) generator.setReady(bot.getIndex());
    return utility;
  }
  // An Idle-like kind's reset leaves the ready flag as it was.
  void resetForBot(Bot& bot) override {
    const bool ready = generator.isReady(bot.getIndex());
    BehaviourPart::resetForBot(bot);
    if (keepsReadyOnReset && ready) generator.setReady(bot.getIndex());
  }
  void useCurve(std::unique_ptr<UtilityCurve> made) {
    curve = std::move(made);
    setCurve(curve.get());
  }
  void useModifiers(std::vector<float> factors) {
    modifiers = std::move(factors);
    setModifiers(modifiers.data());
  }

  PlanGenerator generator;
  float utility;
  bool readies = true;
  bool keepsReadyOnReset = false;
  std::vector<float> modifiers;
  std::unique_ptr<UtilityCurve> curve;
  std::vector<Evaluation> evaluations;
};

// A player who controls whatever the test hands him.
class PlanDriver final : public world::Player {
 public:
  world::IObject* getVehicle() override { return controlled; }
  world::IObject* controlled = nullptr;
};

// The AI settings with four behaviours for vehicle type 0 (groups 0, 0, 1, 2)
// and world objects whose AI objects are units of that type.
class BotDecisions : public ::testing::Test {
 protected:
  BotDecisions() {
    settings.setMaxNBots(8);
    settings.setNBehaviours(4);
    settings.setNVehiclesTypes(1);
    const uint8_t groups[] = {0, 0, 1, 2};
    for (int32_t id = 0; id < 4; ++id) {
      auto behaviour = std::make_unique<PlanBehaviour>(id, groups[id]);
      behaviours.push_back(behaviour.get());
      settings.setVehicleBehaviour(0, id, std::move(behaviour));
    }
    auto* unit = new AIUnitPlugIn();
    unit->equipmentType = 0;
    soldierTemplate.addPlugIn(unit);
    unit->release();
    soldierTemplate.setTypes(1u << ITSoldier);
    auto* craftUnit = new AIUnitPlugIn();
    craftUnit->equipmentType = 0;
    craftTemplate.addPlugIn(craftUnit);
    craftUnit->release();
    auto* physical = new AIPhysicalPlugIn();
    craftTemplate.addPlugIn(physical);
    physical->release();
    craftTemplate.setTypes((1u << ITNaval) | (1u << ITTransportation));
    driver = new PlanDriver();
  }
  ~BotDecisions() override {
    driver->release();
    world.manager()->removeAllObjects();
    Bot::s_behaviourCount = m_behaviourCount;
  }
  // A world object with an AI object of the template, or none.
  world::IObject* object(AITemplate* aiTemplate) {
    world::IObject* made = world::test::makeGriddedObject({0, 0, 0}, 1.0f);
    if (aiTemplate) {
      AIObjectAdapter* adapter = aiTemplate->createAIObject(0, made);
      made->setComponent(world::CIAiObject, static_cast<AIComponent*>(adapter));
      adapter->release();
    }
    return made;
  }
  // A bot driving a soldier, its behaviours installed by its first decision.
  std::unique_ptr<Bot> equippedBot() {
    auto bot = std::make_unique<Bot>(0);
    bot->setPlayer(driver);
    driver->controlled = object(&soldierTemplate);
    bot->updateBehaviourWeights();
    const double budget = 1.0;
    bot->makeDecision(&budget);
    for (PlanBehaviour* behaviour : behaviours) behaviour->evaluations.clear();
    return bot;
  }
  std::vector<std::vector<uint16_t>> groupsOf(const Bot& bot) const { return bot.getBehaviourGroups(); }

  uint8_t m_behaviourCount = Bot::s_behaviourCount;
  world::test::WorldEnvironment world;
  test::FakeClock clock;
  AISettings settings;
  std::vector<PlanBehaviour*> behaviours;
  AITemplate soldierTemplate{"soldier"};
  AITemplate craftTemplate{"craft"};
  PlanDriver* driver = nullptr;
};

TEST_F(BotDecisions, ABudgetOfZeroWeighsOnlyTheFirstAndMovesLaterGroupsUp) {
  auto bot = equippedBot();
  ASSERT_EQ(groupsOf(*bot), (std::vector<std::vector<uint16_t>>{{0, 1}, {2}, {3}}));
  const double none = 0.0;
  EXPECT_EQ(bot->makeDecision(&none), 1);
  ASSERT_EQ(behaviours[0]->evaluations.size(), 1u);
  EXPECT_TRUE(behaviours[0]->evaluations[0].active);
  EXPECT_TRUE(behaviours[1]->evaluations.empty()) << "the rest of group 0 waits";
  for (int starved : {2, 3}) {
    ASSERT_EQ(behaviours[size_t(starved)]->evaluations.size(), 1u);
    EXPECT_FALSE(behaviours[size_t(starved)]->evaluations[0].active);
  }
  // Group 0 keeps its waiting 1 ahead of the starved 2; the weighed 0 goes last.
  EXPECT_EQ(groupsOf(*bot), (std::vector<std::vector<uint16_t>>{{1, 2, 0}, {3}, {}}));
}

TEST_F(BotDecisions, AWeightOfZeroIsNotWeighedButGoesToTheBack) {
  auto bot = equippedBot();
  bot->setLevelFactors({0.0f, 1.0f, 1.0f, 1.0f});
  bot->updateBehaviourWeights();
  const double none = 0.0;
  EXPECT_EQ(bot->makeDecision(&none), 0);
  EXPECT_TRUE(behaviours[0]->evaluations.empty());
  EXPECT_EQ(groupsOf(*bot)[0], (std::vector<uint16_t>{1, 2, 0}));
}

TEST_F(BotDecisions, AnOrderDuringAScriptStartsTheNextDecisionAfresh) {
  behaviours[0]->utility = 1.0f;
  behaviours[0]->useCurve(std::make_unique<UCConstant>(0.5f));
  behaviours[0]->useModifiers({1.0f, 2.0f, 1.0f, 1.0f});
  auto bot = equippedBot();
  ASSERT_TRUE(bot->hasScript());
  EXPECT_EQ(bot->getBotSettings().behaviourId, 0);
  const double budget = 1.0;
  bot->makeDecision(&budget);
  // Behaviour 0 in force: its own weight takes its time curve, every other its factor.
  EXPECT_FLOAT_EQ(behaviours[0]->evaluations.back().weight, 0.5f);
  EXPECT_FLOAT_EQ(behaviours[1]->evaluations.back().weight, 2.0f);

  bot->setUsePersonal(true);
  ASSERT_TRUE(bot->receiveOrder(std::make_unique<BehaviourOrder>(std::vector<float>(4, 1.0f), 1)));
  bot->makeDecision(&budget);
  EXPECT_EQ(behaviours[0]->evaluations.back().inForce, -1);
  EXPECT_FLOAT_EQ(behaviours[0]->evaluations.back().weight, 1.0f);
  EXPECT_FLOAT_EQ(behaviours[1]->evaluations.back().weight, 1.0f);
  bot->setUsePersonal(false);
  EXPECT_FALSE(bot->receiveOrder(std::make_unique<BehaviourOrder>(std::vector<float>(4, 3.0f), 2)))
      << "refused while the level allows no personal factors";
  EXPECT_EQ(bot->getPersonalFactors(), std::vector<float>(4, 1.0f));
  bot.reset();
  EXPECT_EQ(PlanScript::live, 0);
}

// The debug path view draws the bot's move order by the waypoints still
// ahead, as the order stood at the bot's last decision.
TEST_F(BotDecisions, TheDebugViewListsTheMoveOrdersWaypointsStillAhead) {
  auto bot = equippedBot();
  const double budget = 1.0;
  const std::vector<tes2::Pos3> path = {{10, 0, 0}, {40, 0, 5}, {80, 0, 5}};
  bot->setMoveOrder(std::make_unique<AreaPathOrder>(5.0f, 1, path, -1));
  bot->makeDecision(&budget);
  EXPECT_EQ(bot->debugView().moveOrderKind, MoveOrder::AreaPath);
  EXPECT_EQ(bot->debugView().moveOrderPoints, path);
  // Reaching the first waypoint drops it from the order and from the view.
  bot->getOrder()->update(path[0], *bot);
  bot->makeDecision(&budget);
  EXPECT_EQ(bot->debugView().moveOrderPoints, (std::vector<tes2::Pos3>{path[1], path[2]}));

  bot->setMoveOrder(std::make_unique<PatrolOrder>(5.0f, 10.0f, 1.0f, 0, path));
  bot->makeDecision(&budget);
  EXPECT_EQ(bot->debugView().moveOrderKind, MoveOrder::Patrol);
  EXPECT_EQ(bot->debugView().moveOrderPoints, path);
  bot->setMoveOrder(std::make_unique<PositionOrder>(path[0]));
  bot->makeDecision(&budget);
  EXPECT_EQ(bot->debugView().moveOrderKind, MoveOrder::Position);
  EXPECT_TRUE(bot->debugView().moveOrderPoints.empty()) << "a single target has no waypoints";
  bot->setMoveOrder(nullptr);
  bot->makeDecision(&budget);
  EXPECT_EQ(bot->debugView().moveOrderKind, 0);
  EXPECT_TRUE(bot->debugView().moveOrderPoints.empty());
}

TEST_F(BotDecisions, ALostEquipmentRunsTheFallbackTrigger) {
  behaviours[0]->utility = 1.0f;
  auto bot = equippedBot();
  ASSERT_TRUE(bot->hasScript());
  driver->controlled = object(nullptr);
  const double budget = 1.0;
  EXPECT_EQ(bot->makeDecision(&budget), 0);
  auto* trigger = dynamic_cast<const BAPATrigger*>(bot->getBotScript());
  ASSERT_NE(trigger, nullptr);
  EXPECT_EQ(trigger->getOwner(), bot.get());
  EXPECT_EQ(trigger->getInput(), 14);
  EXPECT_EQ(trigger->getMask(), 16384u);
  EXPECT_FLOAT_EQ(trigger->getValue(), -1.0f);
  EXPECT_EQ(trigger->getFirstCondition()->getConditionId(), 35);
  EXPECT_EQ(trigger->getSecondCondition()->getConditionId(), 6);
  EXPECT_TRUE(bot->usesFallbackScript());
  EXPECT_EQ(bot->getEquipment(), c_noAIObjectHandle);
  EXPECT_EQ(PlanScript::live, 0) << "the behaviour's script went with the equipment";

  // A soldier again: the behaviours come back and the trigger goes.
  driver->controlled = object(&soldierTemplate);
  bot->makeDecision(&budget);
  EXPECT_FALSE(bot->usesFallbackScript());
  EXPECT_NE(dynamic_cast<PlanScript*>(bot->getBotScript()), nullptr);
}

// AI.updateBot: the behaviours are made again for the object the bot controls,
// which starts the bot over where it stands; a bot without its object's AI
// entry is left as it is.
TEST_F(BotDecisions, RebuiltBehavioursStartTheBotOverWhereItStands) {
  auto bot = equippedBot();
  const std::vector<tes2::Pos3> path = {{10, 0, 10}, {20, 0, 20}};
  bot->setMoveOrder(std::make_unique<AreaPathOrder>(5.0f, 1, path, -1));
  EXPECT_TRUE(bot->rebuildBehaviours());
  ASSERT_NE(bot->getOrder(), nullptr);
  EXPECT_EQ(bot->getOrder()->getKind(), MoveOrder::Position);
  EXPECT_FALSE(bot->hasScript()) << "a new plan follows";
  Bot bare(1);
  EXPECT_FALSE(bare.rebuildBehaviours());
  EXPECT_EQ(bare.getOrder(), nullptr);
}

// What AI.getBehaviourInfo prints first: the score of the bot's own part of
// that id, or nothing for an id the bot has no part of.
TEST_F(BotDecisions, TheBehaviourUtilityIsTheScoreOfTheBotsPartOfThatId) {
  std::unique_ptr<Bot> bot = equippedBot();
  behaviours[1]->utility = 0.625f;
  float utility = -1.0f;
  ASSERT_TRUE(bot->getBehaviourUtility(1, utility));
  EXPECT_FLOAT_EQ(utility, 0.625f);
  for (int32_t id : {-1, 4, 70000}) EXPECT_FALSE(bot->getBehaviourUtility(id, utility)) << id;
  Bot bare(1);
  EXPECT_FALSE(bare.getBehaviourUtility(1, utility)) << "no behaviours installed";
}

TEST_F(BotDecisions, ADefaultBehaviourOfAnyKindGivesItsScriptAtTheFirstStep) {
  // Behaviour 2's reset clears its ready flag (any kind but Idle); behaviour
  // 3's leaves it (Idle). Neither has been weighed.
  behaviours[3]->keepsReadyOnReset = true;
  for (int32_t id : {2, 3}) {
    SCOPED_TRACE(id);
    settings.setDefaultBehaviour(0, id);
    behaviours[size_t(id)]->readies = false;
    Bot bot(0);
    world::IObject* soldier = object(&soldierTemplate);
    bot.setEquipment(aiObjectOf(soldier)->getInformationHandle(bot.getSide()));
    EXPECT_TRUE(bot.runPlan());
    EXPECT_TRUE(bot.runsDefaultScript());
    ASSERT_NE(bot.getBotScript(), nullptr);
    EXPECT_EQ(bot.getBotScript()->getOwner(), &bot);
    EXPECT_EQ(behaviours[size_t(id)]->generator.builds, 1);

    // A script that ends leaves the bot without one, its inputs cleared.
    static_cast<PlanScript*>(bot.getBotScript())->ends = true;
    bot.inputState().setInput(c_PIFire, 1.0f);
    bot.setBehaviourMark(true);
    EXPECT_FALSE(bot.runPlan());
    EXPECT_FALSE(bot.hasScript());
    EXPECT_FALSE(bot.getBehaviourMark());
    EXPECT_FLOAT_EQ(bot.inputState().values[c_PIFire], 0.0f);
  }
}

// A plan that ends with the turn lock set, or fails so, leaves the bot free:
// the next step starts a new one.
TEST_F(BotDecisions, APlanEndingLockedLeavesTheNextStepFreeToStartAnother) {
  settings.setDefaultBehaviour(0, 2);
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails);
    Bot bot(0);
    world::IObject* soldier = object(&soldierTemplate);
    bot.setEquipment(aiObjectOf(soldier)->getInformationHandle(bot.getSide()));
    const int builds = behaviours[2]->generator.builds;
    ASSERT_TRUE(bot.runPlan());
    auto* plan = static_cast<PlanScript*>(bot.getBotScript());
    ASSERT_NE(plan, nullptr);
    plan->locks = true;
    (fails ? plan->fails : plan->ends) = true;
    EXPECT_FALSE(bot.runPlan());
    EXPECT_FALSE(bot.isPlanLocked());
    EXPECT_TRUE(bot.runPlan()) << "no plan started after a locked one ended";
    EXPECT_EQ(behaviours[2]->generator.builds, builds + 2);
  }
}

// The vehicle a bot heads for is never its obstacle: it holds while the
// plan's steps name it, and is one again once they stop (it had stayed for
// good, and a soldier out of the jeep he once made for walked into it).
TEST_F(BotDecisions, TheVehicleToChangeToHoldsOnlyWhileThePlanNamesIt) {
  settings.setDefaultBehaviour(0, 2);
  Bot bot(0);
  bot.setEquipment(aiObjectOf(object(&soldierTemplate))->getInformationHandle(bot.getSide()));
  ASSERT_TRUE(bot.runPlan());
  auto* script = dynamic_cast<PlanScript*>(bot.getBotScript());
  ASSERT_NE(script, nullptr);
  script->heading = 7;
  EXPECT_TRUE(bot.runPlan());
  EXPECT_EQ(bot.getTargetVehicle(), 7);
  EXPECT_TRUE(bot.runPlan());
  EXPECT_EQ(bot.getTargetVehicle(), 7);
  script->heading = c_noAIObjectHandle;
  EXPECT_TRUE(bot.runPlan());
  EXPECT_EQ(bot.getTargetVehicle(), c_noAIObjectHandle);
}

TEST_F(BotDecisions, ALandingCraftLeftByALivingPlayerIsPutToRest) {
  world::IObject* craft = object(&craftTemplate);
  auto* node = world::PhysicsNode::make<world::PhysicsNode>();
  node->setOwner(craft);
  craft->setComponent(world::CIPhysicsNode, node);
  node->release();
  Bot bot(0);
  bot.setPlayer(driver);
  driver->controlled = craft;
  ASSERT_TRUE(bot.updateEquipment(nullptr));
  auto* physical = dynamic_cast<PhysicalObjectPart*>(aiObjectOf(craft)->getPart(AITemplate::c_physical));
  ASSERT_NE(physical, nullptr);
  node->wake();
  ASSERT_TRUE(physical->isPhysicsAwake());
  driver->controlled = object(&soldierTemplate);
  EXPECT_TRUE(bot.updateEquipment(nullptr));
  EXPECT_FALSE(physical->isPhysicsAwake());
  bot.setPlayer(nullptr);
}

// The height above ground of a soldier presses c_PIMenuSelect9 (no terrain:
// the height is the position's y).
class PlacedSoldier final : public test::StandInObject {
 public:
  explicit PlacedSoldier(uint32_t types) : StandInObject(types) {}
  tes2::Vec3 getPosition() const override { return position; }
  tes2::Vec3 position;
};

TEST(BotPlanStep, ASoldierHigherThanFiveAboveGroundPressesMenuSelect9) {
  test::FakeClock clock;
  AIWorld aiWorld;
  PlacedSoldier soldier(1u << ITSoldier);
  Bot bot(0);
  bot.setEquipment(soldier.getHandle());
  soldier.position = {0.0f, 5.0f, 0.0f};
  bot.inputState().setInput(c_PIMenuSelect9, 0.25f);
  bot.runPlan();
  EXPECT_FLOAT_EQ(bot.inputState().values[c_PIMenuSelect9], 0.25f) << "left alone at 5.0";
  soldier.position.y = 5.01f;
  bot.runPlan();
  EXPECT_FLOAT_EQ(bot.inputState().values[c_PIMenuSelect9], 1.0f);
  soldier.setTypes(1u << ITUnit);
  bot.runPlan();
  EXPECT_FLOAT_EQ(bot.inputState().values[c_PIMenuSelect9], 0.0f) << "released by anything but a soldier";
}

TEST(BotShots, ASecondShotWhileAResultIsValidIsRefused) {
  test::FakeClock clock;
  Bot bot(0);
  bool follow = false;
  const tes2::Vec3* aim = bot.beginShot(&follow, 7, {1, 2, 3});
  EXPECT_TRUE(follow);
  EXPECT_EQ(aim, &bot.getShotRecord().aimPoint);
  EXPECT_TRUE(bot.getShotRecord().waiting);
  bot.onShotReport(8, {});
  EXPECT_FALSE(bot.getShotRecord().resultValid) << "another weapon's report";
  clock.time = 2.0f;
  bot.onShotReport(7, {4, 5, 6});
  EXPECT_TRUE(bot.getShotRecord().resultValid);
  EXPECT_FLOAT_EQ(bot.getShotRecord().reportTime, 2.0f);
  bot.beginShot(&follow, 9, {});
  EXPECT_FALSE(follow);
  EXPECT_FALSE(bot.getShotRecord().waiting);
  EXPECT_EQ(bot.getShotRecord().weaponId, 7);
  // A hit on the target itself makes the record ready again.
  bot.onShotEvent(7, nullptr, {});
  bot.beginShot(&follow, 9, {});
  EXPECT_TRUE(follow);
  EXPECT_FLOAT_EQ(bot.getLastShotRequestTime(), 2.0f);
}

TEST(BotLevels, AStateValueAboveTheLastBoundIsLoweredAndTakesTheTopLevel) {
  const uint8_t count = Bot::s_behaviourCount;
  Bot::s_behaviourCount = 2;
  MoraleAdmin levels;
  levels.levelCount = 2;
  levels.thresholds = {0.0f, 0.5f, 1.0f};
  for (float factor : {1.0f, 3.0f}) {
    MoraleLevel level;
    level.entryCount = 1;
    level.values = {{factor, factor}};
    level.flags = {uint8_t(factor > 1.0f)};
    level.weights = {1.0f};
    levels.levels.push_back(level);
  }
  Bot bot(0);
  bot.setLevelTable(&levels);
  bot.addToStateValue(0.0f);  // 0.5 at construction: the top band
  EXPECT_EQ(bot.getStateLevel(), 1);
  bot.addToStateValue(-0.3f);
  EXPECT_EQ(bot.getStateLevel(), 0);
  EXPECT_FALSE(bot.getUsePersonal());
  EXPECT_EQ(bot.getBehaviourWeights(), (std::vector<float>{1.0f, 1.0f}));
  bot.addToStateValue(5.0f);
  EXPECT_FLOAT_EQ(bot.getStateValue(), 1.0f);
  EXPECT_EQ(bot.getStateLevel(), 1);
  EXPECT_TRUE(bot.getUsePersonal());
  EXPECT_EQ(bot.getBehaviourWeights(), (std::vector<float>{3.0f, 3.0f}));
  Bot::s_behaviourCount = count;
}

// --- The part base: hysteresis, choice and starting a plan ---

TEST_F(BotDecisions, APartKeepsItsChoiceWithinTheBandAndAResetNearlyZeroLatch) {
  PlanBehaviour& part = *behaviours[0];
  Bot bot(0);
  EXPECT_FLOAT_EQ(part.getLatchedUtility(bot), BehaviourPart::c_constructedLatch);
  EXPECT_TRUE(part.isReselectRequested(bot));
  struct Case {
    float latched;  // < 0: the latch a reset leaves
    float utility;
    bool changed;
  };
  const Case cases[] = {{0.0f, 0.0f, false},     {0.0f, 0.1f, true},       {2.0f, 0.0f, true},
                        {1.0f, 0.9f, false},     {1.0f, 1.1f, false},      {1.0f, 0.8f, true},
                        {-1.0f, 0.00011f, false}, {-1.0f, 0.00012f, true}};
  for (const Case& c : cases) {
    if (c.latched < 0.0f) {
      part.resetForBot(bot);
      EXPECT_FLOAT_EQ(part.getLatchedUtility(bot), BehaviourPart::c_resetLatch);
      EXPECT_TRUE(part.isReselectRequested(bot));
    } else {
      part.utility = c.latched;
      EXPECT_FLOAT_EQ(part.latchUtility(bot), c.latched);
      EXPECT_FALSE(part.isReselectRequested(bot)) << "a choice answers the request";
    }
    part.utility = c.utility;
    EXPECT_EQ(part.hasUtilityChanged(bot, 0.87f, 1.15f), c.changed) << c.latched << " -> " << c.utility;
  }

  // The selector over real parts: equal utilities choose the lower id, 0 none.
  BotControlLink link;
  for (int32_t id = 0; id < 4; ++id) link.setPart(id, behaviours[size_t(id)]);
  for (PlanBehaviour* behaviour : behaviours) behaviour->utility = 0.0f;
  EXPECT_EQ(link.latchUtility(bot), 0.0f);
  EXPECT_EQ(link.getActivePart(), nullptr);
  behaviours[1]->utility = behaviours[3]->utility = 0.5f;
  EXPECT_EQ(link.latchUtility(bot), 0.5f);
  EXPECT_EQ(link.getActivePart(), behaviours[1]);

  // A bot outside the bot count has no entries: nothing is written.
  Bot outside(8);
  EXPECT_FLOAT_EQ(part.latchUtility(outside), 0.0f);
  EXPECT_TRUE(part.isReselectRequested(outside));
  EXPECT_FLOAT_EQ(part.getLatchedUtility(outside), BehaviourPart::c_constructedLatch);
  part.generator.setReady(8);
  EXPECT_FALSE(part.generator.isReady(8));
}

TEST_F(BotDecisions, StartingAPlanHandsItThroughTheGeneratorOnlyWhileReady) {
  PlanBehaviour& part = *behaviours[0];
  Bot bot(0);
  // The bot hands its running plan to the part before starting it, as a decision does.
  auto handOver = [&] {
    BotScript* plan = new PlanScript();
    plan->take(&part);
    bot.setBotScript(plan);
    return plan;
  };
  const int live = PlanScript::live;

  // Locked: the running plan stays, even with the generator ready.
  BotScript* running = handOver();
  part.generator.setReady(0);
  bot.setTurnLock(true);
  EXPECT_EQ(part.startPlan(bot), running);
  EXPECT_EQ(part.generator.builds, 0);
  bot.setTurnLock(false);

  // Ready and kept: generator -> part, and the bot takes it.
  part.generator.mode = PlanGenerator::Keep;
  EXPECT_EQ(part.startPlan(bot), running);
  EXPECT_EQ(part.generator.handedOwner, &part.generator);
  EXPECT_EQ(running->getOwner(), &part);
  EXPECT_TRUE(part.generator.isReady(0)) << "a build leaves the flag";

  // Ready and replaced: the new plan is the part's, the old one back with the part.
  part.generator.mode = PlanGenerator::Build;
  BotScript* fresh = part.startPlan(bot);
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, running);
  EXPECT_EQ(fresh->getOwner(), &part);
  EXPECT_EQ(running->getOwner(), &part);
  EXPECT_TRUE(BotScript::destroy(&part, running));
  EXPECT_TRUE(fresh->switchOwner(&part, &bot));
  bot.setBotScript(fresh);

  // Not ready: the plan the part holds is freed, without a build.
  fresh->switchOwner(&bot, &part);
  part.generator.clearReady(0);
  const int builds = part.generator.builds;
  EXPECT_EQ(part.startPlan(bot), nullptr);
  EXPECT_EQ(bot.getBotScript(), nullptr);
  EXPECT_EQ(part.generator.builds, builds);
  EXPECT_EQ(PlanScript::live, live);
}

// A builder that keeps the running plans of its own behaviour, through the
// build contract of the generator base.
class ContractGenerator final : public BehaviourGenerator {
 public:
  using BehaviourGenerator::BehaviourGenerator;
  BotScript* buildPlan(Bot& bot) override {
    bool build = false;
    if (BotScript* kept = beginBuild(bot, true, build)) return kept;
    if (!build) return nullptr;
    bot.getOwnedStatements().push_back(new PlanDataObject());
    return finishBuild(checkAllocated(new BAPATrigger(c_PIFire, std::make_unique<BAPConTrue>(),
                                                      std::make_unique<BAPConFalse>(), 1u, 0u, getBehaviourId())));
  }
};

TEST_F(BotDecisions, TheBuildContractKeepsItsOwnRunningPlanAndClearsAnyOther) {
  ContractGenerator generator(5);
  Bot bot(0);
  EXPECT_EQ(generator.buildPlan(bot), nullptr) << "not ready";

  generator.setReady(0);
  BotScript* own = generator.buildPlan(bot);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->getOwner(), &generator);
  EXPECT_EQ(bot.getOwnedStatements().size(), 1u);
  bot.setBotScript(own);
  EXPECT_EQ(generator.buildPlan(bot), own) << "its own behaviour's plan is kept";
  EXPECT_EQ(bot.getOwnedStatements().size(), 1u);

  // Another behaviour's plan, handed to its generator, is freed with the plan
  // data, and a new one built.
  ContractGenerator other(6);
  other.setReady(0);
  ASSERT_TRUE(own->switchOwner(&generator, &other));
  BotScript* replaced = other.buildPlan(bot);
  ASSERT_NE(replaced, nullptr);
  EXPECT_EQ(bot.getBotScript(), nullptr);
  EXPECT_EQ(bot.getOwnedStatements().size(), 1u);

  // Not ready: the handed plan and the plan data go, and nothing is built.
  bot.setBotScript(replaced);
  other.clearReady(0);
  EXPECT_EQ(other.buildPlan(bot), nullptr);
  EXPECT_EQ(bot.getBotScript(), nullptr);
  EXPECT_TRUE(bot.getOwnedStatements().empty());

  BehaviourGenerator::deleteStatement(nullptr);
  const tes2::Vec2 scaled = BehaviourGenerator::scaleVec2({1.0f, -2.0f}, 3.0f);
  EXPECT_EQ(scaled.x, 3.0f);
  EXPECT_EQ(scaled.y, -6.0f);
}

// --- Ownership over many random cycles ---

class Cycles : public BotDecisions {
 protected:
  // Eight bots, side 1 on the standard level table, side 2 on tables of their own.
  void fill(BotManager& manager) {
    for (int i = 0; i < 8; ++i) {
      const int side = 1 + i % 2;
      PlanDriver* rider = riders[size_t(i)];
      rider->controlled = object(&soldierTemplate);
      ASSERT_TRUE(manager.createBot(rider, side, side == 1 ? standard.get() : nullptr, nullptr));
      Bot* bot = manager.lastAddedBot();
      if (side == 2) bot->adoptLevelTable(MoraleAdmin::createDefault(4));
      bot->addToStateValue(0.0f);
      bot->setWaitingForSpawn(false);
    }
  }
  void cycle(BotManager& manager) {
    Bot* bot = manager.getBotAt(uint32_t(pick(8)));
    for (PlanBehaviour* behaviour : behaviours) {
      behaviour->utility = float(pick(3));
      behaviour->readies = pick(4) != 0;
      behaviour->generator.mode = PlanGenerator::Mode(pick(3));
    }
    const double budget = pick(2) ? 1.0 : 0.0;
    switch (pick(9)) {
      case 0:
      case 1:
        bot->makeDecision(&budget);
        break;
      case 2:
      case 3:
        if (auto* script = dynamic_cast<PlanScript*>(bot->getBotScript())) {
          script->ends = pick(3) == 0;
          script->fails = pick(5) == 0;
        }
        bot->runPlan();
        break;
      case 4:
        bot->receiveOrder(std::make_unique<BehaviourOrder>(std::vector<float>(4, 1.0f), int32_t(pick(4))));
        break;
      case 5: {
        const size_t rider = pick(8);
        const size_t choice = pick(5);
        riders[rider]->controlled = choice < 2 ? object(&soldierTemplate)
                                    : choice < 3 ? object(&craftTemplate)
                                    : choice < 4 ? object(nullptr)
                                                 : nullptr;
        break;
      }
      case 6:
        bot->reset();
        break;
      case 7:
        if (pick(2))
          manager.releaseWaitingBot(int(1 + pick(2)));
        else
          for (PlanDriver* rider : riders)
            if (!manager.botForPlayer(rider->getId())) {
              manager.reuseReleasedBot(rider, int(1 + pick(2)), "again");
              break;
            }
        break;
      default: {
        double frame = budget;
        manager.action(frame);
      }
    }
  }
  size_t pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); }

  // Every installed plan's root names its bot.
  static bool plansNameTheirBots(BotManager& manager) {
    for (uint32_t i = 0; i < manager.getBotCount(); ++i)
      if (Bot* bot = manager.getBotAt(i); bot->getBotScript() && bot->getBotScript()->getOwner() != bot) return false;
    return true;
  }

  Cycles() {
    settings.setDefaultBehaviour(0, 1);
    behaviours[3]->keepsReadyOnReset = true;  // an Idle-like kind among the others
    for (int i = 0; i < 8; ++i) {
      riders.push_back(new PlanDriver());
      riders.back()->setId(i + 1);
    }
  }
  ~Cycles() override {
    for (PlanDriver* rider : riders) rider->release();
  }

  std::mt19937 random{20261216};
  std::unique_ptr<MoraleAdmin> standard = MoraleAdmin::createDefault(4);
  std::vector<PlanDriver*> riders;
};

TEST_F(Cycles, EveryScriptIsFreedExactlyOnce) {
  const int before = PlanScript::made;
  {
    BotManager manager;
    fill(manager);
    int misowned = 0;
    for (int i = 0; i < 10000; ++i) {
      cycle(manager);
      misowned += !plansNameTheirBots(manager);
    }
    EXPECT_EQ(misowned, 0);
    EXPECT_GT(PlanScript::made - before, 1000) << "the cycles build and drop scripts";
    EXPECT_GT(PlanScript::live, 0) << "bots hold scripts when the manager is reset";
    manager.reset();
    EXPECT_EQ(PlanScript::live, 0) << "after the manager's reset";
    fill(manager);
    for (int i = 0; i < 2000; ++i) cycle(manager);
  }
  EXPECT_EQ(PlanScript::live, 0) << "after the manager's destruction";
  // The bots' own tables went with them (LSan); the standard one is still whole.
  EXPECT_EQ(standard->levelCount, 1u);
  EXPECT_EQ(standard->levels[0].values[0], std::vector<float>(4, 1.0f));
}

}  // namespace
}  // namespace orka::ks::ai

namespace orka::ks::ai::botdecisions_aux_test {
namespace {

// Counts its resets.
class CountedPlanObject final : public Bot::AuxiliaryPlanObject {
 public:
  explicit CountedPlanObject(int& resets) : m_resets(resets) {}
  void reset() override { ++m_resets; }

 private:
  int& m_resets;
};

// A builder that drops the bot's plan resets the bot's auxiliary plan object
// (a bot without one goes without) and frees the statements the bot owns
// outside its plan.
TEST(AuxiliaryPlanObject, ABuilderDroppingThePlanResetsItAndFreesTheOwnedStatements) {
  Bot bot(0);
  EXPECT_EQ(bot.getAuxiliaryPlanObject(), nullptr) << "made on request only";
  bot.clearPlanSupport();
  int resets = 0;
  bot.setAuxiliaryPlanObject(std::make_unique<CountedPlanObject>(resets));
  ASSERT_NE(bot.getAuxiliaryPlanObject(), nullptr);
  ASSERT_NE(makePlanValue(bot.getOwnedStatements()), nullptr);
  ASSERT_EQ(bot.getOwnedStatements().size(), 1u);
  PlanGenerator generator(3);
  dropHandedPlan(bot, generator);
  EXPECT_EQ(resets, 1);
  EXPECT_TRUE(bot.getOwnedStatements().empty());
  bot.clearPlanSupport();
  EXPECT_EQ(resets, 2);
}

}  // namespace
}  // namespace orka::ks::ai::botdecisions_aux_test
