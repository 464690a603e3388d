// A bot's sensing, view sectors, information memory, danger levels and
// hearing in a small fake world: objects on the map plane, a wall that blocks
// the rays crossing it, and scripted random points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <vector>

#include "ai/actionplan/BAPControlActions.h"
#include "ai/actionplan/BAPObjectConditions.h"
#include "ai/bot/main/AIMain.h"
#include "ai/bot/world/AIObjectParts.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/bot/world/AIWorld.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/bots/BotPerception.h"
#include "ai/bot/perception/DangerNote.h"
#include "ai/bot/core/IBotManager.h"
#include "ai/bot/world/InformationParts.h"
#include "ai/bot/world/ObjectKindParts.h"
#include "ai/bot/perception/ShotTracker.h"
#include "engine/rend/Frustum.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/ObjectFlags.h"
#include "game/templates/ProjectileServices.h"
#include "tests/ai/bot/AIDoubles.h"
#include "tests/ai/bot/AIMainDoubles.h"
#include "tests/engine/world/WorldTestSupport.h"

namespace orka::ks::ai::perception_test {

namespace tes2 = orka::tes2;
using tes2::Mat4;
using tes2::Vec3;

constexpr uint32_t bit(int type) { return 1u << uint32_t(type); }

// An AI object at a position, facing along a direction on the map plane.
class Thing final : public test::StandInObject {
 public:
  Thing(const Vec3& p, int32_t side, uint32_t types = 0, float r = 1.0f) : StandInObject(types), position(p), radius(r) {
    setSide(side);
  }
  Vec3 getPosition() const override { return position; }
  Mat4 getTransform() const override {
    const Vec3 f = forward;
    const Vec3 right(f.z, 0.0f, -f.x);
    return Mat4({right.x, right.y, right.z, 0}, {0, 1, 0, 0}, {f.x, f.y, f.z, 0}, {position.x, position.y, position.z, 1});
  }
  float getRadius() const override { return radius; }
  uint32_t getWorldObjectFlags() const override { return root ? tes2::world::OFRoot : 0u; }
  AIPose getPose() const override { return pose; }
  bool isPrimary() const override { return primary == nullptr; }
  AIObjectAdapter* getPrimary() override { return primary ? primary : this; }
  AIObjectAdapter* firstSecondary(int32_t& cursor) const override {
    cursor = 0;
    return nextSecondary(cursor);
  }
  AIObjectAdapter* nextSecondary(int32_t& cursor) const override {
    return size_t(cursor) < parts.size() ? parts[size_t(cursor++)] : nullptr;
  }
  void useTemplate(AITemplate* t) { m_template = t; }

  Vec3 position;
  Vec3 forward{0, 0, 1};
  float radius;
  bool root = true;
  AIPose pose = c_poseStanding;
  AIObjectAdapter* primary = nullptr;
  std::vector<AIObjectAdapter*> parts;
};

// The segment from x = -100 to wallEnd at z = 25 blocks; rays and points are recorded.
class WallWorld final : public AIWorld {
 public:
  // Every area the bots stand in, for every side.
  float getAreaTemperature(int32_t, int32_t) override { return areaTemperature; }
  float getAreaWeight(int32_t, int32_t) override { return areaWeight; }
  float areaTemperature = 0.0f;
  float areaWeight = 1.0f;
  void findAIObjectsInRegion(AIObjectList& out, const tes2::Frustum& region,
                             const IAIObjectPredicate* filter) override {
    for (Thing* thing : things) {
      bool inside = true;
      for (int i = 0; i < tes2::Frustum::PlaneCount; ++i)
        if (region.worldPlane(i).distance(thing->getPosition()) > thing->getRadius()) inside = false;
      if (inside && (!filter || filter->accept(*thing))) out.push_back(thing);
    }
  }
  bool isLineBlocked(const Vec3& from, const Vec3& to, const AIObjectList* ignore, bool, LineHit*,
                     bool skipCover) override {
    rays.push_back(to);
    EXPECT_TRUE(skipCover);
    if (blockAll) return true;
    if (body && !(ignore && std::find(ignore->begin(), ignore->end(), body) != ignore->end())) return true;
    if ((from.z - 25.0f) * (to.z - 25.0f) > 0.0f) return false;
    const float t = (25.0f - from.z) / (to.z - from.z);
    const float x = from.x + t * (to.x - from.x);
    return x >= -100.0f && x <= wallEnd;
  }
  void randomPointOnObject(Vec3& outWorld, Vec3& outLocal, AIObjectAdapter& aiObject) override {
    outLocal = offsets.empty() ? Vec3() : offsets[randomCalls % offsets.size()];
    ++randomCalls;
    outWorld = aiObject.getPosition() + outLocal;
  }
  bool randomSoldierPoint(Vec3& outWorld, Vec3& outLocal, AIObjectAdapter& aiObject, int32_t& outIndex) override {
    outIndex = 4;
    outLocal = Vec3(0, 1, 0);
    outWorld = aiObject.getPosition() + outLocal;
    return true;
  }
  bool soldierPoint(Vec3& outWorld, Vec3& outLocal, AIObjectAdapter& aiObject, int32_t) override {
    outLocal = Vec3(0, 1, 0);
    outWorld = aiObject.getPosition() + outLocal;
    return true;
  }

