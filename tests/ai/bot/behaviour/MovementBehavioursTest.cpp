// The movement behaviours: the move-order plans of each vehicle kind as the
// plan printer shows them, their keep rules, the move and fixed-move
// utilities, idling, roaming, the evasive plans (alone and behind the
// avoidance part), and the waypoint landing order.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/ai/bot/AIDoubles.h"
#include "ai/actionplan/BAPConditions.h"
#include "ai/actionplan/BAPControlActions.h"
#include "ai/actionplan/BAPFlows.h"
#include "ai/actionplan/BAPLookActions.h"
#include "ai/actionplan/BAPMoveActions.h"
#include "ai/actionplan/BAPMoveToDirection.h"
#include "ai/actionplan/BAPObjectConditions.h"
#include "ai/actionplan/BAPWrappers.h"
#include "ai/actionplan/PlanPrinter.h"
#include "ai/bot/perception/AIRadio.h"
#include "ai/bot/main/AISettings.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/bot/behaviour/BehaviourGenerators.h"
#include "ai/bot/behaviour/BehaviourKinds.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/bots/BotOrders.h"
#include "ai/bot/strategy/LandingZone.h"
#include "ai/bot/strategy/StrategicAreaManager.h"
#include "tests/ai/bot/PrintedPlan.h"

using namespace orka::ks::ai;
namespace tes2 = orka::tes2;
using tes2::Vec3;

namespace {

constexpr int32_t c_id = 7;

// An AI object the test places, sizes and flags.
class Placed final : public test::StandInObject {
 public:
  Placed(AITemplate* aiTemplate, uint32_t types) : StandInObject(aiTemplate, types) {}
  Vec3 getPosition() const override { return position; }
  float getRadius() const override { return radius; }
  uint32_t getWorldObjectFlags() const override { return flags; }
  Vec3 position;
  float radius = 0.0f;
  uint32_t flags = 0;
};

// The plan as the printer shows it: one line per node, indented by depth.
std::string printed(const BotScript* plan, Bot& bot) {
  std::string out;
  for (const std::string& line : test::printedLines(plan, bot)) out += line + "\n";
  return out;
}

const BAPStatement* wrapped(const BotScript* plan) {
  const auto* root = dynamic_cast<const BAPInfoWrapper*>(plan);
  return root ? root->getWrapped() : nullptr;
}

float radiusOf(const BAPCondition* condition) {
  const auto* position = dynamic_cast<const BAPConPosition*>(condition);
  return position ? std::sqrt(position->getRadiusSquared()) : -1.0f;
}

// Four bot rows; the bot drives an object of a template with speed 1 whose
// drive and look share the turn input (so it looks where it drives).
class Movement : public ::testing::Test {
 protected:
  Movement() {
    settings.setMaxNBots(4);
    auto* mobile = new AIMobilePlugIn();
    mobile->maxSpeed = 1.0f;
    mobile->vehicleNumber = 0;
    vehicle.addPlugIn(mobile);
    mobile->release();
    control = new AIControlInfoPlugIn();
    control->driveThrottleControl = 1;
    control->driveTurnControl = 2;
    control->lookHorizontalControl = 2;
    vehicle.addPlugIn(control);
    control->release();
    own = std::make_unique<Placed>(&vehicle, 0u);
    bot = &bots.addBot(1);
    bot->setEquipment(own->getHandle());
  }
  ~Movement() override { drop(); }

  // The plan as the bot's running one (still held by its generator).
  void run(BotScript* plan) { bot->setBotScript(plan); }
  void drop() {
    if (BotScript* plan = bot->getBotScript()) {
      if (!BotScript::destroy(plan->getOwner(), plan)) return;
      bot->setBotScript(nullptr);
    }
  }
  void order(MoveOrder* order) { bot->setMoveOrder(std::unique_ptr<MoveOrder>(order)); }

