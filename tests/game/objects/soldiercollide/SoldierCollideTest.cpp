// A soldier's contacts (deadly surfaces, obstacles, explosion landings, what
// carries it), the state word from server to client, climbing a ladder and
// swimming by water depth.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/BoundingBox.h"
#include "engine/geom/AnimationStateMachine.h"
#include "engine/geom/AsmState.h"
#include "engine/geom/IGeometryTemplate.h"
#include "engine/geom/NullTerrain.h"
#include "engine/geom/SkeletonPools.h"
#include "engine/io/InputMaps.h"
#include "engine/world/BlockPool.h"
#include "engine/world/IArmor.h"
#include "engine/world/IGame.h"
#include "tests/common/StubGame.h"
#include "engine/world/IPhysicsComponents.h"
#include "engine/world/ObjectFlags.h"
#include "engine/world/Player.h"
#include "engine/world/physics/Armor.h"
#include "engine/world/physics/PhysicsModule.h"
#include "engine/world/physics/PhysicsNode.h"
#include "engine/world/physics/PhysicsPools.h"
#include "game/objects/KsSoldier.h"
#include "game/objects/Obstacle.h"
#include "game/objects/SoldierMotionServices.h"
#include "game/templates/KsSoldierTemplate.h"
#include "game/templates/SmallBundleTemplates.h"
#include "tests/common/MemoryFileManager.h"
#include "tools/content/SkeletonFile.h"
#include "tests/game/objects/firearms/FireArmsTestSupport.h"

using namespace orka::content;

namespace orka::ks::test {
namespace {

using namespace tes2::world;
using tes2::Mat4;
namespace io = tes2::io;

// Level ground at height 10 with a water surface the test sets (-1: none).
class WaterGround final : public tes2::geom::TerrainDefaults {
 public:
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    return iid == tes2::IID_IBase || iid == tes2::geom::IID_ITerrain ? this : nullptr;
  }
};

struct DamageCall {
  IObject* object;
  float amount;
};

// A game root that may run as the server and records the damage it is asked for.
class DamageGame final : public orka::tes2::test::StubGame, public IGameServer {
 public:
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    if (iid == IID_IGameServer) return server ? static_cast<IGameServer*>(this) : nullptr;
    return iid == tes2::IID_IBase ? static_cast<IGame*>(this) : nullptr;
  }
  void reportObjectDestroyed(IObject*, uint32_t, int32_t, int32_t, int32_t, const Vec3&, int32_t, int32_t,
                             int32_t) override {}
  bool applyDamage(IObject* object, float amount, int32_t, int32_t, int32_t, const Vec3&, int32_t, bool,
                   bool) override {
    damage.push_back({object, amount});
    return true;
  }
  double getGameTime() override { return time; }
  bool server = true;
  double time = 0.0;
  std::vector<DamageCall> damage;
};

class RecordingSound final : public ISoldierSound {
 public:
  void playTrigger(IObject*, int32_t trigger) override { triggers.push_back(trigger); }
  // With givesPlayers each new soldier gets a player that notes its contacts here.
  ISoldierSoundPlayer* createSoldierSoundPlayer() override { return givesPlayers ? new Player(*this) : nullptr; }
  std::vector<int32_t> triggers;
  std::vector<int32_t> contacts;
  bool givesPlayers = false;

 private:
  class Player final : public ISoldierSoundPlayer {
   public:
    explicit Player(RecordingSound& owner) : m_owner(owner) {}
    void playContact(int32_t kind) override { m_owner.contacts.push_back(kind); }
    void play(float, IObject*, int32_t trigger) override { m_owner.triggers.push_back(trigger); }

   private:
    RecordingSound& m_owner;
  };
};

class TestPlayer final : public Player {
 public:
  explicit TestPlayer(bool bot) : m_bot(bot) {}
  bool isBot() override { return m_bot; }
  bool isRemote() override { return m_bot; }
  bool setVehicle(IObject*, int32_t) override { return true; }

 private:
  bool m_bot;
};

