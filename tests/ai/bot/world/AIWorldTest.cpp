// The AI world on a small test level: a terrain with a 10 m ridge, objects
// with and without AI objects, the line and shot tests, the grid searches and
// the ground under a bot; then the object parts, information parts and the AI
// weapon object's sums.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

#include "ai/actionplan/Aimer.h"
#include "ai/bot/main/AIMain.h"
#include "ai/bot/main/AIMainParts.h"
#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/behaviour/BehaviourKinds.h"
#include "ai/bot/world/AIObjectInformation.h"
#include "ai/bot/world/AIObjectParts.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/bot/world/AIWeaponObject.h"
#include "ai/bot/world/AIWorld.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/bots/BotManager.h"
#include "ai/bot/main/AISettings.h"
#include "ai/bot/adapters/BotPlayerLink.h"
#include "ai/bot/core/CurveTables.h"
#include "ai/bot/core/HandleTable.h"
#include "ai/bot/core/IAIDebugShapes.h"
#include "ai/bot/world/InformationGrid.h"
#include "ai/bot/world/InformationParts.h"
#include "ai/bot/world/ObjectKindParts.h"
#include "ai/bot/navigation/PathfindingMapManager.h"
#include "engine/core/Random.h"
#include "game/objects/KsSoldier.h"
#include "engine/geom/NullTerrain.h"
#include "engine/world/IAIMain.h"
#include "engine/world/ObjectFlags.h"
#include "engine/world/PlayerControlObjectDefaults.h"
#include "engine/world/PortalComponents.h"
#include "engine/world/PortalManager.h"
#include "engine/world/BlockPool.h"
#include "game/objects/FireArms.h"
#include "game/objects/FireArmsServices.h"
#include "game/objects/PlayerControlObject.h"
#include "game/players/KsPlayer.h"
#include "game/templates/FireArmsTemplate.h"
#include "game/templates/GameTemplateKinds.h"
#include "game/templates/KsSoldierTemplate.h"
#include "game/templates/PlayerControlObjectTemplate.h"
#include "tests/ai/bot/GridDots.h"
#include "tests/ai/bot/AIDoubles.h"
#include "tests/common/StubGame.h"
#include "tests/engine/world/WorldTestSupport.h"

namespace orka::ks::ai::aiworld_test {

namespace tes2 = orka::tes2;
namespace world = orka::tes2::world;
using tes2::Vec3;

// Flat ground at 0 with a ridge 10 m high across x in [-1, 1].
class RidgeTerrain final : public tes2::geom::TerrainDefaults, public tes2::geom::ICollisionGeometry {
 public:
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    if (iid == tes2::geom::IID_ICollisionGeometry) return static_cast<tes2::geom::ICollisionGeometry*>(this);
    return iid == tes2::IID_IBase || iid == tes2::geom::IID_ITerrain ? static_cast<tes2::geom::ITerrain*>(this)
                                                                     : nullptr;
  }
  float getHeight(float x, float) override { return std::fabs(x) <= 1.0f ? 10.0f : groundHeight; }
  bool intersectLine(bool, const tes2::Mat4&, const Vec3& start, const Vec3& d, Vec3& normal, Vec3& point, float&,
                     float&, float&, int32_t*) override {
    // Sampled finely enough for these tests.
    for (int i = 0; i <= 1000; ++i) {
      const Vec3 p = start + d * (float(i) / 1000.0f);
      if (p.y < getHeight(p.x, p.z)) {
        point = p;
        normal = Vec3(0, 1, 0);
        return true;
      }
    }
    return false;
  }
  float groundHeight = 0.0f;
};

class RecordingShapes final : public IAIDebugShapes {
 public:
  struct Line {
    Vec3 from, to;
    uint32_t colour;
    float lifetime;
  };
  void addLine(const Vec3& from, const Vec3& to, uint32_t colour, float lifetime) override {
    lines.push_back({from, to, colour, lifetime});
  }
  void addPoint(const Vec3&, uint32_t, float, float) override {}
  void addPolyline(const std::vector<Vec3>&, uint32_t, float, float) override {}
  void addText(const Vec3&, const std::string&, uint32_t, float) override {}
  void clear() override { lines.clear(); }
  std::vector<Line> lines;
};

// Answers a fixed direction and flight time, or no solution.
class ScriptedAimer final : public IAimer {
 public:
  void clearTargets() override { targets = 0; }
  void setBallistics(float s, float, float, float g) override {
    speed = s;
    gravity = g;
  }
  void addTarget(const Vec3&, const Vec3&, float) override { ++targets; }
  bool solve(float, float, bool, Vec3& out) override {
    out = direction;
    return solvable;
  }
  float getFlightTime() const override { return flightTime; }
  Vec3 direction{0, 0, 1};
  float flightTime = 1.0f;
  bool solvable = true;
  int targets = 0;
  float speed = 0.0f, gravity = 0.0f;
};

class RecordingAIMain final : public world::IAIMain {
 public:
  bool isActive() override { return true; }
  void queueEffect(const Vec3& p, uint32_t a, uint32_t b) override { queued.push_back({p, a, b}); }
  struct Request {
    Vec3 position;
    uint32_t a, b;
  };
  std::vector<Request> queued;
};

class NearbyBot final : public Bot {
 public:
  NearbyBot() : Bot(0) {}
  void collectNearbyObjects(std::vector<AIObjectHandle>& out) override { out.insert(out.end(), nearby.begin(), nearby.end()); }
  std::vector<AIObjectHandle> nearby;
};

world::IObject* withGeometry(world::IObject* object) {
  auto* geometry = new world::test::FakeGeometry(1.0f);
  object->setComponent(world::CIGeometry, geometry->base());
  geometry->release();
  return object;
}

class AIWorldTest : public ::testing::Test {
 protected:
  AIWorldTest() {
    m_previousTerrain = tes2::geom::gTerrain;
    tes2::geom::gTerrain = &terrain;
    world.manager()->initGrid({-200, -200}, {200, 200}, 0, {});
    buildCurveTables();
    makeHandleTable();
    auto aimerOwned = std::make_unique<ScriptedAimer>();
    aimer = aimerOwned.get();
    aiWorld = std::make_unique<AIWorld>(std::move(aimerOwned));
  }
  ~AIWorldTest() override {
    aiWorld.reset();
    for (AIObjectAdapter* adapter : m_adapters) adapter->release();
    tes2::geom::gTerrain = m_previousTerrain;
  }

  // A gridded object of radius 2 at the position; with a template, its AI object too.
  world::IObject* box(const Vec3& position, AITemplate* aiTemplate = nullptr) {
    world::IObject* object = world::test::makeGriddedObject(position, 2.0f);
    if (aiTemplate) {
      AIObjectAdapter* adapter = aiTemplate->createAIObject(0, object);
      object->setComponent(world::CIAiObject, static_cast<AIComponent*>(adapter));
      adapter->release();
    }
    world.manager()->updateGrid();
    return object;
  }
  AITemplate& coverTemplate(float transparency) {
    m_templates.push_back(std::make_unique<AITemplate>("cover"));
    auto* cover = new AICoverPlugIn();
    cover->transparency = transparency;
    m_templates.back()->addPlugIn(cover);
    cover->release();
    return *m_templates.back();
  }

  world::test::WorldEnvironment world;
  RidgeTerrain terrain;
  test::FakeClock clock;
  RecordingShapes shapes;
  ScriptedAimer* aimer = nullptr;
  std::unique_ptr<AIWorld> aiWorld;

 private:
  tes2::geom::ITerrain* m_previousTerrain;
  std::vector<std::unique_ptr<AITemplate>> m_templates;
  std::vector<AIObjectAdapter*> m_adapters;
};

// --- Lines ---

TEST_F(AIWorldTest, TheRidgeBlocksWithNoObjectNear) {
  EXPECT_TRUE(aiWorld->isLineBlocked({-20, 5, 0}, {20, 5, 0}, nullptr, false, nullptr, false));
  EXPECT_FALSE(aiWorld->isLineBlocked({-20, 15, 0}, {20, 15, 0}, nullptr, false, nullptr, false));
  EXPECT_FALSE(aiWorld->isLineBlocked({5, 5, 0}, {20, 5, 0}, nullptr, false, nullptr, false));
}

TEST_F(AIWorldTest, SkipCoverLetsThroughOnlyCoverAboveOneTenth) {
  struct Case {
    float transparency;
    bool blocks;
  };
  for (const Case& c : {Case{0.05f, true}, Case{0.5f, false}, Case{0.1f, false}}) {
    world::IObject* wall = box({10, 5, 0}, &coverTemplate(c.transparency));
    EXPECT_EQ(aiWorld->isLineBlocked({5, 5, 0}, {15, 5, 0}, nullptr, false, nullptr, true), c.blocks)
        << c.transparency;
    // Without skipCover every object blocks.
    EXPECT_TRUE(aiWorld->isLineBlocked({5, 5, 0}, {15, 5, 0}, nullptr, false, nullptr, false));
    wall->setFlags(0, world::OFInGrid);
    world.manager()->updateGrid();
    wall->release();
  }
  // An object without an AI object blocks whatever the flags.
  world::IObject* bare = box({10, 5, 0});
  EXPECT_TRUE(aiWorld->isLineBlocked({5, 5, 0}, {15, 5, 0}, nullptr, false, nullptr, true));
  (void)bare;
}

TEST_F(AIWorldTest, APartWithoutAnAIObjectIsIgnoredWithItsOwner) {
  // A soldier with his collision body as a child (no AI object of its own):
  // a line through the body passes when the soldier is ignored.
  AITemplate& soldierTemplate = coverTemplate(0.0f);
  world::IObject* soldier = box({10, 5, 0}, &soldierTemplate);
  world::IObject* body = box({10, 5, 0});
  soldier->addChild(body);
  world.manager()->updateGrid();
  const AIObjectList ignore{aiObjectOf(soldier)};
  EXPECT_FALSE(aiWorld->isLineBlocked({5, 5, 0}, {15, 5, 0}, &ignore, false, nullptr, true));
  EXPECT_FALSE(aiWorld->isLineBlocked({5, 5, 0}, {15, 5, 0}, &ignore, true, nullptr, true));
  EXPECT_TRUE(aiWorld->isLineBlocked({5, 5, 0}, {15, 5, 0}, nullptr, false, nullptr, true));
  const AIObjectList other{nullptr};
  EXPECT_TRUE(aiWorld->isLineBlocked({5, 5, 0}, {15, 5, 0}, &other, false, nullptr, true));
}

// Bots see and aim at a soldier through its body points, the head and the
// chest below it; without them no bot ever saw an enemy soldier.
TEST_F(AIWorldTest, ASoldierOffersItsHeadAndChestAsBodyPoints) {
  soldierPool().create();
  auto* soldierTemplate = new KsSoldierTemplate();
  ASSERT_TRUE(soldierTemplate->setPoseCameraPos(0, {0, 0.6f, 0}));
  KsSoldierImpl* soldier = soldierObjectOf(soldierTemplate->createObject());
  ASSERT_NE(soldier, nullptr);
  soldier->setPosition({10, 1, 0});
  AITemplate typed("soldier");
  typed.addType(ITSoldier);
  AITemplate untyped("thing");
  AIObjectAdapter* adapter = typed.createAIObject(0, soldier);
  AIObjectAdapter* thing = untyped.createAIObject(0, soldier);
  ASSERT_NE(adapter, nullptr);
  ASSERT_NE(thing, nullptr);

  Vec3 at, local;
  ASSERT_TRUE(aiWorld->soldierPoint(at, local, *adapter, 1));
  EXPECT_NEAR(local.y, 0.3f, 1e-5f);
  EXPECT_NEAR(at.x, 10.0f, 1e-4f);
  EXPECT_NEAR(at.y, 1.3f, 1e-4f);
  ASSERT_TRUE(aiWorld->soldierPoint(at, local, *adapter, 0));
  EXPECT_NEAR(at.y, 1.6f, 1e-4f);
  EXPECT_FALSE(aiWorld->soldierPoint(at, local, *adapter, 2));
  int32_t index = -1;
  ASSERT_TRUE(aiWorld->randomSoldierPoint(at, local, *adapter, index));
  EXPECT_TRUE(index == 0 || index == 1) << index;
  EXPECT_FALSE(aiWorld->randomSoldierPoint(at, local, *thing, index)) << "no soldier type, no body points";

  adapter->release();
  thing->release();
  soldier->destroy();
  soldierTemplate->release();
  soldierPool().release();
}