  test::FakeClock clock;
  AISettings settings;
  test::FakeBotManager bots;
  AITemplate vehicle{"vehicle"};
  AIControlInfoPlugIn* control = nullptr;
  std::unique_ptr<Placed> own;
  Bot* bot = nullptr;
};

// --- Move-order plans ---

TEST_F(Movement, GotoPlansMatchTheirPrintedTrees) {
  Placed target(&vehicle, 0u);
  target.position = {50, 0, 60};
  target.radius = 3.0f;
  target.flags = 1;
  LandingZone zone("Shore", 0, {0, 0}, {100, 50}, LZZMin);

  struct Case {
    const char* name;
    int vehicleKind;  // 0 ground, 1 soldier, 2 boat, 3 aircraft
    bool lookSeparately;
    std::function<MoveOrder*()> makeOrder;
    const char* tree;
  };
  const std::vector<Case> cases = {
      {"ground kind 1", 0, false, [] { return new AreaPathOrder(8.0f, 2, {{30, 0, 40}}, -1); }, "BAPSTMoveTo\n"},
      {"ground kind 1 looking", 0, true, [] { return new AreaPathOrder(8.0f, 2, {{30, 0, 40}}, -1); },
       "BAPSTParallel\n  BAPSTMoveTo\n  BAPSTLookAt\n"},
      {"ground kind 0", 0, false, [&] { return new FollowObjectOrder(target.getHandle(), 5.0f); },
       "BAPSTMoveToObject\n"},
      {"soldier kind 1", 1, true, [] { return new AreaPathOrder(8.0f, 2, {{30, 0, 40}}, -1); },
       "BAPSTSerial\n  BAPSTSoldierPose\n  BAPSTMoveTo\n"},
      {"boat kind 2", 2, false, [] { return new PatrolOrder3d(8.0f, 1, {{30, 0, 40}}); },
       "BAPSTSerial\n  BAPSTMoveTo\n  BAPSTResetControls\n"},
      {"boat kind 3 direct", 2, true, [&] { return new LandingZoneOrder(&zone, 1.0f, 0, nullptr); },
       "BAPSTSerial\n  BAPSTWhile\n    BAPSTParallel\n      BAPSTMoveTo\n      BAPSTLookAt\n"
       "      BAPSTTriggerContinously NoTr StrtT \n"},
      {"boat kind 3 direct after waypoints", 2, false,
       [&] { return new WaypointLandingOrder(&zone, 5.0f, 0, 3, {}, nullptr); },
       "BAPSTSerial\n  BAPSTWhile\n    BAPSTParallel\n      BAPSTMoveTo\n"
       "      BAPSTTriggerContinously NoTr StrtT \n"},
      {"ground kind 9", 0, false, [] { return new DirectionOrder(8.0f, {{30, 0, 40}}, {0, 0, 2}); },
       "BAPSTSerial\n  BAPSTMoveToDirection\n  BAPSTWhile\n    BAPSTResetControls\n"},
      {"soldier kind 9", 1, false, [] { return new DirectionOrder(8.0f, {{30, 0, 40}}, {0, 0, 2}); },
       "BAPSTSerial\n  BAPSTSoldierPose\n  BAPSTMoveToDirection\n"},
      {"boat kind 9 looking", 2, true, [] { return new DirectionOrder(8.0f, {{30, 0, 40}}, {0, 0, 2}); },
       "BAPSTParallel\n  BAPSTMoveToDirection\n  BAPSTLookAt\n"},
      {"aircraft kind 5", 3, false, [&] { return new FollowOrder(target.getHandle(), 10.0f, 20.0f, 1.0f); },
       "BAPSTMoveToObject\n"},
      {"aircraft kind 7", 3, false, [] { return new PatrolOrder(12.0f, 20.0f, 1.0f, 0, {{30, 80, 40}}); },
       "BAPSTMoveTo\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    control->lookHorizontalControl = c.lookSeparately ? 3 : 2;
    std::unique_ptr<GotoWaypointGenerator> generator;
    switch (c.vehicleKind) {
      case 0: generator = std::make_unique<BBPGotoWaypoint2d>(c_id); break;
      case 1: generator = std::make_unique<BBPGotoWaypointInfantery>(c_id); break;
      case 2: generator = std::make_unique<BBPGotoWaypointBoat>(c_id); break;
      default: generator = std::make_unique<BBPGotoWaypoint3d>(c_id); break;
    }
    MoveOrder* given = c.makeOrder();
    order(given);
    // The landing order runs straight onto the beach once the bot is in the zone.
    if (given->getKind() == MoveOrder::LandingZoneKind || given->getKind() == MoveOrder::WaypointLanding)
      given->update({50, 0, 25}, *bot);
    generator->requestPlan(bot->getIndex());
    BotScript* plan = generator->buildPlan(*bot);
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->getOwner(), generator.get());
    EXPECT_EQ(printed(plan, *bot), c.tree);
    run(plan);

    const BAPStatement* tree = wrapped(plan);
    if (std::string(c.name) == "ground kind 1") {
      const auto* move = dynamic_cast<const BAPAMoveToFinding*>(tree);
      ASSERT_NE(move, nullptr);
      EXPECT_EQ(dynamic_cast<const BAPInfoWrapperValue*>(plan)->position, Vec3(30, 0, 40));
      EXPECT_FLOAT_EQ(radiusOf(move->getEndCondition()), 1.0f);
      EXPECT_FLOAT_EQ(move->getArrivalValue(), 4.0f) << "half the range";
    } else if (std::string(c.name) == "ground kind 1 looking") {
      const auto* parallel = dynamic_cast<const BAPFlowCParallel*>(tree);
      ASSERT_NE(parallel, nullptr);
      EXPECT_FALSE(parallel->getAllMustFinish());
      const auto* look = dynamic_cast<const BAPALookAhead*>(parallel->getChildren()[1]);
      ASSERT_NE(look, nullptr);
      EXPECT_NEAR(look->getLookParameter(), 5.0f * 3.14159265f / 180.0f, 1e-6f);
      EXPECT_EQ(look->getLookDeviation(), 0.0f) << "nothing looked yet";
    } else if (std::string(c.name) == "ground kind 0") {
      const auto* move = dynamic_cast<const BAPAMoveToObjectFinding*>(tree);
      ASSERT_NE(move, nullptr);
      EXPECT_EQ(move->getTargetObject(), target.getHandle());
      EXPECT_FLOAT_EQ(move->getMaxApproach(), 6.0f) << "the order's radius: twice the target's";
    } else if (std::string(c.name) == "boat kind 3 direct" || std::string(c.name) == "boat kind 3 direct after waypoints") {
      EXPECT_EQ(dynamic_cast<const BAPInfoWrapperValue*>(plan)->position, Vec3(50, 0, 25)) << "the zone's middle";
    } else if (std::string(c.name) == "ground kind 9") {
      // The tank drives the route and the leg after it, and its move ends at
      // the leg's end (20 on along the direction) within its arrival tolerance.
      const auto* serial = dynamic_cast<const BAPFlowCSerial*>(tree);
      ASSERT_NE(serial, nullptr);
      auto* move = dynamic_cast<BAPAMoveToDirection*>(serial->getChildren()[0]);
      ASSERT_NE(move, nullptr);
      const auto* stop = dynamic_cast<const BAPConPosition*>(move->getStopCondition());
      ASSERT_NE(stop, nullptr);
      EXPECT_FLOAT_EQ(radiusOf(stop), bot->getArrivalTolerance());
      EXPECT_EQ(stop->getPoint(), Vec3(30, 0, 60));
      EXPECT_EQ(move->getPathPoint().x, 30.0f);
      EXPECT_EQ(move->getPathPoint().y, 40.0f);
    } else if (std::string(c.name) == "soldier kind 9" || std::string(c.name) == "boat kind 9 looking") {
      // The soldier and the boat go on until the plan changes.
      std::vector<const BAPStatement*> statements;
      PlanPrinter(tree).collectStatements(statements);
      const BAPAMoveToDirection* move = nullptr;
      for (const BAPStatement* statement : statements)
        if (!move) move = dynamic_cast<const BAPAMoveToDirection*>(statement);
      ASSERT_NE(move, nullptr);
      EXPECT_EQ(const_cast<BAPAMoveToDirection*>(move)->getStopCondition()->getConditionId(), BAPConFalse::c_id);
    } else if (std::string(c.name) == "aircraft kind 7") {
      const auto* move = dynamic_cast<const BAPAMoveTo3d*>(plan);
      ASSERT_NE(move, nullptr);
      EXPECT_EQ(move->getGoal(), Vec3(30, 80, 40));
      EXPECT_FLOAT_EQ(move->getMinimumHeight(), 12.0f) << "the order's first value";
    }

    // A blocked order gives no plan (the aircraft does not test the block).
    drop();
    given->setBlocked(true);
    if (c.vehicleKind != 3) {
      EXPECT_EQ(generator->buildPlan(*bot), nullptr);
    }
  }
}

// A running plan whose order changed but whose target stayed is rebuilt:
// kind 2 ends within 50 then, kind 0 approaches to the tolerance alone, which
// the target's radius widens when its flag asks for it.
TEST_F(Movement, ARebuiltGroundPlanTakesTheWiderRadiusAndTheTargetsRadiusForItsFlag) {
  Placed target(&vehicle, 0u);
  target.position = {50, 0, 60};
  target.radius = 3.0f;
  struct Case {
    int kind;
    uint32_t flags;
    float expected;
  };
  for (const Case& c : {Case{2, 0, 50.0f}, Case{0, 1, 3.0f}, Case{0, 0, 0.0f}}) {
    SCOPED_TRACE(c.kind * 10 + int(c.flags));
    target.flags = c.flags;
    BBPGotoWaypoint2d generator(c_id);
    generator.requestPlan(bot->getIndex());
    if (c.kind == 2)
      order(new PatrolOrder3d(8.0f, 1, {{30, 0, 40}}));
    else
      order(new FollowObjectOrder(target.getHandle(), 5.0f));
    run(generator.buildPlan(*bot));
    BotScript* rebuilt = generator.buildPlan(*bot);
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(bot->getBotScript(), nullptr) << "the running plan went";
    run(rebuilt);
    if (c.kind == 2) {
      const auto* move = dynamic_cast<const BAPAMoveToFinding*>(wrapped(rebuilt));
      ASSERT_NE(move, nullptr);
      EXPECT_FLOAT_EQ(radiusOf(move->getEndCondition()), c.expected);
      EXPECT_EQ(dynamic_cast<const BAPConPosition*>(move->getEndCondition())->is3d(), false);
    } else {
      const auto* move = dynamic_cast<const BAPAMoveToObjectFinding*>(wrapped(rebuilt));
      ASSERT_NE(move, nullptr);
      EXPECT_FLOAT_EQ(move->getMaxApproach(), c.expected);
    }
    drop();
  }
}

// Kept as it stands: a vehicle keeps its plan when the target moved farther
// than 4 x its speed and rebuilds after a smaller move; a soldier the other
// way round. A boat rebuilds whenever the order changed.
TEST_F(Movement, KeepRulesPerVehicleKind) {
  struct Case {
    int vehicleKind;  // 0 ground, 1 soldier, 2 boat
    float moved;
    bool updated;
    bool kept;
  };
  const Case cases[] = {{0, 3, true, false}, {1, 3, true, true},  {0, 5, true, true},   {1, 5, true, false},
                        {0, 3, false, true}, {2, 0, true, false}, {2, 50, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.vehicleKind) + " moved " + std::to_string(c.moved));
    std::unique_ptr<GotoWaypointGenerator> generator;
    if (c.vehicleKind == 0) generator = std::make_unique<BBPGotoWaypoint2d>(c_id);
    if (c.vehicleKind == 1) generator = std::make_unique<BBPGotoWaypointInfantery>(c_id);
    if (c.vehicleKind == 2) generator = std::make_unique<BBPGotoWaypointBoat>(c_id);
    generator->requestPlan(bot->getIndex());
    order(new AreaPathOrder(8.0f, 2, {{30, 0, 40}}, -1));
    BotScript* first = generator->buildPlan(*bot);
    ASSERT_NE(first, nullptr);
    run(first);
    auto* moved = new AreaPathOrder(8.0f, 2, {{30 + c.moved, 0, 40}}, -1);
    if (!c.updated) moved->clearUpdated();
    order(moved);
    BotScript* second = generator->buildPlan(*bot);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second == first, c.kept);
    if (!c.kept) run(second);
    drop();
  }
}