  std::vector<Thing*> things;
  std::vector<Vec3> rays;
  std::vector<Vec3> offsets;
  size_t randomCalls = 0;
  float wallEnd = 1.0f;
  bool blockAll = false;
  const AIObjectAdapter* body = nullptr;  // stands around the eye: blocks every ray that does not ignore it
};

class ObjectBots final : public IBotManager {
 public:
  std::map<const AIObjectAdapter*, Bot*> table;
  std::map<int32_t, Bot*> players;
  std::vector<Bot*> bots;
  Bot* botForPlayer(int32_t id) const override {
    const auto it = players.find(id);
    return it == players.end() ? nullptr : it->second;
  }
  uint32_t getBotCount() const override { return uint32_t(bots.size()); }
  Bot* botForObject(const AIObjectAdapter* aiObject) const override {
    const auto it = table.find(aiObject);
    return it == table.end() ? nullptr : it->second;
  }
  Bot* getBotAt(uint32_t index) const override { return bots[index]; }
  Bot* findBot(int32_t index) const override { return index >= 0 && size_t(index) < bots.size() ? bots[size_t(index)] : nullptr; }
  Bot* findBotByName(const std::string&) const override { return nullptr; }
  Bot* lastAddedBot() const override { return nullptr; }
  Bot* findBotById(int32_t) const override { return nullptr; }
};

class PerceptionTest : public ::testing::Test {
 protected:
  PerceptionTest() {
    makeHandleTable();
    eye = std::make_unique<Thing>(Vec3(0, 0, 0), 1, bit(ITSoldier));
    bot.setSide(1);
    bot.setIdle(false);
    bot.setSensingRange(200.0f);
    bot.setEquipment(eye->getHandle());
    bots.table[eye.get()] = &bot;
    bots.bots.push_back(&bot);
  }
  ~PerceptionTest() override {
    bot.resetPerception();
    destroyHandleTable();
  }
  Thing& add(const Vec3& p, int32_t side, uint32_t types = 0, float radius = 1.0f) {
    things.push_back(std::make_unique<Thing>(p, side, types, radius));
    world.things.push_back(things.back().get());
    return *things.back();
  }
  void senseAll() {
    const double budget = 1.0e9;
    bot.sense(&budget);
  }
  void remember(Thing& thing) {
    const Vec3 local;
    bot.addSensedObject(thing.getHandle(), &local, -1, &thing.information());
  }
  void updateMemoryAt(float time) {
    clock.time = time;
    const double budget = 1.0e9;
    bot.updateMemory(&budget);
  }