// A soldier's pose vectors are its template's eye offsets by stance.
TEST_F(AIWorldTest, APoseVectorIsTheSoldiersEyeOffsetOfThatStance) {
  soldierPool().create();
  auto* soldierTemplate = new KsSoldierTemplate();
  const Vec3 eyes[] = {{0, 1.6f, 0}, {0, 1.0f, 0.2f}, {0, 0.3f, 0.5f}};
  for (int32_t stance = 0; stance < 3; ++stance) ASSERT_TRUE(soldierTemplate->setPoseCameraPos(stance, eyes[stance]));
  world::IObject* soldier = soldierTemplate->createObject();
  AITemplate typed("soldier");
  AIObjectAdapter* adapter = typed.createAIObject(0, soldier);
  ASSERT_NE(adapter, nullptr);
  test::ErrorLog errors;
  for (int32_t pose = AIObjectAdapter::c_poseStanding; pose <= AIObjectAdapter::c_poseLying; ++pose)
    EXPECT_EQ(adapter->getPoseVector(pose), eyes[pose - 1]) << pose;
  EXPECT_TRUE(errors.texts().empty());
  for (int32_t pose : {0, 4, -1}) EXPECT_EQ(adapter->getPoseVector(pose), Vec3()) << pose;
  EXPECT_EQ(errors.texts(), std::vector<std::string>(3, "Unknown pose used"));

  // Not a soldier: no offsets, and no message for a known pose.
  world::IObject* crate = box({0, 0, 0}, &typed);
  errors.texts().clear();
  EXPECT_EQ(aiObjectOf(crate)->getPoseVector(AIObjectAdapter::c_poseStanding), Vec3());
  EXPECT_TRUE(errors.texts().empty());
  crate->release();
  adapter->release();
  soldier->destroy();
  soldierTemplate->release();
  soldierPool().release();
}

// A place a player controls, with the state and spawner the test gives it.
class ControlledImpl : public world::SimpleObjectImpl, public world::PlayerControlObjectDefaults {
 public:
  using SimpleObjectImpl::SimpleObjectImpl;
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    if (iid == world::IID_IPlayerControlObject) return static_cast<world::IPlayerControlObject*>(this);
    return SimpleObjectImpl::queryInterface(iid);
  }
  uint32_t addRef() override = 0;
  uint32_t release() override = 0;
  int32_t getSpawnerId() override { return spawnerId; }
  int32_t getStateValue() override { return state; }
  int32_t spawnerId = -1;
  int32_t state = 0;
};
using Controlled = world::ObjectShell<ControlledImpl, world::CLSID_PlayerObject>;

// An object spawner that counts the times it was told to let go.
class SpawnerImpl : public world::SimpleObjectImpl, public world::IObjectSpawner {
 public:
  using SimpleObjectImpl::SimpleObjectImpl;
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    if (iid == world::IID_IObjectSpawner) return static_cast<world::IObjectSpawner*>(this);
    return SimpleObjectImpl::queryInterface(iid);
  }
  uint32_t addRef() override = 0;
  uint32_t release() override = 0;
  int32_t getSpawnedObjectId() override { return spawnedId; }
  void releaseSpawnedObject() override { ++releases; }
  int32_t spawnedId = -1;
  int releases = 0;
};
using Spawner = world::ObjectShell<SpawnerImpl, world::CLSID_PlayerObject>;

class SpawnerTemplate final : public world::SimpleObjectTemplate {
 public:
  tes2::ClassId getClassId() override { return CLSID_ObjectSpawnerTemplate; }
};

// A jeep made by a spawner on a carrier: the state of its own place, the
// spawner's release and the carrier's AI object, each found from the jeep
// or from its seat below it.
TEST_F(AIWorldTest, AVehicleFindsTheSpawnerThatMadeItAndTheCarrierBelowIt) {
  AITemplate aiTemplate("vehicle");
  auto* spawnerTemplate = new SpawnerTemplate();
  auto* otherTemplate = new world::SimpleObjectTemplate();
  auto* carrier = new Controlled();
  auto* spawner = new Spawner(spawnerTemplate);
  auto* jeep = new Controlled();
  world::IObject* seat = box({0, 0, 0}, &aiTemplate);
  carrier->addChild(spawner);
  jeep->addChild(seat);
  for (world::IObject* o : {static_cast<world::IObject*>(carrier), static_cast<world::IObject*>(jeep)}) {
    AIObjectAdapter* adapter = aiTemplate.createAIObject(0, o);
    o->setComponent(world::CIAiObject, static_cast<AIComponent*>(adapter));
    adapter->release();
  }
  world.manager()->addObjectSpawner(spawner);
  jeep->spawnerId = spawner->getId();
  jeep->state = 3;
  spawner->spawnedId = jeep->getId();
  AIObjectAdapter* ofJeep = aiObjectOf(jeep);
  AIObjectAdapter* ofSeat = aiObjectOf(seat);

  EXPECT_EQ(ofJeep->getControlObjectState(), 3);
  EXPECT_EQ(ofSeat->getControlObjectState(), 0) << "the seat's own object has no place";
  EXPECT_EQ(ofJeep->getSpawnerAIObject(), aiObjectOf(carrier));
  EXPECT_EQ(ofSeat->getSpawnerAIObject(), aiObjectOf(carrier));
  ofJeep->releaseFromSpawner();
  EXPECT_EQ(spawner->releases, 1);
  ofSeat->releaseFromSpawner();
  EXPECT_EQ(spawner->releases, 1) << "the spawner holds the jeep, not its seat";

  // A spawner that holds another object, or an object of another kind, is left alone.
  spawner->spawnedId = carrier->getId();
  ofJeep->releaseFromSpawner();
  auto* impostor = new Spawner(otherTemplate);
  impostor->spawnedId = jeep->getId();
  world.manager()->addObjectSpawner(impostor);
  jeep->spawnerId = impostor->getId();
  ofJeep->releaseFromSpawner();
  EXPECT_EQ(impostor->releases, 0);
  EXPECT_EQ(spawner->releases, 1);
  EXPECT_EQ(ofJeep->getSpawnerAIObject(), nullptr) << "no place at or above the impostor";
  jeep->spawnerId = -1;
  EXPECT_EQ(ofJeep->getSpawnerAIObject(), nullptr);
  jeep->spawnerId = 12345;
  EXPECT_EQ(ofJeep->getSpawnerAIObject(), nullptr) << "no spawner of that id";
  ofJeep->releaseFromSpawner();

  world.manager()->removeObjectSpawner(impostor);
  world.manager()->removeObjectSpawner(spawner);
  jeep->removeChild(seat);
  seat->release();
  impostor->release();
  jeep->release();
  carrier->removeChild(spawner);
  spawner->release();
  carrier->release();
  otherTemplate->release();
  spawnerTemplate->release();
}

// A game that records the players it takes out of vehicles and puts into
// them, and moves them as its own entry and exit do.
class VehicleGame final : public tes2::test::StubGame {
 public:
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  tes2::IBase* queryInterface(tes2::InterfaceId) override { return nullptr; }
  bool enterVehicle(world::IPlayer* player, world::IObject* vehicle, int32_t, bool) override {
    calls.push_back("enter");
    return player->setVehicle(vehicle, 0);
  }
  bool exitVehicle(world::IPlayer* player, world::IObject*) override {
    calls.push_back("exit");
    return player->setVehicle(static_cast<KsPlayer*>(player)->getDefaultVehicle(), 0);
  }
  std::vector<std::string> calls;
};

// AI.addBot with an object's name: the game's exit and entry put the player
// into the vehicle; an object that is no vehicle place is refused with the
// player left in his soldier.
TEST_F(AIWorldTest, ABotGivenAVehicleGetsInThroughTheGamesExitAndEntry) {
  AISettings settings;
  settings.setMaxNBots(4);
  BotManager bots{nullptr, [](int32_t index) { return std::make_unique<Bot>(index); }};
  VehicleGame game;
  world::IGame* previousGame = world::g_game;
  world::g_game = &game;
  AITemplate aiTemplate("unit");
  world::IObject* house = box({20, 0, 0}, &aiTemplate);
  auto* soldier = new Controlled();  // a soldier is a place of its own
  auto* jeep = new Controlled();
  auto* tank = new Controlled();
  for (world::IObject* o : {static_cast<world::IObject*>(soldier), static_cast<world::IObject*>(jeep),
                            static_cast<world::IObject*>(tank)}) {
    AIObjectAdapter* adapter = aiTemplate.createAIObject(0, o);
    o->setComponent(world::CIAiObject, static_cast<AIComponent*>(adapter));
    adapter->release();
  }
  auto* player = new KsPlayer();
  player->setId(1);
  player->setDefaultVehicle(soldier);
  player->setVehicle(soldier, 0);

  EXPECT_FALSE(bots.addBot({player, 1, nullptr, nullptr, house}));
  EXPECT_TRUE(game.calls.empty());
  EXPECT_EQ(player->getVehicle(), soldier) << "still in his soldier";
  EXPECT_EQ(bots.getBotCount(), 0u);

  ASSERT_TRUE(bots.addBot({player, 1, nullptr, nullptr, jeep}));
  EXPECT_EQ(game.calls, std::vector<std::string>{"enter"}) << "on foot: no exit first";
  EXPECT_EQ(player->getVehicle(), jeep);

  // A player in another vehicle leaves it first.
  auto* driver = new KsPlayer();
  driver->setId(2);
  driver->setDefaultVehicle(soldier);
  driver->setVehicle(tank, 0);
  game.calls.clear();
  ASSERT_TRUE(bots.addBot({driver, 2, nullptr, nullptr, jeep}));
  EXPECT_EQ(game.calls, (std::vector<std::string>{"exit", "enter"}));
  EXPECT_EQ(driver->getVehicle(), jeep);

  bots.reset();
  player->release();
  driver->release();
  tank->release();
  jeep->release();
  house->release();
  soldier->release();
  world::g_game = previousGame;
}