// --- Utilities ---

TEST_F(Movement, MoveUtilityFollowsTheOrderAndHandsTheReadyFlagToTheReselectFlag) {
  BBMoveTo part(c_id, 0, std::make_unique<BBPGotoWaypoint2d>(c_id), {}, nullptr, nullptr);
  BehaviourGenerator* generator = part.getGenerator();
  part.latchUtility(*bot);
  order(new AreaPathOrder(8.0f, 2, {{300, 0, 400}}, -1));
  EXPECT_FLOAT_EQ(part.updateUtility(*bot, true, 2.0f), 2.0f) << "a far target: full urgency";
  EXPECT_TRUE(generator->isReady(bot->getIndex()));
  EXPECT_TRUE(part.isReselectRequested(*bot)) << "the order is new";

  // A bot that stays where it is has nothing to move to.
  order(new PositionOrder({0, 0, 0}));
  EXPECT_EQ(part.updateUtility(*bot, true, 2.0f), 0.0f);
  EXPECT_EQ(part.getUtility(*bot), 0.0f);
  EXPECT_FALSE(generator->isReady(bot->getIndex()));
  EXPECT_TRUE(part.isReselectRequested(*bot)) << "it was ready";
  part.updateUtility(*bot, true, 2.0f);
  EXPECT_FALSE(part.isReselectRequested(*bot)) << "it was not ready any more";

  // The radio's wait holds the bot.
  AIRadio* radio = settings.getRadio();
  ASSERT_NE(radio, nullptr);
  radio->subscribe(RMLocalWait, 10.0f, 1.0f);
  radio->sendRadio(RMLocalWait, 1, -1, Vec3(), 70.0f, true);
  order(new AreaPathOrder(8.0f, 2, {{300, 0, 400}}, -1));
  EXPECT_EQ(part.updateUtility(*bot, true, 2.0f), 0.0f);
}