  test::FakeClock clock;
  WallWorld world;
  ObjectBots bots;
  std::unique_ptr<Thing> eye;
  Bot bot{0};
  std::vector<std::unique_ptr<Thing>> things;
};

// --- Sensing ---

TEST_F(PerceptionTest, TargetBehindTheWallIsSeenOnlyAlongAClearRay) {
  Thing& target = add({0, 0, 50}, 2, 0, 10.0f);  // 6 rays: its position, then random points
  world.offsets = {Vec3(-2, 0, 0), Vec3(3, 0, 0)};
  senseAll();
  SensedInfo* seen = bot.findSensedInfo(target.getHandle());
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(world.rays.size(), 3u);  // position and x -2 blocked, x 3 clear
  EXPECT_EQ(seen->localPoint.x, 3.0f);
  EXPECT_EQ(seen->worldPoint.x, 3.0f);
  EXPECT_FALSE(seen->lost);

  // Every ray blocked: 6 at the first target again, 5 at the second.
  Thing& hidden = add({0, 0, 60}, 2, 0, 10.0f);
  world.offsets = {Vec3(-2, 0, 0)};
  world.rays.clear();
  bot.resetPerception();
  senseAll();
  EXPECT_EQ(world.rays.size(), 11u);
  EXPECT_EQ(bot.findSensedInfo(hidden.getHandle()), nullptr);
  EXPECT_EQ(bot.findSensedInfo(target.getHandle()), nullptr);
}

TEST_F(PerceptionTest, PassSpreadOverThreeCallsKeepsItsPlace) {
  add({10, 0, 30}, 2);
  add({-10, 0, 40}, 2);
  clock.realStep = 1.0;  // every reading of the real time is a second later
  const double budget = 1.5;
  bot.sense(&budget);
  EXPECT_EQ(bot.getSenseStage(), 2);
  EXPECT_EQ(bot.getSenseCandidateIndex(), 0u);
  ASSERT_EQ(bot.getSenseCandidates().size(), 2u);
  EXPECT_LT(bot.getSenseCandidates()[0].distanceSquared, bot.getSenseCandidates()[1].distanceSquared);
  bot.sense(&budget);
  EXPECT_EQ(bot.getSenseStage(), 2);
  EXPECT_EQ(bot.getSenseCandidateIndex(), 1u);
  bot.sense(&budget);
  EXPECT_EQ(bot.getSenseStage(), 3);
  EXPECT_EQ(bot.getSenseCandidateIndex(), 2u);
}

TEST_F(PerceptionTest, SteadyLookingCyclesTheBandsAndTurningAwayReturnsToTheFirst) {
  std::vector<int32_t> bands;
  for (int i = 0; i < 4; ++i) {
    senseAll();
    bands.push_back(bot.getFocusLevel());
  }
  EXPECT_EQ(bands, (std::vector<int32_t>{0, 1, 2, 0}));
  senseAll();
  EXPECT_EQ(bot.getFocusLevel(), 1);
  eye->forward = Vec3(1, 0, 0);
  senseAll();
  EXPECT_EQ(bot.getFocusLevel(), 0);
}

TEST_F(PerceptionTest, OwnSideAndSidelessObjectsWithoutUnitPlugInAreNoCandidates) {
  AITemplate unitTemplate("unit");
  auto* unit = new AIUnitPlugIn();
  unitTemplate.addPlugIn(unit);
  unit->release();
  Thing& enemy = add({0, 0, 20}, 2);
  add({0, 0, 30}, 1);                     // own side
  add({0, 0, 40}, 0);                     // side-less, no Unit plug-in
  Thing& neutralUnit = add({0, 0, 50}, 0);  // side-less unit
  neutralUnit.useTemplate(&unitTemplate);
  senseAll();
  std::vector<AIObjectHandle> handles;
  for (const SenseCandidate& c : bot.getSenseCandidates()) handles.push_back(c.handle);
  EXPECT_EQ(handles, (std::vector<AIObjectHandle>{enemy.getHandle(), neutralUnit.getHandle()}));
  neutralUnit.useTemplate(nullptr);
}

TEST_F(PerceptionTest, RayCountFollowsApparentSize) {
  world.blockAll = true;
  add({0, 0, 0}, 2, 0, 0.5f);  // at the bot's own position
  senseAll();
  EXPECT_EQ(world.rays.size(), 10u);

  world.rays.clear();
  world.randomCalls = 0;
  bot.resetPerception();
  world.things.clear();
  add({0, 0, 100}, 2, 0, 0.1f);
  senseAll();
  ASSERT_EQ(world.rays.size(), 1u);
  EXPECT_EQ(world.randomCalls, 1u);  // no ray at its own position
}

TEST_F(PerceptionTest, PassengersSightingReachesTheVehiclesBotAndEveryOccupant) {
  Thing vehicle({0, 0, 0}, 1);
  Thing otherSeat({0, 0, 0}, 1);
  eye->primary = &vehicle;
  otherSeat.primary = &vehicle;
  vehicle.parts = {eye.get(), &otherSeat};
  Bot driver(1), passenger(2);
  for (Bot* b : {&driver, &passenger}) b->setSide(1);
  bots.table[&vehicle] = &driver;
  bots.table[&otherSeat] = &passenger;
  Thing& target = add({0, 0, 20}, 2);
  senseAll();
  for (Bot* b : {&bot, &driver, &passenger}) EXPECT_NE(b->findSensedInfo(target.getHandle()), nullptr);
  eye->primary = nullptr;
}

// The link of a bot whose player's soldier is the given one, wherever it sits.
class SoldierLink final : public BotPlayerLink {
 public:
  explicit SoldierLink(AIObjectAdapter* soldier) : m_soldier(soldier) {}
  AIObjectAdapter* getAIComponentViaLink() const override { return m_soldier; }

