// Changing what a bot controls: the object score, the change parts'
// utilities and the plans their generators build, on a small world of
// vehicles, positions and occupants.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ai/actionplan/BAPATrigger.h"
#include "ai/actionplan/BAPConditions.h"
#include "ai/actionplan/BAPFlows.h"
#include "ai/actionplan/BAPMoveActions.h"
#include "ai/actionplan/BAPObjectConditions.h"
#include "ai/actionplan/BAPOwnActions.h"
#include "ai/planinterpreter/BAPStatement.h"
#include "ai/actionplan/BAPStatements.h"
#include "ai/actionplan/BAPWrappers.h"
#include "ai/bot/console/AIConsole.h"
#include "ai/bot/main/AISettings.h"
#include "ai/bot/behaviour/BehaviourGenerators.h"
#include "ai/bot/behaviour/BehaviourKinds.h"
#include "ai/bot/behaviour/BehaviourRegistry.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/core/CurveTables.h"
#include "ai/bot/vehicles/VehicleChange.h"
#include "tests/ai/bot/PrintedPlan.h"

using namespace orka::ks::ai;
using orka::tes2::Mat4;
using orka::tes2::Vec3;

namespace {

constexpr AIObjectHandle c_soldier = 1;
constexpr AIObjectHandle c_truck = 10;      // a root with two positions
constexpr AIObjectHandle c_truckSeatA = 11;
constexpr AIObjectHandle c_truckSeatB = 12;
constexpr AIObjectHandle c_car = 20;
constexpr AIObjectHandle c_gun = 30;
constexpr AIObjectHandle c_enemy = 31;

Mat4 placed(const Vec3& position, const Vec3& up = {0, 1, 0}, const Vec3& forward = {0, 0, 1}) {
  Mat4 m = Mat4::identity();
  const Vec3 right = orka::tes2::cross(up, forward);
  const Vec3 rows[4] = {right, up, forward, position};
  for (int r = 0; r < 4; ++r) {
    m.m[size_t(4 * r)] = rows[r].x;
    m.m[size_t(4 * r + 1)] = rows[r].y;
    m.m[size_t(4 * r + 2)] = rows[r].z;
  }
  return m;
}

ChangeObject object(const Vec3& position, uint32_t types, bool movable, float maxSpeed) {
  ChangeObject o;
  o.position = position;
  o.transform = placed(position);
  o.side = 1;
  o.types = types;
  o.movable = movable;
  o.maxSpeed = maxSpeed;
  o.hasHealth = true;
  o.hasUnit = true;
  o.vehicleNumber = movable ? 1 : -1;
  o.unitTime = -1000.0;
  o.entryInput = 14;
  o.driveMask = 0x7;
  return o;
}

uint32_t bit(int type) { return 1u << type; }

std::string number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", double(value));
  return text;
}

std::string conditionText(const BAPCondition* condition) {
  if (!condition) return "none";
  auto parts = [](const BAPConCompound& compound) {
    std::string text;
    for (const BAPCondition* part : compound.getParts()) text += (text.empty() ? "" : ", ") + conditionText(part);
    return text;
  };
  if (auto* c = dynamic_cast<const BAPConOr*>(condition)) return "Or[" + parts(*c) + "]";
  if (auto* c = dynamic_cast<const BAPConAnd*>(condition)) return "And[" + parts(*c) + "]";
  if (dynamic_cast<const BAPConTrue*>(condition)) return "True";
  if (dynamic_cast<const BAPConFalse*>(condition)) return "False";
  if (dynamic_cast<const BAPConObjectOccupied*>(condition)) return "Occupied";
  if (dynamic_cast<const BAPConObjectEnemyOccupied*>(condition)) return "EnemyOccupied";
  if (dynamic_cast<const BAPConObjectDistance*>(condition)) return "Distance";
  if (dynamic_cast<const BAPConObjectBehind*>(condition)) return "Behind";
  if (dynamic_cast<const BAPConObjectMoved*>(condition)) return "Moved";
  if (dynamic_cast<const BAPConPosition*>(condition)) return "Position";
  return "id " + std::to_string(condition->getConditionId());
}