// A geometry that only has a box: the ladder's extent.
class BoxGeometry final : public tes2::geom::IGeometry {
 public:
  explicit BoxGeometry(const tes2::BoundingBox& box) : m_box(box) {}
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    return iid == tes2::IID_IBase || iid == tes2::geom::IID_IGeometry ? this : nullptr;
  }
  tes2::geom::IGeometryTemplate* getTemplate() override { return nullptr; }
  const tes2::BoundingBox& getBoundingBox() const override { return m_box; }
  float getRadius() const override { return 3.0f; }
  void setTransform(const Mat4*) override {}
  void updateBrightness(float, float) override {}

 private:
  tes2::BoundingBox m_box;
};

// Stands in for a networkable: only its presence counts.
class NetworkableMark final : public tes2::IBase {
 public:
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    return iid == tes2::IID_IBase || iid == CINetworkable ? this : nullptr;
  }
};

struct StateRow {
  const char* name;
  int32_t flags;
};
// The first row is the template's default state for both bodies.
const StateRow c_states[] = {
    {"Stand", 0},
    {"Swim", AsmIsSwimming},
    {"Lb_Stand", 0},
    {"Ub_StandAim", 0},
    {"Lb_ExplosionForward", 0},
    {"Lb_ExplosionBackward", 0},
    {"Lb_ExplosionLandFrontSurvive", 0},
    {"Ub_ExplosionLandFrontSurvive", 0},
    {"Lb_ExplosionLandBackSurvive", 0},
    {"Ub_ExplosionLandBackSurvive", 0},
    {"Lb_ExplosionLandFront", 0},
    {"Ub_ExplosionLandFront", 0},
    {"Lb_ExplosionLandBack", 0},
    {"Ub_ExplosionLandBack", 0},
    {"Lb_ExplosionBounceBack", 0},
    {"Ub_ExplosionBounceBack", 0},
    {"Lb_ExplosionBounceFront", 0},
    {"Ub_ExplosionBounceFront", 0},
    {"Lb_ClimbLadder1", AsmIsClimbing},
    {"Ub_ClimbLadder1", 0},
    {"Lb_ClimbLadderExit", AsmIsClimbing},
    {"Lb_ClimbLadderEnd1", AsmIsClimbing},
    {"StopClimbing", AsmIsClimbing},
    {"Lb_StartSwim", 0},
    {"Ub_StartSwim", 0},
    {"Lb_EndSwim", 0},
    {"Ub_EndSwim", 0},
};

constexpr int32_t c_ladderKind = 192;
constexpr float c_ground = 10.0f;

class SoldierCollideTest : public FireArmsWorld {
 protected:
  void SetUp() override {
    FireArmsWorld::SetUp();
    tes2::geom::createSkeletonPools();
    soldierPool().create();
    obstaclePool().create();
    createPhysicsPools();
    createArmorPool();
    m_files.add("Objects/Soldiers/Soldier.ske", orka::content::writeSkeletonFile(1, {{"Bip01", 0xFFFF}}));
    tes2::geom::destroyAnimationStateMachine();
    tes2::geom::initAnimationStateMachine();
    tes2::geom::AnimationStateMachine* machine = tes2::geom::getAnimationStateMachine();
    for (const StateRow& row : c_states) {
      machine->createState(row.name);
      if (row.flags) machine->getState(machine->findStateIndex(row.name))->setFlag(row.flags);
    }
    m_savedTerrain = tes2::geom::gTerrain;
    m_ground.setWaterLevel(-1.0f);
    tes2::geom::gTerrain = &m_ground;
    g_game = &m_game;
    g_soldierSound = &m_sound;
    run("ObjectTemplate.create KsSoldier Soldier\n"
        "ObjectTemplate.createSkeleton Objects/Soldiers/Soldier.ske\n"
        "ObjectTemplate.create SimpleObject Thing\n");
  }
  void TearDown() override {
    for (KsSoldierImpl* soldier : m_soldiers) soldier->destroy();
    for (IObject* object : m_objects) object->destroy();
    for (TestPlayer* player : m_players) player->release();
    g_soldierSound = nullptr;
    tes2::geom::gTerrain = m_savedTerrain;
    tes2::geom::destroyAnimationStateMachine();
    g_game = FireArmsWorld::m_game;
    FireArmsWorld::TearDown();
    releaseArmorPool();
    releasePhysicsPools();
    obstaclePool().release();
    soldierPool().release();
    tes2::geom::releaseSkeletonPools();
  }