 private:
  AIObjectAdapter* m_soldier;
};

TEST_F(PerceptionTest, OwnSoldierAboardHidesNothingFromTheBotInItsVehicle) {
  // The bot drives a vehicle; its soldier sits in it around the eye.
  Thing vehicle({0, 0, 0}, 1);
  bot.setEquipment(vehicle.getHandle());
  bot.setPlayerLink(std::make_unique<SoldierLink>(eye.get()));
  bots.table.clear();
  bots.table[&vehicle] = &bot;
  world.body = eye.get();
  Thing& target = add({0, 0, 20}, 2);
  senseAll();
  ASSERT_NE(bot.findSensedInfo(target.getHandle()), nullptr);
  // The memory's re-test looks past the soldier too: the record stays in sight.
  updateMemoryAt(1.0f);
  ASSERT_NE(bot.findSensedInfo(target.getHandle()), nullptr);
  EXPECT_FALSE(bot.findSensedInfo(target.getHandle())->lost);

  // On foot the soldier is the bot's own object, ignored as ever.
  bot.resetPerception();
  bot.setEquipment(eye->getHandle());
  bots.table.clear();
  bots.table[eye.get()] = &bot;
  senseAll();
  EXPECT_NE(bot.findSensedInfo(target.getHandle()), nullptr);
}

// --- View sectors ---

TEST(ViewSectorTest, DirectionsFallIntoTheirSectors) {
  struct Case {
    Vec3 direction;
    int32_t a, b;
    float weightA, weightB;
  };
  const float h = 0.7071068f;
  const Case cases[] = {
      {{1, 0, 0}, 1, 4, h, 0.0f},   {{0, 0, 1}, 0, 4, h, 1.0f},  {{-1, 0, 0}, 3, 7, h, 1.0f},
      {{0, 0, -1}, 2, 5, h, 0.0f},  {{2, 5, 2}, 1, 4, 1.0f, h},  {{-1, 0, -1}, 2, 6, 0.0f, h},
  };
  for (const Case& c : cases) {
    int32_t a = -1, b = -1;
    float wa = 0, wb = 0;
    ASSERT_TRUE(classifyDirectionSectors(a, b, wa, wb, &c.direction));
    EXPECT_EQ(a, c.a);
    EXPECT_EQ(b, c.b);
    EXPECT_NEAR(wa, c.weightA, 1e-5f);
    EXPECT_NEAR(wb, c.weightB, 1e-5f);
  }
  int32_t a = 0, b = 0;
  float wa = 0, wb = 0;
  const Vec3 tiny(1.0e-7f, 0, 0);  // squared length below 1.4210855e-14
  EXPECT_FALSE(classifyDirectionSectors(a, b, wa, wb, &tiny));
  const Vec3 small(2.0e-7f, 0, 0);
  EXPECT_TRUE(classifyDirectionSectors(a, b, wa, wb, &small));
}

TEST(ViewSectorTest, QuarterHalfAngleCentredInAQuadrantClearsItAlone) {
  std::array<float, 8> timers;
  timers.fill(10.0f);
  shrinkViewSectors(timers, std::numbers::pi_v<float> / 4, Vec3(1, 0, 0));
  EXPECT_NEAR(timers[1], 0.0f, 1e-5f);
  EXPECT_FLOAT_EQ(timers[0], 10.0f);
  EXPECT_FLOAT_EQ(timers[2], 10.0f);
  EXPECT_FLOAT_EQ(timers[3], 10.0f);
}

TEST_F(PerceptionTest, FirstSectorUpdateAddsNowPlusAHundred) {
  clock.time = 5.0f;
  bot.updateViewSectors();
  // Looking along z: sectors 2 and 6 lie behind.
  EXPECT_FLOAT_EQ(bot.getViewSectorTime(2), 105.0f);
  EXPECT_FLOAT_EQ(bot.getViewSectorTime(6), 105.0f);
  bot.clearViewSectorTime(2);
  EXPECT_EQ(bot.getViewSectorTime(2), 0.0f);
}

// --- Memory and danger ---

TEST_F(PerceptionTest, LostRecordStaysSixtySecondsAndGoesAfter) {
  world.blockAll = true;
  Thing& target = add({0, 0, 20}, 2);
  remember(target);
  updateMemoryAt(1.0f);
  ASSERT_NE(bot.findSensedInfo(target.getHandle()), nullptr);
  EXPECT_TRUE(bot.findSensedInfo(target.getHandle())->lost);
  updateMemoryAt(61.0f);
  EXPECT_NE(bot.findSensedInfo(target.getHandle()), nullptr);
  EXPECT_EQ(bot.getEnemyInfos().size(), 1u);
  updateMemoryAt(61.01f);
  EXPECT_EQ(bot.findSensedInfo(target.getHandle()), nullptr);
  EXPECT_TRUE(bot.getEnemyInfos().empty());
}

TEST_F(PerceptionTest, NonRootGoesAtSecondFailingCheckAndTurncoatAtOnce) {
  world.blockAll = true;
  Thing& piece = add({0, 0, 20}, 2);
  piece.root = false;
  Thing& turncoat = add({0, 0, 30}, 2);
  Thing& neutral = add({0, 0, 40}, 0);
  for (Thing* t : {&piece, &turncoat, &neutral}) remember(*t);
  updateMemoryAt(1.0f);
  EXPECT_NE(bot.findSensedInfo(piece.getHandle()), nullptr);
  EXPECT_EQ(bot.getEnemyInfos().size(), 2u);
  EXPECT_EQ(bot.getNeutralInfos().size(), 1u);
  turncoat.setSide(1);
  updateMemoryAt(2.0f);
  EXPECT_EQ(bot.findSensedInfo(piece.getHandle()), nullptr);
  EXPECT_EQ(bot.findSensedInfo(turncoat.getHandle()), nullptr);
  EXPECT_TRUE(bot.getEnemyInfos().empty());
}

TEST_F(PerceptionTest, SeenAgainRecordIsNoLongerLost) {
  Thing& target = add({0, 0, 20}, 2);
  remember(target);
  world.blockAll = true;
  updateMemoryAt(1.0f);
  world.blockAll = false;
  updateMemoryAt(2.0f);
  EXPECT_FALSE(bot.findSensedInfo(target.getHandle())->lost);
}

DangerNote* note(float time, float value, int32_t strong = 0) {
  const float values[6] = {value, 0, 0, 0, 0, 0};
  return makeDangerNote({}, {}, values, strong, time, 0.0f);
}

TEST_F(PerceptionTest, NoteTimeOutShrinksWithTheNumberOfNotes) {
  struct Case {
    int notes;
    float timeout;
  };
  for (const Case& c : {Case{12, 5.0f}, Case{20, 3.0f}}) {
    bot.resetPerception();
    for (int i = 0; i < c.notes; ++i) bot.addPendingNote(note(0.0f, 1.0f), 7);
    updateMemoryAt(c.timeout);
    EXPECT_EQ(bot.getPendingNotes().size(), size_t(c.notes));
    updateMemoryAt(c.timeout + 0.01f);
    EXPECT_EQ(bot.getPendingNotes().size(), 1u);  // the newest of its key stays
  }
}

TEST_F(PerceptionTest, KeyTimeOutShrinksWithTheNumberOfKeys) {
  bot.addPendingNote(note(0.0f, 1.0f), 1);
  updateMemoryAt(0.0f);
  updateMemoryAt(299.9f);
  EXPECT_FLOAT_EQ(bot.getRecentDangerLevel(), 1.0f);
  updateMemoryAt(300.0f);
  EXPECT_EQ(bot.getRecentDangerLevel(), 0.0f);

  bot.resetPerception();
  for (int key = 0; key < 30; ++key) bot.addPendingNote(note(0.0f, 1.0f), key);
  updateMemoryAt(0.0f);
  updateMemoryAt(9.9f);
  EXPECT_FLOAT_EQ(bot.getRecentDangerLevel(), 30.0f);
  updateMemoryAt(10.0f);
  EXPECT_EQ(bot.getRecentDangerLevel(), 0.0f);
}

TEST_F(PerceptionTest, StrongNoteCountsTenTimesInDangerLevelOnly) {
  bot.addPendingNote(note(0.0f, 2.0f, 1), 3);
  updateMemoryAt(0.0f);
  EXPECT_FLOAT_EQ(bot.getDangerLevel(), 20.0f);
  EXPECT_FLOAT_EQ(bot.getRecentDangerLevel(), 2.0f);
}

// The pose choice of the soldier entries reads the bot's danger level and its
// side's values of the area it is in: a strong note puts a moving soldier on
// the ground, a cold area makes him crouch.
TEST_F(PerceptionTest, ThePoseChoiceReadsTheDangerLevelAndTheAreasValues) {
  IControlledBot& body = bot;
  const struct {
    const char* what;
    float danger, temperature;
    int32_t pose;
  } cases[] = {{"calm", 0.0f, 0.0f, 1}, {"under fire", 2.0f, 0.0f, 3}, {"losing the area", 0.0f, -0.5f, 2}};
  for (const auto& c : cases) {
    bot.resetPerception();
    if (c.danger > 0.0f) bot.addPendingNote(note(0.0f, c.danger, 1), 3);
    updateMemoryAt(0.0f);
    world.areaTemperature = c.temperature;
    world.areaWeight = 0.25f;
    EXPECT_FLOAT_EQ(body.getDanger(), 10.0f * c.danger) << c.what;
    EXPECT_FLOAT_EQ(body.getAreaValue(), c.temperature) << c.what;
    EXPECT_FLOAT_EQ(body.getAreaSideValue(), 0.25f) << c.what;
    PoseSelector walking(1, 3, 1.0f, 2, 0.0f, 10.0f);
    walking.setDangerThreshold(5.0f);
    EXPECT_EQ(walking.choose(body.getDanger(), body.getAreaValue(), 0.0f, Vec3()), c.pose) << c.what;
  }
  remember(add({0, 0, 10}, 2));
  remember(add({0, 0, 20}, 2));
  EXPECT_FLOAT_EQ(body.getMemoryCount(), 2.0f) << "what the light-detail move weighs instead";
}

// "Can the threat see me from this pose": the line runs from the eye point
// of the pose (an object with no pose vectors looks from its origin), past
// the wall or into it.
TEST_F(PerceptionTest, APositionIsSeenFromTheEyePointOfThePose) {
  IControlledBot& body = bot;
  Vec3 at;
  ASSERT_TRUE(body.getLocalPoint(2, at));
  EXPECT_EQ(at, Vec3(0, 1, 0)) << "the body point";
  ASSERT_TRUE(body.getPoseEyePoint(2, at));
  EXPECT_EQ(at, Vec3(0, 0, 0)) << "no pose vectors: the origin";
  EXPECT_TRUE(BAPConPositionVisible(Vec3(50, 1, 10), false, 2).evaluate(bot)) << "beside the wall";
  EXPECT_FALSE(BAPConPositionVisible(Vec3(0, 1, 50), false, 2).evaluate(bot)) << "behind the wall";
}

TEST_F(PerceptionTest, LatestNoteTimeOfUnknownKeyAndAfterReset) {
  float time = 0.0f;
  EXPECT_FALSE(bot.getLatestNoteTime(5, &time));
  EXPECT_EQ(time, -1000.0f);
  bot.addPendingNote(note(1.5f, 1.0f), 5);
  bot.addPendingNote(note(1.0f, 1.0f), 6);
  updateMemoryAt(2.0f);
  ASSERT_TRUE(bot.getLatestNoteTime(5, &time));
  EXPECT_EQ(time, 1.5f);
  Thing& target = add({0, 0, 20}, 2);
  remember(target);
  bot.reset();
  for (int32_t key : {5, 6}) EXPECT_FALSE(bot.getLatestNoteTime(key, &time));
  EXPECT_TRUE(bot.getPendingNotes().empty());
  EXPECT_EQ(bot.findSensedInfo(target.getHandle()), nullptr);
  EXPECT_EQ(bot.getSenseStage(), 0);
  EXPECT_EQ(bot.getLastSensePassTime(), 2.0 - 1000000.0);
}

// --- Hearing ---

class HearingTest : public PerceptionTest {
 protected:
  HearingTest() {
    listenerPlugIn.maxSpeed = 0.0f;  // no top speed
    source.soundSphereRadius = {10.0f, 10.0f};
    giveMobile(*eye, listenerPlugIn);
    clock.time = 100.0f;
  }
  static void giveMobile(Thing& thing, AIMobilePlugIn& plugIn) {
    auto* part = new MobileObjectPart(thing, plugIn);
    thing.setPart(part);
    thing.information().addPart(part->createInformationPart(thing.getHandle(), true));
  }
  Thing& noisy(const Vec3& at, uint32_t types = 0) {
    Thing& thing = add(at, 2, types);
    giveMobile(thing, source);
    return thing;
  }
  void updateHearingAt(float time) {
    clock.time = time;
    const double budget = 1.0e9;
    bot.updateHearingMemory(&budget);
  }