// One line per statement with what the builders chose, indented by depth; a
// turn lock is run on the probe bot to show which way it turns.
void describe(const BAPStatement* statement, int depth, Bot& probe, std::vector<std::string>& out) {
  const std::string indent(size_t(2 * depth), ' ');
  if (!statement) {
    out.push_back(indent + "null");
    return;
  }
  if (auto* s = dynamic_cast<const BAPInfoWrapperIndex*>(statement)) {
    out.push_back(indent + "Index " + std::to_string(s->index));
    describe(s->getWrapped(), depth + 1, probe, out);
  } else if (auto* s = dynamic_cast<const BAPFlowCParallel*>(statement)) {
    out.push_back(indent + (s->getAllMustFinish() ? "Parallel" : "Parallel(first)"));
    for (const BAPStatement* child : s->getChildren()) describe(child, depth + 1, probe, out);
  } else if (auto* s = dynamic_cast<const BAPFlowCSerial*>(statement)) {
    out.push_back(indent + "Serial");
    for (const BAPStatement* child : s->getChildren()) describe(child, depth + 1, probe, out);
  } else if (dynamic_cast<const BAPICChangeVehicle*>(statement)) {
    out.push_back(indent + "ChangeVehicle");
  } else if (auto* s = dynamic_cast<const BAPATrigger*>(statement)) {
    out.push_back(indent + "Trigger " + std::to_string(s->getInput()) + " mask " + std::to_string(s->getMask()) +
                  " start " + conditionText(s->getFirstCondition()) + " stop " +
                  conditionText(s->getSecondCondition()));
  } else if (auto* s = dynamic_cast<const BAPAMoveToObjectFinding*>(statement)) {
    out.push_back(indent + "MoveToObjectFinding approach " + number(s->getApproachDistance()) + " speeds " +
                  number(s->getSpeed()) + " " + number(s->getSpeedLimit()) + " end " +
                  conditionText(s->getEndCondition()));
  } else if (auto* s = dynamic_cast<const BAPAMoveToFinding*>(statement)) {
    out.push_back(indent + "MoveToFinding (" + number(s->getGoal().x) + " " + number(s->getGoal().y) + " " +
                  number(s->getGoal().z) + ") speeds " + number(s->getSpeed()) + " " + number(s->getSpeedLimit()) +
                  " tolerance " + number(s->getArrivalValue()) + " end " + conditionText(s->getEndCondition()));
  } else if (dynamic_cast<const BAPAUpdateVehicle*>(statement)) {
    out.push_back(indent + "UpdateVehicle");
  } else if (auto* s = dynamic_cast<const BAPICTurnLock*>(statement)) {
    bool ok = false;
    bool finished = false;
    const_cast<BAPICTurnLock*>(s)->execute(probe, ok, finished);
    out.push_back(indent + (probe.isPlanLocked() ? "TurnLock on" : "TurnLock off"));
  } else {
    out.push_back(indent + "type " + std::to_string(int(statement->getType())));
  }
}

struct FakeWorld final : IChangeWorld {
  std::map<AIObjectHandle, ChangeObject> objects;
  std::map<AIObjectHandle, AIObjectHandle> roots;  // position -> its vehicle
  std::map<AIObjectHandle, std::vector<AIObjectHandle>> seats;
  std::map<AIObjectHandle, int32_t> occupants;  // occupied objects -> side of the occupant
  std::function<bool(AIObjectHandle, const Vec3&)> limits = [](AIObjectHandle, const Vec3&) { return true; };
  AIObjectHandle controlled = c_soldier;
  AIObjectHandle soldier = c_soldier;
  AIObjectHandle last = c_noAIObjectHandle;
  double lastTime = -1000.0;
  double takeOver = -1000.0;
  double clock = 100.0;
  float move = 0.0f;
  float fire = 0.0f;
  float order = 1.0f;
  bool stateValue = false;
  std::vector<AIObjectHandle> known;
  std::vector<AIObjectHandle> listed;
  bool somethingNear = false;
  bool landing = false;
  float water = -100.0f;
  Vec3 normal{0, 1, 0};
  std::set<int32_t> blockedTypes;
  int appended = 0;
  CombatTable a{};
  CombatTable b{};

  bool describe(AIObjectHandle handle, int32_t, ChangeObject& out) override {
    auto it = objects.find(handle);
    if (it == objects.end()) return false;
    out = it->second;
    return true;
  }
  AIObjectHandle rootOf(AIObjectHandle handle, int32_t) override {
    auto it = roots.find(handle);
    if (it != roots.end()) return it->second;
    return objects.count(handle) ? handle : c_noAIObjectHandle;
  }
  void linkedObjects(AIObjectHandle root, int32_t, std::vector<AIObjectHandle>& out) override {
    auto it = seats.find(root);
    out = it == seats.end() ? std::vector<AIObjectHandle>{} : it->second;
  }
  bool isOccupied(AIObjectHandle handle) override { return occupants.count(handle) != 0; }
  int32_t occupantSide(AIObjectHandle handle) override { return occupants.count(handle) ? occupants[handle] : 0; }
  bool isAnyOccupantMatching(AIObjectHandle, int32_t) override { return false; }
  bool isWithinRotationLimits(AIObjectHandle handle, const Vec3& direction) override {
    return limits(handle, direction);
  }
  bool isControllerIdle(AIObjectHandle) override { return false; }
  void stopController(AIObjectHandle, int32_t) override {}
  AIObjectHandle controlledObject(Bot&) override { return controlled; }
  AIObjectHandle soldierOf(Bot&) override { return soldier; }
  float moveLevel(Bot&) override { return move; }
  float utilityLevel(Bot&) override { return fire; }
  AIObjectHandle lastVehicle(Bot&) override { return last; }
  double lastVehicleTime(Bot&) override { return lastTime; }
  void clearLastVehicle(Bot&) override { last = c_noAIObjectHandle; }
  double takeOverTime(Bot&) override { return takeOver; }
  float orderWeight(Bot&, int32_t) override { return order; }
  bool hasStateValue(Bot&) override { return stateValue; }
  float radioLevel(Bot&, RadioMessage) override { return 0.0f; }
  void knownObjects(Bot&, std::vector<AIObjectHandle>& out) override { out = known; }
  void nearbyObjects(Bot&, std::vector<AIObjectHandle>& out) override { out.clear(); }
  int32_t assignedArea(Bot&) override { return -1; }
  Bot* driverOf(AIObjectHandle) override { return nullptr; }
  void appendBot(Bot&) override { ++appended; }
  double now() override { return clock; }
  void enemyTables(Bot&, CombatTable& outA, CombatTable& outB) override {
    outA = a;
    outB = b;
  }
  Vec3 terrainNormal(float, float) override { return normal; }
  float terrainHeight(float, float) override { return 0.0f; }
  float waterLevel(float, float) override { return water; }
  float candidates(Bot&, const Vec3&, std::vector<AIObjectHandle>& out) override {
    out = listed;
    return 50.0f;
  }
  int32_t countInVolume(const Mat4&, const Vec3&, const Vec3&, int32_t, AIObjectHandle) override { return 0; }
  bool anyObjectNear(Bot&, float) override { return somethingNear; }
  void neighbourDirections(Bot&, int32_t, std::vector<orka::tes2::Vec2>& out) override { out.clear(); }
  bool isInLandingZone(const Vec3&) override { return landing; }
  bool isPositionFree(int32_t searchType, const Vec3&) override { return blockedTypes.count(searchType) == 0; }
  bool findFreePositionOnLine(int32_t, const Vec3& from, const Vec3&, Vec3& out) override {
    out = from;
    return true;
  }
  void placeSoldier(AIObjectHandle, const Vec3&) override {}

