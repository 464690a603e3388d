// A soldier on flat ground driven one input record per fixed step: the speed
// ramps, the movement table per stance, jumps, the free fall, the hit, death
// and heal reactions and the hip twist.
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/ConsoleDictionary.h"
#include "engine/geom/AnimationModule.h"
#include "engine/geom/AnimationStateMachine.h"
#include "engine/geom/AsmState.h"
#include "engine/geom/NullTerrain.h"
#include "engine/geom/Skeleton.h"
#include "engine/geom/SkeletonPools.h"
#include "engine/io/InputMaps.h"
#include "engine/world/BlockPool.h"
#include "engine/world/IArmor.h"
#include "engine/world/IComponentPools.h"
#include "engine/world/IGame.h"
#include "tests/common/StubGame.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IPhysicsComponents.h"
#include "engine/world/ISoundObject.h"
#include "engine/world/WorldFunctions.h"
#include "engine/world/physics/Armor.h"
#include "engine/world/physics/PhysicsModule.h"
#include "engine/world/physics/PhysicsNode.h"
#include "engine/world/physics/PhysicsPools.h"
#include "game/objects/FireArms.h"
#include "game/objects/FireArmsServices.h"
#include "game/objects/HandFireArms.h"
#include "game/objects/KsSoldier.h"
#include "game/objects/SoldierMotionServices.h"
#include "game/objects/SoldierServices.h"
#include "game/templates/FireArmsTemplate.h"
#include "game/templates/KsSoldierTemplate.h"
#include "game/templates/SoldierSettings.h"
#include "tests/common/MemoryFileManager.h"
#include "tools/content/SkeletonFile.h"
#include "tests/game/templates/weapons/TemplateScriptWorld.h"
#include "tests/common/BuildPaths.h"

using namespace orka::content;

namespace orka::ks::test {
namespace {

using namespace tes2::world;
using tes2::Vec3;
namespace io = tes2::io;

tes2::Mat4 translation(const Vec3& at) {
  tes2::Mat4 m;
  m.setRow(3, at, 1.0f);
  return m;
}

constexpr float c_step = 1.0f / 30.0f;

// Level ground at the null terrain's height of 10.
class FlatGround final : public tes2::geom::TerrainDefaults {
 public:
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    return iid == tes2::IID_IBase || iid == tes2::geom::IID_ITerrain ? this : nullptr;
  }
};

// Armor changes hit points only on a server.
class ServerGame final : public orka::tes2::test::StubGame, public IGameServer {
 public:
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    if (iid == IID_IGameServer) return static_cast<IGameServer*>(this);
    return iid == tes2::IID_IBase ? static_cast<IGame*>(this) : nullptr;
  }
  void reportObjectDestroyed(IObject*, uint32_t, int32_t, int32_t, int32_t, const Vec3&, int32_t, int32_t,
                             int32_t) override {}
  bool applyDamage(IObject*, float, int32_t, int32_t, int32_t, const Vec3&, int32_t, bool, bool) override {
    return true;
  }
  double getGameTime() override { return time; }
  double time = 0.0;
};

class RecordingSound final : public ISoldierSound {
 public:
  void playTrigger(IObject*, int32_t trigger) override { triggers.push_back(trigger); }
  std::vector<int32_t> triggers;
};

const char* const c_soldierScript =
    "ObjectTemplate.create KsSoldier Soldier\n"
    "ObjectTemplate.createSkeleton Objects/Soldiers/Soldier.ske\n";

// The states the soldier meets here, with their flag words.
struct StateRow {
  const char* name;
  int32_t flags;
};
const StateRow c_states[] = {
    {"Stand", 0},                 {"Crouch", AsmIsCrouching},     {"Lie", AsmIsLying},
    {"Swim", AsmIsSwimming},      {"Lb_ParachuteFall", 0},        {"Ub_ParachuteFall", 0},
    {"Lb_ExplosionForward", 0},   {"Lb_ExplosionBackward", 0},    {"HitShake", 0},
    {"DieShake", 0},              {"Ub_HitChestStand", 0},        {"Ub_HitBackStand", 0},
    {"Lb_DieSwim", 0},            {"Ub_DieSwim", 0},              {"Lb_DieChestStand", 0},
    {"Ub_DieChestStand", 0},      {"Lb_DieBackStand", 0},         {"Ub_DieBackStand", 0},
    {"Lb_DieSlow", 0},            {"Ub_DieSlow", 0},              {"Ub_ExplosionForward", 0},
    {"Ub_ExplosionBackward", 0},  {"Lb_ParachuteHitGround", 0},   {"Ub_ParachuteHitGround", 0},
    {"Lb_SitInVehicle", 0},       {"Ub_SitInVehicle", 0},         {"Lb_StandInVehicle", 0},
};

struct Keys {
  float forward = 0.0f;
  float strafe = 0.0f;
  float walk = 0.0f;
  float jump = 0.0f;
};