TEST_F(Movement, FixedMoveNeverCompetesAndRefreshesWhileTheStrategyHasNoRecord) {
  BBMoveToFixed part(c_id, 0);
  order(new AreaPathOrder(8.0f, 2, {{300, 0, 400}}, -1));
  EXPECT_EQ(part.updateUtility(*bot, true, 0.5f), 0.0f);
  EXPECT_EQ(part.getUtility(*bot), 0.0f);
  EXPECT_FLOAT_EQ(part.getFixedValue(*bot), 0.5f);
  part.updateUtility(*bot, true, 0.5f);
  EXPECT_FLOAT_EQ(part.getFixedValue(*bot), 0.5f) << "refreshed, not compounded";
  EXPECT_TRUE(part.isReselectRequested(*bot)) << "a changed order";

  AIRadio* radio = settings.getRadio();
  radio->subscribe(RMLocalWait, 10.0f, 1.0f);
  radio->sendRadio(RMLocalWait, 1, -1, Vec3(), 70.0f, true);
  part.updateUtility(*bot, true, 0.5f);
  EXPECT_EQ(part.getFixedValue(*bot), 0.0f);
  EXPECT_FALSE(part.isReselectRequested(*bot));
  EXPECT_EQ(part.getUtility(*bot), 0.0f);
}