  // A soldier on foot at the origin, a truck with two positions (the truck
  // and its first position occupied by a friend), a car; all of side 1.
  void populate() {
    objects[c_soldier] = object({0, 0, 0}, bit(ITSoldier), true, 4.0f);
    objects[c_soldier].vehicleNumber = 0;
    objects[c_truck] = object({0, 0, 30}, bit(ITGround), true, 10.0f);
    for (AIObjectHandle seat : {c_truckSeatA, c_truckSeatB}) {
      objects[seat] = object({0, 0, 30}, bit(ITGround), false, 0.0f);
      objects[seat].isRoot = false;
      roots[seat] = c_truck;
    }
    objects[c_truckSeatB].entryInput = 15;
    seats[c_truck] = {c_truckSeatA, c_truckSeatB};
    objects[c_car] = object({0, 0, 20}, bit(ITGround), true, 10.0f);
  }
};

// A part of the kind with its generator, reading the fake world.
template <class Part, class Generator>
struct PartWith {
  PartWith(int32_t id, FakeWorld& world) {
    auto made = std::make_unique<Generator>(id);
    generator = made.get();
    part = std::make_unique<Part>(id, 0, std::move(made), nullptr, nullptr);
    part->setWorld(&world);
  }
  Generator* generator = nullptr;
  std::unique_ptr<Part> part;
};

struct VehicleChange : ::testing::Test {
  VehicleChange() {
    buildCurveTables();
    settings.setMaxNBots(2);
    bot.setSide(1);
    world.populate();
  }
  ~VehicleChange() override { bot.setBotScript(nullptr); }

  std::vector<std::string> tree(const BotScript* plan) {
    std::vector<std::string> lines;
    Bot probe(1);
    describe(dynamic_cast<const BAPStatement*>(plan), 0, probe, lines);
    return lines;
  }

  std::vector<std::string> print(const BotScript* plan) { return test::printedLines(plan, bot); }

  AISettings settings;
  Bot bot{0};
  FakeWorld world;
};

// --- The object score ---