class SoldierMoveTest : public TemplateScriptWorld {
 protected:
  void SetUp() override {
    TemplateScriptWorld::SetUp();
    tes2::geom::createSkeletonPools();
    soldierPool().create();
    createPhysicsPools();
    createArmorPool();
    m_files.add("Objects/Soldiers/Soldier.ske",
                orka::content::writeSkeletonFile(1, {{"Bip01", 0xFFFF},
                                                  {"Bip01 Spine", 0},
                                                  {"Bip01 Spine1", 1},
                                                  {"Bip01 Spine2", 2},
                                                  {"Bip01 Head", 3},
                                                  {"Bip01 Pelvis", 0, translation({0.0f, 0.0f, 0.1f})},
                                                  {"Bip01 L Thigh", 5, translation({0.1f, 0.0f, 0.0f})}}));
    tes2::geom::destroyAnimationStateMachine();
    tes2::geom::initAnimationStateMachine();
    tes2::geom::AnimationStateMachine* machine = tes2::geom::getAnimationStateMachine();
    for (const StateRow& row : c_states) {
      machine->createState(row.name);
      if (row.flags) machine->getState(machine->findStateIndex(row.name))->setFlag(row.flags);
    }
    m_savedTerrain = tes2::geom::gTerrain;
    tes2::geom::gTerrain = &m_ground;
    m_savedSpeeds = g_soldierSpeeds;
    g_soldierSound = &m_sound;
    g_game = &m_game;
    run(c_soldierScript);
  }
  void TearDown() override {
    for (KsSoldierImpl* soldier : m_soldiers) soldier->destroy();
    g_soldierSound = nullptr;
    g_game = nullptr;
    g_soldierSpeeds = m_savedSpeeds;
    tes2::geom::gTerrain = m_savedTerrain;
    tes2::geom::destroyAnimationStateMachine();
    TemplateScriptWorld::TearDown();
    releaseArmorPool();
    releasePhysicsPools();
    soldierPool().release();
    tes2::geom::releaseSkeletonPools();
  }

  // A soldier with a physics node at the position, on the ground and in the named lower state.
  KsSoldierImpl* build(const char* lower = "Stand", const Vec3& position = {0.0f, 10.0f, 0.0f}) {
    IObject* object = find<KsSoldierTemplate>("Soldier")->createObject();
    KsSoldierImpl* soldier = soldierObjectOf(object);
    if (!soldier) return nullptr;
    m_soldiers.push_back(soldier);
    PhysicsNode* node = PhysicsNode::make<PhysicsNode>();
    node->setOwner(soldier);
    soldier->setComponent(CIPhysicsNode, node);
    node->release();
    soldier->setPosition(position);
    node->setPosition(position);
    soldier->setAnimationState(KsSoldierImpl::c_lowerBody, lower, true);
    soldier->stateBits |= SSOnGround;
    return soldier;
  }
  IArmor* giveArmor(KsSoldierImpl* soldier, float hitPoints) {
    IArmor* armor = physicsComponentPools().createArmor(nullptr);
    armor->setOwner(soldier);
    armor->setMaxHitPoints(100.0f);
    armor->setHitPoints(hitPoints);
    soldier->setComponent(CIArmor, armor);
    armor->release();
    return armor;
  }
  static IPhysicsNode* nodeOf(KsSoldierImpl* soldier) {
    return static_cast<IPhysicsNode*>(soldier->getComponent(CIPhysicsNode, IID_IPhysicsNode));
  }
  static int32_t state(const char* name) { return tes2::geom::getAnimationStateMachine()->findStateIndex(name); }
  static void step(KsSoldierImpl* soldier, const Keys& keys) {
    io::PlayerInputState in;
    for (int index : {io::c_PIThrottle, io::c_PIYaw, io::c_PIWalk, io::c_PIAction, io::c_PIMouseLookX,
                      io::c_PIMouseLookY, io::c_PIFire, io::c_PICrouch, io::c_PILie})
      in.setHasInput(index, true);
    in.values[io::c_PIThrottle] = keys.forward;
    in.values[io::c_PIYaw] = keys.strafe;
    in.values[io::c_PIWalk] = keys.walk;
    in.values[io::c_PIAction] = keys.jump;
    soldier->stateBits |= SSOnGround;
    soldier->handleSoldierInput(nullptr, in, c_step);
  }
  static float speedOf(KsSoldierImpl* soldier) { return std::sqrt(soldier->moveVelocity.lengthSquared()); }

  orka::test::MemoryFileManager m_files;
  FlatGround m_ground;
  tes2::geom::ITerrain* m_savedTerrain = nullptr;
  SoldierSpeeds m_savedSpeeds;
  RecordingSound m_sound;
  ServerGame m_game;
  std::vector<KsSoldierImpl*> m_soldiers;
};

TEST_F(SoldierMoveTest, ForwardSpeedRampsUpDecaysAndReverses) {
  KsSoldierImpl* soldier = build();
  ASSERT_NE(soldier, nullptr);
  std::vector<int> speeds;
  for (int i = 0; i < 7; ++i) {
    step(soldier, {1.0f});
    speeds.push_back(soldier->forwardSpeed);
  }
  EXPECT_EQ(speeds, (std::vector<int>{20, 40, 60, 80, 100, 120, 127}));
  speeds.clear();
  for (int i = 0; i < 12; ++i) {
    step(soldier, {});
    speeds.push_back(soldier->forwardSpeed);
  }
  EXPECT_EQ(speeds, (std::vector<int>{115, 103, 91, 79, 67, 55, 43, 31, 19, 7, 0, 0}));

  for (int i = 0; i < 7; ++i) step(soldier, {1.0f});
  ASSERT_EQ(soldier->forwardSpeed, 127);
  step(soldier, {-1.0f});
  EXPECT_EQ(soldier->forwardSpeed, -20);
  // Small inputs still count as full ones; tiny ones as none.
  step(soldier, {-0.2f});
  EXPECT_EQ(soldier->forwardSpeed, -40);
  step(soldier, {-0.0005f});
  EXPECT_EQ(soldier->forwardSpeed, -28);
}