TEST_F(Movement, IdleUtilityIsItsWeightAndAnIdleAircraftHoldsAtFiftyAfterItsFirstUpdate) {
  auto* air = new BBPIdle3d(c_id);
  BBIdle part(c_id, 0, std::unique_ptr<BehaviourGenerator>(air), nullptr, nullptr);
  EXPECT_EQ(part.getUtility(*bot), 1.0f);
  EXPECT_FALSE(part.isReselectRequested(*bot));
  EXPECT_EQ(air->getHoldValue(bot->getIndex()), 100.0f);
  for (bool active : {true, false}) {
    part.resetForBot(*bot);
    EXPECT_EQ(part.getUtility(*bot), 1.0f);
    EXPECT_FLOAT_EQ(part.updateUtility(*bot, active, 0.3f), 0.3f);
    EXPECT_FLOAT_EQ(part.getUtility(*bot), 0.3f) << active;
  }
  EXPECT_EQ(air->getHoldValue(bot->getIndex()), 50.0f);
  EXPECT_TRUE(air->isReady(bot->getIndex()));
}

TEST_F(Movement, AnIdlePlanRestsTheControlsAndKeepsAnAircraftFlying) {
  BBPIdleInfantery soldier(c_id);
  soldier.setReady(bot->getIndex());
  BotScript* plan = soldier.buildPlan(*bot);
  EXPECT_EQ(printed(plan, *bot), "BAPSTWhile\n  BAPSTResetControls\n");
  run(plan);
  EXPECT_EQ(soldier.buildPlan(*bot), plan) << "its own running plan is kept";
  drop();

  // Slow and not flying: only mouse look and buttons are reset.
  BBPIdle3d air(c_id);
  air.setReady(bot->getIndex());
  plan = air.buildPlan(*bot);
  EXPECT_EQ(printed(plan, *bot), "BAPSTSerial\n  BAPSTResetControls\n");
  const auto* serial = dynamic_cast<const BAPFlowCSerial*>(wrapped(plan));
  ASSERT_NE(serial, nullptr);
  const auto* reset = dynamic_cast<const BAPAResetControls*>(serial->getChildren()[0]);
  ASSERT_NE(reset, nullptr);
  EXPECT_FALSE(reset->resetsAxes());
  EXPECT_TRUE(reset->resetsMouseLook());
  EXPECT_TRUE(reset->resetsButtons());
  run(plan);
  EXPECT_EQ(air.buildPlan(*bot), plan);
  drop();

  own->setTypes(1u << ITAir);
  own->position = {5, 90, 6};
  air.setHoldValue(50.0f, bot->getIndex());
  plan = air.buildPlan(*bot);
  EXPECT_EQ(printed(plan, *bot), "BAPSTSerial\n  BAPSTResetControls\n  BAPSTMoveTo\n");
  const auto* fly = dynamic_cast<const BAPAMoveTo3d*>(dynamic_cast<const BAPFlowCSerial*>(wrapped(plan))->getChildren()[1]);
  ASSERT_NE(fly, nullptr);
  EXPECT_EQ(fly->getGoal(), Vec3(5, 90, 6));
  EXPECT_EQ(fly->getMinimumHeight(), 50.0f);
  run(plan);
}