TEST_F(VehicleChange, ScoreFollowsRecentChangesHeatAndOccupants) {
  // The car alone: mobility 10 x 4 at weight 0.5, no firepower wanted.
  struct Case {
    const char* what;
    std::function<void(FakeWorld&)> setup;
    bool isOther;
    float score;
  };
  const Case cases[] = {
      {"plain", [](FakeWorld&) {}, false, 20.0f},
      {"left 7.5 s ago", [](FakeWorld& w) { w.last = c_car, w.lastTime = 92.5; }, false, 10.0f},
      {"left 15 s ago", [](FakeWorld& w) { w.last = c_car, w.lastTime = 85.0; }, false, 20.0f},
      {"another object left", [](FakeWorld& w) { w.last = c_truck, w.lastTime = 99.0; }, false, 20.0f},
      {"engine heat 0.95", [](FakeWorld& w) { w.objects[c_car].engineHeat = 0.95f; }, false, 20.0f},
      {"engine heat 0.975", [](FakeWorld& w) { w.objects[c_car].engineHeat = 0.975f; }, false, 10.0f},
      {"engine heat 1", [](FakeWorld& w) { w.objects[c_car].engineHeat = 1.0f; }, false, 0.0f},
      {"taken by a friend", [](FakeWorld& w) { w.occupants[c_car] = 1; }, true, 0.0f},
      {"taken by no side", [](FakeWorld& w) { w.occupants[c_car] = 0; }, true, 0.0f},
      {"taken by an enemy", [](FakeWorld& w) { w.occupants[c_car] = 2; }, true, 20.0f},
      {"own and occupied", [](FakeWorld& w) { w.occupants[c_car] = 1; }, false, 20.0f},
      {"left by its unit 3 s ago", [](FakeWorld& w) { w.objects[c_car].unitTime = 97.0; }, false, 4.0f},
      {"health 0.5", [](FakeWorld& w) { w.objects[c_car].health = 0.5f; }, false, 10.0f},
      {"warm", [](FakeWorld& w) { w.objects[c_car].baseTemperature = 3.0f; }, false, 23.0f},
  };
  for (const Case& c : cases) {
    FakeWorld world;
    world.populate();
    c.setup(world);
    ScoreContext context(world, bot);
    EXPECT_NEAR(scoreVehicle(context, c_car, c.isOther), c.score, 0.01f) << c.what;
  }

  // At 15 s the record of the last vehicle is cleared; before, it stays.
  world.last = c_car;
  world.lastTime = 92.5;
  ScoreContext context(world, bot);
  scoreVehicle(context, c_car, false);
  EXPECT_EQ(world.last, c_car);
  world.lastTime = 85.0;
  scoreVehicle(context, c_car, false);
  EXPECT_EQ(world.last, c_noAIObjectHandle);
}

TEST_F(VehicleChange, WeightsAndHeat) {
  const struct {
    float p, q, combat, mobility;
  } weights[] = {{1, 3, 0.75f, 0.25f}, {2, 0, 0, 1}, {0, 2, 1, 0}, {0, 0, 0.5f, 0.5f}};
  for (const auto& w : weights) {
    const ChangeWeights got = changeWeights(w.p, w.q);
    EXPECT_FLOAT_EQ(got.combat, w.combat) << w.p << " " << w.q;
    EXPECT_FLOAT_EQ(got.mobility, w.mobility) << w.p << " " << w.q;
  }
  EXPECT_FLOAT_EQ(heatFactor(0.5f), 1.0f);
  EXPECT_NEAR(heatFactor(0.975f), 0.5f, 1e-5f);
  EXPECT_NEAR(heatFactor(1.0f), 0.0f, 1e-6f);
}

TEST_F(VehicleChange, PositionsCountTheirVehiclesMobilityWhileItIsDriven) {
  ScoreContext context(world, bot);
  EXPECT_EQ(mobilityValue(context, c_truckSeatA, true), 0.0f) << "nobody drives the truck";
  world.occupants[c_truck] = 1;
  EXPECT_FLOAT_EQ(mobilityValue(context, c_truckSeatA, true), 40.0f);
  world.objects[c_truck].engineHeat = 0.975f;
  EXPECT_NEAR(mobilityValue(context, c_truckSeatA, true), 20.0f, 1e-4f);
  // The bot's own vehicle, looked at as another object, carries nothing.
  world.controlled = c_truck;
  ScoreContext inTruck(world, bot);
  EXPECT_EQ(mobilityValue(inTruck, c_truckSeatA, true), 0.0f);
}

TEST_F(VehicleChange, AFixedGunFacingAwayFromEveryEnemyIsWorthNothing) {
  world.objects[c_gun] = object({0, 0, 0}, bit(ITGround), false, 0.0f);
  world.objects[c_gun].strength = {5, 0, 0, 0, 0, 0};
  world.objects[c_gun].hasArmament = true;
  world.objects[c_enemy] = object({0, 0, -100}, bit(ITGround), true, 10.0f);
  world.objects[c_enemy].side = 2;
  world.objects[c_enemy].strength = {0, 4, 0, 0, 0, 0};
  world.known = {c_enemy};
  // The gun only turns towards +z; the enemy stands at -z.
  world.limits = [](AIObjectHandle, const Vec3& d) { return d.z > 0.0f; };
  ScoreContext context(world, bot);
  EXPECT_EQ(combatValue(context, c_gun, true), 0.0f);

  // Once it faces the enemy its firepower counts: 0.5 x 5^2 with nothing asked for.
  world.objects[c_enemy].position = {0, 0, 100};
  EXPECT_FLOAT_EQ(combatValue(context, c_gun, true), 12.5f);
  // With enemy presence of type 0, the enemies' strength against the gun's own type is taken off.
  world.b[0] = 1.0f;
  world.a[0] = 5.0f;
  ScoreContext facing(world, bot);
  EXPECT_FLOAT_EQ(combatValue(facing, c_gun, true), 20.0f);
}

TEST_F(VehicleChange, DistanceFactorOfCandidates) {
  EXPECT_FLOAT_EQ(candidateDistanceFactor(50.0f, 50.0f * 50.0f), 0.5f);
  EXPECT_FLOAT_EQ(candidateDistanceFactor(50.0f, 35.3f * 35.3f), 1.0f);
  EXPECT_FLOAT_EQ(candidateDistanceFactor(50.0f, 0.0f), 1.0f);
  EXPECT_NEAR(candidateDistanceFactor(50.0f, 40.0f * 40.0f), 0.86f, 1e-5f);
}