TEST_F(SoldierMoveTest, FullSpeedFollowsTheMovementTableByStance) {
  struct Case {
    const char* stance;
    Keys keys;
    float speed;
  } cases[] = {
      {"Stand", {1.0f}, 6.0f},          {"Crouch", {1.0f}, 2.0f},
      {"Lie", {1.0f}, 1.0f},            {"Stand", {1.0f, 0.0f, 1.0f}, 2.0f},
      {"Stand", {1.0f, 1.0f}, 6.0f},    {"Stand", {-1.0f}, 4.0f},
      {"Stand", {0.0f, -1.0f}, 4.0f},
  };
  for (const Case& c : cases) {
    KsSoldierImpl* soldier = build(c.stance);
    ASSERT_NE(soldier, nullptr);
    for (int i = 0; i < 7; ++i) step(soldier, c.keys);
    EXPECT_NEAR(speedOf(soldier), c.speed, 1e-4f) << c.stance << " " << c.keys.forward << " " << c.keys.strafe;
  }
}

TEST_F(SoldierMoveTest, ForwardSpeedCommandChangesOnlyItsStance) {
  run("Soldier.setForwardSpeed 1 3.5 1.5\n");
  const struct {
    const char* stance;
    float forward;
    float backward;
  } cases[] = {{"Stand", 6.0f, 4.0f}, {"Crouch", 3.5f, 1.5f}, {"Lie", 1.0f, 1.0f}};
  for (const auto& c : cases) {
    KsSoldierImpl* soldier = build(c.stance);
    for (int i = 0; i < 7; ++i) step(soldier, {1.0f});
    EXPECT_NEAR(speedOf(soldier), c.forward, 1e-4f) << c.stance;
    for (int i = 0; i < 8; ++i) step(soldier, {-1.0f});
    EXPECT_NEAR(speedOf(soldier), c.backward, 1e-4f) << c.stance;
  }
}