  AIMobilePlugIn listenerPlugIn;
  AIMobilePlugIn source;
};

TEST_F(HearingTest, MovingObjectIsHeardUpToItsNoiseRadiusByAListenerWithoutTopSpeed) {
  Thing& atEdge = noisy({0, 0, 10});
  Thing& beyond = noisy({0, 0, 10.5f});
  EXPECT_TRUE(bot.canHear(atEdge.getHandle(), &atEdge.information()));
  EXPECT_FALSE(bot.canHear(beyond.getHandle(), &beyond.information()));
}

TEST_F(HearingTest, CrouchingAndLyingSoldiersMakeNoMotorNoise) {
  Thing& soldier = noisy({0, 0, 5}, bit(ITSoldier));
  for (auto pose : {AIObjectAdapter::c_poseCrouching, AIObjectAdapter::c_poseLying}) {
    soldier.pose = pose;
    EXPECT_FALSE(bot.canHear(soldier.getHandle(), &soldier.information()));
  }
  soldier.pose = AIObjectAdapter::c_poseStanding;
  EXPECT_TRUE(bot.canHear(soldier.getHandle(), &soldier.information()));
}

TEST_F(HearingTest, HeardRecordsTurnNotHeardAfterAShotAndGoThirtySecondsLater) {
  Thing& tank = noisy({0, 0, 5});
  bot.hear(tank.getHandle());
  updateHearingAt(100.0f);
  ASSERT_EQ(bot.getHeardRecords().size(), 1u);
  HearingRecord* record = bot.getHeardRecords()[0];
  EXPECT_TRUE(record->heard);

  bot.hear(tank.getHandle());  // known: nothing changes
  updateHearingAt(100.0f);
  EXPECT_EQ(bot.getHeardRecords().size(), 1u);

  clock.time = 100.0f - 2.9f;
  bool follow = false;
  bot.beginShot(&follow, 1, Vec3());  // the bot asks for a shot
  clock.time = 100.0f;
  Thing& other = noisy({0, 0, 6});
  bot.hear(other.getHandle());  // within 3 s of its own shot: nothing new
  updateHearingAt(100.0f);
  ASSERT_EQ(bot.getHeardRecords().size(), 1u);
  EXPECT_FALSE(record->heard);
  EXPECT_EQ(record->time, 100.0f);

  tank.position = Vec3(0, 0, 50);  // out of reach: silent
  updateHearingAt(130.0f);
  EXPECT_EQ(bot.getHeardRecords().size(), 1u);
  updateHearingAt(130.01f);
  EXPECT_TRUE(bot.getHeardRecords().empty());
}

// --- Shot tracking ---

// Projectiles are plain world objects whose shooters the test names.
class NamedShooters final : public ShotTracker {
 public:
  using ShotTracker::ShotTracker;
  std::map<const tes2::world::IObject*, Shooter> shooters;