// --- Changing vehicle ---

struct ChangeParts : VehicleChange {
  PartWith<BBChange, BBPChange> made{3, world};
  BBPChange* generator = made.generator;
  std::unique_ptr<BBChange>& part = made.part;
};

TEST_F(ChangeParts, ABotOnFootTakesTheCarAndIsSlowToChangeRightAfterATakeOver) {
  world.listed = {c_car};
  world.objects[c_car].position = {0, 0, 10};
  world.takeOver = 80.0;  // long ago
  // Standing: 4 x 4 x 0.5 x 1.25 = 10; the car: 20; step(1) x 4.
  EXPECT_FLOAT_EQ(part->updateUtility(bot, true, 1.0f), 4.0f);
  EXPECT_EQ(part->getTarget(bot), int32_t(c_car));
  EXPECT_EQ(generator->getChangeTarget(0), c_car);
  EXPECT_FALSE(generator->getApproach(0));
  EXPECT_TRUE(generator->isReady(0));

  world.takeOver = 97.0;  // 3 s ago
  EXPECT_NEAR(part->updateUtility(bot, true, 1.0f), 4.0f * 0.3f, 1e-5f);

  // Nothing better around: the bot stays and the generator is stopped.
  world.listed.clear();
  EXPECT_EQ(part->updateUtility(bot, true, 1.0f), 0.0f);
  EXPECT_FALSE(generator->isReady(0));
}

// An empty car that the game keeps for the other team is no candidate: the
// game would never seat the bot in it. One it left to anyone is, whatever
// side its last crew gave it.
TEST_F(ChangeParts, AnEmptyCarKeptForTheOtherTeamIsLeftAndOneLeftToAnyoneTaken) {
  world.listed = {c_car};
  world.objects[c_car].position = {0, 0, 10};
  world.takeOver = 80.0;
  world.objects[c_car].side = 2;
  world.objects[c_car].seatedTeam = 2;
  EXPECT_EQ(part->updateUtility(bot, true, 1.0f), 0.0f);
  world.objects[c_car].seatedTeam = 0;
  EXPECT_FLOAT_EQ(part->updateUtility(bot, true, 1.0f), 4.0f);
  EXPECT_EQ(generator->getChangeTarget(0), c_car);
}

TEST_F(ChangeParts, AnotherPositionOfTheOwnVehicleSetsTheApproachFlag) {
  world.controlled = c_truckSeatA;
  world.occupants[c_truck] = 1;
  world.occupants[c_truckSeatA] = 1;
  world.objects[c_truckSeatB].strength = {6, 0, 0, 0, 0, 0};
  world.objects[c_truckSeatB].hasArmament = true;
  world.takeOver = 0.0;
  EXPECT_GT(part->updateUtility(bot, true, 1.0f), 0.0f);
  EXPECT_EQ(generator->getChangeTarget(0), c_truckSeatB);
  EXPECT_TRUE(generator->getApproach(0));
}

TEST_F(ChangeParts, APositionItsRootDoesNotListGetsNothing) {
  world.controlled = c_truckSeatA;
  world.seats[c_truck] = {c_truckSeatB};
  EXPECT_EQ(part->updateUtility(bot, true, 1.0f), 0.0f);
  EXPECT_EQ(part->getTarget(bot), -1);
}

TEST_F(ChangeParts, PlansOnFootByDistance) {
  const struct {
    const char* what;
    float distance;
    bool noPathfinding;
    std::vector<std::string> plan;
  } cases[] = {
      {"12 m: no move, only the use trigger", 12.0f, false, {"Index 20",
        "  Parallel",
        "    ChangeVehicle",
        "    Serial",
        "      Parallel(first)",
        "        Trigger 10 mask 1024 start Distance stop Occupied",
        "      UpdateVehicle"}},
      {"20 m: a searched approach", 20.0f, false, {"Index 20",
        "  Parallel",
        "    ChangeVehicle",
        "    Serial",
        "      Parallel(first)",
        "        MoveToObjectFinding approach 6.25 speeds 4 2 end Or[Occupied, EnemyOccupied]",
        "        Trigger 10 mask 1024 start Distance stop Occupied",
        "      UpdateVehicle"}},
      {"12.4 m: no move, the trigger waits", 12.4f, false, {"Index 20",
        "  Parallel",
        "    ChangeVehicle",
        "    Serial",
        "      Parallel(first)",
        "        Trigger 10 mask 1024 start Distance stop Occupied",
        "      UpdateVehicle"}},
      {"no pathfinding: from 12 m behind it", 30.0f, true, {"Index 20",
        "  Parallel",
        "    ChangeVehicle",
        "    Serial",
        "      Parallel(first)",
        "        MoveToFinding (0 0 18) speeds 4 3 tolerance 0.5 end Or[Occupied, EnemyOccupied]",
        "        Trigger 10 mask 1024 start And[Distance, Behind] stop Occupied",
        "      UpdateVehicle"}},
  };
  for (const auto& c : cases) {
    world.objects[c_car].position = {0, 0, c.distance};
    world.objects[c_car].transform = placed({0, 0, c.distance});
    world.objects[c_car].noPathfinding = c.noPathfinding;
    generator->setChangeTarget(c_car, false, bot);
    BotScript* plan = generator->buildPlan(bot);
    ASSERT_NE(plan, nullptr) << c.what;
    EXPECT_EQ(plan->getOwner(), generator);
    EXPECT_EQ(tree(plan), c.plan) << c.what;
    BotScript::destroy(generator, plan);
  }
}