TEST_F(SoldierMoveTest, OnlyAStandingSoldierOnTheGroundJumps) {
  for (const auto& [stance, jumps] : {std::pair{"Stand", true}, {"Crouch", false}, {"Lie", false}}) {
    KsSoldierImpl* soldier = build(stance);
    IPhysicsNode* node = nodeOf(soldier);
    node->setForce({});
    step(soldier, {0.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(node->getForce().y > 0.0f, jumps) << stance;
  }
}

TEST_F(SoldierMoveTest, FallingFastHighAboveTheGroundEntersTheParachuteFall) {
  for (const auto& [height, falls] : {std::pair{10.5f, true}, {9.5f, false}}) {
    KsSoldierImpl* soldier = build("Stand", {0.0f, 10.0f + height, 0.0f});
    nodeOf(soldier)->setVelocity({0.0f, -9.0f, 0.0f});
    step(soldier, {});
    EXPECT_EQ(soldier->bodyStates[KsSoldierImpl::c_lowerBody].currentState == state("Lb_ParachuteFall"), falls)
        << height;
    EXPECT_EQ(soldier->bodyStates[KsSoldierImpl::c_upperBody].currentState == state("Ub_ParachuteFall"), falls)
        << height;
  }
  // Slower than 8 m/s is no free fall.
  KsSoldierImpl* slow = build("Stand", {0.0f, 30.0f, 0.0f});
  nodeOf(slow)->setVelocity({0.0f, -7.9f, 0.0f});
  step(slow, {});
  EXPECT_NE(slow->bodyStates[KsSoldierImpl::c_lowerBody].currentState, state("Lb_ParachuteFall"));
}

TEST_F(SoldierMoveTest, LevellingTheBodyKeepsTheSoldierWhereItStands) {
  for (const char* lower : {"Stand", "Lie"}) {
    KsSoldierImpl* soldier = build(lower, {3.0f, 10.0f, 4.0f});
    soldier->update(c_step, 0);
    const Vec3 at = nodeOf(soldier)->getTransform().row(3);
    EXPECT_NEAR(at.x, 3.0f, 1e-3f) << lower;
    EXPECT_NEAR(at.y, 10.0f, 0.5f) << lower;
    EXPECT_NEAR(at.z, 4.0f, 1e-3f) << lower;
  }
}

TEST_F(SoldierMoveTest, AHitDuringAnExplosionPushShakesButKeepsTheBodyStates) {
  KsSoldierImpl* soldier = build("Lb_ExplosionBackward");
  giveArmor(soldier, 100.0f);
  const int32_t upper = soldier->bodyStates[KsSoldierImpl::c_upperBody].currentState;
  soldier->handleDamage(10.0f);
  EXPECT_EQ(m_sound.triggers, std::vector<int32_t>{19});
  EXPECT_EQ(soldier->bodyStates[KsSoldierImpl::c_cameraShakeBody].currentState, state("HitShake"));
  EXPECT_EQ(soldier->bodyStates[KsSoldierImpl::c_lowerBody].currentState, state("Lb_ExplosionBackward"));
  EXPECT_EQ(soldier->bodyStates[KsSoldierImpl::c_upperBody].currentState, upper);

  // Standing, the same hit plays the upper-body hit.
  KsSoldierImpl* standing = build("Stand");
  giveArmor(standing, 100.0f);
  standing->handleDamage(10.0f);
  EXPECT_EQ(standing->bodyStates[KsSoldierImpl::c_upperBody].currentState, state("Ub_HitChestStand"));
  EXPECT_FALSE(standing->dead);
}

TEST_F(SoldierMoveTest, DeathWhileSwimmingSetsOnlyTheSwimDeaths) {
  KsSoldierImpl* soldier = build("Swim");
  giveArmor(soldier, 5.0f);
  soldier->handleDamage(50.0f);
  EXPECT_TRUE(soldier->dead);
  EXPECT_EQ(soldier->bodyStates[KsSoldierImpl::c_lowerBody].currentState, state("Lb_DieSwim"));
  EXPECT_EQ(soldier->bodyStates[KsSoldierImpl::c_upperBody].currentState, state("Ub_DieSwim"));
  EXPECT_EQ(soldier->bodyStates[KsSoldierImpl::c_cameraShakeBody].currentState, state("DieShake"));
  EXPECT_TRUE(m_sound.triggers.empty());
  // The dead ignore further hits and input.
  soldier->handleDamage(10.0f);
  step(soldier, {1.0f});
  EXPECT_EQ(soldier->forwardSpeed, 0);
  EXPECT_TRUE(m_sound.triggers.empty());
}

TEST_F(SoldierMoveTest, OnlyAHealToExactlyTheMaximumPlaysItsTrigger) {
  const struct {
    float hitPoints;
    float amount;
    std::vector<int32_t> triggers;
  } cases[] = {{80.0f, -20.0f, {22}}, {80.0f, -10.0f, {}}, {100.0f, 0.0f, {}}};
  for (const auto& c : cases) {
    m_sound.triggers.clear();
    KsSoldierImpl* soldier = build();
    giveArmor(soldier, c.hitPoints);
    soldier->handleDamage(c.amount);
    EXPECT_EQ(m_sound.triggers, c.triggers) << c.hitPoints << " " << c.amount;
  }
}

TEST_F(SoldierMoveTest, HipTwistFollowsTheMovementDirections) {
  const struct {
    uint16_t bits;
    float target;
  } cases[] = {
      {SSMovingForward | SSStrafeLeft, -0.4f},  {SSMovingForward | SSStrafeRight, 0.5f},
      {SSMovingBackward | SSStrafeLeft, 0.4f},  {SSMovingBackward | SSStrafeRight, -0.5f},
      {SSStrafeLeft, -0.8f},                    {SSStrafeRight, 0.8f},
      {SSMovingForward, 0.0f},                  {0, 0.0f},
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(KsSoldierImpl::hipTwistTargetFor(c.bits), c.target) << c.bits;

  KsSoldierImpl* soldier = build();
  for (int i = 0; i < 3; ++i) step(soldier, {-1.0f, 1.0f});
  soldier->preDraw(0.1f, 0.0f);
  EXPECT_FLOAT_EQ(soldier->hipTwistTarget, -0.5f);
  // The twist moves 3 per second toward its target and stops there.
  EXPECT_NEAR(soldier->hipTwist, -0.3f, 1e-5f);
  soldier->preDraw(1.0f, 0.0f);
  EXPECT_FLOAT_EQ(soldier->hipTwist, -0.5f);
}

TEST_F(SoldierMoveTest, NamedStatesAndTheVehiclePose) {
  KsSoldierImpl* soldier = build();
  auto lower = [soldier] { return soldier->bodyStates[KsSoldierImpl::c_lowerBody].currentState; };
  auto upper = [soldier] { return soldier->bodyStates[KsSoldierImpl::c_upperBody].currentState; };
  soldier->setAnimationState(KsSoldierImpl::c_cameraShakeBody, "HitShake", true);
  soldier->setAnimationState(KsSoldierImpl::c_lowerBody, "NoSuchState", true);
  EXPECT_EQ(lower(), state("Stand"));
  EXPECT_EQ(soldier->bodyStates[KsSoldierImpl::c_cameraShakeBody].currentState, -2);
  soldier->setAnimationState(KsSoldierImpl::c_lowerBody, "Crouch", false);
  EXPECT_EQ(soldier->stance(), 1);

  const struct {
    uint32_t flags;
    const char* lowerName;
    const char* upperName;
    const char* lowerState;
    const char* upperState;
  } cases[] = {
      {0x0, "", "", "Lb_SitInVehicle", "Ub_SitInVehicle"},
      {0x10, "", "", "Lb_StandInVehicle", "Ub_SitInVehicle"},
      {0x10, "Lie", "NoSuchState", "Lie", "Ub_SitInVehicle"},
  };
  for (const auto& c : cases) {
    soldier->resetPose(c.flags, c.lowerName, c.upperName);
    EXPECT_EQ(lower(), state(c.lowerState)) << c.flags << c.lowerName;
    EXPECT_EQ(upper(), state(c.upperState)) << c.flags << c.lowerName;
  }
}

// The patch players of the soldier's sound object are reset when he is made
// and when he takes a seat: a run's steps or a loop begun on foot must not
// play on in the vehicle.
class SilentSoundObject final : public ISoundObject {
 public:
  void addScript(const ScriptLines&) override {}
  void setOwner(IObject*) override {}
  void start() override {}
  void stop() override {}
  void setParameter(int, float) override {}
  void setAttachedToListener(bool) override {}
};

class ResetRecorder final : public IWeaponSound {
 public:
  void trigger(ISoundObject*, int32_t, int32_t) override {}
  void stopTrigger(ISoundObject*, int32_t, int32_t) override {}
  void resetPlayers(ISoundObject* sound) override { reset.push_back(sound); }
  float updateFrequency() override { return 20.0f; }
  std::vector<ISoundObject*> reset;
};

TEST_F(SoldierMoveTest, TheNewSoldierAndTheVehiclePoseResetTheSoundObjectsPlayers) {
  m_files.add("Objects/Soldiers/Soldier.ssc", "newPatch\n");
  run("ObjectTemplate.active Soldier\nObjectTemplate.loadSoundScript Objects/Soldiers/Soldier.ssc\n");
  const auto savedFactory = g_createSoundObject.get();
  g_createSoundObject = [] { return std::unique_ptr<ISoundObject>(new SilentSoundObject()); };
  ResetRecorder recorder;
  g_weaponSound = &recorder;
  KsSoldierImpl* soldier = build();
  ASSERT_NE(soldier->getSoundObject(), nullptr);
  // A new soldier's players wait for his body's triggers.
  EXPECT_EQ(recorder.reset, std::vector<ISoundObject*>{soldier->getSoundObject()});
  recorder.reset.clear();
  soldier->resetPose(0, "", "");
  EXPECT_EQ(recorder.reset, std::vector<ISoundObject*>{soldier->getSoundObject()});
  g_weaponSound = nullptr;
  g_createSoundObject = savedFactory;
}

// A half-body seat (flag 0x1) makes the pelvis the skeleton's root: it takes
// the root matrix itself, whatever the bone above it (the animated "Bip01")
// does, and its children follow it. Any other seat, and the next pose without
// the flag, leave it under "Bip01".
TEST_F(SoldierMoveTest, AHalfBodySeatHangsTheSkeletonFromThePelvis) {
  const Vec3 rootAt(3.0f, 4.0f, 5.0f);
  const Vec3 bip01Moved(0.0f, 0.0f, -0.5f);
  const Vec3 pelvisUnder = rootAt + bip01Moved + Vec3(0.0f, 0.0f, 0.1f);
  const Vec3 pelvisAsRoot = rootAt + Vec3(0.0f, 0.0f, 0.1f);
  const struct {
    uint32_t flags;
    Vec3 pelvis;
  } cases[] = {{0x0, pelvisUnder}, {0x1, pelvisAsRoot}, {0x11, pelvisAsRoot}, {0x10, pelvisUnder}};
  KsSoldierImpl* soldier = build();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    soldier->resetPose(c.flags, "", "");
    tes2::geom::Skeleton* skeleton = soldier->getDisplaySkeleton();
    ASSERT_NE(skeleton, nullptr);
    ASSERT_EQ(skeleton->getBoneCount(), 7);
    skeleton->bone(0).localMatrix.setRow(3, bip01Moved, 1.0f);
    const tes2::Mat4 root = translation(rootAt);
    skeleton->updateBoneMatrices(&root, -1);
    const Vec3 pelvis = skeleton->bone(5).worldMatrix.row(3);
    const Vec3 thigh = skeleton->bone(6).worldMatrix.row(3);
    EXPECT_NEAR((pelvis - c.pelvis).lengthSquared(), 0.0f, 1e-9f) << pelvis.x << " " << pelvis.y << " " << pelvis.z;
    EXPECT_NEAR((thigh - (c.pelvis + Vec3(0.1f, 0.0f, 0.0f))).lengthSquared(), 0.0f, 1e-9f);
    // The spine hangs from "Bip01" in either pose.
    EXPECT_NEAR((skeleton->bone(1).worldMatrix.row(3) - (rootAt + bip01Moved)).lengthSquared(), 0.0f, 1e-9f);
  }
}

// The sample mod's own states: a soldier standing still starts walking when
// held forward (his standing state must not scale the forward input to
// nothing), runs, and turns his body while standing.
TEST_F(SoldierMoveTest, TheSampleModsStatesLetAStandingSoldierSetOffAndTurn) {
  static const bool registered =
      (tes2::consoleDictionary().registerCommands(tes2::geom::animationCommandList()), true);
  (void)registered;
  std::ifstream file(ORKA_SOURCE_DIR + "/mods/Kestal/Animations/AnimationStates.con");
  ASSERT_TRUE(file.good());
  std::stringstream text;
  text << file.rdbuf();
  run(text.str());
  ASSERT_GE(state("Lb_Run"), 0);

  KsSoldierImpl* soldier = build("Lb_Stand");
  ASSERT_NE(soldier, nullptr);
  ASSERT_EQ(soldier->bodyStates[KsSoldierImpl::c_lowerBody].currentState, state("Lb_Stand"));
  for (int i = 0; i < 30; ++i) step(soldier, {1.0f});
  EXPECT_EQ(soldier->forwardSpeed, 127);
  EXPECT_GT(speedOf(soldier), 1.0f);
  EXPECT_EQ(soldier->bodyStates[KsSoldierImpl::c_lowerBody].currentState, state("Lb_Run"));
  // His run loops its steps (sound state 17); standing plays once (6), which
  // releases the loop.
  EXPECT_EQ(soldier->bodyStates[KsSoldierImpl::c_lowerBody].getSoundTrigger(), 17);
  // Let go: back to standing, at rest.
  for (int i = 0; i < 30; ++i) step(soldier, {});
  EXPECT_EQ(soldier->forwardSpeed, 0);
  EXPECT_EQ(soldier->bodyStates[KsSoldierImpl::c_lowerBody].currentState, state("Lb_Stand"));
  EXPECT_EQ(soldier->bodyStates[KsSoldierImpl::c_lowerBody].getSoundTrigger(), 6);

  // Turning past the head's range turns the standing body.
  const Vec3 facing = nodeOf(soldier)->getTransform().row(2);
  io::PlayerInputState in;
  in.setHasInput(io::c_PIMouseLookX, true);
  in.values[io::c_PIMouseLookX] = 1.0f;
  for (int i = 0; i < 30; ++i) soldier->handleSoldierInput(nullptr, in, c_step);
  const Vec3 turned = nodeOf(soldier)->getTransform().row(2);
  EXPECT_LT(facing.x * turned.x + facing.y * turned.y + facing.z * turned.z, 0.999f);
}

// A soldier seated in another object turns with the look input and stays in
// his seat: his place is kept relative to it, not moved by the seat's
// position at every step.
TEST_F(SoldierMoveTest, ASeatedSoldierTurnsInPlace) {
  KsSoldierImpl* seat = build("Stand", {300.0f, 10.0f, 200.0f});
  KsSoldierImpl* rider = build();
  ASSERT_NE(seat, nullptr);
  ASSERT_NE(rider, nullptr);
  seat->addChild(rider);
  rider->setRelativeTransform(tes2::Mat4::identity());
  const Vec3 facing = rider->getTransform().row(2);
  io::PlayerInputState in;
  in.setHasInput(io::c_PIMouseLookX, true);
  in.values[io::c_PIMouseLookX] = 1.0f;
  for (int i = 0; i < 30; ++i) rider->handleSoldierInput(nullptr, in, c_step);
  EXPECT_LT(rider->getRelativePosition().lengthSquared(), 1e-6f);
  const Vec3 at = rider->getPosition();
  EXPECT_NEAR(at.x, 300.0f, 1e-3f);
  EXPECT_NEAR(at.z, 200.0f, 1e-3f);
  const Vec3 turned = rider->getTransform().row(2);
  EXPECT_LT(facing.x * turned.x + facing.y * turned.y + facing.z * turned.z, 0.999f);
  seat->removeChild(rider);
}

TEST_F(SoldierMoveTest, AnExplosionPushThrowsTheLivingOnlyJustAfterItAndTurnsTheDead) {
  const struct {
    double now;
    Vec3 velocity;
    bool dead;
    const char* lower;
  } cases[] = {
      {1.1, {0.0f, 0.0f, 10.0f}, false, "Lb_ExplosionForward"},
      {1.1, {0.0f, 0.0f, -10.0f}, false, "Lb_ExplosionBackward"},
      {1.3, {0.0f, 0.0f, 10.0f}, false, "Stand"},
      {1.1, {0.0f, 0.0f, 7.9f}, false, "Stand"},
      {5.0, {10.0f, 0.0f, 0.0f}, true, "Lb_ExplosionBackward"},
  };
  for (const auto& c : cases) {
    KsSoldierImpl* soldier = build();
    soldier->dead = c.dead;
    soldier->lastExplosionTime = 1.0;
    m_game.time = c.now;
    nodeOf(soldier)->setVelocity(c.velocity);
    soldier->update(c_step, 0);
    EXPECT_EQ(soldier->bodyStates[KsSoldierImpl::c_lowerBody].currentState, state(c.lower)) << c.now;
    const Vec3 forward = nodeOf(soldier)->getTransform().row(2);
    // Only a dead body turns: it faces away from a push it got from the side.
    EXPECT_NEAR(forward.x, c.dead ? -1.0f : 0.0f, 1e-4f) << c.now;
  }
}

TEST_F(SoldierMoveTest, AParachuteFallLandsOnceTheFallSlowsDown) {
  for (const auto& [speed, landed] : {std::pair{-1.5f, true}, {-2.5f, false}}) {
    KsSoldierImpl* soldier = build("Lb_ParachuteFall");
    nodeOf(soldier)->setVelocity({0.0f, speed, 0.0f});
    soldier->update(c_step, 0);
    EXPECT_EQ(soldier->bodyStates[KsSoldierImpl::c_lowerBody].currentState,
              state(landed ? "Lb_ParachuteHitGround" : "Lb_ParachuteFall"))
        << speed;
  }
}

TEST_F(SoldierMoveTest, AHealEndsAtTheFirstUpdateWithoutANewStep) {
  KsSoldierImpl* soldier = build();
  soldier->healTime = soldier->clock;
  soldier->update(c_step, 0);
  EXPECT_EQ(soldier->healTime, 0.0f);
  soldier->update(c_step, 0);
  EXPECT_EQ(soldier->healTime, -1.0f);
  EXPECT_FLOAT_EQ(soldier->clock, 2 * c_step);
}

TEST_F(SoldierMoveTest, TheSpineBendsWithTheLookPitchWithinItsLimits) {
  const struct {
    float lookPitch;
    float spineDegrees;
  } cases[] = {{-10.0f, 10.0f}, {-50.0f, 20.0f}, {35.0f, -20.0f}};
  for (const auto& c : cases) {
    KsSoldierImpl* soldier = build();
    soldier->lookPitch = c.lookPitch;
    soldier->preDraw(c_step, 0.0f);
    tes2::geom::Skeleton* skeleton = soldier->getDisplaySkeleton();
    ASSERT_NE(skeleton, nullptr);
    const int32_t spine = soldier->soldierTemplate()->resolved().spineBone;
    ASSERT_EQ(spine, 1);
    tes2::Mat4 expected, half;
    expected.makeRotationX(c.spineDegrees);
    half.makeRotationX(c.spineDegrees * 0.5f);
    for (const auto& [bone, rotation] : {std::pair{spine, &expected}, {spine + 1, &expected}, {spine + 2, &half}}) {
      ASSERT_NE(skeleton->bone(bone).override, nullptr) << bone;
      for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
          EXPECT_NEAR(skeleton->bone(bone).override->at(r, k), rotation->at(r, k), 1e-5f)
              << c.lookPitch << " bone " << bone;
    }
  }
}

// A soldier with a rifle in his hands: the rifle's movement deviation comes
// from the soldier's own input step, scaled by his stance.
class CarriedRifleTest : public SoldierMoveTest {
 protected:
  void SetUp() override {
    SoldierMoveTest::SetUp();
    handFireArmsPool().create();
    run("ObjectTemplate.create HandFireArms rifle\nObjectTemplate.itemIndex 2\n"
        "ObjectTemplate.setSpeedDev 10 1 0 0.01\nObjectTemplate.setMiscDev 10 2 0.01\n"
        "ObjectTemplate.setDevMod 1 0.5 0.25\n");
  }
  void TearDown() override {
    SoldierMoveTest::TearDown();
    handFireArmsPool().release();
  }
  // The soldier in the stance with the rifle raised.
  std::pair<KsSoldierImpl*, HandFireArmsImpl*> armed(const char* stance) {
    KsSoldierImpl* soldier = build(stance);
    auto* rifle = dynamic_cast<HandFireArmsImpl*>(find("rifle")->createObject());
    if (!soldier || !rifle) return {soldier, rifle};
    rifle->start();
    soldier->addItem(rifle, -1);
    soldier->enableItem(2);
    return {soldier, rifle};
  }
};

TEST_F(CarriedRifleTest, TheSoldiersInputStepDrivesTheRiflesDeviationByStance) {
  const struct {
    const char* stance;
    float moving;  // after one step forward
    float still;   // after a further step without input
  } cases[] = {
      // m x (m x 1) - decay / m, then another decay / m.
      {"Stand", 0.99f, 0.98f},
      {"Crouch", 0.23f, 0.21f},
      {"Lie", 0.0225f, 0.0f},
  };
  for (const auto& c : cases) {
    auto [soldier, rifle] = armed(c.stance);
    ASSERT_NE(rifle, nullptr);
    ASSERT_TRUE(rifle->isActive()) << c.stance;
    ASSERT_EQ(getRootParent(rifle), static_cast<IObject*>(soldier));
    step(soldier, {1.0f});
    EXPECT_NEAR(rifle->getSpeedDeviation(), c.moving, 1e-5f) << c.stance;
    step(soldier, {});
    EXPECT_NEAR(rifle->getSpeedDeviation(), c.still, 1e-5f) << c.stance;
    EXPECT_FLOAT_EQ(rifle->getMiscDeviation(), 0.0f) << c.stance;
  }
}

TEST_F(CarriedRifleTest, AJumpAddsMiscDeviationOnlyToARaisedRifle) {
  auto [soldier, rifle] = armed("Stand");
  ASSERT_NE(rifle, nullptr);
  step(soldier, {0.0f, 0.0f, 0.0f, 1.0f});
  EXPECT_NEAR(rifle->getMiscDeviation(), 1.99f, 1e-5f);
  // Lowered it hears nothing of the soldier's steps.
  rifle->deactivate();
  step(soldier, {1.0f, 0.0f, 0.0f, 1.0f});
  EXPECT_NEAR(rifle->getMiscDeviation(), 1.99f, 1e-5f);
  EXPECT_FLOAT_EQ(rifle->getSpeedDeviation(), 0.0f);
}

// An item transition goes on to the state named for the item in the hands:
// the rifle's name reaches the body states from its own object.
TEST_F(CarriedRifleTest, TheUpperBodyTakesTheStateOfTheItemInTheHands) {
  tes2::geom::AnimationStateMachine* machine = tes2::geom::getAnimationStateMachine();
  machine->createState("Ub_Ready");
  machine->getState(state("Ub_Ready"))->setTransitionItem();
  machine->createState("Ub_Readyrifle");
  auto [soldier, rifle] = armed("Stand");
  ASSERT_NE(rifle, nullptr);
  ASSERT_EQ(soldier->activeItem, 2);
  soldier->setBodyState(KsSoldierImpl::c_upperBody, state("Ub_Ready"));
  soldier->frameUpdate(c_step);
  EXPECT_EQ(soldier->bodyStates[KsSoldierImpl::c_upperBody].currentState, state("Ub_Readyrifle"));
}

// Counts the rounds that leave the weapon.
class RoundCounter final : public IFireListener {
 public:
  void onFire(IObject*) override { ++rounds; }
  int rounds = 0;
};

// The trigger as the server meets it in each fixed step: the fire event of a
// pressed button first, then the soldier's input step with the button, then
// the weapon's own update. The upper body aims, and its fire state follows the
// fire button as in the sample's states.
class RifleTriggerTest : public CarriedRifleTest {
 protected:
  void SetUp() override {
    CarriedRifleTest::SetUp();
    tes2::geom::AnimationStateMachine* machine = tes2::geom::getAnimationStateMachine();
    machine->createState("Ub_Aim");
    machine->getState(state("Ub_Aim"))->addTransition(io::c_PIFire, 0.5f, 1.0f, "Ub_Fire");
    machine->createState("Ub_Fire");
    run("ObjectTemplate.create Projectile bullet\n");
    FireArmsTemplate* t = find<FireArmsTemplate>("rifle");
    t->projectileTemplate = "bullet";
    t->magSize = 30;
    t->numOfMag = 4;
  }
  // The steps in which the upper body took its fire state, and those in
  // which a round left, over the presses given step by step.
  struct Seen {
    std::vector<int> fireStates;
    std::vector<int> rounds;
  };
  Seen pull(KsSoldierImpl* soldier, HandFireArmsImpl* rifle, const std::vector<bool>& presses) {
    RoundCounter counter;
    rifle->addFireListener(&counter);
    // The raise is over; the rounds themselves need not fly.
    rifle->handleEvent(c_eventActivated, 0);
    rifle->setSpawnSuppressed(true);
    Seen seen;
    for (size_t i = 0; i < presses.size(); ++i) {
      soldier->setBodyState(KsSoldierImpl::c_upperBody, state("Ub_Aim"));
      const int before = counter.rounds;
      if (presses[i]) soldier->handleEvent(c_eventFire, 0);
      io::PlayerInputState in;
      in.setHasInput(io::c_PIFire, true);
      in.values[io::c_PIFire] = presses[i] ? 1.0f : 0.0f;
      soldier->stateBits |= SSOnGround;
      soldier->handleSoldierInput(nullptr, in, c_step);
      if (soldier->bodyStates[KsSoldierImpl::c_upperBody].currentState == state("Ub_Fire"))
        seen.fireStates.push_back(static_cast<int>(i));
      if (counter.rounds > before) seen.rounds.push_back(static_cast<int>(i));
      rifle->update(c_step, 0);
    }
    return seen;
  }
};

// A trigger held down, by a player or by a bot through a burst, fires an
// automatic rifle each time its cycle ends, a semi-automatic one (a round a
// pull) once; pulses one step down and one up, as the bots' trigger gives
// them, fire both each time the cycle allows. Either way the body plays the
// fire state with each round and not in the steps between.
TEST_F(RifleTriggerTest, TheTriggerFiresByTheRiflesCycleAndTheBodyFiresWithEachRound) {
  const struct {
    const char* kind;
    float roundsPerMinute;
    bool roundAPull;
  } weapons[] = {{"automatic", 300.0f, false}, {"fast automatic", 900.0f, false}, {"semi-automatic", 300.0f, true}};
  // Two steps up first: the raise's lock of a round-a-pull rifle lets go.
  std::vector<bool> held(30, true), pulses{false, false};
  held[0] = held[1] = false;
  for (int i = 0; i < 14; ++i) pulses.insert(pulses.end(), {true, false});
  for (const auto& w : weapons) {
    FireArmsTemplate* t = find<FireArmsTemplate>("rifle");
    t->roundOfFire = w.roundsPerMinute / 60.0f;
    t->fireOnce = w.roundAPull;
    for (const auto& [name, presses] : {std::pair{"held", held}, {"pulsed", pulses}}) {
      auto [soldier, rifle] = armed("Stand");
      ASSERT_NE(rifle, nullptr);
      const Seen seen = pull(soldier, rifle, presses);
      EXPECT_EQ(seen.fireStates, seen.rounds) << w.kind << " " << name;
      if (presses == held && w.roundAPull) {
        EXPECT_EQ(seen.rounds, std::vector<int>{2}) << w.kind;
      } else {
        EXPECT_GE(seen.rounds.size(), 3u) << w.kind << " " << name;
        // Held, the rifle cycles through steps with the button down.
        if (presses == held) {
          EXPECT_LT(seen.rounds.size(), 28u) << w.kind;
        }
      }
    }
  }
}

// Through the scope the soldier turns at the zoom's share of the turn.
TEST_F(CarriedRifleTest, AZoomedRifleSlowsTheTurnByItsZoom) {
  find<FireArmsTemplate>("rifle")->zoomFov = 0.35f;
  find<KsSoldierTemplate>("Soldier")->turnLeftRightAngle = {30.0f, 30.0f};
  float turned[2] = {};
  for (const bool zoomed : {false, true}) {
    auto [soldier, rifle] = armed("Stand");
    ASSERT_NE(rifle, nullptr);
    if (zoomed) rifle->setZoom(true);
    ASSERT_EQ(rifle->isZoomed(), zoomed);
    io::PlayerInputState in;
    in.setHasInput(io::c_PIMouseLookX, true);
    in.values[io::c_PIMouseLookX] = 0.1f;
    soldier->handleSoldierInput(nullptr, in, c_step);
    turned[zoomed] = soldier->headYaw;
  }
  ASSERT_NE(turned[0], 0.0f);
  EXPECT_NEAR(turned[1], turned[0] * 0.35f, 1e-5f);
}

// The recoil of a round is used up over the input steps that follow, and the
// hands are free to change items again once it is.
TEST_F(CarriedRifleTest, TheInputStepsUseUpTheRecoilAndFreeTheItemChange) {
  FireArmsTemplate* t = find<FireArmsTemplate>("rifle");
  t->hasRecoilForce = true;
  t->recoilForceUp = tes2::RandomDistribution(tes2::CRD_NONE, 2.0f, 0.0f, false);
  find<KsSoldierTemplate>("Soldier")->pointUpDownAngle = {30.0f, 30.0f};
  auto [soldier, rifle] = armed("Stand");
  ASSERT_NE(rifle, nullptr);
  soldier->startRecoil();
  const int32_t steps = soldier->recoilSteps;
  ASSERT_GT(steps, 0);
  EXPECT_FALSE(soldier->canChangeItem());
  const float pitch = soldier->lookPitch;
  step(soldier, {});
  EXPECT_EQ(soldier->recoilSteps, steps - 1);
  EXPECT_NE(soldier->lookPitch, pitch);
  for (int32_t i = 1; i < steps; ++i) step(soldier, {});
  EXPECT_EQ(soldier->recoilSteps, 0);
  EXPECT_TRUE(soldier->canChangeItem());
}

TEST_F(CarriedRifleTest, ObjectCommandsReachTheActiveSoldier) {
  KsSoldierImpl* soldier = build();
  IArmor* armor = giveArmor(soldier, 50.0f);
  run("ObjectTemplate.create HandFireArms knife\n");
  g_objectManager->setActiveObject(soldier);
  run("Object.addItem rifle 2\nObject.setAnimationState 0 Crouch\nObject.handleDamage 10\n");
  auto* rifle = dynamic_cast<HandFireArmsImpl*>(soldier->getItem(2));
  ASSERT_NE(rifle, nullptr);
  EXPECT_TRUE(rifle->isActive());
  EXPECT_EQ(soldier->activeItem, 2);
  EXPECT_EQ(soldier->stance(), 1);
  EXPECT_FLOAT_EQ(armor->getHitPoints(), 40.0f);
  EXPECT_EQ(m_sound.triggers, std::vector<int32_t>{19});
  // An item without a slot of its own is refused and goes.
  run("Object.addItem knife 0\n");
  EXPECT_EQ(soldier->weapons.size(), 1u);
  g_objectManager->setActiveObject(nullptr);
}

}  // namespace
}  // namespace orka::ks::test