// --- Roam ---

TEST_F(Movement, RoamPicksTheMostValuableUnknownObjectByDirection) {
  BBRoam part(c_id, 0, std::make_unique<BBPRoam2d>(c_id), {}, nullptr, nullptr);
  auto* generator = static_cast<BBPRoam2d*>(part.getGenerator());
  static std::vector<AIObjectHandle> s_around;
  static float s_value = 0.0f;
  part.setLister([](Bot&, InformationList& out) { out.assign(s_around.begin(), s_around.end()); });
  part.setValueOf([](Bot&, AIObjectHandle) { return s_value; });
  own->position = {10, 0, 10};

  // Nothing around, or nothing of value: 0, the ready flag goes to the reselect flag.
  generator->setReady(bot->getIndex());
  s_around.clear();
  EXPECT_EQ(part.updateUtility(*bot, true, 1.0f), 0.0f);
  EXPECT_TRUE(part.isReselectRequested(*bot));
  EXPECT_FALSE(generator->isReady(bot->getIndex()));
  Placed ahead(&vehicle, 0u);
  ahead.position = {13, 0, 15};
  s_around = {ahead.getHandle()};
  EXPECT_EQ(part.updateUtility(*bot, true, 1.0f), 0.0f);
  EXPECT_FALSE(part.isReselectRequested(*bot));

  EXPECT_EQ(BBRoam::quadrantOf({3, 0, 5}), 1);
  EXPECT_EQ(BBRoam::sectorOf({3, 0, 5}), 4);
  s_value = 2.0f;
  for (float weight : {0.1f, 5.0f}) {
    EXPECT_FLOAT_EQ(part.updateUtility(*bot, true, weight), 0.8f);
    EXPECT_EQ(part.getRoamTarget(*bot), ahead.getHandle());
  }
  ASSERT_NE(generator->getRoamPosition(bot->getIndex()), nullptr);
  EXPECT_EQ(*generator->getRoamPosition(bot->getIndex()), Vec3(10, 0, 10)) << "the bot's own position";

  // The ground plan is built afresh at every request.
  BotScript* first = generator->buildPlan(*bot);
  EXPECT_EQ(printed(first, *bot), "BAPSTMoveTo\n");
  run(first);
  BotScript* second = generator->buildPlan(*bot);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(bot->getBotScript(), nullptr) << "the first plan went";
  run(second);
}

// --- The waypoint landing order ---