TEST_F(ChangeParts, PlansFromAVehicle) {
  world.controlled = c_truck;
  world.objects[c_car].position = {0, 0, 60};
  generator->setChangeTarget(c_car, false, bot);
  BotScript* plan = generator->buildPlan(bot);
  ASSERT_NE(plan, nullptr);
  EXPECT_EQ(tree(plan), std::vector<std::string>({"Index 20",
        "  Parallel",
        "    ChangeVehicle",
        "    Serial",
        "      MoveToObjectFinding approach 0 speeds 10 5 end Position",
        "      TurnLock on",
        "      Trigger 10 mask 1024 start True stop EnemyOccupied",
        "      UpdateVehicle",
        "      TurnLock off"}));
  BotScript::destroy(generator, plan);

  world.controlled = c_truckSeatA;
  generator->setChangeTarget(c_truckSeatB, true, bot);
  plan = generator->buildPlan(bot);
  ASSERT_NE(plan, nullptr);
  EXPECT_EQ(tree(plan), std::vector<std::string>({"Index 12",
        "  Parallel",
        "    ChangeVehicle",
        "    Trigger 15 mask 32768 start True stop False"}));
  BotScript::destroy(generator, plan);
}

TEST_F(ChangeParts, TheRunningPlanStaysForTheSameTargetAndAGoneTargetBuildsNone) {
  world.objects[c_car].position = {0, 0, 20};
  generator->setChangeTarget(c_car, false, bot);
  BotScript* plan = generator->buildPlan(bot);
  ASSERT_NE(plan, nullptr);
  bot.setBotScript(plan);
  EXPECT_EQ(generator->buildPlan(bot), plan);

  // A new target: the running plan goes, a new one comes.
  generator->setChangeTarget(c_truck, false, bot);
  BotScript* other = generator->buildPlan(bot);
  ASSERT_NE(other, nullptr);
  EXPECT_NE(other, plan);
  EXPECT_EQ(bot.getBotScript(), nullptr);
  bot.setBotScript(other);

  // A target gone before a fresh build: no plan.
  bot.setBotScript(nullptr);
  BotScript::destroy(generator, other);
  world.objects.erase(c_truck);
  EXPECT_EQ(generator->buildPlan(bot), nullptr);
  EXPECT_TRUE(bot.getOwnedStatements().empty());
}

// --- Leaving a landing craft ---

struct LandingCraft : VehicleChange {
  static constexpr AIObjectHandle c_craft = 40;
  static constexpr AIObjectHandle c_hold = 41;
  static constexpr AIObjectHandle c_bow = 42;
  LandingCraft() {
    world.objects[c_craft] = object({0, 0, 0}, bit(ITNaval), true, 8.0f);
    for (AIObjectHandle seat : {c_hold, c_bow}) {
      world.objects[seat] = object({0, 0, 0}, bit(ITNaval), false, 0.0f);
      world.objects[seat].isRoot = false;
      world.roots[seat] = c_craft;
    }
    world.seats[c_craft] = {c_hold, c_bow};
    world.occupants[c_craft] = 1;  // a driver
    world.occupants[c_hold] = 1;   // the bot
    world.controlled = c_hold;
    world.landing = true;
  }
  PartWith<BBChangeLandingCraft, BBPChangeLandingCraft> made{4, world};
  BBPChangeLandingCraft* generator = made.generator;
  std::unique_ptr<BBChangeLandingCraft>& part = made.part;
};