TEST_F(AIWorldTest, WithWantHitAListedSecondaryLetsItsPrimaryPass) {
  AITemplate& wallTemplate = coverTemplate(0.0f);
  world::IObject* wall = box({10, 5, 0}, &wallTemplate);
  AIObjectAdapter* primary = aiObjectOf(wall);
  AITemplate secondaryTemplate("piece");
  secondaryTemplate.secondary = true;
  AIObjectAdapter* secondary = secondaryTemplate.createAIObject(0, nullptr);
  secondary->setPrimary(primary);

  LineHit hit;
  ASSERT_TRUE(aiWorld->isLineBlocked({5, 5, 0}, {15, 5, 0}, nullptr, true, &hit, false));
  EXPECT_EQ(hit.object, wall);
  EXPECT_NEAR(hit.point.x, 8.0f, 1e-3f);
  const AIObjectList ignore{secondary};
  EXPECT_FALSE(aiWorld->isLineBlocked({5, 5, 0}, {15, 5, 0}, &ignore, true, &hit, false));
  // The segment test compares the listed objects themselves.
  EXPECT_TRUE(aiWorld->isLineBlocked({5, 5, 0}, {15, 5, 0}, &ignore, false, nullptr, false));
  const AIObjectList direct{primary};
  EXPECT_FALSE(aiWorld->isLineBlocked({5, 5, 0}, {15, 5, 0}, &direct, false, nullptr, false));
  secondary->setPrimary(nullptr);
  secondary->release();
}

TEST_F(AIWorldTest, BallisticTestRecordsBothSegmentsAndFailsOnTheRidgeOrWithoutSolution) {
  AIWeaponTemplate weaponTemplate(6);
  weaponTemplate.exitVelocity = 10.0f;
  weaponTemplate.gravityFactor = 1.0f;
  AIWeaponObject weapon(nullptr, weaponTemplate);  // at the origin
  aimer->direction = Vec3(2, 0, 0);                 // normalised before use
  aimer->flightTime = 1.0f;
  terrain.groundHeight = -100.0f;

  // From (5, 20, 0): out to (10, 0, 0) and down by half of g.
  EXPECT_TRUE(aiWorld->canHitBallistic(weapon, {5, 20, 0}, {5, 20, 10}, nullptr));
  EXPECT_EQ(aimer->targets, 2);
  EXPECT_FLOAT_EQ(aimer->speed, 10.0f);
  ASSERT_EQ(shapes.lines.size(), 2u);
  for (const auto& line : shapes.lines) {
    EXPECT_EQ(line.colour, 0u);
    EXPECT_FLOAT_EQ(line.lifetime, 10.0f);
  }
  EXPECT_EQ(shapes.lines[0].to, Vec3(10, 0, 0));
  EXPECT_NEAR(shapes.lines[1].to.y, 0.5f * aiWorld->getGravity(), 1e-4f);

  // Ground raised to -5 m meets the drop segment.
  terrain.groundHeight = -5.0f;
  EXPECT_FALSE(aiWorld->canHitBallistic(weapon, {5, 20, 0}, {5, 20, 10}, nullptr));
  terrain.groundHeight = -100.0f;
  aimer->solvable = false;
  EXPECT_FALSE(aiWorld->canHitBallistic(weapon, {5, 20, 0}, {5, 20, 10}, nullptr));
  // A world without aimer answers false.
  AIWorld noAimer;
  aimer->solvable = true;
  EXPECT_FALSE(noAimer.canHitBallistic(weapon, {5, 20, 0}, {5, 20, 10}, nullptr));
}

TEST_F(AIWorldTest, BallisticTestWithTheProgramsAimer) {
  AIWorld real(std::make_unique<Aimer>());
  AIWeaponTemplate weaponTemplate(6);
  weaponTemplate.exitVelocity = 50.0f;
  weaponTemplate.gravityFactor = 1.0f;
  AIWeaponObject weapon(nullptr, weaponTemplate);
  terrain.groundHeight = -100.0f;
  EXPECT_TRUE(real.canHitBallistic(weapon, {5, 20, 0}, {25, 20, 100}, nullptr));
  ASSERT_EQ(shapes.lines.size(), 2u);
  EXPECT_GT(shapes.lines[0].to.y, 10.0f) << "the arc rises over the line";
  EXPECT_FALSE(real.canHitBallistic(weapon, {5, 20, 0}, {25, 20, 400}, nullptr)) << "beyond the weapon's reach";
}

// --- Searches and the game ---

TEST_F(AIWorldTest, SixGridsAndIndexZeroIsFoundByBothSides) {
  EXPECT_EQ(aiWorld->getSideIndexCount(), 3);
  for (int side = 0; side <= 2; ++side) {
    EXPECT_NE(aiWorld->getInformationGrid(side, true), nullptr);
    EXPECT_NE(aiWorld->getInformationGrid(side, false), nullptr);
  }
  EXPECT_EQ(aiWorld->getInformationGrid(3, true), nullptr);
  test::FakeObject shared(Vec3(100, 0, 100));
  test::FakeObject sideTwo(Vec3(100, 0, 101));
  aiWorld->getInformationGrid(0, false)->add(shared.getHandle());
  aiWorld->getInformationGrid(2, false)->add(sideTwo.getHandle());
  for (int side : {1, 2}) {
    InformationList found;
    aiWorld->findInformationInCircle(found, {100, 50, 100}, 10.0f, side, false, nullptr);
    EXPECT_EQ(found.size(), side == 2 ? 2u : 1u);
    EXPECT_EQ(found.front(), shared.getHandle());
  }
  InformationList units;
  aiWorld->findInformationInCircle(units, {100, 0, 100}, 10.0f, 1, true, nullptr);
  EXPECT_TRUE(units.empty());
  aiWorld->getInformationGrid(0, false)->remove(shared.getHandle());
  aiWorld->getInformationGrid(2, false)->remove(sideTwo.getHandle());
}

// The avoidance looks for what may run into a bot among the units (soldiers
// and vehicles) and the other objects, of the bot's side and of no side,
// each once: a vehicle is a unit, and the object grids alone never hold one.
TEST_F(AIWorldTest, TheAvoidanceListsTheUnitsAndObjectsOfTheBotsSideAndOfNoSideOnce) {
  test::FakeObject emptyVehicle(Vec3(100, 0, 100));
  test::FakeObject ownVehicle(Vec3(101, 0, 100));
  test::FakeObject enemyView(Vec3(102, 0, 100));
  test::FakeObject crate(Vec3(100, 0, 101));
  test::FakeObject farVehicle(Vec3(150, 0, 150));
  aiWorld->getInformationGrid(0, true)->add(emptyVehicle.getHandle());
  aiWorld->getInformationGrid(1, true)->add(ownVehicle.getHandle());
  aiWorld->getInformationGrid(2, true)->add(enemyView.getHandle());
  aiWorld->getInformationGrid(0, false)->add(crate.getHandle());
  aiWorld->getInformationGrid(1, true)->add(farVehicle.getHandle());
  Bot bot(0);
  bot.setSide(1);
  InformationList found = {99};
  programAvoidanceScene().listNear(bot, {100, 0, 100}, 10.0f, found);
  std::sort(found.begin(), found.end());
  InformationList expected = {emptyVehicle.getHandle(), ownVehicle.getHandle(), crate.getHandle()};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(found, expected);
  aiWorld->getInformationGrid(0, true)->remove(emptyVehicle.getHandle());
  aiWorld->getInformationGrid(1, true)->remove(ownVehicle.getHandle());
  aiWorld->getInformationGrid(2, true)->remove(enemyView.getHandle());
  aiWorld->getInformationGrid(0, false)->remove(crate.getHandle());
  aiWorld->getInformationGrid(1, true)->remove(farVehicle.getHandle());
}

TEST_F(AIWorldTest, ReservedQueriesOnlyEmptyTheirLists) {
  InformationList list{1, 2, 3};
  aiWorld->reservedQueryA(list, 1, 2);
  EXPECT_TRUE(list.empty());
  list = {4};
  aiWorld->reservedQueryE(list, 1, 2);
  EXPECT_TRUE(list.empty());
  NearbyBot bot;  // no own information: nothing, 0
  list = {7};
  EXPECT_EQ(aiWorld->findUnitsNearBot(list, {}, bot), 0.0f);
  EXPECT_EQ(list, InformationList{7});
}

TEST_F(AIWorldTest, ControlPointInRectAndQueuedRequests) {
  world::IObject* a = box({50, 0, 50});
  world::IObject* b = box({-50, 0, -50});
  world.manager()->addControlPoint(a);
  world.manager()->addControlPoint(b);
  EXPECT_EQ(aiWorld->findControlPointInRect({-60, -60}, {-50, -50}), 1);
  EXPECT_EQ(aiWorld->findControlPointInRect({40, 40}, {45, 45}), 0);
  EXPECT_EQ(aiWorld->findControlPointInRect({0, 0}, {10, 10}), -1);

  RecordingAIMain main;
  world::IAIMain* previous = world::g_aiMain;
  world::g_aiMain = &main;
  aiWorld->queueAIRequest({1, 2, 3}, 7, 9);
  world::g_aiMain = previous;
  ASSERT_EQ(main.queued.size(), 1u);
  EXPECT_EQ(main.queued[0].position, Vec3(1, 2, 3));
  EXPECT_EQ(main.queued[0].a, 7u);
  EXPECT_EQ(main.queued[0].b, 9u);
}

TEST_F(AIWorldTest, GeometrySearchDoesNotEnterAVehicleBelowTheStart) {
  world::test::FakeTemplate vehicleTemplate("tank", world::CLSID_PlayerControlObjectTemplate);
  world::IObject* root = new world::PlayerObject();
  world::IObject* vehicle = vehicleTemplate.createObject();
  world::IObject* inside = withGeometry(new world::PlayerObject());
  vehicle->addChild(inside);
  root->addChild(vehicle);
  EXPECT_EQ(aiWorld->findGeometryInSubtree(root), nullptr);
  world::IObject* plain = withGeometry(new world::PlayerObject());
  root->addChild(plain);
  EXPECT_EQ(aiWorld->findGeometryInSubtree(root), plain->getComponent(world::CIGeometry, tes2::geom::IID_IGeometry));
  // The start's own geometry comes first, vehicle or not.
  EXPECT_EQ(aiWorld->findGeometryInSubtree(inside), inside->getComponent(world::CIGeometry, tes2::geom::IID_IGeometry));
  // The object manager takes the tree down with the world.
}

TEST_F(AIWorldTest, RandomPicksRoundOrTruncate) {
  EXPECT_EQ(truncatedPick(0.999f, 2), 0);
  EXPECT_EQ(truncatedPick(1.0f, 2), 1);
  EXPECT_EQ(roundedPick(0.49f, 2), 0);
  EXPECT_EQ(roundedPick(0.51f, 2), 1);
  EXPECT_EQ(roundedPick(0.7f, 1), 0);
  orka::tes2::sharedRandom().setSeed(12345);
  int ones = 0, truncatedOnes = 0;
  for (int i = 0; i < 10000; ++i) {
    const float u = aiRandomUnit();
    ASSERT_GT(u, 0.0f);
    ASSERT_LE(u, 1.0f);
    ones += roundedPick(u, 2);
    truncatedOnes += truncatedPick(u, 2);
  }
  EXPECT_NEAR(ones, 5000, 250);
  EXPECT_EQ(truncatedOnes, 0);
}

TEST_F(AIWorldTest, TerrainAnswersComeFromTheCurrentTerrain) {
  EXPECT_FLOAT_EQ(aiWorld->getHeight(0, 0), 10.0f);
  EXPECT_FLOAT_EQ(aiWorld->getHeight(5, 0), 0.0f);
  EXPECT_FLOAT_EQ(aiWorld->getSlope(5, 0), 0.0f);
  tes2::geom::NullTerrain null;
  tes2::geom::gTerrain = &null;
  EXPECT_FLOAT_EQ(aiWorld->getHeight(5, 0), tes2::geom::c_nullTerrainHeight);
  tes2::geom::gTerrain = &terrain;
}

// --- Parts ---