TEST_F(Movement, TheWaypointLandingOrderLeadsThroughItsWaypointsOntoTheBeach) {
  LandingZone zone("Shore", 0, {0, 0}, {100, 50}, LZZMin);
  bot->setPathTolerance(0.0f);
  const auto waypoint = [](float x, int32_t area) { return AreaPathEntry{{x, 0, 0}, area}; };

  // The radius is raised to 5 and rounded up in the distance test.
  EXPECT_FLOAT_EQ(WaypointLandingOrder(&zone, 1.0f, 0, 3, {}, nullptr).getRange(), 5.0f);
  WaypointLandingOrder wide(&zone, 7.5f, 0, 3, {waypoint(-200, -1), waypoint(-300, -1)}, bot);
  EXPECT_FLOAT_EQ(wide.getRange(), 7.5f);
  std::vector<tes2::Pos3> remaining;
  wide.waypointPositions(remaining);
  EXPECT_EQ(remaining, (std::vector<tes2::Pos3>{{-200, 0, 0}, {-300, 0, 0}}));
  wide.clearUpdated();
  EXPECT_EQ(wide.update({-207.9f, 0, 0}, *bot), 1.0f);
  EXPECT_TRUE(wide.isUpdated()) << "7.9 from the waypoint is within 8";
  EXPECT_EQ(wide.getEntries().size(), 1u);

  // Dropping the last waypoint far from the zone: the phase did not change.
  wide.update({-300, 0, 0}, *bot);
  EXPECT_TRUE(wide.getEntries().empty());
  EXPECT_FALSE(wide.isUpdated());
  EXPECT_FALSE(wide.hasArrived());
  EXPECT_GT(wide.getDistanceLeft(), 0.0f);

  // Within the range (5) of the zone along x and z it is reached; beyond it
  // the distance left is the squared measure.
  WaypointLandingOrder landing(&zone, 5.0f, 0, 3, {}, bot);
  struct Step {
    float x;
    bool arrived, switched;
  };
  for (const Step& step : {Step{106, false, false}, Step{105, true, true}, Step{106, false, true}}) {
    landing.clearUpdated();
    EXPECT_EQ(landing.update({step.x, 0, 25}, *bot), 1.0f);
    EXPECT_EQ(landing.hasArrived(), step.arrived) << step.x;
    EXPECT_EQ(landing.isUpdated(), step.switched) << step.x;
    EXPECT_EQ(landing.getDistanceLeft(), step.arrived ? 0.0f : 36.0f);
  }
  // The run in to the beach goes straight from the zone's middle once
  // arrived: a path searched to the beach, ashore, is found on no boat's map.
  tes2::Pos3 mid;
  EXPECT_FALSE(landing.getDirectMidpoint(mid)) << "not arrived";
  landing.update({103, 0, 25}, *bot);
  ASSERT_TRUE(landing.getDirectMidpoint(mid));
  EXPECT_EQ(mid, tes2::Pos3(50, 0, 25));
  EXPECT_FALSE(wide.getDirectMidpoint(mid)) << "far from the zone";
  tes2::Pos3 a, b;
  ASSERT_TRUE(landing.getTarget(a));
  ASSERT_TRUE(landing.getTarget(b));
  EXPECT_NE(a, b) << "a fresh beach point each time";
  EXPECT_FLOAT_EQ(a.z, 0.0f) << "on the beach edge";

  // A blocked order drops a waypoint whose area does not resolve.
  WaypointLandingOrder blocked(&zone, 5.0f, 0, 3, {waypoint(-200, 999), waypoint(-300, -1)}, bot);
  blocked.update({0, 0, 300}, *bot);
  EXPECT_EQ(blocked.getEntries().size(), 2u) << "kept until the bot finds it unusable";
  blocked.setBlocked(true);
  blocked.clearUpdated();
  blocked.update({0, 0, 300}, *bot);
  EXPECT_EQ(blocked.getEntries().size(), 1u);
  EXPECT_TRUE(blocked.isUpdated());
  EXPECT_FALSE(blocked.isBlocked());
}