  // A soldier standing at the position with a physics node and a collision component.
  KsSoldierImpl* build(const Vec3& position = {0.0f, c_ground, 0.0f}) {
    KsSoldierImpl* soldier = soldierObjectOf(find<KsSoldierTemplate>("Soldier")->createObject());
    if (!soldier) return nullptr;
    m_soldiers.push_back(soldier);
    giveNode(soldier);
    IResponsePhysics* response = physicsComponentPools().createResponse(ResponseKind::Point);
    response->setOwner(soldier);
    soldier->setComponent(CIResponse, response);
    response->release();
    soldier->setPosition(position);
    return soldier;
  }
  static PhysicsNode* giveNode(IObject* object) {
    PhysicsNode* node = PhysicsNode::make<PhysicsNode>();
    node->setOwner(object);
    object->setComponent(CIPhysicsNode, node);
    node->release();
    return node;
  }
  IObject* thing() {
    IObject* object = find("Thing")->createObject();
    m_objects.push_back(object);
    return object;
  }
  // A ladder 2 wide and 6 high standing at (0, 10, 0), facing +z.
  IObject* ladder() {
    IObject* object = thing();
    object->setPosition({0.0f, c_ground, 0.0f});
    object->setComponent(CIGeometry, &m_ladderBox);
    IResponsePhysics* response = physicsComponentPools().createResponse(ResponseKind::Point);
    response->setOwner(object);
    response->setCollisionFlags(0x4);
    object->setComponent(CIResponse, response);
    response->release();
    return object;
  }
  TestPlayer* player(bool bot) {
    m_players.push_back(new TestPlayer(bot));
    return m_players.back();
  }
  static ObjectContact contactOf(int32_t kind, const Vec3& normal = {0.0f, 1.0f, 0.0f}) {
    ObjectContact contact;
    contact.normal = normal;
    contact.otherMaterial = kind;
    return contact;
  }
  static int32_t state(const char* name) { return tes2::geom::getAnimationStateMachine()->findStateIndex(name); }
  static void setLower(KsSoldierImpl* soldier, const char* name) {
    soldier->setAnimationState(KsSoldierImpl::c_lowerBody, name, true);
  }
  static int32_t lower(KsSoldierImpl* soldier) { return soldier->bodyStates[KsSoldierImpl::c_lowerBody].currentState; }
  static int32_t upper(KsSoldierImpl* soldier) { return soldier->bodyStates[KsSoldierImpl::c_upperBody].currentState; }
  static void face(IObject* object, float yawDegrees) {
    Mat4 m;
    m.makeAxisRotation({0.0f, 1.0f, 0.0f}, yawDegrees);
    m.setRow(3, object->getPosition(), 1.0f);
    object->setTransform(m);
  }
  // Forward and action mapped; forward pressed by the given amount.
  static io::PlayerInputState forwardInput(float forward) {
    io::PlayerInputState in;
    in.setHasInput(io::c_PIThrottle, true);
    in.setHasInput(io::c_PIAction, true);
    in.values[io::c_PIThrottle] = forward;
    return in;
  }

  DamageGame m_game;
  RecordingSound m_sound;
  WaterGround m_ground;
  BoxGeometry m_ladderBox{tes2::BoundingBox{{-1.0f, 0.0f, -0.1f}, {1.0f, 6.0f, 0.1f}}};
  NetworkableMark m_networkable;
  orka::test::MemoryFileManager m_files;
  tes2::geom::ITerrain* m_savedTerrain = nullptr;
  std::vector<KsSoldierImpl*> m_soldiers;
  std::vector<IObject*> m_objects;
  std::vector<TestPlayer*> m_players;
};