TEST(AIObjectKindParts, YawLimitsAndBehind) {
  AIControlInfoPlugIn plugIn;
  test::StandInObject object;
  ControlInfoObjectPart part(object, plugIn);
  const float pi = std::numbers::pi_v<float>;
  const Vec3 directions[] = {{0, 0, 1}, {1, 0, 0}, {-1, 0, 0}, {0, 0, -1}, {0.6f, 0, -0.8f}};
  for (const Vec3& d : directions) EXPECT_TRUE(part.isDirectionWithinYawLimits(d));
  plugIn.cameraRelativeMaxRotation.x = 3.14f;
  bool allPass = true;
  for (const Vec3& d : directions) allPass = allPass && part.isDirectionWithinYawLimits(d);
  EXPECT_FALSE(allPass);
  plugIn.cameraRelativeMinRotation.x = -3.0f;
  plugIn.cameraRelativeMaxRotation.x = 3.0f;
  EXPECT_FALSE(part.isDirectionWithinYawLimits({0, 0, -1}));
  EXPECT_TRUE(part.isDirectionWithinYawLimits({0, 0, 1}));
  EXPECT_TRUE(part.isDirectionWithinRotationLimits({0, 0, 1}));
  (void)pi;
}

TEST(AIObjectKindParts, WeaponSlotsOfInputs) {
  struct Case {
    int32_t activate, fire, slot;
  };
  for (const Case& c : {Case{52, 8, 0}, Case{52, 9, 1}, Case{13, 8, -1}, Case{14, 0, 0}, Case{21, 0, 7}, Case{22, 0, -1}})
    EXPECT_EQ(ArmamentObjectPart::weaponSlotOfInput(c.activate, c.fire), c.slot) << c.activate << "/" << c.fire;
}

TEST(AIObjectKindParts, ASoldierWithoutWeaponNumberReportsNone) {
  world::test::WorldEnvironment environment;
  soldierPool().create();
  auto* soldierTemplate = new KsSoldierTemplate();
  KsSoldierImpl* soldier = soldierObjectOf(soldierTemplate->createObject());
  ASSERT_NE(soldier, nullptr);
  test::StandInObject object;
  object.setWorldObject(soldier);
  AIArmamentPlugIn armament;
  ArmamentObjectPart part(object, armament);
  // The soldier's items are numbered from 1, as the selection keys take them;
  // the slot is the item's number - 1 (the rifle, item 2, is in slot 1).
  for (const auto& [item, slot] :
       {std::pair{-1, -1}, std::pair{0, -1}, std::pair{1, 0}, std::pair{2, 1}, std::pair{3, 2}}) {
    soldier->activeItem = item;
    EXPECT_EQ(part.getCurrentWeaponIndex(), slot) << "item " << item;
  }
  object.setWorldObject(nullptr);
  soldier->destroy();
  soldierTemplate->release();
  soldierPool().release();
}

// The soldier plans wait for the pose they asked for: the adapter must read it
// off the game's soldier, and only there.
TEST(AIObjectKindParts, ThePoseIsTheSoldiersStanceAndNoneElsewhere) {
  world::test::WorldEnvironment environment;
  soldierPool().create();
  auto* soldierTemplate = new KsSoldierTemplate();
  KsSoldierImpl* soldier = soldierObjectOf(soldierTemplate->createObject());
  ASSERT_NE(soldier, nullptr);
  world::test::FakeTemplate vehicleTemplate("tank", world::CLSID_PlayerControlObjectTemplate);
  world::IObject* vehicle = vehicleTemplate.createObject();
  AIObjectAdapter object;
  EXPECT_EQ(object.getPose(), AIObjectAdapter::c_poseNone);
  object.setWorldObject(soldier);
  EXPECT_EQ(object.getPose(), AIObjectAdapter::c_poseStanding);
  object.setWorldObject(vehicle);
  EXPECT_EQ(object.getPose(), AIObjectAdapter::c_poseNone);
  object.setWorldObject(nullptr);
  vehicle->release();
  soldier->destroy();
  soldierTemplate->release();
  soldierPool().release();
}

// A soldier links no object of its own: it is manned while a player is in it.
// Unmanned, the fire parts would find no crew to shoot and the strategic AI
// no enemy to count.
TEST(AIObjectKindParts, ASoldierIsMannedWhileAPlayerIsInIt) {
  world::test::WorldEnvironment environment;
  soldierPool().create();
  auto* soldierTemplate = new KsSoldierTemplate();
  KsSoldierImpl* soldier = soldierObjectOf(soldierTemplate->createObject());
  ASSERT_NE(soldier, nullptr);
  test::StandInObject object;
  object.setWorldObject(soldier);
  UnitObjectPart unit(object);
  EXPECT_FALSE(unit.getControlLinkFlag());
  auto* player = new KsPlayer();
  auto* control = static_cast<world::IPlayerControlObject*>(soldier->queryInterface(world::IID_IPlayerControlObject));
  ASSERT_NE(control, nullptr);
  control->setPlayer(player, true);
  EXPECT_TRUE(unit.getControlLinkFlag());
  EXPECT_EQ(unit.getLinkedAIObject(), nullptr) << "and it links nothing";
  control->removePlayer(false);
  EXPECT_FALSE(unit.getControlLinkFlag());
  object.setWorldObject(nullptr);
  soldier->destroy();
  player->release();
  soldierTemplate->release();
  soldierPool().release();
}

// The strategic AI counts a unit while the nearest place at or above its
// object has someone in it: a jeep's part asks the jeep, a soldier himself.
TEST(AIObjectKindParts, TheControlObjectFlagIsTheNearestPlaceAboveWhileSomeoneIsInIt) {
  world::test::WorldEnvironment environment;
  soldierPool().create();
  playerControlObjectPool().create();
  auto* jeepTemplate = new PlayerControlObjectTemplate();
  world::IObject* jeep = jeepTemplate->createObject();
  world::IObject* part = new world::PlayerObject();
  jeep->addChild(part);
  auto* soldierTemplate = new KsSoldierTemplate();
  KsSoldierImpl* soldier = soldierObjectOf(soldierTemplate->createObject());
  ASSERT_NE(soldier, nullptr);
  world::IObject* crate = new world::PlayerObject();
  AIObjectAdapter ofJeep, ofPart, ofSoldier, ofCrate, ofNothing;
  ofJeep.setWorldObject(jeep);
  ofPart.setWorldObject(part);
  ofSoldier.setWorldObject(soldier);
  ofCrate.setWorldObject(crate);
  auto* jeepControl = static_cast<world::IPlayerControlObject*>(jeep->queryInterface(world::IID_IPlayerControlObject));
  auto* soldierControl =
      static_cast<world::IPlayerControlObject*>(soldier->queryInterface(world::IID_IPlayerControlObject));
  ASSERT_NE(jeepControl, nullptr);
  ASSERT_NE(soldierControl, nullptr);
  for (AIObjectAdapter* o : {&ofJeep, &ofPart, &ofSoldier, &ofCrate, &ofNothing}) EXPECT_FALSE(o->getControlObjectFlag());

  auto* driver = new KsPlayer();
  jeepControl->setPlayer(driver, true);
  EXPECT_TRUE(ofJeep.getControlObjectFlag());
  EXPECT_TRUE(ofPart.getControlObjectFlag()) << "the part answers with the jeep above it";
  EXPECT_FALSE(ofSoldier.getControlObjectFlag());
  auto* walker = new KsPlayer();
  soldierControl->setPlayer(walker, true);
  EXPECT_TRUE(ofSoldier.getControlObjectFlag());
  EXPECT_FALSE(ofCrate.getControlObjectFlag()) << "no place at or above the crate";
  jeepControl->removePlayer(false);
  EXPECT_FALSE(ofPart.getControlObjectFlag());
  soldierControl->removePlayer(false);
  EXPECT_FALSE(ofSoldier.getControlObjectFlag());

  for (AIObjectAdapter* o : {&ofJeep, &ofPart, &ofSoldier, &ofCrate}) o->setWorldObject(nullptr);
  crate->release();
  jeep->removeChild(part);
  part->release();
  jeep->destroy();
  soldier->destroy();
  driver->release();
  walker->release();
  jeepTemplate->release();
  soldierTemplate->release();
  playerControlObjectPool().release();
  soldierPool().release();
}

TEST(AIObjectKindParts, CurrentWeaponOfAVehicleAndSoundRadius) {
  world::test::WorldEnvironment environment;
  world::test::FakeTemplate vehicleTemplate("tank", world::CLSID_PlayerControlObjectTemplate);
  world::IObject* vehicle = vehicleTemplate.createObject();
  test::StandInObject object;
  object.setWorldObject(vehicle);
  AIArmamentPlugIn armament;
  ArmamentObjectPart part(object, armament);
  EXPECT_EQ(part.getCurrentWeaponIndex(), -1);
  AIWeaponTemplate second(6);
  second.weaponActivate = 16;  // slot 2
  AIWeaponObject weapon(nullptr, second);
  ASSERT_TRUE(part.placeWeapon(&weapon));
  part.selectSlot(0);
  EXPECT_EQ(part.getCurrentWeaponIndex(), 2);
  part.selectSlot(2);
  EXPECT_EQ(part.getCurrentWeaponIndex(), 2);
  part.clearSlots();
  object.setWorldObject(nullptr);
  vehicle->release();

  AIMobilePlugIn mobile;
  mobile.maxSpeed = 20.0f;
  MobileObjectPart mobilePart(object, mobile);
  EXPECT_FLOAT_EQ(mobilePart.getSoundSphereRadius(), 10.0f);  // at rest, without a node
  EXPECT_FLOAT_EQ(mobilePart.getSoundSphereRadiusAt(10.0f), 55.0f);
  EXPECT_FLOAT_EQ(mobilePart.getSoundSphereRadiusAt(25.0f), 100.0f);
}

// --- Weapons and information parts ---

TEST(AIWeaponObjects, AmmunitionCarriesTheFraction) {
  AIWeaponTemplate weaponTemplate(6);
  weaponTemplate.takeWeaponValues(0, 0, 0, -1, 3, 3);
  AIWeaponObject weapon(nullptr, weaponTemplate);
  EXPECT_EQ(weapon.addAmmunition(0.5f), 1);
  EXPECT_FLOAT_EQ(weapon.getAmmunitionCarry(), 0.5f);
  EXPECT_EQ(weapon.addAmmunition(0.5f), 2);
  EXPECT_FLOAT_EQ(weapon.getAmmunitionCarry(), 0.0f);
}

TEST(AIWeaponObjects, DeviationFromSkillAndAimTime) {
  test::FakeClock clock;
  clock.time = 100.0f;
  AIWeaponTemplate weaponTemplate(6);
  weaponTemplate.deviation = 4.0f;
  AIWeaponObject weapon(nullptr, weaponTemplate);
  EXPECT_FLOAT_EQ(weapon.setDeviation(1.0f, 100.0f, 2.0f), 0.25f * 2.0f);
  EXPECT_FLOAT_EQ(weapon.setDeviation(1.0f, 0.0f, 2.0f), 0.25f * 2.0f);
  EXPECT_FLOAT_EQ(weapon.setDeviation(0.0f, 100.0f, 2.0f), 1.25f * 4.0f + 2.0f);
  EXPECT_FLOAT_EQ(weapon.getLastUseTime(), -1.0f);
  weapon.markUsed();
  EXPECT_FLOAT_EQ(weapon.getLastUseTime(), 100.0f);
}