// Past its waypoints the order's path to a sea point ends within the order's
// range of it, which may lie beside the zone: the zone is reached wherever
// such a path can end, and the run in to the beach begins there. The squared
// measure alone (under 10, some 3.2 units) left a craft 4 or 5 units beside
// the zone with its path done and its run in never begun.
TEST_F(Movement, TheWaypointLandingOrderReachesTheZoneWhereItsApproachPathMayEnd) {
  // The convoy's quay beach, its beach at the low z edge: sea points at z 690.
  LandingZone zone("QuayBeach", 0, {480, 662}, {544, 700}, LZZMin);
  bot->setPathTolerance(0.0f);
  struct Step {
    float radius, x, z;
    bool arrived;
  };
  const Step steps[] = {
      {1.0f, 512, 740, false},   // out on the basin (the route's radius of 1 is raised to 5)
      {1.0f, 484, 694, true},    // in the zone itself
      {1.0f, 476, 690, true},    // 4 beside the side edge, where a path to a sea point at x 480 ended
      {1.0f, 475, 690, true},    // the farthest such a path reaches
      {1.0f, 474.5f, 690, false},
      {1.0f, 549, 705, true},    // a corner's reach along both axes
      {1.0f, 512, 705.5f, false},
      {7.5f, 472.5f, 690, true}, // a wider range reaches farther
      {7.5f, 472, 690, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << step.radius << " at " << step.x << "/" << step.z);
    WaypointLandingOrder landing(&zone, step.radius, 0, 3, {}, bot);
    landing.clearUpdated();
    EXPECT_EQ(landing.update({step.x, 0, step.z}, *bot), 1.0f);
    EXPECT_EQ(landing.hasArrived(), step.arrived);
    EXPECT_EQ(landing.isUpdated(), step.arrived) << "the landing phase asks for a new plan";
    EXPECT_EQ(landing.getDistanceLeft() == 0.0f, step.arrived);
    tes2::Pos3 mid, target;
    EXPECT_EQ(landing.getDirectMidpoint(mid), step.arrived) << "the straight run in";
    // A sea point's answer is the map's; the point drawn is there either way.
    const bool found = landing.getTarget(target);
    if (step.arrived) {
      EXPECT_TRUE(found);
    }
    EXPECT_FLOAT_EQ(target.z, step.arrived ? 662.0f : 690.0f) << "a point of the beach edge, or a sea point";
  }
}

// The approach's path ends within the order's range (10) of its sea point
// along x and z, which may lie beside the zone: the zone is reached wherever
// such a path can end, and the run in to the beach begins there.
TEST_F(Movement, TheLandingZoneOrderReachesTheZoneWhereItsApproachPathMayEnd) {
  // The convoy's quay beach, its beach at the low z edge: sea points at z 690.
  LandingZone zone("QuayBeach", 0, {480, 662}, {544, 700}, LZZMin);
  LandingZoneOrder landing(&zone, 1.0f, 0, bot);
  ASSERT_FLOAT_EQ(landing.getRange(), 10.0f);
  struct Step {
    float x, z;
    bool inside;
  };
  const Step steps[] = {
      {512, 740, false},  // out on the basin
      {546, 698, true},   // 2 beside the side edge, where a path to a sea point at x 540 ended
      {554, 690, true},   // the farthest a path to the edge's end reaches
      {554.5f, 690, false},
      {512, 710, true},   // 10 off the sea edge
      {512, 711, false},
      {470, 652, true},   // a corner's reach along both axes
      {469, 690, false},
      {512, 680, true},   // in the zone itself
  };
  bool was = false;
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << step.x << "/" << step.z);
    landing.clearUpdated();
    EXPECT_EQ(landing.update({step.x, 0, step.z}, *bot), 1.0f);
    EXPECT_EQ(landing.isInside(), step.inside);
    EXPECT_EQ(landing.isUpdated(), step.inside != was) << "each change of phase asks for a new plan";
    EXPECT_EQ(landing.getDistanceToZone() == 0.0f, step.inside);
    tes2::Pos3 mid, beach;
    EXPECT_EQ(landing.getDirectMidpoint(mid), step.inside);
    if (step.inside) {
      ASSERT_TRUE(landing.getTarget(beach));
      EXPECT_FLOAT_EQ(beach.z, 662.0f) << "a point of the beach edge";
    }
    was = step.inside;
  }
}

}  // namespace
