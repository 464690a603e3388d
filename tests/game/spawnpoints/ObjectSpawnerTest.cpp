#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/io/InputMaps.h"
#include "engine/io/InputState.h"
#include "engine/io/MemoryStream.h"
#include "engine/world/BlockPool.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/physics/EnginePhysicsNode.h"
#include "engine/world/physics/PhysicsNode.h"
#include "engine/world/physics/PhysicsPools.h"
#include "game/objects/KsSoldier.h"
#include "game/templates/ObjectSpawnerTemplate.h"
#include "engine/world/physics/EngineTypes.h"
#include "tests/common/StubGame.h"
#include "tests/game/spawnpoints/SpawnWorld.h"

namespace orka::ks::test {
namespace {

class EngineKind final : public SimpleObjectTemplate {
 public:
  tes2::ClassId getClassId() override { return CLSID_EngineTemplate; }

 protected:
  ~EngineKind() override = default;
};

class ObjectSpawnerTest : public SpawnWorld {
 protected:
  void TearDown() override {
    if (m_engineKind) m_engineKind->release();
    SpawnWorld::TearDown();
  }
  IObject* slotObject(ObjectSpawnerImpl* s, size_t slot) {
    return g_objectManager->getAllObjects().at(s->getSlots().at(slot));
  }
  // An engine part under the vehicle whose node's drive value the test sets.
  EnginePhysicsNode* addEngine(IObject* vehicle) {
    if (!m_engineKind) m_engineKind = new EngineKind();
    auto* engine = new SimpleObject(m_engineKind);
    m_objects.push_back(engine);
    vehicle->addChild(engine);
    auto* node = new EnginePhysicsNode(nullptr);
    engine->setComponent(CIPhysicsNode, node);
    node->release();
    return node;
  }
  static tes2::io::PlayerInputState use() {
    tes2::io::PlayerInputState state;
    state.setHasInput(tes2::io::c_PIUse, true);
    state.setInput(tes2::io::c_PIUse, 1.0f);
    return state;
  }