TEST(AIInformationParts, UnarmoredSnapshotAndPrediction) {
  buildCurveTables();
  makeHandleTable();
  test::FakeClock clock;
  clock.time = 5.0f;
  AIPhysicalPlugIn physical;
  test::StandInObject object;
  object.setPart(new PhysicalObjectPart(object, physical));
  PhysicalSnapshotPart snapshot(&object.information());
  tes2::Vec3 contact;
  EXPECT_FLOAT_EQ(snapshot.getCondition(), 0.0f);
  EXPECT_FLOAT_EQ(snapshot.getHitPointRatio(), 0.0f);
  EXPECT_FALSE(snapshot.getBlocked(contact));
  snapshot.update(5.0f);
  // At rest and with no Mobile part it cannot move: blocked, the contact left alone.
  contact = {1, 2, 3};
  EXPECT_TRUE(snapshot.getBlocked(contact));
  EXPECT_EQ(contact, tes2::Vec3(0, 0, 0)) << "the stored contact point, never written at rest";
  EXPECT_FLOAT_EQ(snapshot.getFullHitPoints(), 1000000.0f);
  EXPECT_FLOAT_EQ(snapshot.getCondition(), 0.5f + 0.5f * curveLookupLinear(0.0f));
  EXPECT_FLOAT_EQ(snapshot.getCondition(), 0.5f);

  MobileSnapshotPart mobile(&object.information());
  mobile.update(5.0f);
  EXPECT_EQ(mobile.predictPosition(mobile.getSnapshotTime()), object.information().getPosition());

  // Full ammunition (no armament part: ratio 1) and full health: factor 1.
  UnitInformationPart unit(&object.information());
  EXPECT_FLOAT_EQ(unit.computeAmmunitionRatio(6.0f), 1.0f);
  EXPECT_FLOAT_EQ(0.25f + 0.5f * curveLookupLinear(1.0f) + 0.25f * curveLookupLinear(1.0f), 1.0f);
}

TEST(AIInformationParts, TheStrengthTypeComesFromThePhysicalPlugIn) {
  makeHandleTable();
  AIPhysicalPlugIn physical;
  physical.strengthType = CSTHeavyArmour;
  test::StandInObject object;
  EXPECT_EQ(strengthTypeOf(object.information()), 0) << "no physical part";
  object.setPart(new PhysicalObjectPart(object, physical));
  for (bool ownSide : {false, true}) {
    object.setTypes(0);
    FullInformation& information = object.information();
    ASSERT_TRUE(information.addPart(object.getPart(1)->createInformationPart(object.getHandle(), ownSide)));
    EXPECT_EQ(strengthTypeOf(information), CSTHeavyArmour) << ownSide;
  }
}

// Collision geometry for the tests: a flat plane at a height with one
// material for segment tests, and the vertices, faces and box a mesh reports.
class MeshDouble final : public tes2::RefCounted<tes2::geom::IGeometry, tes2::geom::ICollisionGeometry,
                                                 tes2::geom::ICollisionMesh> {
 public:
  MeshDouble(float height, int32_t material, std::vector<Vec3> corners = {Vec3()},
             std::vector<tes2::geom::CollisionMeshFace> faces = {})
      : m_height(height), m_material(material), m_faces(std::move(faces)) {
    for (const Vec3& corner : corners) m_vertices.push_back({corner, 0});
  }
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    if (iid == tes2::geom::IID_ICollisionGeometry) return static_cast<tes2::geom::ICollisionGeometry*>(this);
    if (iid == tes2::geom::IID_ICollisionMesh) return static_cast<tes2::geom::ICollisionMesh*>(this);
    return iid == tes2::IID_IBase || iid == tes2::geom::IID_IGeometry ? static_cast<tes2::geom::IGeometry*>(this)
                                                                      : nullptr;
  }
  tes2::geom::IGeometryTemplate* getTemplate() override { return nullptr; }
  const tes2::BoundingBox& getBoundingBox() const override { return box; }
  float getRadius() const override { return 1.0f; }
  void setTransform(const tes2::Mat4*) override {}
  void updateBrightness(float, float) override {}
  bool intersectLine(bool, const tes2::Mat4&, const Vec3& start, const Vec3& d, Vec3& normal, Vec3& point, float&,
                     float&, float&, int32_t* material) override {
    const Vec3 end = start + d;
    if ((start.y - m_height) * (end.y - m_height) > 0.0f || d.y == 0.0f) return false;
    point = start + d * ((m_height - start.y) / d.y);
    normal = Vec3(0, 1, 0);
    if (material) *material = m_material;
    return true;
  }
  void setLod(int32_t) override {}
  int32_t getLod() override { return 0; }
  int32_t getLodCount() override { return 0; }
  int32_t getVertexCount() override { return int32_t(m_vertices.size()); }
  const tes2::geom::CollisionVertex* getVertices() override { return m_vertices.data(); }
  int32_t getFaceCount() override { return int32_t(m_faces.size()); }
  const tes2::geom::CollisionMeshFace* getFaces() override { return m_faces.data(); }

  tes2::BoundingBox box;

 private:
  float m_height;
  int32_t m_material;
  std::vector<tes2::geom::CollisionVertex> m_vertices;
  std::vector<tes2::geom::CollisionMeshFace> m_faces;
};

world::IObject* withPlane(world::IObject* object, float height, int32_t material = 0) {
  auto* geometry = new MeshDouble(height, material);
  object->setComponent(world::CIGeometry, static_cast<tes2::geom::IGeometry*>(geometry));
  geometry->release();
  return object;
}

// What a bot may stand on around its object: the objects without a Mobile
// part that reach its point, the units and the other objects of its side, then
// of no side; the enemy's view, a vehicle and what lies beyond are left out.
TEST_F(AIWorldTest, TheBotsNearbyObjectsAreTheStandingOnesOfItsSideAndOfNoSide) {
  struct MovingPart final : InformationPart {
    int getIndex() const override { return 2; }
  };
  test::FakeObject self(Vec3(100, 0, 100));
  self.information().addPart(new PhysicalLivePart(&self.information()));
  test::FakeObject bridge(Vec3(104, 0, 100)), ownHouse(Vec3(100, 0, 103)), ownWall(Vec3(97, 0, 100));
  test::FakeObject enemyView(Vec3(101, 0, 101)), vehicle(Vec3(99, 0, 99)), farHouse(Vec3(150, 0, 150));
  for (test::FakeObject* o : {&bridge, &ownHouse, &ownWall, &enemyView, &vehicle, &farHouse})
    o->information().addPart(new test::RadiusPart(5.0f));
  vehicle.information().addPart(new MovingPart());
  const std::pair<test::FakeObject*, std::pair<int, bool>> placed[] = {
      {&bridge, {0, false}},    {&ownHouse, {1, false}}, {&ownWall, {1, true}},
      {&enemyView, {2, false}}, {&vehicle, {0, true}},   {&farHouse, {1, false}}};
  for (const auto& [o, grid] : placed) aiWorld->getInformationGrid(grid.first, grid.second)->add(o->getHandle());
  Bot bot(0);
  bot.setSide(1);
  bot.setEquipment(self.getHandle());
  std::vector<AIObjectHandle> nearby = {99};
  bot.collectNearbyObjects(nearby);
  EXPECT_EQ(nearby, (std::vector<AIObjectHandle>{ownWall.getHandle(), ownHouse.getHandle(), bridge.getHandle()}));
  EXPECT_EQ(bot.getNearbyObjects(), nearby);
  // Without its object the bot finds nothing.
  bot.setEquipment(c_noAIObjectHandle);
  bot.collectNearbyObjects(nearby);
  EXPECT_TRUE(nearby.empty());
  for (const auto& [o, grid] : placed) aiWorld->getInformationGrid(grid.first, grid.second)->remove(o->getHandle());
}

TEST_F(AIWorldTest, GroundBelowABridge) {
  // The bot: 2 m across, standing at 3 m over x = 5 where the ridge is not.
  test::FakeObject self(Vec3(5, 3, 0));
  self.information().addPart(new test::RadiusPart(2.0f));
  NearbyBot bot;
  bot.setEquipment(self.getHandle());
  test::StandInObject bridge;
  world::IObject* deck = withPlane(new world::PlayerObject(), 3.0f);
  bridge.setWorldObject(deck);
  bot.nearby = {bridge.getHandle()};

  struct Case {
    float ground;
    int32_t material;
    bool soldier;
    bool onBridge;
    float height;
  };
  const Case cases[] = {{0.0f, 0, false, true, 3.0f},   {3.0f, 0, false, true, 3.0f},
                        {4.0f, 0, false, false, 4.0f},  {0.0f, 110, false, false, 0.0f},
                        {0.0f, 110, true, true, 3.0f}};
  for (const Case& c : cases) {
    terrain.groundHeight = c.ground;
    withPlane(deck, 3.0f, c.material);
    self.setTypes(c.soldier ? 1u << ITSoldier : 0u);
    self.information().addPart(new test::RadiusPart(2.0f));
    float height = -1.0f, radius = 0.0f;
    Vec3 normal;
    EXPECT_EQ(aiWorld->getGroundBelow(bot, 5, 0, height, normal, radius), c.onBridge) << c.ground << "/" << c.material;
    EXPECT_FLOAT_EQ(height, c.height);
    EXPECT_FLOAT_EQ(radius, 2.0f);
  }
  bridge.setWorldObject(nullptr);
  deck->release();
}

TEST_F(AIWorldTest, RandomPointsOnTwoCandidatesAndTheFallback) {
  world::IObject* root = new world::PlayerObject();
  world::IObject* left = withPlane(new world::PlayerObject(), 0.0f);
  world::IObject* right = withPlane(new world::PlayerObject(), 0.0f);
  root->addChild(left);
  root->addChild(right);
  left->setRelativePosition({-10, 0, 0});
  right->setRelativePosition({10, 0, 0});
  root->setPosition({});
  test::FakeObject aiObject(Vec3(1, 2, 3));
  Vec3 worldPoint, localPoint;
  // Nothing with collision data: the AI object's position.
  aiWorld->randomPointOnObject(worldPoint, localPoint, aiObject);
  EXPECT_EQ(worldPoint, Vec3(1, 2, 3));
  EXPECT_EQ(localPoint, Vec3());

  aiObject.setWorldObject(root);
  orka::tes2::sharedRandom().setSeed(777);
  int onRight = 0;
  for (int i = 0; i < 10000; ++i) {
    aiWorld->randomPointOnObject(worldPoint, localPoint, aiObject);
    ASSERT_EQ(std::fabs(worldPoint.x), 10.0f);
    onRight += worldPoint.x > 0.0f;
  }
  EXPECT_NEAR(onRight, 5000, 250);
  aiObject.setWorldObject(nullptr);
}

TEST(AIWorldRadius, EnemySearchAroundAirAndGroundUnits) {
  makeHandleTable();
  test::StandInObject air(1u << ITAir);
  test::StandInObject ground(1u << ITGround);
  EXPECT_FLOAT_EQ(AIWorld::enemySearchRadius(air.information(), -1.0f), 600.0f);
  EXPECT_FLOAT_EQ(AIWorld::enemySearchRadius(ground.information(), -1.0f), 75.0f);
  EXPECT_FLOAT_EQ(AIWorld::enemySearchRadius(air.information(), 0.0f), 0.0f);
  EXPECT_FLOAT_EQ(AIWorld::enemySearchRadius(ground.information(), 120.0f), 120.0f);
}

// A weapon whose ammunition the test sets.
class LoadedWeapon final : public AIWeaponData {
 public:
  LoadedWeapon(AIWeaponTemplate& weaponTemplate, int32_t ammunition)
      : AIWeaponData(nullptr, weaponTemplate), ammunition(ammunition) {}
  bool isLive() const override { return true; }
  int32_t getAmmunition() const override { return ammunition; }
  int32_t ammunition;
};