TEST_F(LandingCraft, ExitsAtTheBeachOnlyWhenSlowOrAnywhereWhenCapsized) {
  world.objects[c_craft].speed = 2.5f;
  EXPECT_EQ(part->updateUtility(bot, true, 1.0f), 0.0f) << "its held position scores best";
  EXPECT_EQ(part->getTarget(bot), -1);
  EXPECT_FALSE(generator->isReady(0));

  world.objects[c_craft].speed = 1.5f;
  EXPECT_FLOAT_EQ(part->updateUtility(bot, true, 1.0f), 4.0f);
  EXPECT_FALSE(generator->getApproach(0));
  BotScript* plan = part->startPlan(bot);
  ASSERT_NE(plan, nullptr);
  EXPECT_EQ(print(plan), std::vector<std::string>({"BAPSTParallel",
        "  BAPSTICChangeVehicle",
        "  BAPSTTrigger NoTr StrtT "}));
  EXPECT_EQ(tree(plan).back(), "    Trigger 10 mask 1024 start True stop False") << "c_PIUse, once";
  BotScript::destroy(part.get(), plan);
  bot.setBotScript(nullptr);

  // Capsized in shallow water, far from any beach and still under way.
  world.landing = false;
  world.objects[c_craft].speed = 5.0f;
  world.water = 1.0f;
  world.objects[c_craft].transform = placed({0, 0, 0}, {std::sin(1.0472f), std::cos(1.0472f), 0});
  EXPECT_FLOAT_EQ(part->updateUtility(bot, true, 1.0f), 4.0f);
  // Upright again it sails on.
  world.objects[c_craft].transform = placed({0, 0, 0});
  EXPECT_EQ(part->updateUtility(bot, true, 1.0f), 0.0f);
  EXPECT_EQ(part->updateUtility(bot, false, 1.0f), 0.0f);
}

// --- Switching within the vehicle ---

struct Teleport : VehicleChange {
  Teleport() {
    world.controlled = c_truck;
    world.occupants[c_truck] = 1;
  }
  PartWith<BBChangeTeleport, BBPChangeTeleport> made{5, world};
  BBPChangeTeleport* generator = made.generator;
  std::unique_ptr<BBChangeTeleport>& part = made.part;
};

TEST_F(Teleport, StayingRightAfterTheChangeWaitsWhileTheStrategicAITakesTheBot) {
  world.last = c_truck;
  world.lastTime = 99.0;
  EXPECT_FLOAT_EQ(part->updateUtility(bot, true, 1.0f), 6.0f);
  EXPECT_EQ(part->getTarget(bot), -1);
  EXPECT_EQ(generator->getChangeTarget(0), c_truck);
  BotScript* plan = part->startPlan(bot);
  ASSERT_NE(plan, nullptr);
  EXPECT_EQ(world.appended, 1);
  EXPECT_EQ(bot.getTargetVehicle(), c_truck);
  EXPECT_EQ(print(plan), std::vector<std::string>({"BAPSTParallel",
        "  BAPSTICChangeVehicle",
        "  BAPSTWait"}));
  BotScript::destroy(part.get(), plan);
  bot.setBotScript(nullptr);
}

TEST_F(Teleport, StayingCountsForACalmBotWithAStateValue) {
  world.move = 0.96f;
  world.fire = 0.04f;
  EXPECT_EQ(part->updateUtility(bot, true, 1.0f), 0.0f);
  world.stateValue = true;
  EXPECT_FLOAT_EQ(part->updateUtility(bot, true, 1.0f), 2.0f);
  world.fire = 0.06f;
  world.move = 0.94f;
  EXPECT_EQ(part->updateUtility(bot, true, 1.0f), 0.0f);
}

TEST_F(Teleport, OfTwoEqualPositionsTheFirstWins) {
  world.objects[c_truck].health = 0.0f;
  for (AIObjectHandle seat : {c_truckSeatA, c_truckSeatB}) {
    world.objects[seat].strength = {3, 0, 0, 0, 0, 0};
    world.objects[seat].hasArmament = true;
  }
  world.somethingNear = true;
  // Each: firepower 0.5 x 3^2 at combat weight 0.5 + 0.15, taken at 0.5; the truck itself is worth nothing.
  const float seat = 0.5f * 4.5f * 0.65f;
  EXPECT_NEAR(part->updateUtility(bot, true, 1.0f), curveLookupStep(0.5f * seat) * 4.0f, 1e-5f);
  EXPECT_EQ(part->getTarget(bot), int32_t(c_truckSeatA));
  EXPECT_TRUE(generator->getApproach(0));
  BotScript* plan = part->startPlan(bot);
  ASSERT_NE(plan, nullptr);
  EXPECT_EQ(world.appended, 0);
  EXPECT_EQ(print(plan), std::vector<std::string>({"BAPSTParallel",
        "  BAPSTICChangeVehicle",
        "  BAPSTTrigger NoTr StrtT "}));
  BotScript::destroy(part.get(), plan);
  bot.setBotScript(nullptr);
}

// A bot at a position whose vehicle's root stands empty and is worth more
// changes back into the root: the root is scored first under its own handle.
TEST_F(Teleport, ABotAtAPositionChangesBackIntoTheEmptyRootWorthMore) {
  world.controlled = c_truckSeatA;
  world.occupants.erase(c_truck);
  // Nobody drives the truck, so its positions are worth nothing; the truck its mobility.
  const float utility = part->updateUtility(bot, true, 1.0f);
  EXPECT_GT(utility, 0.0f);
  EXPECT_EQ(part->getTarget(bot), int32_t(c_truck));
  EXPECT_EQ(generator->getChangeTarget(0), c_truck);
  EXPECT_TRUE(generator->getApproach(0));
  BotScript* plan = part->startPlan(bot);
  ASSERT_NE(plan, nullptr);
  EXPECT_EQ(world.appended, 0);
  EXPECT_EQ(bot.getTargetVehicle(), c_truck);
  EXPECT_EQ(print(plan), std::vector<std::string>({"BAPSTParallel",
        "  BAPSTICChangeVehicle",
        "  BAPSTTrigger NoTr StrtT "}));
  BotScript::destroy(part.get(), plan);
  bot.setBotScript(nullptr);
}