  EngineKind* m_engineKind = nullptr;
};

TEST_F(ObjectSpawnerTest, OneObjectPerFrameIntoTheFreeSlots) {
  ObjectSpawnerImpl* s = spawner("ObjectTemplate.maxNrOfObjectSpawned 2\nObjectTemplate.timeToLive 12\n",
                                 {1, 2, 3});
  s->frameUpdate(0.1f);
  ASSERT_EQ(m_spawnGame.made.size(), 1u);
  EXPECT_NE(s->getSlots()[0], -1);
  EXPECT_EQ(s->getSlots()[1], -1);
  auto* first = dynamic_cast<VehicleImpl*>(m_spawnGame.made[0]);
  EXPECT_EQ(first->getPosition().z, 3.0f);
  EXPECT_EQ(first->control.spawnerId, s->getId());
  EXPECT_EQ(first->control.abandonTime, 12.0f);
  EXPECT_EQ(s->getSpawnedObjectId(), first->getId());
  // The next slot waits out the delay of the first spawn.
  s->frameUpdate(0.1f);
  EXPECT_EQ(m_spawnGame.made.size(), 1u);
}

TEST_F(ObjectSpawnerTest, ALimitedSpawnerStopsForGoodUntilReset) {
  ObjectSpawnerImpl* s = spawner("ObjectTemplate.nrOfObjectToSpawn 3\nObjectTemplate.spawnDelay 0\n");
  // Each object drives off or is wrecked so the next can come.
  for (int round = 0; round < 10; ++round) {
    s->frameUpdate(0.1f);
    if (s->getSlots()[0] != -1) wreck(slotObject(s, 0));
  }
  EXPECT_EQ(m_spawnGame.made.size(), 3u);
  EXPECT_EQ(s->getRemaining(), 0);
  s->reset();
  s->frameUpdate(0.1f);
  EXPECT_EQ(m_spawnGame.made.size(), 4u);
}

// A limited spawner reset while its object stands counts that object as the
// round's: once it is wrecked nothing new comes until the next reset.
TEST_F(ObjectSpawnerTest, AResetLimitedSpawnerCountsWhatStillStands) {
  ObjectSpawnerImpl* s = spawner("ObjectTemplate.nrOfObjectToSpawn 1\nObjectTemplate.spawnDelay 0\n");
  s->frameUpdate(0.1f);
  ASSERT_EQ(m_spawnGame.made.size(), 1u);
  s->reset();
  EXPECT_EQ(s->getRemaining(), 0);
  wreck(m_spawnGame.made[0]);
  frames(s, 5);
  EXPECT_EQ(m_spawnGame.made.size(), 1u);
  s->reset();
  s->frameUpdate(0.1f);
  EXPECT_EQ(m_spawnGame.made.size(), 2u);
}

// A round start or map restart resets the spawner while what it made may still stand.
TEST_F(ObjectSpawnerTest, AResetKeepsAStandingObjectAndReplacesOnlyAWreck) {
  ObjectSpawnerImpl* s = spawner("ObjectTemplate.spawnDelay 0\nObjectTemplate.maxNrOfObjectSpawned 2\n");
  frames(s, 2);
  ASSERT_EQ(m_spawnGame.made.size(), 2u);
  IObject* standing = m_spawnGame.made[0];
  IObject* wrecked = m_spawnGame.made[1];
  wreck(wrecked);
  s->reset();
  EXPECT_EQ(s->getSlots()[0], standing->getId());
  EXPECT_EQ(s->getSlots()[1], -1);
  EXPECT_EQ(s->getSpawnedObjectId(), wrecked->getId());
  s->frameUpdate(0.1f);
  // One new object, for the wreck only, and the wreck cleared off the spawn place.
  ASSERT_EQ(m_spawnGame.made.size(), 3u);
  EXPECT_EQ(m_spawnGame.destroyed, std::vector<int32_t>{wrecked->getId()});
  EXPECT_EQ(s->getSlots()[0], standing->getId());
  EXPECT_EQ(s->getSlots()[1], m_spawnGame.made[2]->getId());
  frames(s, 5);
  EXPECT_EQ(m_spawnGame.made.size(), 3u);
}

// A restart with the spawner's one object still standing leaves it nothing to
// make at once: once that object is wrecked the delay runs before the next.
TEST_F(ObjectSpawnerTest, AResetWithItsObjectStandingRunsTheDelayBeforeTheNext) {
  ObjectSpawnerImpl* s = spawner("ObjectTemplate.spawnDelay 10\n");
  s->frameUpdate(0.1f);
  ASSERT_EQ(m_spawnGame.made.size(), 1u);
  s->reset();
  EXPECT_EQ(s->getSpawnTimer(), 10.0f);
  wreck(m_spawnGame.made[0]);
  frames(s, 50);
  EXPECT_EQ(m_spawnGame.made.size(), 1u);
  EXPECT_TRUE(m_spawnGame.destroyed.empty()) << "the wreck stays while the delay runs";
  frames(s, 60);
  EXPECT_EQ(m_spawnGame.made.size(), 2u);
}

// Objectives find what a spawner made through its spawner interface: none
// before the first spawn, then the object made last.
TEST_F(ObjectSpawnerTest, ItsSpawnerInterfaceAnswersTheObjectMadeLast) {
  ObjectSpawnerImpl* s = spawner("ObjectTemplate.spawnDelay 0\nObjectTemplate.maxNrOfObjectSpawned 2\n");
  auto* asked = tes2::queryAs<tes2::world::IObjectSpawner>(s, tes2::world::IID_IObjectSpawner);
  ASSERT_NE(asked, nullptr);
  EXPECT_EQ(asked->getSpawnedObjectId(), -1);
  frames(s, 2);
  ASSERT_EQ(m_spawnGame.made.size(), 2u);
  EXPECT_EQ(asked->getSpawnedObjectId(), m_spawnGame.made[1]->getId());
}

TEST_F(ObjectSpawnerTest, AnIntactVehicleOnTheSpawnPlaceHoldsTheCountDown) {
  ObjectSpawnerImpl* s = spawner("ObjectTemplate.spawnDelay 10\nObjectTemplate.maxNrOfObjectSpawned 2\n");
  s->frameUpdate(0.1f);
  ASSERT_EQ(m_spawnGame.made.size(), 1u);
  IObject* v = m_spawnGame.made[0];
  v->setPosition({3, 0, 0});
  frames(s, 5);
  EXPECT_EQ(s->getSpawnTimer(), 10.0f);
  v->setPosition({6, 0, 0});
  frames(s, 5);
  EXPECT_LT(s->getSpawnTimer(), 10.0f);
}

TEST_F(ObjectSpawnerTest, AWreckOnTheSpawnPlaceIsRemovedAndReplacedInOneFrame) {
  ObjectSpawnerImpl* s = spawner("ObjectTemplate.spawnDelay 0\n");
  s->frameUpdate(0.1f);
  IObject* first = m_spawnGame.made.at(0);
  wreck(first);
  s->frameUpdate(0.1f);  // frees the slot
  EXPECT_TRUE(m_spawnGame.destroyed.empty());
  s->frameUpdate(0.1f);
  ASSERT_EQ(m_spawnGame.destroyed.size(), 1u);
  EXPECT_EQ(m_spawnGame.destroyed[0], first->getId());
  ASSERT_EQ(m_spawnGame.made.size(), 2u);
  EXPECT_EQ(s->getSlots()[0], m_spawnGame.made[1]->getId());
}

// The slot's object is looked up again only after the registry changed; a
// slot checked for many frames, with new objects made meanwhile, is still
// freed in the first frame after its object leaves the world or is wrecked.
TEST_F(ObjectSpawnerTest, ASlotCheckedForFramesIsFreedInTheFrameAfterItsObjectLeavesOrIsWrecked) {
  for (const bool leaves : {true, false}) {
    SCOPED_TRACE(leaves ? "leaves the world" : "wrecked");
    ObjectSpawnerImpl* s = spawner("ObjectTemplate.spawnDelay 10\nObjectTemplate.maxNrOfObjectSpawned 2\n", {},
                                   leaves ? "leaving" : "wrecked");
    s->frameUpdate(0.1f);
    ASSERT_EQ(s->getSlots()[0], m_spawnGame.made.back()->getId());
    IObject* made = m_spawnGame.made.back();
    for (int frame = 0; frame < 5; ++frame) {
      vehicle({50.0f, 0.0f, 0.0f}, 1);
      s->frameUpdate(0.1f);
    }
    EXPECT_EQ(s->getSlots()[0], made->getId());
    if (leaves)
      g_objectManager->unregisterObject(made);
    else
      wreck(made);
    s->frameUpdate(0.1f);
    EXPECT_EQ(s->getSlots()[0], -1);
  }
}

TEST_F(ObjectSpawnerTest, TheDelayScalesWithThePlayerCount) {
  ObjectSpawnerImpl* s = spawner("ObjectTemplate.spawnDelayAtStart 1\n");
  for (int i = 0; i < 16; ++i) player(1, nullptr);
  s->setActive(false);
  s->setActive(true);
  EXPECT_EQ(s->getSpawnTimer(), 45.0f);
  // With no player limit the delay is the longest.
  m_spawnGame.maxPlayers = 0;
  s->setActive(true);
  EXPECT_EQ(s->getSpawnTimer(), 60.0f);
}

TEST_F(ObjectSpawnerTest, TeamsInPreGameRestartAndDuringPlayKeepTheTimer) {
  ObjectSpawnerImpl* s = spawner("ObjectTemplate.spawnDelayAtStart 1\nObjectTemplate.setObjectTemplate 2 jeep\n");
  s->setTeam(2);
  EXPECT_EQ(s->getSpawnTimer(), 60.0f);
  EXPECT_EQ(s->getStartTeam(), 0);
  m_server->status = GSPreGame;
  s->setTeam(2);
  EXPECT_EQ(s->getSpawnTimer(), -1.0f);
  EXPECT_EQ(s->getStartTeam(), 2);
  s->frameUpdate(0.1f);
  EXPECT_EQ(m_spawnGame.made.size(), 1u);
}

TEST_F(ObjectSpawnerTest, NothingIsMadeForATeamWithoutTemplateOrWhenTheGameRefuses) {
  ObjectSpawnerImpl* s = spawner("");
  m_spawnGame.refuse = true;
  frames(s, 3);
  EXPECT_EQ(s->getSlots()[0], -1);
  EXPECT_EQ(s->getSpawnTimer(), -1.0f);
  m_spawnGame.refuse = false;
  s->setCurrentTeam(5);
  frames(s, 3);
  EXPECT_TRUE(m_spawnGame.made.empty());
  s->setCurrentTeam(0);
  s->frameUpdate(0.1f);
  EXPECT_EQ(m_spawnGame.made.size(), 1u);
}

TEST_F(ObjectSpawnerTest, AUseButtonSpawnerWaitsForALivingSoldierNearbyToPressUse) {
  ObjectSpawnerImpl* s = spawner("ObjectTemplate.useButtonRadius 3\n");
  frames(s, 3);
  EXPECT_TRUE(m_spawnGame.made.empty());
  UnitImpl* far = soldier({5, 0, 0}, 1);
  noteSpawnerUse(far, use());
  UnitImpl* dead = soldier({1, 0, 0}, 1);
  wreck(dead);
  noteSpawnerUse(dead, use());
  UnitImpl* near = soldier({2, 0, 0}, 1);
  noteSpawnerUse(near, tes2::io::PlayerInputState());  // no press
  s->frameUpdate(0.1f);
  EXPECT_TRUE(m_spawnGame.made.empty());
  noteSpawnerUse(near, use());
  s->frameUpdate(0.1f);
  EXPECT_EQ(m_spawnGame.made.size(), 1u);
  EXPECT_EQ(m_spawnGame.effects, std::vector<int32_t>{s->getId()});
}

// The server's trigger of a spawner by its id: the spawner's effect appears
// at it, pointing up; an id that no spawner has does nothing.
TEST_F(ObjectSpawnerTest, ATriggerByIdShowsThatSpawnersEffect) {
  class EffectGame final : public tes2::test::StubGame {
   public:
    uint32_t addRef() override { return 1; }
    uint32_t release() override { return 1; }
    tes2::IBase* queryInterface(tes2::InterfaceId) override { return nullptr; }
    void createEffect(const Vec3& position, IObjectTemplate* effect, const Vec3& direction) override {
      made.push_back({position, effect, direction});
    }
    struct Made {
      Vec3 position;
      IObjectTemplate* effect;
      Vec3 direction;
    };
    std::vector<Made> made;
  } effects;
  IObjectTemplate* smoke = makeTemplate("EntryPoint", "smoke");
  ObjectSpawnerImpl* s = spawner("ObjectTemplate.effectOnSpawn smoke\n", {4, 0, 7});
  IGame* const saved = g_game;
  g_game = &effects;
  const bool triggered = triggerObjectSpawnerById(s->getId());
  const bool unknown = triggerObjectSpawnerById(s->getId() + 1000);
  g_game = saved;
  EXPECT_TRUE(triggered);
  EXPECT_FALSE(unknown);
  ASSERT_EQ(effects.made.size(), 1u);
  EXPECT_EQ(effects.made[0].effect, smoke);
  EXPECT_EQ(effects.made[0].position.x, 4.0f);
  EXPECT_EQ(effects.made[0].position.z, 7.0f);
  EXPECT_EQ(effects.made[0].direction.y, 1.0f);
}

TEST_F(ObjectSpawnerTest, AUseRequestIsForgottenAtTheEndOfItsFrame) {
  ObjectSpawnerImpl* s = spawner("ObjectTemplate.useButtonRadius 3\nObjectTemplate.spawnDelayAtStart 1\n"
                                 "ObjectTemplate.spawnDelay 0.15\n");
  UnitImpl* near = soldier({2, 0, 0}, 1);
  noteSpawnerUse(near, use());
  frames(s, 4);  // the count-down runs out under the request
  EXPECT_LE(s->getSpawnTimer(), 0.0f);
  EXPECT_TRUE(m_spawnGame.made.empty());
  noteSpawnerUse(near, use());
  s->frameUpdate(0.1f);
  EXPECT_EQ(m_spawnGame.made.size(), 1u);
}

TEST_F(ObjectSpawnerTest, AHeldVehicleRidesTheCarrierUntilItsEngineDrives) {
  VehicleImpl* carrier = vehicle({100, 0, 0}, 2);
  carrier->node()->setVelocity({5, 0, 0});
  ObjectSpawnerImpl* s =
      spawner("ObjectTemplate.holdObject 1\nObjectTemplate.teamOnVehicle 1\nObjectTemplate.spawnOffset 0/2/0\n"
              "ObjectTemplate.team 1\nObjectTemplate.setObjectTemplate 1 jeep\n");
  carrier->addChild(s);
  s->setRelativePosition({0, 10, 0});
  EnginePhysicsNode* engine = nullptr;
  m_spawnGame.onMade = [&](IObject* made) { engine = addEngine(made); };
  s->frameUpdate(0.1f);
  ASSERT_EQ(m_spawnGame.made.size(), 1u);
  auto* held = dynamic_cast<VehicleImpl*>(m_spawnGame.made[0]);
  ASSERT_NE(engine, nullptr);
  EXPECT_TRUE(held->control.held);
  EXPECT_EQ(held->control.team, 1);
  EXPECT_EQ(s->getHeldObjectId(), held->getId());

  carrier->setPosition({110, 0, 0});
  engine->engineSpeed = 0.05f;
  s->frameUpdate(0.1f);
  EXPECT_EQ(held->getPosition().x, 110.0f);
  EXPECT_EQ(held->getPosition().y, 12.0f);
  EXPECT_EQ(held->node()->getVelocity().x, 5.0f);
  EXPECT_EQ(held->getTeamByte(), 2);
  EXPECT_TRUE(s->isHolding());

  carrier->setPosition({120, 0, 0});
  carrier->node()->setVelocity({7, 0, 0});
  engine->engineSpeed = -0.1f;
  s->frameUpdate(0.1f);
  EXPECT_FALSE(s->isHolding());
  EXPECT_EQ(held->getPosition().x, 110.0f);  // left where it was
  EXPECT_EQ(held->node()->getVelocity().x, 7.0f);
  EXPECT_FALSE(held->control.held);
  EXPECT_EQ(held->getTeamByte(), 0);
  EXPECT_EQ(s->getHeldObjectId(), -1);
  carrier->removeChild(s);
}

TEST_F(ObjectSpawnerTest, TheWriterAddsTheOsIdAndStartTeam) {
  ObjectSpawnerImpl* s = spawner("", {1, 2, 3});
  std::string plain = objectScript(s);
  s->setOSId(4);
  s->setTeamField(2);
  std::string set = objectScript(s);
  EXPECT_EQ(plain.find("Object.setOSId"), std::string::npos);
  EXPECT_EQ(set.substr(plain.size()), "Object.setOSId 4\nObject.setTeam 2\n");
  ASSERT_NE(m_manager->getObjectSpawners(4), nullptr);
  s->stop();
  EXPECT_TRUE(m_manager->getObjectSpawners(4)->empty());
  EXPECT_TRUE(g_objectManager->getObjectSpawners().empty());
}

// A level saved with a spawner whose template holds a team -1 entry and whose
// object starts on team -1 reads back the same: the written lines, run again
// under another name while the level loads, make a spawner with both -1s.
// (The object itself is made here as the editor's Object.create would make it.)
TEST_F(ObjectSpawnerTest, ALevelSavedWithATeamMinusOneSpawnerReadsBackTheSame) {
  ObjectSpawnerImpl* s = spawner("ObjectTemplate.setObjectTemplate -1 tank\n");
  s->setOSId(4);
  s->setTeamField(-1);
  auto* own = dynamic_cast<ObjectSpawnerTemplate*>(s->getTemplate());
  ASSERT_NE(own, nullptr);
  auto* stream = new tes2::io::MemoryStream();
  const bool written = own->writeScript(static_cast<tes2::io::IMemoryStream*>(stream));
  std::string templateLines(reinterpret_cast<const char*>(stream->getBuffer()), stream->getSize());
  stream->release();
  ASSERT_TRUE(written);
  std::string objectLines = objectScript(s);
  EXPECT_NE(templateLines.find("setObjectTemplate -1 tank\n"), std::string::npos) << templateLines;
  ASSERT_EQ(objectLines.rfind("Object.create sp \n", 0), 0u) << objectLines;
  EXPECT_NE(objectLines.find("Object.setTeam -1\n"), std::string::npos) << objectLines;

  // The same level under the name "copy".
  const std::string create = "ObjectSpawner sp\n";
  ASSERT_NE(templateLines.find(create), std::string::npos) << templateLines;
  templateLines.replace(templateLines.find(create), create.size(), "ObjectSpawner copy\n");
  EXPECT_EQ(run(templateLines), "copy");
  auto* copy = dynamic_cast<ObjectSpawnerTemplate*>(g_objectTemplateManager->findTemplate("copy"));
  ASSERT_NE(copy, nullptr) << templateLines;
  EXPECT_EQ(copy->objectTemplates, (std::map<int32_t, std::string>{{-1, "tank"}, {0, "jeep"}})) << templateLines;
  // Levels load before the round plays.
  m_server->status = GSPreGame;
  IObject* read = object("copy", {});
  g_objectManager->setActiveObject(read);
  const std::string out = run(objectLines.substr(objectLines.find('\n') + 1));
  EXPECT_EQ(out, "");
  auto* readSpawner = dynamic_cast<ObjectSpawnerImpl*>(read);
  ASSERT_NE(readSpawner, nullptr);
  EXPECT_EQ(readSpawner->getStartTeam(), -1);
  EXPECT_EQ(readSpawner->getOSId(), 4);
}

// Real soldiers on the server press use in their own input step.
class SoldierUseTest : public ObjectSpawnerTest {
 protected:
  void SetUp() override {
    ObjectSpawnerTest::SetUp();
    soldierPool().create();
    createPhysicsPools();
    makeTemplate("KsSoldier", "guy");
  }
  void TearDown() override {
    ObjectSpawnerTest::TearDown();
    releasePhysicsPools();
    soldierPool().release();
  }
  // A soldier with a physics node at the position; the fixture releases it.
  KsSoldierImpl* realSoldier(const Vec3& position) {
    IObject* object = g_objectTemplateManager->findTemplate("guy")->createObject();
    KsSoldierImpl* soldier = soldierObjectOf(object);
    if (!soldier) return nullptr;
    m_objects.push_back(object);
    PhysicsNode* node = PhysicsNode::make<PhysicsNode>();
    node->setOwner(soldier);
    soldier->setComponent(CIPhysicsNode, node);
    node->release();
    soldier->setPosition(position);
    node->setPosition(position);
    return soldier;
  }
};

TEST_F(SoldierUseTest, ALivingSoldiersUseInputStepMakesANearbyUseButtonSpawnerSpawn) {
  ObjectSpawnerImpl* s = spawner("ObjectTemplate.useButtonRadius 3\n");
  KsSoldierImpl* dead = realSoldier({1, 0, 0});
  KsSoldierImpl* far = realSoldier({5, 0, 0});
  KsSoldierImpl* near = realSoldier({2, 0, 0});
  ASSERT_NE(near, nullptr);
  dead->dead = true;
  dead->handleSoldierInput(nullptr, use(), 1.0f / 30.0f);
  far->handleSoldierInput(nullptr, use(), 1.0f / 30.0f);
  near->handleSoldierInput(nullptr, tes2::io::PlayerInputState(), 1.0f / 30.0f);
  s->frameUpdate(0.1f);
  EXPECT_TRUE(m_spawnGame.made.empty());
  near->handleSoldierInput(nullptr, use(), 1.0f / 30.0f);
  s->frameUpdate(0.1f);
  EXPECT_EQ(m_spawnGame.made.size(), 1u);
}

}  // namespace
}  // namespace orka::ks::test