TEST(AIObjectKindParts, UnitStrengthsComeFromLoadedWeaponsThatDoNotHeal) {
  AITemplate unitTemplate("tank");
  for (AITemplatePlugIn* plugIn : std::initializer_list<AITemplatePlugIn*>{new AIUnitPlugIn(), new AIArmamentPlugIn()}) {
    unitTemplate.addPlugIn(plugIn);
    plugIn->release();
  }
  AIObjectAdapter* tank = unitTemplate.createAIObject(0, nullptr);
  auto* armament = dynamic_cast<ArmamentObjectPart*>(tank->getPart(AITemplate::c_armament));
  auto* unit = dynamic_cast<UnitObjectPart*>(tank->getPart(AITemplate::c_unit));
  ASSERT_TRUE(armament && unit);

  AIWeaponTemplate gun(6), empty(6), medkit(6);
  gun.weaponActivate = 14;
  empty.weaponActivate = 15;
  medkit.weaponActivate = 16;
  medkit.healing = true;
  gun.setStrength(CSTInfantry, 3);
  gun.setStrength(CSTLightArmour, 1);
  empty.setStrength(CSTLightArmour, 9);
  medkit.setStrength(CSTInfantry, 7);
  LoadedWeapon a(gun, 5), b(empty, 0), c(medkit, 2);
  for (AIWeaponData* weapon : {static_cast<AIWeaponData*>(&a), static_cast<AIWeaponData*>(&b),
                               static_cast<AIWeaponData*>(&c)})
    ASSERT_TRUE(armament->placeWeapon(weapon));
  armament->updateUnitStrengths();
  EXPECT_EQ(unit->battleStrengths[CSTInfantry], 3);
  EXPECT_EQ(unit->battleStrengths[CSTLightArmour], 1);
  EXPECT_EQ(unit->battleStrengths[CSTAir], 0);
  b.ammunition = 4;
  armament->updateUnitStrengths();
  EXPECT_EQ(unit->battleStrengths[CSTLightArmour], 9);

  // The weapon used last, and none before any use.
  EXPECT_EQ(armament->getLastUsedWeapon(), nullptr);
  test::FakeClock clock;
  clock.time = 3.0f;
  b.markUsed();
  clock.time = 4.0f;
  a.markUsed();
  EXPECT_EQ(armament->getLastUsedWeapon(), &a);
  armament->clearSlots();
  tank->release();
}

TEST(AIObjectKindParts, MobilePartsLeaveNoPortalListenerBehind) {
  world::test::WorldEnvironment environment;
  auto* portals = new world::PortalManager();
  world::IPortalManager* previous = world::g_portalManager;
  world::g_portalManager = portals;
  world::IObject* passer = new world::PlayerObject();
  portals->registerPasser(passer, Vec3());
  test::StandInObject object;
  object.setWorldObject(passer);
  AIMobilePlugIn plugIn;
  for (int i = 0; i < 1000; ++i) {
    auto* part = new MobileObjectPart(object, plugIn);
    part->update();
    part->update();
    ASSERT_TRUE(part->isPortalListenerRegistered());
    delete part;
  }
  // A stale listener would be called here and trip the address checks.
  world::PortalPasser* component = world::portalPasserOf(passer);
  ASSERT_NE(component, nullptr);
  component->listeners().dispatch(world::PortalEvent(world::PEKEntered, passer, nullptr, 7));

  MobileObjectPart live(object, plugIn);
  live.update();
  component->listeners().dispatch(world::PortalEvent(world::PEKEntered, passer, nullptr, 7));
  EXPECT_EQ(live.getPortalCell(), 7);
  component->listeners().dispatch(world::PortalEvent(world::PEKLeft, passer, nullptr, 7));
  EXPECT_EQ(live.getPortalCell(), -1);

  object.setWorldObject(nullptr);
  portals->unregisterPasser(passer);
  passer->release();
  world::g_portalManager = previous;
  portals->release();
}

TEST(AIWeaponObjects, TheFirearmsShotsMarkTheUseAndTheListenerGoesWithTheWeaponObject) {
  world::test::WorldEnvironment environment;
  fireArmsPool().create();
  test::FakeClock clock;
  auto* firearmTemplate = new FireArmsTemplate();
  world::IObject* firearm = firearmTemplate->createObject();
  ASSERT_NE(firearm, nullptr);
  AIWeaponTemplate weaponTemplate(6);
  AIWeaponData* data = weaponTemplate.createAIObject(true, firearm);
  ASSERT_NE(data, nullptr);
  firearm->setComponent(world::CIAiWeapon, static_cast<AIComponent*>(data));
  data->release();
  firearm->start();
  auto* fireArms = dynamic_cast<FireArmsImpl*>(firearm);
  ASSERT_NE(fireArms, nullptr);
  ASSERT_EQ(fireArms->getFireListeners().size(), 1u);
  EXPECT_TRUE(weaponTemplate.isFilled());
  // Started again, it still listens once.
  data->start();
  EXPECT_EQ(fireArms->getFireListeners().size(), 1u);
  EXPECT_FLOAT_EQ(data->getLastUseTime(), -1.0f);
  clock.time = 12.0f;
  fireArms->getFireListeners()[0]->onFire(firearm);  // what the firearm does at each shot
  EXPECT_FLOAT_EQ(data->getLastUseTime(), 12.0f);
  firearm->release();
  firearmTemplate->release();
  fireArmsPool().release();
}
}  // namespace orka::ks::ai::aiworld_test

namespace orka::ks::ai::aiworld_test {

// A jeep with a loaded gun and an empty one, each with its AI weapon data.
class ArmedVehicleTest : public ::testing::Test {
 protected:
  ArmedVehicleTest() {
    playerControlObjectPool().create();
    fireArmsPool().create();
    m_jeepTemplate = new PlayerControlObjectTemplate();
    jeep = m_jeepTemplate->createObject();
    control = static_cast<world::IPlayerControlObject*>(jeep->queryInterface(world::IID_IPlayerControlObject));
    gunAI.weaponActivate = 14;
    gunAI.setStrength(CSTInfantry, 3);
    emptyAI.weaponActivate = 15;
    emptyAI.setStrength(CSTLightArmour, 9);
    m_emptyTemplate->magSize = 0;
    m_emptyTemplate->numOfMag = 0;
    gun = arm(m_gunTemplate, gunAI);
    empty = arm(m_emptyTemplate, emptyAI);
  }
  ~ArmedVehicleTest() override {
    jeep->destroy();
    for (world::IObject* weapon : m_weapons) weapon->release();
    m_jeepTemplate->release();
    m_gunTemplate->release();
    m_emptyTemplate->release();
    fireArmsPool().release();
    playerControlObjectPool().release();
  }
  world::IObject* arm(FireArmsTemplate* firearmTemplate, AIWeaponTemplate& aiTemplate) {
    world::IObject* weapon = firearmTemplate->createObject();
    AIWeaponData* data = aiTemplate.createAIObject(true, weapon);
    weapon->setComponent(world::CIAiWeapon, static_cast<AIComponent*>(data));
    data->release();
    control->addWeapon(weapon);
    m_weapons.push_back(weapon);
    return weapon;
  }
  static AIWeaponData* dataOf(world::IObject* weapon) {
    return static_cast<AIWeaponData*>(static_cast<AIComponent*>(weapon->getComponent(world::CIAiWeapon, world::CIAiWeapon)));
  }

  world::test::WorldEnvironment environment;
  test::FakeClock clock;
  world::IObject* jeep = nullptr;
  world::IPlayerControlObject* control = nullptr;
  AIWeaponTemplate gunAI{6}, emptyAI{6};
  world::IObject* gun = nullptr;
  world::IObject* empty = nullptr;

 private:
  PlayerControlObjectTemplate* m_jeepTemplate = nullptr;
  FireArmsTemplate* m_gunTemplate = new FireArmsTemplate();
  FireArmsTemplate* m_emptyTemplate = new FireArmsTemplate();
  std::vector<world::IObject*> m_weapons;
};

TEST_F(ArmedVehicleTest, UnitPlugInTakesStrengthsAndAmmunitionFromLoadedWeapons) {
  const int32_t loaded = dataOf(gun)->getAmmunition();
  ASSERT_GT(loaded, 0);
  EXPECT_EQ(dataOf(empty)->getAmmunition(), 0);
  AIUnitPlugIn unit;
  unit.setBattleStrength(CSTAir, 5);  // a script's value is replaced
  unit.computeStrength(jeep);
  EXPECT_TRUE(unit.strengthComputed);
  EXPECT_EQ(unit.totalAmmunition, loaded);
  EXPECT_EQ(unit.battleStrength[CSTInfantry], 3);
  EXPECT_EQ(unit.battleStrength[CSTLightArmour], 0);
  EXPECT_EQ(unit.battleStrength[CSTAir], 0);
  // Something that carries no weapons computes nothing.
  AIUnitPlugIn bare;
  world::IObject* rock = new world::PlayerObject();
  bare.computeStrength(rock);
  EXPECT_FALSE(bare.strengthComputed);
}

TEST_F(ArmedVehicleTest, ArmamentPartFillsItsSlotsAndTheUnitsStrengths) {
  AITemplate tankTemplate("jeep");
  for (AITemplatePlugIn* plugIn : std::initializer_list<AITemplatePlugIn*>{new AIUnitPlugIn(), new AIArmamentPlugIn()}) {
    tankTemplate.addPlugIn(plugIn);
    plugIn->release();
  }
  AIObjectAdapter* adapter = tankTemplate.createAIObject(0, jeep);
  adapter->setWorldObject(jeep);
  auto* armament = dynamic_cast<ArmamentObjectPart*>(adapter->getPart(AITemplate::c_armament));
  auto* unit = dynamic_cast<UnitObjectPart*>(adapter->getPart(AITemplate::c_unit));
  ASSERT_TRUE(armament && unit);
  armament->update();
  EXPECT_EQ(armament->getWeapon(0), dataOf(gun));
  EXPECT_EQ(armament->getWeapon(1), dataOf(empty));
  EXPECT_EQ(unit->battleStrengths[CSTInfantry], 3);
  EXPECT_EQ(unit->battleStrengths[CSTLightArmour], 0);
  // A vehicle whose selected slot is empty reports its first occupied one.
  armament->selectSlot(5);
  EXPECT_EQ(armament->getCurrentWeaponIndex(), 0);
  armament->selectSlot(1);
  EXPECT_EQ(armament->getCurrentWeaponIndex(), 1);
  // The best weapon is the loaded one, however strong the empty one is.
  EXPECT_EQ(armament->getBestWeapon(), dataOf(gun));
  emptyAI.setStrength(CSTLightArmour, 0);
  gunAI.healing = true;
  EXPECT_EQ(armament->getBestWeapon(), nullptr) << "a healing weapon is never the best";
  gunAI.healing = false;
  // The manager's weapon value hands each weapon of the side its share of a full load.
  auto* info = dynamic_cast<ArmamentInformationPart*>(
      resolveAIObject(adapter->getInformationHandle(0))->getPart(AITemplate::c_armament));
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->getBestWeapon(), dataOf(gun));
  if (!gunAI.isFilled()) gunAI.takeWeaponValues(0, 0, 0, -1, 3, 3);
  info->setWeaponValueIfSide(0.5f, 1);
  EXPECT_FLOAT_EQ(dataOf(gun)->getAmmunitionCarry(), 0.0f) << "another side's value";
  info->setWeaponValueIfSide(0.5f, 0);
  EXPECT_FLOAT_EQ(dataOf(gun)->getAmmunitionCarry(), 0.5f);
  armament->clearSlots();
  adapter->setWorldObject(nullptr);
  adapter->release();
}