// --- Bailing out ---

TEST_F(VehicleChange, BailingOutGrowsWithDamageAndKeepsItsRunningPlan) {
  PartWith<BBBailOut, BBPBailOut> made{6, world};
  BBPBailOut* generator = made.generator;
  BBBailOut& part = *made.part;
  world.controlled = c_car;
  const struct {
    float health, utility;
  } cases[] = {{1.0f, 0.0f}, {0.0f, 2.0f * 3.0f}, {0.5f, 1.5f * 3.0f}};
  for (const auto& c : cases) {
    world.objects[c_car].health = c.health;
    EXPECT_NEAR(part.updateUtility(bot, true, 3.0f), c.utility, 1e-4f) << c.health;
    EXPECT_TRUE(generator->isReady(0));
  }
  world.objects[c_car].health = 1.0f;
  EXPECT_NEAR(part.updateUtility(bot, false, 3.0f), 4.5f, 1e-4f) << "an inactive update changes nothing";
  EXPECT_NEAR(part.getUtility(bot), 4.5f, 1e-4f);

  BotScript* plan = part.startPlan(bot);
  ASSERT_NE(plan, nullptr);
  EXPECT_EQ(print(plan), std::vector<std::string>({"BAPSTSerial",
        "  BAPSTTrigger NoTr StrtT ",
        "  BAPSTUpdateVehicle"}));
  EXPECT_EQ(tree(plan)[1], "  Trigger 10 mask 1024 start True stop False");
  plan->switchOwner(&part, &bot);
  bot.setBotScript(plan);
  EXPECT_EQ(part.startPlan(bot), plan) << "a running plan of the same behaviour stays";
  plan->switchOwner(&part, &bot);
  bot.setBotScript(nullptr);
  BotScript::destroy(&bot, plan);
}

}  // namespace

namespace {

TEST_F(ChangeParts, ABotInAWreckGetsOutWhenItsBudgetRanOut) {
  world.controlled = c_car;
  world.objects[c_car].health = 0.0f;  // staying is worth nothing
  // Leaving: the soldier's 16 at weight 0.5; stay 0, so step(0.5 x 8) x 4 x weight.
  EXPECT_FLOAT_EQ(part->updateUtility(bot, false, 0.5f), 2.0f);
  EXPECT_EQ(part->getTarget(bot), int32_t(c_soldier));
  EXPECT_EQ(generator->getChangeTarget(0), c_soldier);
  EXPECT_FALSE(generator->getApproach(0));

  // On foot again, heading for a free car: an inactive update keeps the utility.
  world.controlled = c_soldier;
  world.objects[c_car].health = 1.0f;
  world.listed = {c_car};
  world.takeOver = 0.0;
  const float heading = part->updateUtility(bot, true, 1.0f);
  EXPECT_GT(heading, 0.0f);
  EXPECT_EQ(part->updateUtility(bot, false, 1.0f), heading);
  // Taken by someone else meanwhile: the part lets go.
  world.occupants[c_car] = 1;
  EXPECT_EQ(part->updateUtility(bot, false, 1.0f), 0.0f);
  EXPECT_FALSE(generator->isReady(0));
}

TEST_F(VehicleChange, TheRegistryBuildsTheChangeKindsWithTheirGenerators) {
  settings.setNBehaviours(4);
  BehaviourRegistry registry;
  AIConsole console;
  registry.setBehaviourName(0, "Change");
  registry.setBehaviourName(1, "Land");
  registry.setBehaviourName(2, "Teleport");
  registry.setBehaviourName(3, "BailOut");
  std::string error;
  auto change = console.constructBehaviour("Change", "BBChange", "BBPChange", 1, 0, "", nullptr, error);
  auto land = console.constructBehaviour("Land", "BBChangeLandingCraft", "BBPChangeLandingCraft", 1, 0, "", nullptr,
                                         error);
  auto teleport =
      console.constructBehaviour("Teleport", "BBChangeTeleport", "BBPChangeTeleport", 1, 0, "", nullptr, error);
  auto bail = console.constructBehaviour("BailOut", "BBBailOut", "BBPBailOut", 1, 0, "", nullptr, error);
  ASSERT_TRUE(change && land && teleport && bail);
  EXPECT_NE(dynamic_cast<BBChange*>(change.get()), nullptr);
  EXPECT_NE(dynamic_cast<BBPChange*>(change->getGenerator()), nullptr);
  EXPECT_NE(dynamic_cast<BBPChangeLandingCraft*>(land->getGenerator()), nullptr);
  EXPECT_NE(dynamic_cast<BBPChangeTeleport*>(teleport->getGenerator()), nullptr);
  EXPECT_NE(dynamic_cast<BBPBailOut*>(bail->getGenerator()), nullptr);
}

}  // namespace