void expectNear(const Vec3& actual, const Vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// ---- contacts

TEST_F(SoldierCollideTest, KindNinetyNineKillsOnTheServerOnlyAndEndsTheContact) {
  for (bool server : {true, false}) {
    SCOPED_TRACE(server ? "server" : "client");
    m_game.server = server;
    m_game.damage.clear();
    KsSoldierImpl* soldier = build();
    EXPECT_TRUE(soldier->handleCollision(nullptr, contactOf(99)));
    if (server) {
      ASSERT_EQ(m_game.damage.size(), 1u);
      EXPECT_EQ(m_game.damage[0].object, static_cast<IObject*>(soldier));
      EXPECT_EQ(m_game.damage[0].amount, 1.0e10f);
    } else {
      EXPECT_TRUE(m_game.damage.empty());
    }
    // Nothing else: the upward normal did not reach the ground test.
    EXPECT_EQ(soldier->stateBits & SSOnGround, 0);
  }
}

// The ground under the feet names the footstep and landing sounds: a contact
// whose normal is steeper, or one while input is frozen, says nothing.
TEST_F(SoldierCollideTest, GroundContactsReachTheSoldiersSoundPlayer) {
  KsSoldierImpl* silent = build();
  ASSERT_NE(silent, nullptr);
  silent->handleCollision(thing(), contactOf(5));
  m_sound.givesPlayers = true;
  KsSoldierImpl* soldier = build();
  ASSERT_NE(soldier, nullptr);
  soldier->handleCollision(thing(), contactOf(5));
  soldier->handleCollision(thing(), contactOf(6, {0.0f, 0.66f, 0.75f}));
  soldier->handleCollision(thing(), contactOf(7, {0.0f, 0.65f, 0.76f}));
  soldier->inputFrozen = true;
  soldier->handleCollision(thing(), contactOf(8));
  EXPECT_EQ(m_sound.contacts, (std::vector<int32_t>{5, 6}));
}

TEST_F(SoldierCollideTest, AnObstacleHurtsOnceWhileItsArmorRemembersIt) {
  run("ObjectTemplate.create Obstacle Wire\n");
  find<ObstacleTemplate>("Wire")->damage = 7.5f;
  IObject* wire = find("Wire")->createObject();
  ASSERT_NE(wire, nullptr);
  m_objects.push_back(wire);
  KsSoldierImpl* soldier = build();
  IArmor* armor = physicsComponentPools().createArmor(nullptr);
  armor->setOwner(soldier);
  soldier->setComponent(CIArmor, armor);
  armor->release();

  EXPECT_FALSE(soldier->handleCollision(wire, contactOf(3)));
  EXPECT_TRUE(soldier->slowDownPending);
  EXPECT_FALSE(soldier->handleCollision(wire, contactOf(3)));
  ASSERT_EQ(m_game.damage.size(), 1u);
  EXPECT_EQ(m_game.damage[0].amount, 7.5f);

  // A client slows down but leaves the damage to the server.
  m_game.server = false;
  KsSoldierImpl* other = build();
  EXPECT_FALSE(other->handleCollision(wire, contactOf(3)));
  EXPECT_TRUE(other->slowDownPending);
  EXPECT_EQ(m_game.damage.size(), 1u);
}

TEST_F(SoldierCollideTest, ALivingSoldierLandsFromAThrowByItsPlayersAiFlag) {
  struct Case {
    const char* label;
    int player;  // 0 none, 1 human, 2 AI
    const char* thrown;
    const char* lower;
    const char* upper;
  };
  const Case cases[] = {
      {"AI forward", 2, "Lb_ExplosionForward", "Lb_ExplosionLandFrontSurvive", "Ub_ExplosionLandFrontSurvive"},
      {"AI backward", 2, "Lb_ExplosionBackward", "Lb_ExplosionLandBackSurvive", "Ub_ExplosionLandBackSurvive"},
      {"human", 1, "Lb_ExplosionForward", "Lb_Stand", "Ub_StandAim"},
      {"no player", 0, "Lb_ExplosionBackward", "Lb_Stand", "Ub_StandAim"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    KsSoldierImpl* soldier = build();
    if (c.player) soldier->controlObject()->setPlayer(player(c.player == 2), false);
    setLower(soldier, c.thrown);
    soldier->handleCollision(nullptr, contactOf(3));
    EXPECT_EQ(lower(soldier), state(c.lower));
    EXPECT_EQ(upper(soldier), state(c.upper));
  }
}

TEST_F(SoldierCollideTest, ADeadBodyLandsOrBouncesByTheSurfaceAndTheThrow) {
  struct Case {
    const char* label;
    const char* thrown;
    Vec3 normal;
    const char* lower;  // null: unchanged
  };
  // The soldier faces +z; a wall behind a backward throw faces +z too.
  const Case cases[] = {
      {"backward against a wall behind", "Lb_ExplosionBackward", {0.0f, 0.0f, 1.0f}, "Lb_ExplosionBounceBack"},
      {"forward against a wall ahead", "Lb_ExplosionForward", {0.0f, 0.0f, -1.0f}, "Lb_ExplosionBounceFront"},
      {"forward with the wall behind", "Lb_ExplosionForward", {0.0f, 0.0f, 1.0f}, nullptr},
      {"backward onto the ground", "Lb_ExplosionBackward", {0.0f, 1.0f, 0.0f}, "Lb_ExplosionLandBack"},
      {"forward onto a steep slope", "Lb_ExplosionForward", {0.0f, 0.2f, -0.98f}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    KsSoldierImpl* soldier = build();
    soldier->dead = true;
    setLower(soldier, c.thrown);
    soldier->handleCollision(nullptr, contactOf(3, c.normal));
    const char* expected = c.lower ? c.lower : c.thrown;
    EXPECT_EQ(lower(soldier), state(expected));
    if (c.lower) {
      std::string upperName = c.lower;
      upperName[0] = 'U';
      EXPECT_EQ(upper(soldier), state(upperName.c_str()));
    }
  }
}

TEST_F(SoldierCollideTest, OnlyAMovingBoatCarriesTheSoldier) {
  struct Case {
    float speed;
    bool carries;
  };
  for (const Case& c : {Case{1.0f, true}, Case{0.3f, false}}) {
    SCOPED_TRACE(c.speed);
    IObject* boat = thing();
    boat->setComponent(CINetworkable, &m_networkable);
    giveNode(boat)->setVelocity({c.speed, 0.0f, 0.0f});
    KsSoldierImpl* soldier = build();
    soldier->handleCollision(boat, contactOf(3));
    EXPECT_EQ(soldier->support, c.carries ? boat : nullptr);
    EXPECT_NE(soldier->stateBits & SSOnGround, 0);
    EXPECT_FALSE(soldier->useTerrainNormal);
  }
  // Just off a ladder the soldier counts as its own support.
  KsSoldierImpl* soldier = build();
  soldier->countdown = 0.5f;
  soldier->handleCollision(nullptr, contactOf(3));
  EXPECT_EQ(soldier->support, static_cast<IObject*>(soldier));
  EXPECT_TRUE(soldier->useTerrainNormal);
}

TEST_F(SoldierCollideTest, AFriendlyHitSoundsAtMostEveryThreeSeconds) {
  KsSoldierImpl* soldier = build();
  soldier->playFriendlyHit(0);
  EXPECT_TRUE(m_sound.triggers.empty()) << "no player";
  soldier->controlObject()->setPlayer(player(false), false);
  const int32_t team = soldier->team;
  struct Hit {
    double time;
    int32_t team;
    bool sounds;
  };
  const Hit hits[] = {{5.0, team + 1, false}, {5.0, team, true}, {7.0, team, false}, {8.0, team, false},
                      {8.5, team, true}};
  for (const Hit& hit : hits) {
    SCOPED_TRACE(hit.time);
    m_sound.triggers.clear();
    m_game.time = hit.time;
    soldier->playFriendlyHit(hit.team);
    EXPECT_EQ(m_sound.triggers, hit.sounds ? std::vector<int32_t>{19} : std::vector<int32_t>{});
  }
}

// ---- state word

TEST_F(SoldierCollideTest, RecoilStepsTravelInTheStateWord) {
  run("ObjectTemplate.create FireArms kicker\nObjectTemplate.setHasRecoilForce 1\n"
      "ObjectTemplate.create FireArms steady\n");
  struct Case {
    const char* weapon;
    int32_t steps;
    uint16_t recoilBits;
  };
  for (const Case& c : {Case{"kicker", 20, 20 << 8}, Case{"kicker", 31, 31 << 8}, Case{"steady", 20, 0}}) {
    SCOPED_TRACE(std::string(c.weapon) + " " + std::to_string(c.steps));
    KsSoldierImpl* server = build();
    KsSoldierImpl* client = build();
    for (KsSoldierImpl* soldier : {server, client}) {
      FireArms* gun = make(c.weapon);
      ASSERT_NE(gun, nullptr);
      soldier->weapons.push_back(gun);
      soldier->weaponIds()[1] = gun->getId();
      soldier->activeItem = 1;
    }
    server->stateBits = SSMovingForward | SSOnGround;
    server->recoilSteps = c.steps;
    const uint16_t word = server->captureStateWord();
    EXPECT_EQ(word & 0x1F00, c.recoilBits);
    EXPECT_EQ(word & 0xFF, SSMovingForward | SSOnGround);
    client->applyStateWord(word);
    EXPECT_EQ(client->stateBits, word);
    EXPECT_EQ(client->recoilSteps, c.recoilBits >> 8);
  }
}

// ---- ladders

TEST_F(SoldierCollideTest, ReachingALadderFromAboveStartsTheClimbTwoLower) {
  IObject* rungs = ladder();
  // On the platform behind the ladder's top, facing back over it.
  KsSoldierImpl* soldier = build({0.3f, c_ground + 6.0f, 0.6f});
  face(soldier, 180.0f);
  soldier->handleCollision(rungs, contactOf(c_ladderKind, {0.0f, 0.0f, 1.0f}));
  EXPECT_EQ(soldier->ladder, rungs);
  io::PlayerInputState in = forwardInput(1.0f);
  Vec3 move = soldier->getTransform().row(2);
  soldier->ladderInput(in, move);

  EXPECT_EQ(lower(soldier), state("Lb_ClimbLadder1"));
  EXPECT_EQ(upper(soldier), state("Ub_ClimbLadder1"));
  EXPECT_EQ(soldier->ladder, rungs);
  // In front of the ladder at its lateral position, facing it.
  expectNear(soldier->getPosition(), {0.3f, c_ground + 4.0f, -0.48f});
  expectNear(soldier->getTransform().row(2), {0.0f, 0.0f, 1.0f});
  expectNear(move, {0.0f, 1.0f, 0.0f});
  auto* response = static_cast<IResponsePhysics*>(soldier->getComponent(CIResponse, IID_IResponsePhysics));
  EXPECT_NE(response->getCollisionFlags() & 0x4, 0u);
  EXPECT_EQ(soldier->ladderContact, 0);
}

TEST_F(SoldierCollideTest, WaterOverTheFeetDecidesWhetherAClimbStarts) {
  struct Case {
    float depth;
    bool climbs;
  };
  for (const Case& c : {Case{0.5f, false}, Case{0.4f, true}}) {
    SCOPED_TRACE(c.depth);
    IObject* rungs = ladder();
    // Below the ladder's origin, in front of it and facing it.
    const float feet = c_ground - 0.2f;
    m_ground.setWaterLevel(feet + c.depth);
    KsSoldierImpl* soldier = build({0.0f, feet, -1.0f});
    soldier->handleCollision(rungs, contactOf(c_ladderKind, {0.0f, 0.0f, -1.0f}));
    io::PlayerInputState in = forwardInput(1.0f);
    Vec3 move = soldier->getTransform().row(2);
    soldier->ladderInput(in, move);
    EXPECT_EQ(lower(soldier) == state("Lb_ClimbLadder1"), c.climbs);
    // A touch that starts nothing lets go of the ladder.
    EXPECT_EQ(soldier->ladder, c.climbs ? rungs : nullptr);
  }
}

TEST_F(SoldierCollideTest, TheExitStateCarriesOverTheTopAndLeavingThereStepsOff) {
  IObject* rungs = ladder();
  KsSoldierImpl* soldier = build({0.0f, c_ground + 5.5f, -1.0f});
  soldier->ladder = rungs;
  setLower(soldier, "Lb_ClimbLadderExit");
  expectNear(soldier->getPosition(), {0.0f, c_ground + 5.5f, -0.48f});

  // Looking down turns forward into -1; the exit animation makes it 1 again.
  soldier->lookPitch = -10.0f;
  io::PlayerInputState in = forwardInput(0.5f);
  Vec3 move;
  soldier->ladderInput(in, move);
  EXPECT_EQ(in.values[io::c_PIThrottle], 1.0f);
  EXPECT_EQ(soldier->ladder, rungs);

  // The plain climbing state going up at the top leaves the ladder.
  setLower(soldier, "Lb_ClimbLadder1");
  soldier->lookPitch = 10.0f;
  in = forwardInput(1.0f);
  in.values[io::c_PIAction] = 1.0f;
  const Vec3 before{0.0f, 0.0f, 1.0f};
  move = before;
  soldier->ladderInput(in, move);
  EXPECT_EQ(soldier->ladder, nullptr);
  expectNear(soldier->getPosition(), {0.0f, c_ground + 7.5f, 0.52f});
  expectNear(move, before);
  EXPECT_EQ(in.values[io::c_PIAction], 0.0f);
  EXPECT_EQ(soldier->countdown, 1.0f);
  EXPECT_EQ(lower(soldier), state("Stand"));
  auto* response = static_cast<IResponsePhysics*>(soldier->getComponent(CIResponse, IID_IResponsePhysics));
  EXPECT_EQ(response->getCollisionFlags() & 0x4, 0u);
}

TEST_F(SoldierCollideTest, ClimbingDownIntoDeepWaterOrToTheBottomLeaves) {
  struct Case {
    const char* label;
    float height;  // above the ladder's foot
    float water;   // above the feet; negative: none
    bool leaves;
  };
  const Case cases[] = {
      {"bottom reached", 1.5f, -1.0f, true},
      {"halfway", 3.0f, -1.0f, false},
      {"water 0.6 over the feet", 3.0f, 0.6f, true},
      {"water 0.4 over the feet", 3.0f, 0.4f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    IObject* rungs = ladder();
    const float feet = c_ground + c.height;
    m_ground.setWaterLevel(c.water < 0.0f ? -1.0f : feet + c.water);
    KsSoldierImpl* soldier = build({0.0f, feet, -1.0f});
    soldier->ladder = rungs;
    setLower(soldier, "Lb_ClimbLadder1");
    soldier->lookPitch = -10.0f;
    io::PlayerInputState in = forwardInput(1.0f);
    Vec3 move;
    soldier->ladderInput(in, move);
    EXPECT_EQ(soldier->ladder == nullptr, c.leaves);
    if (!c.leaves) {
      EXPECT_EQ(in.values[io::c_PIThrottle], -1.0f);
    }
  }
}

// ---- swimming

TEST_F(SoldierCollideTest, WaterDepthStartsAndEndsSwimmingAndFloatsTheDead) {
  struct Case {
    const char* label;
    const char* stateBefore;
    bool dead;
    float depth;
    const char* lower;  // null: unchanged
    float depthAfter;
  };
  const Case cases[] = {
      {"swimmer in the shallows", "Swim", false, 0.34f, "Lb_EndSwim", 0.34f},
      {"walker wading in", "Stand", false, 0.44f, "Lb_StartSwim", 0.44f},
      {"walker at 0.42", "Stand", false, 0.42f, nullptr, 0.42f},
      {"swimmer at 0.36 floats", "Swim", false, 0.36f, nullptr, 0.4f},
      {"dead in deep water floats", "Stand", true, 3.0f, nullptr, 0.4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const float surface = 20.0f;
    m_ground.setWaterLevel(surface);
    KsSoldierImpl* soldier = build({0.0f, surface - c.depth, 0.0f});
    setLower(soldier, c.stateBefore);
    soldier->dead = c.dead;
    soldier->updateSwimming(1.0f / 30.0f);
    EXPECT_EQ(lower(soldier), state(c.lower ? c.lower : c.stateBefore));
    if (c.lower) {
      std::string upperName = c.lower;
      upperName[0] = 'U';
      EXPECT_EQ(upper(soldier), state(upperName.c_str()));
    }
    EXPECT_NEAR(surface - soldier->getPosition().y, c.depthAfter, 1e-4f);
  }
  // A level without water leaves everyone alone.
  m_ground.setWaterLevel(-1.0f);
  KsSoldierImpl* soldier = build({0.0f, -30.0f, 0.0f});
  soldier->updateSwimming(1.0f / 30.0f);
  EXPECT_EQ(lower(soldier), state("Stand"));
}

TEST_F(SoldierCollideTest, ASwimmerCannotJump) {
  KsSoldierImpl* soldier = build();
  io::PlayerInputState in = forwardInput(1.0f);
  in.values[io::c_PIAction] = 1.0f;
  Vec3 move;
  soldier->swimmingInput(in, move);
  EXPECT_EQ(in.values[io::c_PIAction], 1.0f);
  setLower(soldier, "Swim");
  soldier->swimmingInput(in, move);
  EXPECT_EQ(in.values[io::c_PIAction], 0.0f);
}

}  // namespace
}  // namespace orka::ks::test