TEST_F(ArmedVehicleTest, SnapshotsCopyTheFirearmAndKeepMagazinesWhenEmpty) {
  AIWeaponData* snapshot = gunAI.createAIObject(false, gun);
  ASSERT_NE(snapshot, nullptr);
  EXPECT_FALSE(snapshot->isLive());
  snapshot->refresh();
  EXPECT_EQ(snapshot->getAmmunition(), dataOf(gun)->getAmmunition());
  EXPECT_EQ(snapshot->getMagazines(), dataOf(gun)->getMagazines());
  const std::vector<int32_t> before = snapshot->getMagazines();
  dynamic_cast<FireArmsImpl*>(gun)->getMagazines().assign(before.size(), 0);
  snapshot->refresh();
  EXPECT_EQ(snapshot->getAmmunition(), 0);
  EXPECT_EQ(snapshot->getMagazines(), before);
  snapshot->release();
}

}  // namespace orka::ks::ai::aiworld_test

namespace orka::ks::ai::aiworld_test {

TEST_F(AIWorldTest, CoverPreparationMeasuresTheObjectAndItsFaces) {
  AITemplate& wallTemplate = coverTemplate(0.0f);
  auto* plugIn = dynamic_cast<AICoverPlugIn*>(wallTemplate.getPlugIn(AITemplate::c_cover));
  plugIn->coverValue = -1.0f;
  world::IObject* wall = new world::PlayerObject();
  // One triangle in a 2 x 2 x 1 box.
  tes2::geom::CollisionMeshFace face;
  face.vertex[1] = 1;
  face.vertex[2] = 2;
  auto* geometry = new MeshDouble(0.0f, 0, {Vec3(0, 0, 0), Vec3(2, 0, 0), Vec3(0, 2, 0)}, {face});
  geometry->box.min = Vec3(0, 0, 0);
  geometry->box.max = Vec3(2, 2, 1);
  wall->setComponent(world::CIGeometry, static_cast<tes2::geom::IGeometry*>(geometry));
  geometry->release();
  test::StandInObject aiObject;
  aiObject.setWorldObject(wall);
  auto* part = dynamic_cast<CoverObjectPart*>(plugIn->createPart(aiObject, wallTemplate));
  ASSERT_NE(part, nullptr);
  part->update();
  EXPECT_TRUE(plugIn->prepared);
  EXPECT_FLOAT_EQ(plugIn->coverHeight, 2.0f);
  EXPECT_FLOAT_EQ(plugIn->coverValue, 4.0f * 100000.0f);  // no armor
  ASSERT_EQ(part->getFaceCount(), 1);
  EXPECT_EQ(part->getFaceVertex(0, 1), Vec3(2, 0, 0));
  EXPECT_EQ(part->getFaceNormal(0), Vec3(0, 0, 1));
  EXPECT_NEAR(part->getFaceCentroid(0).x, 2.0f / 3.0f, 1e-6f);
  EXPECT_NEAR(part->getFacePositiveExtent(0), 2.0f / 3.0f, 1e-5f);
  EXPECT_NEAR(part->getFaceNegativeExtent(0), -4.0f / 3.0f, 1e-5f);
  EXPECT_EQ(part->getFaceNormal(1), Vec3());  // outside the faces
  delete part;
  aiObject.setWorldObject(nullptr);
}

// An object whose geometry's box is 4 wide, 2 high and 6 long, about its origin.
world::IObject* boxedObject(const tes2::Mat4& transform) {
  world::IObject* object = new world::PlayerObject();
  auto* geometry = new MeshDouble(0.0f, 0);
  geometry->box.min = Vec3(-2, 0, -3);
  geometry->box.max = Vec3(2, 2, 3);
  object->setComponent(world::CIGeometry, static_cast<tes2::geom::IGeometry*>(geometry));
  geometry->release();
  object->setTransform(transform);
  return object;
}

tes2::Mat4 placedAt(const Vec3& position, bool quarterTurn) {
  tes2::Mat4 m;
  // A quarter turn about the vertical: right along -z, forward along +x.
  if (quarterTurn)
    m.fromAxesAndPosition({0, 0, -1}, {0, 1, 0}, {1, 0, 0}, position);
  else
    m.fromAxesAndPosition({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, position);
  return m;
}

void expectOutline(const Footprint& outline, const std::vector<tes2::Vec2>& expected, const char* what) {
  ASSERT_EQ(outline.points().size(), expected.size()) << what;
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(outline.points()[i].x, expected[i].x, 1e-4f) << what << " point " << i;
    EXPECT_NEAR(outline.points()[i].y, expected[i].y, 1e-4f) << what << " point " << i;
  }
}

// The box's lowest face, turned a quarter at 100/200: 6 along x and 4 along z.
const std::vector<tes2::Vec2> c_turnedAt100_200 = {{97, 202}, {103, 202}, {103, 198}, {97, 198}};

TEST_F(AIWorldTest, WithoutACoverPlugInTheOutlineIsThePhysicalBoxWhereItStoodAndStaysSo) {
  AIPhysicalPlugIn physical;
  test::StandInObject aiObject;
  {
    CoverInformationPart bare(&aiObject.information());
    EXPECT_TRUE(bare.getOutline().points().empty()) << "no Physical part to take a box from";
  }
  aiObject.setWorldObject(boxedObject(placedAt({100, 0, 200}, true)));
  aiObject.setPart(new PhysicalObjectPart(aiObject, physical));
  CoverInformationPart part(&aiObject.information());
  expectOutline(part.getOutline(), c_turnedAt100_200, "turned");
  // Made once: the object moves on, the outline stays where it was made.
  aiObject.getWorldObject()->setTransform(placedAt({0, 0, 0}, false));
  part.update(1.0f);
  expectOutline(part.getOutline(), c_turnedAt100_200, "after a move");
  aiObject.setWorldObject(nullptr);
}

// Both sides' physical knowledge asks the object's Physical part for its box,
// wherever the side last saw it.
TEST_F(AIWorldTest, ThePhysicalInformationsBoxQueriesComeFromTheObjectsGeometry) {
  AIPhysicalPlugIn physical;
  test::StandInObject aiObject;
  PhysicalLivePart bare(&aiObject.information());
  Vec3 centre(9, 9, 9);
  std::vector<Vec3> points;
  EXPECT_EQ(bare.getBoundingBoxCentre(centre), Vec3(9, 9, 9)) << "without a Physical part out is left";
  EXPECT_FLOAT_EQ(bare.getSamplePoints(points), 0.0f);
  EXPECT_TRUE(points.empty());
  EXPECT_EQ(bare.getWorldObjectValue(), nullptr);

  world::IObject* object = boxedObject(placedAt({100, 0, 200}, true));
  aiObject.setWorldObject(object);
  aiObject.setPart(new PhysicalObjectPart(aiObject, physical));
  PhysicalLivePart live(&aiObject.information());
  PhysicalSnapshotPart snapshot(&aiObject.information());
  for (PhysicalInformationPart* part : {static_cast<PhysicalInformationPart*>(&live),
                                        static_cast<PhysicalInformationPart*>(&snapshot)}) {
    EXPECT_EQ(part->getBoundingBoxCentre(centre), Vec3(0, 1, 0)) << "in the object's frame";
    EXPECT_EQ(centre, Vec3(0, 1, 0));
    points.clear();
    // 6 long and 4 wide: under twice, so the centre alone and the box's
    // radius, its farthest corner (2/2/3) from the object's origin.
    EXPECT_NEAR(part->getSamplePoints(points), std::sqrt(4.0f + 4.0f + 9.0f), 1e-5f);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0], Vec3(0, 1, 0));
    const OrientedBox box = part->getOrientedBox();
    EXPECT_NEAR(box.centre.x, 100.0f, 1e-4f);
    EXPECT_NEAR(box.centre.y, 1.0f, 1e-4f);
    EXPECT_NEAR(box.centre.z, 200.0f, 1e-4f);
    EXPECT_NEAR(box.axes[2].x, 1.0f, 1e-5f) << "forward turned onto x";
    EXPECT_NEAR(box.halfSize.z, 3.0f, 1e-5f);
    EXPECT_EQ(part->getWorldObjectValue(), object);
  }
  aiObject.setWorldObject(nullptr);
}

TEST_F(AIWorldTest, TheCoverPlugInsOutlineFollowsItsObjectAtEachUpdate) {
  AITemplate& wallTemplate = coverTemplate(0.0f);
  auto* plugIn = dynamic_cast<AICoverPlugIn*>(wallTemplate.getPlugIn(AITemplate::c_cover));
  ASSERT_NE(plugIn, nullptr);
  test::StandInObject aiObject(&wallTemplate, 0);
  aiObject.setWorldObject(boxedObject(placedAt({10, 0, 20}, false)));
  auto* cover = dynamic_cast<CoverObjectPart*>(plugIn->createPart(aiObject, wallTemplate));
  ASSERT_NE(cover, nullptr);
  aiObject.setPart(cover);
  CoverInformationPart part(&aiObject.information());
  EXPECT_TRUE(part.getOutline().points().empty()) << "the plug-in is not prepared yet";

  cover->update();
  // The plug-in's own outline: the box's lowest face in the object's frame.
  expectOutline(plugIn->outline, {{-2, -3}, {-2, 3}, {2, 3}, {2, -3}}, "the plug-in's");
  part.update(1.0f);
  expectOutline(part.getOutline(), {{8, 17}, {8, 23}, {12, 23}, {12, 17}}, "where it was prepared");
  aiObject.getWorldObject()->setTransform(placedAt({100, 0, 200}, true));
  part.update(2.0f);
  expectOutline(part.getOutline(), c_turnedAt100_200, "moved and turned");

  // Another object of the template takes the same outline to its own place.
  test::StandInObject other(&wallTemplate, 0);
  other.setWorldObject(boxedObject(placedAt({100, 0, 200}, true)));
  CoverInformationPart otherPart(&other.information());
  expectOutline(otherPart.getOutline(), c_turnedAt100_200, "another object");
  other.setWorldObject(nullptr);
  aiObject.setWorldObject(nullptr);
}

// A level script creates a wall, and with it the wall's shared information,
// before it moves the wall to its place; the move puts the outline there.
TEST_F(AIWorldTest, AWallMovedAfterItsInformationWasMadeTakesItsOutlineAlong) {
  AITemplate& wallTemplate = coverTemplate(0.0f);
  wallTemplate.commonKnowledge = true;
  world::IObject* wall = boxedObject(placedAt({0, 0, 0}, false));
  AIObjectAdapter* adapter = wallTemplate.createAIObject(0, wall);
  ASSERT_NE(adapter, nullptr);
  wall->setComponent(world::CIAiObject, static_cast<AIComponent*>(adapter));
  adapter->release();
  adapter->objectStarted(wall);
  AIObjectInformation* information = resolveAIObject(adapter->getInformationHandle(0));
  ASSERT_NE(information, nullptr);
  auto* part = dynamic_cast<CoverInformationPart*>(information->getPart(1));
  ASSERT_NE(part, nullptr);
  expectOutline(part->getOutline(), {{-2, -3}, {-2, 3}, {2, 3}, {2, -3}}, "where it was made");
  wall->setTransform(placedAt({100, 0, 200}, true));
  adapter->positionChanged();
  expectOutline(part->getOutline(), c_turnedAt100_200, "where it was placed");
}

}  // namespace orka::ks::ai::aiworld_test