 protected:
  bool shooterOf(tes2::world::IObject* projectile, Shooter& out) const override {
    const auto it = shooters.find(projectile);
    if (it == shooters.end()) return false;
    out = it->second;
    return true;
  }
};

class ShotTrackerTest : public PerceptionTest {
 protected:
  ShotTrackerTest() {
    shooterThing = &add({0, 0, 0}, 1);
    giveUnit(*shooterThing);
    shooter.setSide(1);
    shooter.setIdle(false);
    shooter.setEquipment(shooterThing->getHandle());
    shooter.setShotAimPoint(Vec3(0, 0, 100));
    bots.players[7] = &shooter;
    bots.bots.push_back(&shooter);
    projectile = new tes2::world::PlayerObject();
    tracker.shooters[projectile] = {7, shooterThing};
    tes2::world::g_objectManager->registerObject(projectile);
  }
  ~ShotTrackerTest() override {
    if (projectile) tes2::world::g_objectManager->unregisterObject(projectile);
    if (projectile) projectile->release();
    for (auto& b : listeners) b->resetPerception();
    shooter.resetPerception();
  }
  static void giveUnit(Thing& thing) { thing.information().addPart(new UnitInformationPart(&thing.information())); }
  Bot& listener(const Vec3& at, int32_t side) {
    listeners.push_back(std::make_unique<Bot>(int32_t(10 + listeners.size())));
    Bot& b = *listeners.back();
    b.setSide(side);
    b.setIdle(false);
    b.setEquipment(add(at, side).getHandle());
    bots.bots.push_back(&b);
    return b;
  }
  void moveTo(const Vec3& at) {
    projectile->setPosition(at);
    tracker.update();
  }