namespace orka::ks::ai::aiworld_test {

// Vehicle 3's map lets it stand only where x > 0.
class HalfPlanePathfinding final : public PathfindingMapManager {
 public:
  bool isVehicleUsed(int32_t vehicle) override { return vehicle == 3; }
  bool isPassable(int32_t, const tes2::Vec2& point) override { return point.x > 0.0f; }
};

class HalfPlaneParts final : public AIMainParts {
 public:
  std::unique_ptr<PathfindingMapManager> makePathfinding() override { return std::make_unique<HalfPlanePathfinding>(); }
};

TEST(AIObjectKindParts, MobilePartKeepsItsLastValidPositionWhereTheMapRejects) {
  AIMain aiMain(std::make_unique<HalfPlaneParts>());
  world::IAIMain* previous = world::g_aiMain;
  world::g_aiMain = &aiMain;
  test::FakeObject object(Vec3(5, 0, 5));
  AIMobilePlugIn plugIn;
  plugIn.vehicleNumber = 3;
  MobileObjectPart part(object, plugIn);
  Vec3 last;
  EXPECT_FALSE(part.getLastValidPosition(last));
  EXPECT_EQ(last, Vec3(-1, -1, -1));
  part.positionChanged();
  EXPECT_TRUE(part.getLastValidPosition(last));
  EXPECT_EQ(last, Vec3(5, 0, 5));
  object.position = Vec3(-5, 0, 5);
  part.positionChanged();
  EXPECT_TRUE(part.getLastValidPosition(last));
  EXPECT_EQ(last, Vec3(5, 0, 5));
  // The update takes the position whatever the map says, and says whether it holds.
  part.update();
  EXPECT_FALSE(part.getLastValidPosition(last));
  EXPECT_EQ(last, Vec3(-5, 0, 5));
  // Another vehicle's map is not in use: nothing changes.
  plugIn.vehicleNumber = 4;
  object.position = Vec3(7, 0, 7);
  part.positionChanged();
  part.getLastValidPosition(last);
  EXPECT_EQ(last, Vec3(-5, 0, 5));
  world::g_aiMain = previous;
}

}  // namespace orka::ks::ai::aiworld_test

namespace orka::ks::ai::aiworld_test {

// A server that records what the AI world hands it.
class RecordingServer final : public tes2::RefCounted<tes2::test::StubGame, world::IGameServer> {
 public:
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    if (iid == world::IID_IGameServer) return server ? static_cast<world::IGameServer*>(this) : nullptr;
    return iid == tes2::IID_IBase ? static_cast<world::IGame*>(this) : nullptr;
  }
  void handleProjectileCollision(world::IObject*, world::IObject*, const Vec3&, const Vec3&, const Vec3&, int32_t,
                                 int32_t) override {}
  void reportObjectDestroyed(world::IObject*, uint32_t, int32_t, int32_t, int32_t, const Vec3&, int32_t, int32_t,
                             int32_t) override {}
  bool applyDamage(world::IObject* object, float value, int32_t attacker, int32_t team, int32_t weapon,
                   const Vec3& position, int32_t detail, bool kickback, bool teamKill) override {
    damaged = object;
    damage = value;
    args = {attacker, team, weapon, detail, kickback ? 1 : 0, teamKill ? 1 : 0};
    where = position;
    return true;
  }
  bool respawnPlayer(world::IPlayer* player) override {
    spawned.push_back(player);
    return true;
  }
  bool server = true;
  world::IObject* damaged = nullptr;
  float damage = 0.0f;
  std::vector<int32_t> args;
  Vec3 where{9, 9, 9};
  std::vector<world::IPlayer*> spawned;
};

TEST_F(AIWorldTest, ReportsAndSpawnsGoThroughTheGameServer) {
  auto* server = new RecordingServer();
  world::IGame* previous = world::g_game;
  world::g_game = static_cast<world::IGame*>(server);
  world::IObject* target = new world::PlayerObject();
  test::StandInObject aiObject;
  aiObject.setWorldObject(target);
  NearbyBot bot;
  bot.setPlayerId(7);
  bot.setSide(2);
  aiWorld->reportToServer(&aiObject.information(), nullptr, 1.0f);
  EXPECT_EQ(server->damaged, nullptr);
  aiWorld->reportToServer(&aiObject.information(), &bot, 25.0f);
  EXPECT_EQ(server->damaged, target);
  EXPECT_FLOAT_EQ(server->damage, 25.0f);
  EXPECT_EQ(server->args, (std::vector<int32_t>{7, 2, -1, -1, 0, 1}));
  EXPECT_EQ(server->where, Vec3());

  auto* player = new KsPlayer();
  BotPlayerLink link(player);
  aiWorld->spawnBotPlayer(link);
  ASSERT_EQ(server->spawned.size(), 1u);
  EXPECT_EQ(server->spawned[0], static_cast<world::IPlayer*>(player));
  // A client hands nothing on.
  server->server = false;
  aiWorld->spawnBotPlayer(link);
  EXPECT_EQ(server->spawned.size(), 1u);

  link.setPlayer(nullptr);
  player->release();
  aiObject.setWorldObject(nullptr);
  world::g_game = previous;
  server->release();
}

}  // namespace orka::ks::ai::aiworld_test

namespace orka::ks::ai::aiworld_test {

// Marks an information with a part of the index (a unit part for 3, cover for 1).
class MarkPart final : public InformationPart {
 public:
  explicit MarkPart(int index) : m_index(index) {}
  int getIndex() const override { return m_index; }

 private:
  int m_index;
};

// An object of a side at a position, filed in the world's grid of its side index.
class SideObject final : public test::StandInObject {
 public:
  SideObject(AIWorld& world, const Vec3& p, int32_t side, bool unit, uint32_t types = 0)
      : test::StandInObject(types), m_world(world), m_unit(unit), position(p) {
    setSide(side);
    if (unit) information().addPart(new MarkPart(3));
    information().addPart(new MarkPart(1));
    m_world.getInformationGrid(side, unit)->add(getHandle());
  }
  ~SideObject() override { m_world.getInformationGrid(getSide(), m_unit)->remove(getHandle()); }
  Vec3 getPosition() const override { return position; }
  void setSide(int32_t side) override { m_side = side; }
  void setTemplate(AITemplate* aiTemplate) { m_template = aiTemplate; }

 private:
  AIWorld& m_world;
  bool m_unit;

 public:
  Vec3 position;
};

TEST_F(AIWorldTest, UnitAndCoverSearchesAroundABot) {
  SideObject me(*aiWorld, {100, 0, 100}, 1, true);
  SideObject friendNear(*aiWorld, {110, 0, 100}, 1, true);
  SideObject friendFar(*aiWorld, {145, 0, 100}, 1, true);
  SideObject crate(*aiWorld, {105, 0, 100}, 1, false);
  NearbyBot bot;
  bot.setSide(1);
  bot.setEquipment(me.getHandle());

  InformationList found{99};
  EXPECT_FLOAT_EQ(aiWorld->findUnitsNearBot(found, {100, 0, 100}, bot), 50.0f);
  EXPECT_EQ(found.size(), 2u);  // both friends, not the bot itself, not the crate
  EXPECT_EQ(std::count(found.begin(), found.end(), me.getHandle()), 0);
  aiWorld->findOwnUnitsNearPosition(found, {100, 0, 100}, bot);
  EXPECT_EQ(found.size(), 2u);  // 40 m: the bot and the near friend
  EXPECT_EQ(std::count(found.begin(), found.end(), friendFar.getHandle()), 0);
  EXPECT_FLOAT_EQ(aiWorld->findUnitsNearPosition(found, {100, 0, 100}, 12.0f, 1, nullptr), 12.0f);
  EXPECT_EQ(found.size(), 2u);

  // Cover within the Mobile plug-in's search radius, units and objects alike.
  AITemplate soldierTemplate("soldier");
  auto* mobile = new AIMobilePlugIn();
  mobile->coverSearchRadius = 20.0f;
  soldierTemplate.addPlugIn(mobile);
  mobile->release();
  me.setTemplate(&soldierTemplate);
  SideObject wall(*aiWorld, {112, 0, 100}, 0, false, (1u << ITCover) | (1u << ITStructure));
  SideObject enemyHedge(*aiWorld, {108, 0, 100}, 2, false, 1u << ITCover);
  SideObject ownHedge(*aiWorld, {108, 0, 104}, 1, false, 1u << ITCover);
  SideObject farWall(*aiWorld, {150, 0, 100}, 0, false, (1u << ITCover) | (1u << ITStructure));
  found.clear();
  aiWorld->findCoverNearBot(bot, found);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(std::count(found.begin(), found.end(), wall.getHandle()), 1);
  EXPECT_EQ(std::count(found.begin(), found.end(), ownHedge.getHandle()), 1);
  me.setTemplate(nullptr);
}

TEST_F(AIWorldTest, SpawnGroupsAnswerTheirDefaultsWithoutAGroup) {
  EXPECT_TRUE(aiWorld->getSpawnGroupsOfTeam(1).empty());
  EXPECT_FALSE(aiWorld->canBotSpawnAt(1, 0));
  EXPECT_FALSE(aiWorld->canBotSpawnAt(1, 5));
  EXPECT_FALSE(aiWorld->spawnGroupEntersOnSpawn(5));
  EXPECT_EQ(aiWorld->getSpawnGroupVehicleInformation(0, 1), 0u);
  EXPECT_EQ(aiWorld->getSpawnGroupPosition(3), Vec3());
  EXPECT_EQ(aiWorld->getTickets(1), 0);
  EXPECT_EQ(aiWorld->countControlPoints(1), 0);
  Vec3 position;
  float radius = 0.0f;
  EXPECT_FALSE(aiWorld->getControlPoint(0, position, radius));
}

}  // namespace orka::ks::ai::aiworld_test

namespace orka::ks::ai::aiworld_test {

TEST(AIInformationParts, ArmamentKnowledgeSelectsOnlyForTheOwnSide) {
  makeHandleTable();
  AITemplate tankTemplate("tank");
  for (AITemplatePlugIn* plugIn :
       std::initializer_list<AITemplatePlugIn*>{new AIUnitPlugIn(), new AIArmamentPlugIn(), new AIPhysicalPlugIn()}) {
    tankTemplate.addPlugIn(plugIn);
    plugIn->release();
  }
  AIObjectAdapter* tank = tankTemplate.createAIObject(0, nullptr);
  tank->setSide(1);
  FullInformation information(*tank, 0, 0.0f, 0.0f, 0.0f);
  ArmamentLivePart live(&information);
  auto* armament = dynamic_cast<ArmamentObjectPart*>(tank->getPart(AITemplate::c_armament));
  live.selectWeapon(3, 2);
  EXPECT_EQ(armament->getSelectedSlot(), 0);
  live.selectWeapon(3, 1);
  EXPECT_EQ(armament->getSelectedSlot(), 3);
  live.selectWeapon(12, 1);
  EXPECT_EQ(armament->getSelectedSlot(), 0);
  EXPECT_EQ(ArmamentInformationPart::weaponSlotOfInput(52, 8), 0);
  EXPECT_EQ(live.getWeapon(9), nullptr);

  // Without a world object: no control object, no geometry.
  UnitInformationPart unit(&information);
  EXPECT_EQ(unit.getLinkedInformationHandle(1), AIObjectHandle(-1));
  EXPECT_EQ(unit.getVehicleInformationHandle(1), AIObjectHandle(-1));
  PhysicalLivePart physical(&information);
  EXPECT_EQ(physical.getGeometryBox().max, Vec3());
  tank->release();
}

}  // namespace orka::ks::ai::aiworld_test