  tes2::world::test::WorldEnvironment environment;
  Bot shooter{1};
  Thing* shooterThing = nullptr;
  NamedShooters tracker{4};
  tes2::world::IObject* projectile = nullptr;
  std::vector<std::unique_ptr<Bot>> listeners;
};

TEST_F(ShotTrackerTest, FollowedShotPassesWhereItCrossesItsAimDistance) {
  tracker.onProjectileLaunched(projectile);
  ASSERT_EQ(shooter.getShotRecord().weaponId, projectile->getId());
  ASSERT_TRUE(tracker.isShotActive(1));
  const struct {
    Vec3 at;
    bool passed;
  } flight[] = {{{0, 5, 30}, false}, {{0, 8, 60}, false}, {{3, 6, 99}, false}, {{0, 2, 120}, true}, {{0, 1, 150}, true}};
  for (const auto& step : flight) {
    moveTo(step.at);
    EXPECT_EQ(tracker.hasShotPassed(1), step.passed) << step.at.z;
  }
  EXPECT_EQ(tracker.getShotPosition(1), Vec3(3, 6, 99));
  EXPECT_EQ(tracker.getShotEndPosition(1), Vec3(0, 2, 120));
  EXPECT_EQ(tracker.getShotHighestPoint(1), 8.0f);
  EXPECT_EQ(tracker.getShotAimPoint(1), Vec3(0, 0, 100));
  tracker.clearShot(1);
  EXPECT_FALSE(tracker.isShotActive(1));
  EXPECT_FALSE(tracker.hasShotPassed(1));
}

// A round's end frees projectiles without telling the tracker: a followed
// shot whose projectile left the world ends instead of reading it.
TEST_F(ShotTrackerTest, AShotWhoseProjectileLeftTheWorldUnnoticedEnds) {
  tracker.onProjectileLaunched(projectile);
  moveTo({0, 5, 30});
  ASSERT_TRUE(tracker.isShotActive(1));
  tes2::world::g_objectManager->unregisterObject(projectile);
  projectile->release();
  projectile = nullptr;
  tracker.update();
  EXPECT_FALSE(tracker.isShotActive(1));
  EXPECT_EQ(tracker.getShotPosition(1), Vec3(0, 5, 30));
}

TEST_F(ShotTrackerTest, ShotLineWarnsOtherSidesWithinTenUnits) {
  Bot& near = listener({9, 0, 50}, 2);
  Bot& far = listener({11, 0, 50}, 2);
  Bot& friendly = listener({5, 0, 50}, 1);
  Bot& pastTheEnd = listener({0, 0, 109}, 2);  // nearer end 9 units away
  projectile->setPosition({0, 0, 100});
  tracker.onProjectileHit(projectile, nullptr, Vec3(0, 0, 100));
  EXPECT_EQ(near.getPendingNotes().size(), 1u);
  EXPECT_EQ(pastTheEnd.getPendingNotes().size(), 1u);
  EXPECT_TRUE(far.getPendingNotes().empty());
  EXPECT_TRUE(friendly.getPendingNotes().empty());
  EXPECT_EQ(near.getPendingNotes().front().second, -1);
  EXPECT_EQ(near.getPendingNotes().front().first->strong, 0);
}

// The shot from (0, 0, 0) strikes at (0, 0, 100).
TEST_F(ShotTrackerTest, AnImpactIsNotedByOtherSidesWithinFiftyUnitsBesideTheLineOfFire) {
  Bot& beside = listener({30, 0, 110}, 2);
  Bot& onTheLine = listener({9, 0, 80}, 2);  // the line's warning is his note
  Bot& far = listener({0, 0, 151}, 2);
  Bot& friendly = listener({30, 0, 110}, 1);
  tracker.reportImpact(Vec3(0, 0, 100), projectile);
  ASSERT_EQ(beside.getPendingNotes().size(), 1u);
  const auto& [note, key] = beside.getPendingNotes().front();
  EXPECT_EQ(key, -1);
  EXPECT_EQ(note->strong, 0);
  EXPECT_EQ(note->source, Vec3(0, 0, 0));
  EXPECT_EQ(note->target, Vec3(0, 0, 100));
  for (Bot* unheard : {&onTheLine, &far, &friendly}) EXPECT_TRUE(unheard->getPendingNotes().empty());
  EXPECT_EQ(tracker.getImpactNoteCount(), 1u);
  // Nothing fired it: nobody hears of it.
  tes2::world::IObject* stray = new tes2::world::PlayerObject();
  tracker.reportImpact(Vec3(0, 0, 100), stray);
  tracker.reportImpact(Vec3(0, 0, 100), nullptr);
  EXPECT_EQ(beside.getPendingNotes().size(), 1u);
  stray->release();
}

TEST_F(ShotTrackerTest, LaunchIsHeardWithinFiftyUnitsOfTheShooter) {
  Bot& near = listener({49, 0, 0}, 2);
  Bot& far = listener({0, 51, 0}, 2);
  tracker.onProjectileLaunched(projectile);
  EXPECT_EQ(near.getPendingNotes().size(), 1u);
  EXPECT_TRUE(far.getPendingNotes().empty());
}

TEST_F(ShotTrackerTest, HitOnAnotherObjectReportsTheFollowedShotToItsBot) {
  tracker.onProjectileLaunched(projectile);
  moveTo({0, 4, 120});
  tes2::world::IObject* wall = new tes2::world::PlayerObject();
  tracker.onProjectileHit(projectile, wall, Vec3(1, 2, 3));
  const Bot::ShotRecord& record = shooter.getShotRecord();
  EXPECT_TRUE(record.resultValid);
  EXPECT_EQ(record.impact, Vec3(1, 2, 3));
  EXPECT_TRUE(record.passed);
  EXPECT_EQ(record.shotEndPosition, Vec3(0, 4, 120));
  EXPECT_FALSE(tracker.isShotActive(1));  // the bot let the record go
  wall->release();
}

TEST_F(ShotTrackerTest, ProjectileEndedWhileItsBotIsDisabledLeavesNoRecordOnIt) {
  tracker.onProjectileLaunched(projectile);
  ASSERT_TRUE(tracker.isShotActive(1));
  shooter.setDisabled(true);
  tracker.onProjectileEnded(projectile);
  EXPECT_FALSE(tracker.isShotActive(1));
  projectile->release();
  projectile = new tes2::world::PlayerObject();
  tracker.update();  // nothing reads the projectile that went
}

TEST_F(ShotTrackerTest, ThePlanStepTakesAShotThatPassedItsAimPointWithoutAReport) {
  tracker.onProjectileLaunched(projectile);
  moveTo({0, 7, 80});
  shooter.runPlan();
  EXPECT_FALSE(shooter.getShotRecord().resultValid) << "short of the aim point: still pending";
  EXPECT_TRUE(tracker.isShotActive(1));
  moveTo({0, 3, 130});
  clock.time = 12.0f;
  shooter.runPlan();
  const Bot::ShotRecord& record = shooter.getShotRecord();
  ASSERT_TRUE(record.resultValid);
  EXPECT_TRUE(record.passed);
  EXPECT_TRUE(record.ready);
  EXPECT_EQ(record.impact, Vec3(0, 3, 130));
  EXPECT_EQ(record.shotEndPosition, Vec3(0, 3, 130));
  EXPECT_EQ(record.shotHighestPoint, 7.0f);
  EXPECT_EQ(record.reportTime, 12.0f);
  EXPECT_FALSE(tracker.isShotActive(1)) << "the bot let the tracker's record go";
  // The result waits for the aiming: the next launch is not followed.
  bool follow = true;
  shooter.beginShot(&follow, 2, Vec3());
  EXPECT_FALSE(follow);
}

TEST(ShotTrackerInstall, TheAIMainObjectInstallsItsTrackerWhileItLives) {
  test::FakeCounter counter;
  {
    AIMain main(nullptr, counter);
    ASSERT_NE(main.getShotTracker(), nullptr);
    EXPECT_EQ(g_aiProjectileListener.get(), main.getShotTracker());
    EXPECT_EQ(IAIShotListener::instance(), main.getShotTracker());
    EXPECT_EQ(IBotShotTracker::instance(), main.getShotTracker());
    main.objectDamaged(nullptr, 10.0f, nullptr, -1, Vec3());
    main.impactAt(nullptr, Vec3());
    main.reset();
    EXPECT_EQ(g_aiProjectileListener.get(), main.getShotTracker());
  }
  EXPECT_EQ(g_aiProjectileListener.get(), nullptr);
}

}  // namespace orka::ks::ai::perception_test
