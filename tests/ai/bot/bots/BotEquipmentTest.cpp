// A bot taking over what its player controls (soldier, vehicle, nothing),
// its controls and pose, what it hears and the weapons its plans switch.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ai/actionplan/BAPControlActions.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/bot/world/AIWeaponObject.h"
#include "ai/bot/adapters/BotPlayerLink.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/bots/BotManager.h"
#include "ai/bot/world/ObjectKindParts.h"
#include "ai/bot/perception/ShotTracker.h"
#include "engine/world/IObject.h"
#include "engine/world/Player.h"
#include "tests/ai/bot/AIDoubles.h"
#include "tests/engine/world/WorldTestSupport.h"

namespace orka::ks::ai {
namespace {

namespace world = tes2::world;

// A player who controls whatever the test hands him.
class Rider final : public world::Player {
 public:
  world::IObject* getVehicle() override { return controlled; }
  world::IObject* controlled = nullptr;
};

// A bot that counts the resets a change of equipment makes.
class CountingBot final : public Bot {
 public:
  using Bot::Bot;
  void resetPaths() override { ++pathResets; }
  void resetControls(bool, bool, bool) override { ++controlResets; }
  int pathResets = 0;
  int controlResets = 0;
};

class BotEquipment : public ::testing::Test {
 protected:
  BotEquipment() {
    rider = new Rider();
    bot.setPlayer(rider);
  }
  ~BotEquipment() override {
    bot.setPlayer(nullptr);
    rider->release();
    world.manager()->removeAllObjects();
  }
  // A world object with an AI object of the template, or none.
  world::IObject* object(bool withAI = true) {
    world::IObject* made = world::test::makeGriddedObject({0, 0, 0}, 1.0f);
    if (withAI) {
      AIObjectAdapter* adapter = unit.createAIObject(0, made);
      made->setComponent(world::CIAiObject, static_cast<AIComponent*>(adapter));
      adapter->release();
    }
    return made;
  }
  AIObjectInformation* infoOf(world::IObject* o) {
    return resolveAIObject(aiObjectOf(o)->getInformationHandle(bot.getSide()));
  }

  world::test::WorldEnvironment world;
  test::FakeClock clock;
  AITemplate unit{"unit"};
  Rider* rider = nullptr;
  CountingBot bot{0};
};

TEST_F(BotEquipment, EnteringAndLeavingRestoresBothTemperatures) {
  world::IObject* soldier = object();
  world::IObject* jeep = object();
  rider->controlled = soldier;
  bool lost = true;
  ASSERT_TRUE(bot.updateEquipment(&lost));
  EXPECT_FALSE(lost);
  AIObjectInformation* onFoot = infoOf(soldier);
  AIObjectInformation* inJeep = infoOf(jeep);
  ASSERT_NE(onFoot, nullptr);
  ASSERT_NE(inJeep, nullptr);
  EXPECT_EQ(bot.getEquipment(), aiObjectOf(soldier)->getInformationHandle(bot.getSide()));
  onFoot->setTemperature(3.0f);
  inJeep->setTemperature(6.0f);

  rider->controlled = jeep;
  EXPECT_TRUE(bot.updateEquipment(nullptr));
  EXPECT_FLOAT_EQ(onFoot->getTemperature(), 2.25f);
  EXPECT_FLOAT_EQ(inJeep->getTemperature(), 8.0f);
  rider->controlled = soldier;
  EXPECT_TRUE(bot.updateEquipment(nullptr));
  EXPECT_FLOAT_EQ(onFoot->getTemperature(), 3.0f);
  EXPECT_FLOAT_EQ(inJeep->getTemperature(), 6.0f);
}

TEST_F(BotEquipment, UnchangedEquipmentKeepsPathsAndControls) {
  rider->controlled = object();
  ASSERT_TRUE(bot.updateEquipment(nullptr));
  const int paths = bot.pathResets;
  const int controls = bot.controlResets;
  EXPECT_FALSE(bot.updateEquipment(nullptr));
  EXPECT_EQ(bot.pathResets, paths);
  EXPECT_EQ(bot.controlResets, controls);
  EXPECT_FALSE(bot.hasScript()) << "the next decision starts afresh";
}

TEST_F(BotEquipment, AnObjectWithoutAIComponentIsLost) {
  rider->controlled = object();
  ASSERT_TRUE(bot.updateEquipment(nullptr));
  rider->controlled = object(false);
  const int paths = bot.pathResets;
  bool lost = false;
  EXPECT_TRUE(bot.updateEquipment(&lost));
  EXPECT_TRUE(lost);
  EXPECT_EQ(bot.pathResets, paths + 1);
  EXPECT_EQ(bot.getEquipment(), c_noAIObjectHandle);
}

// A bot that flew one plane takes off again in the next, whichever way he
// left the first; a plane he keeps stays in flight.
TEST_F(BotEquipment, EachNewPlaneStartsWithItsTakeOff) {
  struct Case {
    const char* name;
    bool viaSoldier;  // climbs out on foot first
    bool lost;        // loses his aircraft to an object without AI
  };
  for (const Case& c : {Case{"straight into the next plane", false, false},
                        Case{"out on foot, then the next plane", true, false},
                        Case{"plane lost, then the next plane", false, true}}) {
    rider->controlled = object();
    ASSERT_TRUE(bot.updateEquipment(nullptr)) << c.name;
    bot.getFlight().airborne = true;
    EXPECT_FALSE(bot.updateEquipment(nullptr)) << c.name;
    EXPECT_TRUE(bot.getFlight().airborne) << c.name << ": the same plane is still in flight";
    if (c.viaSoldier || c.lost) {
      rider->controlled = object(!c.lost);
      bool lost = !c.lost;
      ASSERT_TRUE(bot.updateEquipment(&lost)) << c.name;
      EXPECT_EQ(lost, c.lost) << c.name;
      EXPECT_FALSE(bot.getFlight().airborne) << c.name;
      bot.getFlight().airborne = true;  // a stale state the next plane must not inherit
    }
    rider->controlled = object();
    ASSERT_TRUE(bot.updateEquipment(nullptr)) << c.name;
    EXPECT_FALSE(bot.getFlight().airborne) << c.name << ": the next plane's take-off is skipped";
  }
}

}  // namespace
}  // namespace orka::ks::ai

namespace orka::ks::ai {
namespace {

using namespace tes2::io;

// An AI object whose soldier pose the test sets.
class PosedObject final : public test::StandInObject {
 public:
  explicit PosedObject(uint32_t types) : StandInObject(types) {}
  AIPose getPose() const override { return pose; }
  AIPose pose = c_poseStanding;
};

class BotPose : public ::testing::Test {
 protected:
  BotPose() { bot.setEquipment(soldier.getHandle()); }
  test::FakeClock clock;
  PosedObject soldier{1u << ITSoldier};
  Bot bot{0};
};

TEST_F(BotPose, CrouchIsPressedAndHeldOnceCrouched) {
  bot.setPose(2);
  bot.updatePose();
  EXPECT_FLOAT_EQ(bot.inputState().values[c_PICrouch], 1.0f);
  EXPECT_TRUE(bot.isPosePending());
  bot.setPose(3);
  EXPECT_EQ(bot.getDesiredPose(), 2) << "ignored while a press is pending";
  soldier.pose = AIObjectAdapter::c_poseCrouching;
  clock.time = 0.1f;
  bot.updatePose();
  EXPECT_FLOAT_EQ(bot.inputState().values[c_PICrouch], 1.0f);
  EXPECT_FALSE(bot.isPosePending());
  clock.time = 0.2f;
  bot.updatePose();
  EXPECT_FLOAT_EQ(bot.inputState().values[c_PICrouch], 1.0f) << "held between evaluations";
}

TEST_F(BotPose, LyingWithStandWantedPressesLieOnceMore) {
  soldier.pose = AIObjectAdapter::c_poseLying;
  bot.setPose(1);
  clock.time = 20.0f;
  bot.updatePose();
  EXPECT_FLOAT_EQ(bot.inputState().values[c_PILie], 1.0f);
  EXPECT_FLOAT_EQ(bot.inputState().values[c_PICrouch], 0.0f);
  EXPECT_TRUE(bot.isPosePending());
  // The press lasts one frame once the soldier stands.
  soldier.pose = AIObjectAdapter::c_poseStanding;
  bot.updatePose();
  EXPECT_FLOAT_EQ(bot.inputState().values[c_PILie], 0.0f);
  EXPECT_FALSE(bot.isPosePending());
}

TEST_F(BotPose, AnAircraftKeepsItsThrottle) {
  PosedObject plane{1u << ITAir};
  bot.setEquipment(plane.getHandle());
  bot.inputState().setInput(c_PIThrottle, 0.8f);
  bot.inputState().setInput(c_PIYaw, 0.5f);
  bot.resetControls(true, false, false);
  EXPECT_FLOAT_EQ(bot.inputState().values[c_PIThrottle], 0.8f);
  EXPECT_FLOAT_EQ(bot.inputState().values[c_PIYaw], 0.0f);
  bot.setEquipment(soldier.getHandle());
  bot.resetControls(true, false, false);
  EXPECT_FLOAT_EQ(bot.inputState().values[c_PIThrottle], 0.0f);
}

// A player link whose camera the test places, or none.
class CameraLink final : public BotPlayerLink {
 public:
  bool getViewTransform(tes2::Mat4& out) const override {
    if (!hasCamera) return false;
    out = camera;
    return true;
  }
  bool hasCamera = true;
  tes2::Mat4 camera;
};

// An AI object standing level where the test puts it.
class LevelBody final : public test::StandInObject {
 public:
  explicit LevelBody(uint32_t types) : StandInObject(types) { body.setRow(3, tes2::Vec3(10.0f, 0.0f, 20.0f), 1.0f); }
  tes2::Mat4 getTransform() const override { return body; }
  tes2::Mat4 body;
};

// A soldier looks through his camera, which his look inputs pitch while his
// body stays level; the look and aim entries measure their errors in this
// frame. Measured against the body, a view pitched on to its target still
// showed the whole vertical error, and the aim ran on to its pitch limit.
TEST(BotView, ASoldierLooksThroughHisCameraAndAVehicleAlongItself) {
  test::FakeClock clock;
  Bot bot{0};
  auto owned = std::make_unique<CameraLink>();
  CameraLink& link = *owned;
  bot.setPlayerLink(std::move(owned));
  const float c = std::cos(0.5f), s = std::sin(0.5f);
  link.camera.setRow(1, tes2::Vec3(0.0f, c, -s), 0.0f);
  link.camera.setRow(2, tes2::Vec3(0.0f, s, c), 0.0f);
  link.camera.setRow(3, tes2::Vec3(10.0f, 1.7f, 20.0f), 1.0f);

  LevelBody soldier{1u << ITSoldier};
  bot.setEquipment(soldier.getHandle());
  EXPECT_EQ(bot.getViewTransform(), link.camera) << "the pitched view, from the eye";
  link.hasCamera = false;
  EXPECT_EQ(bot.getViewTransform(), soldier.body) << "without a camera, the body";

  link.hasCamera = true;
  LevelBody plane{1u << ITAir};
  bot.setEquipment(plane.getHandle());
  EXPECT_EQ(bot.getViewTransform(), plane.body) << "a vehicle keeps its own frame";
}

TEST_F(BotPose, ButtonsKeepASoldiersPoseAndApplyDropsTheTransientOnes) {
  for (int index : {c_PIFire, c_PICrouch, c_PILie, c_PIReload}) bot.inputState().setInput(index, 1.0f);
  bot.resetControls(false, false, true);
  EXPECT_FLOAT_EQ(bot.inputState().values[c_PIFire], 0.0f);
  EXPECT_FLOAT_EQ(bot.inputState().values[c_PICrouch], 1.0f);
  EXPECT_FLOAT_EQ(bot.inputState().values[c_PILie], 1.0f);
  bot.inputState().setInput(c_PIFire, 1.0f);
  EXPECT_FALSE(bot.applyControls(true)) << "no player to hand them to";
  EXPECT_FLOAT_EQ(bot.inputState().values[c_PIFire], 0.0f);
  EXPECT_FLOAT_EQ(bot.inputState().values[c_PILie], 0.0f);
  EXPECT_FLOAT_EQ(bot.inputState().values[c_PICrouch], 1.0f);
  bot.setDisabled(true);
  bot.resetControls(false, false, true);
  EXPECT_FLOAT_EQ(bot.inputState().values[c_PICrouch], 0.0f);
}

}  // namespace
}  // namespace orka::ks::ai

namespace orka::ks::ai {
namespace {

// A bot of side 2 on an AI object of its own that counts what it hears.
class ListeningBot final : public Bot {
 public:
  explicit ListeningBot(int32_t index) : Bot(index) {}
  void hear(AIObjectHandle) override { ++heard; }
  int heard = 0;
};

class BotHearing : public BotEquipment {
 protected:
  BotHearing() {
    tes2::world::g_playerManager = players;
    auto* mobile = new AIMobilePlugIn();
    mobile->soundSphereRadius = {5.0f, 5.0f};
    engine.addPlugIn(mobile);
    mobile->release();
    noisy = world::test::makeGriddedObject({0, 0, 0}, 1.0f);
    AIObjectAdapter* adapter = engine.createAIObject(0, noisy);
    adapter->setSide(1);
    noisy->setComponent(world::CIAiObject, static_cast<AIComponent*>(adapter));
    adapter->release();
    rider->controlled = noisy;
    rider->addRef();
    players->addPlayer(rider);
  }
  ~BotHearing() override {
    players->removePlayer(rider);
    rider->release();
    tes2::world::g_playerManager = nullptr;
    players->release();
  }
  // A frame with one listener at the position.
  int heardAt(const tes2::Vec3& position) {
    test::FakeObject ears(position);
    BotManager bots(nullptr, [](int32_t index) { return std::make_unique<ListeningBot>(index); });
    bots.createBot(nullptr, 2, nullptr, nullptr);
    auto& listener = static_cast<ListeningBot&>(*bots.getBotAt(0));
    listener.setEquipment(ears.getHandle());
    double budget = 1.0;
    bots.action(budget);
    return listener.heard;
  }

  world::PlayerManager* players = new world::PlayerManager();
  AITemplate engine{"engine"};
  world::IObject* noisy = nullptr;
};

TEST_F(BotHearing, AnEngineIsHeardUpToItsRadius) {
  EXPECT_EQ(heardAt({5.0f, 0, 0}), 1) << "the boundary is within";
  EXPECT_EQ(heardAt({5.01f, 0, 0}), 0);
}

TEST_F(BotHearing, AShotIsHeardUpToItsWeaponsRadiusForLessThanThreeSeconds) {
  AIArmamentPlugIn plugIn;
  AIObjectAdapter* adapter = aiObjectOf(noisy);
  auto* armament = new ArmamentObjectPart(*adapter, plugIn);
  adapter->setPart(armament);
  AIWeaponTemplate rifle(6);
  rifle.weaponActivate = 14;  // slot 0
  rifle.soundSphereRadius = 20.0f;
  AIWeaponObject weapon(nullptr, rifle);
  ASSERT_TRUE(armament->placeWeapon(&weapon));
  clock.time = 10.0f;
  weapon.markUsed();
  const struct {
    float time;
    float distance;
    int heard;
  } cases[] = {{12.99f, 20.0f, 1}, {12.99f, 20.01f, 0}, {13.0f, 20.0f, 0}, {13.0f, 5.0f, 1}};
  for (const auto& c : cases) {
    clock.time = c.time;
    EXPECT_EQ(heardAt({c.distance, 0, 0}), c.heard) << c.time << " s, " << c.distance << " m";
  }
  armament->clearSlots();
}

}  // namespace
}  // namespace orka::ks::ai

namespace orka::ks::ai {
namespace {

// The bot's weapons as the plan actions see them: the armament of the object
// it controls, slot by slot.
TEST(BotWeapons, SlotsOfTheControlledArmamentAndAChangeOfWeapon) {
  world::test::WorldEnvironment environment;
  test::FakeClock clock;
  world::test::FakeTemplate vehicleTemplate("tank", world::CLSID_PlayerControlObjectTemplate);
  world::IObject* vehicle = vehicleTemplate.createObject();
  test::StandInObject tank;
  tank.setWorldObject(vehicle);
  Bot bot(0);
  bot.inputState().inputMask = (uint64_t(1) << tes2::io::c_playerInputCount) - 1;
  IControlledBot& controlled = bot;
  EXPECT_EQ(controlled.getCurrentWeaponIndex(), -1) << "no object";
  EXPECT_EQ(controlled.getWeapon(0), nullptr);
  bot.setEquipment(tank.getHandle());
  EXPECT_EQ(controlled.getCurrentWeaponIndex(), -1) << "no armament";
  EXPECT_EQ(controlled.getWeapon(0), nullptr);

  AIArmamentPlugIn plugIn;
  auto* armament = new ArmamentObjectPart(tank, plugIn);
  tank.setPart(armament);
  AIWeaponTemplate cannon(6), gun(6);
  cannon.weaponActivate = 14;  // slot 0
  gun.weaponActivate = 16;     // slot 2
  AIWeaponObject first(nullptr, cannon), second(nullptr, gun);
  ASSERT_TRUE(armament->placeWeapon(&first));
  ASSERT_TRUE(armament->placeWeapon(&second));
  armament->selectSlot(0);
  EXPECT_EQ(controlled.getCurrentWeaponIndex(), 0);
  for (int32_t empty : {-1, 1, 7, 8}) EXPECT_EQ(controlled.getWeapon(empty), nullptr) << empty;
  IWeaponSlot* slot = controlled.getWeapon(2);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->getSelectionInput(), 16);
  EXPECT_FALSE(slot->isReady()) << "no fire arm behind it";
  EXPECT_TRUE(slot->getMagazineCounts().empty());

  // The change holds the selection until the armament switches; a weapon
  // that is not ready keeps it going.
  BAPAChangeWeapon change(&bot, 2, 0);
  EXPECT_EQ(change.getMask(), uint64_t(1) << 16);
  bool ok = false, finished = true;
  change.execute(bot, ok, finished);
  EXPECT_TRUE(ok);
  EXPECT_FALSE(finished);
  EXPECT_EQ(bot.inputState().values[16], 1.0f);
  armament->selectSlot(2);
  change.execute(bot, ok, finished);
  EXPECT_TRUE(ok);
  EXPECT_FALSE(finished);
  EXPECT_EQ(bot.inputState().values[16], 0.0f);

  // The fire buttons' refresh: skipped without a target, then what the
  // shooter and its target are.
  EXPECT_EQ(controlled.getAimErrorRefresh().kind, AimErrorRefresh::c_skip);
  test::StandInObject plane(1u << ITAir);
  bot.setTarget(plane.getHandle());
  AimErrorRefresh refresh = controlled.getAimErrorRefresh();
  ASSERT_EQ(refresh.kind, AimErrorRefresh::c_refresh);
  EXPECT_TRUE(refresh.targetAir);
  EXPECT_FALSE(refresh.shooterAir);
  EXPECT_FLOAT_EQ(extraAimError(refresh), 1.0f) << "a primary object at an air target";
  tank.setTypes(1u << ITAir);
  refresh = controlled.getAimErrorRefresh();
  EXPECT_TRUE(refresh.shooterAir);
  EXPECT_FLOAT_EQ(extraAimError(refresh), 0.0f);
  controlled.updateAimError(1.0f);  // no fire arm behind the weapon: nothing to tell

  // The weapon gone while the plan still holds its slot: nothing is read of it.
  armament->clearSlots();
  EXPECT_EQ(controlled.getAimErrorRefresh().kind, AimErrorRefresh::c_skip);
  EXPECT_FALSE(slot->isReady());
  EXPECT_TRUE(slot->getMagazineCounts().empty());
  change.execute(bot, ok, finished);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(finished);
  tank.setWorldObject(nullptr);
  vehicle->release();
}

}  // namespace
}  // namespace orka::ks::ai

#include "ai/actionplan/BAPATrigger.h"
#include "ai/actionplan/BAPConditions.h"
#include "ai/actionplan/BAPObjectConditions.h"
#include "ai/bot/entries/ControlEntries.h"
#include "engine/world/BlockPool.h"
#include "game/objects/FireArms.h"
#include "game/objects/FireArmsServices.h"
#include "game/templates/FireArmsTemplate.h"

namespace orka::ks::ai {
namespace {

// The program's bot on a tank whose slot 0 holds one real fire arm.
class ArmedTank {
 public:
  explicit ArmedTank(float fireDelay = 0.0f) {
    fireArmsPool().create();
    vehicle = vehicleTemplate.createObject();
    tank.setWorldObject(vehicle);
    bot.inputState().inputMask = (uint64_t(1) << tes2::io::c_playerInputCount) - 1;
    bot.setEquipment(tank.getHandle());
    armament = new ArmamentObjectPart(tank, plugIn);
    tank.setPart(armament);
    firearmTemplate->fireDelay = fireDelay;
    firearm = firearmTemplate->createObject();
    arm = dynamic_cast<FireArmsImpl*>(firearm);
    rifle.weaponActivate = 14;  // slot 0
    data = arm ? rifle.createAIObject(true, firearm) : nullptr;
    if (data && armament->placeWeapon(data)) armament->selectSlot(0);
  }
  ~ArmedTank() {
    armament->clearSlots();
    tank.setWorldObject(nullptr);
    if (data) data->release();
    if (firearm) firearm->release();
    firearmTemplate->release();
    fireArmsPool().release();
    vehicle->release();
  }
  bool ready() const { return arm && data && armament->getWeapon(0) == data; }

  world::test::WorldEnvironment environment;
  test::FakeClock clock;
  world::test::FakeTemplate vehicleTemplate{"tank", world::CLSID_PlayerControlObjectTemplate};
  world::IObject* vehicle = nullptr;
  test::StandInObject tank;
  Bot bot{0};
  AIArmamentPlugIn plugIn;
  ArmamentObjectPart* armament = nullptr;
  FireArmsTemplate* firearmTemplate = new FireArmsTemplate();
  world::IObject* firearm = nullptr;
  FireArmsImpl* arm = nullptr;
  AIWeaponTemplate rifle{6};
  AIWeaponData* data = nullptr;
};

// A weapon change on the program's bot with a real fire arm: it ends once the
// arm has been activated and is ready; a current slot without a weapon makes
// the fire button fail.
TEST(BotWeapons, AChangeEndsWhenTheFireArmIsReadyAndAnEmptySlotFailsTheFireButton) {
  ArmedTank armed;
  ASSERT_TRUE(armed.ready());
  Bot& bot = armed.bot;
  test::StandInObject& tank = armed.tank;
  ArmamentObjectPart* armament = armed.armament;
  world::IObject* firearm = armed.firearm;
  FireArmsImpl* arm = armed.arm;
  AIWeaponTemplate& rifle = armed.rifle;

  IControlledBot& controlled = bot;
  IWeaponSlot* slot = controlled.getWeapon(0);
  ASSERT_NE(slot, nullptr);
  arm->setWaitingForActivation(true);
  EXPECT_FALSE(slot->isReady()) << "not yet activated";
  BAPAChangeWeapon change(&bot, 0, 0);
  bool ok = false, finished = true;
  change.execute(bot, ok, finished);
  EXPECT_TRUE(ok);
  EXPECT_FALSE(finished);
  arm->handleEvent(c_eventActivated, 0);
  EXPECT_TRUE(slot->isReady());
  change.execute(bot, ok, finished);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(finished) << "the weapon in hand is ready";

  // What the aim actions read of it: its frame and ballistics.
  rifle.exitVelocity = 400.0f;
  rifle.gravityFactor = 0.5f;
  AimWeapon aimWeapon;
  ASSERT_TRUE(controlled.getAimWeapon(c_noAIObjectHandle, aimWeapon));
  EXPECT_EQ(aimWeapon.exitSpeed, 400.0f);
  EXPECT_EQ(aimWeapon.gravityFactor, 0.5f);
  EXPECT_EQ(aimWeapon.muzzle.row(3), firearm->getTransform().row(3));
  EXPECT_EQ(aimWeapon.ownVelocity, tes2::Vec3()) << "a tank without a motion part";
  ObjectPlace place;
  ASSERT_TRUE(controlled.getPlace(tank.getHandle(), place));
  EXPECT_FALSE(place.mobile);
  EXPECT_TRUE(BAPConObjectExists(tank.getHandle()).evaluate(bot));
  EXPECT_FALSE(BAPConObjectVisible(tank.getHandle()).evaluate(bot)) << "the bot remembers nothing of it";

  // An armament on an object that is no vehicle names slot 0; with that slot
  // empty the fire button fails.
  armament->clearSlots();
  tank.setWorldObject(nullptr);
  EXPECT_EQ(controlled.getCurrentWeaponIndex(), 0);
  EXPECT_EQ(controlled.getAimErrorRefresh().kind, AimErrorRefresh::c_fail);
  EntryTrigger entry;
  BAPATrigger fire(tes2::io::c_PIFire, std::make_unique<BAPConTrue>(), nullptr, 0, 0, 0);
  ok = true;
  finished = false;
  entry.execute(fire, bot, ok, finished);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(finished);
  EXPECT_EQ(bot.inputState().values[tes2::io::c_PIFire], 0.0f) << "nothing pressed";
}


// The look control's limit rules read the turret's present angles: the yaw
// and pitch of its camera against the vehicle (looking up is a negative pitch).
TEST(BotWeapons, TheTurretsPresentAnglesAreItsCameraAgainstTheVehicle) {
  AIControlInfoPlugIn plugIn;  // outlives the tank's part
  ArmedTank armed;
  IControlledBot& controlled = armed.bot;
  EXPECT_EQ(controlled.getLookPartAngles().horizontal, 0.0f) << "no ControlInfo part";
  const float yaw = 0.5f;
  plugIn.cameraTransform.setRow(0, {std::cos(yaw), 0.0f, -std::sin(yaw)}, 0.0f);
  plugIn.cameraTransform.setRow(2, {std::sin(yaw), 0.0f, std::cos(yaw)}, 0.0f);
  armed.tank.setPart(new ControlInfoObjectPart(armed.tank, plugIn));
  LookPartAngles angles = controlled.getLookPartAngles();
  EXPECT_NEAR(angles.horizontal, yaw, 1e-5f);
  EXPECT_NEAR(angles.vertical, 0.0f, 1e-5f);
  const float up = 0.3f;
  plugIn.cameraTransform.setRow(0, {1.0f, 0.0f, 0.0f}, 0.0f);
  plugIn.cameraTransform.setRow(1, {0.0f, std::cos(up), -std::sin(up)}, 0.0f);
  plugIn.cameraTransform.setRow(2, {0.0f, std::sin(up), std::cos(up)}, 0.0f);
  angles = controlled.getLookPartAngles();
  EXPECT_NEAR(angles.horizontal, 0.0f, 1e-5f);
  EXPECT_NEAR(angles.vertical, -up, 1e-5f);
}

// A followed fire plan counts each round its weapon spends as it goes: rounds
// taken on within the plan (a kit picked up, a depot's refill) raise the
// count of the weapon, not the rounds spent.
TEST(BotWeapons, AFirePlanCountsTheRoundsSpentThroughARefill) {
  ArmedTank armed;
  ASSERT_TRUE(armed.ready());
  Bot& bot = armed.bot;
  std::vector<int32_t>& magazines = armed.arm->getMagazines();
  BAPAResetControls first(true, false, false, 0), second(true, false, false, 0), third(true, false, false, 0);
  magazines = {10};
  bot.beginFirePlan(&first, 3, 0, c_noAIObjectHandle);
  magazines = {7};
  bot.countFirePlanRounds();
  magazines = {30};  // refilled
  bot.countFirePlanRounds();
  magazines = {28};
  bot.beginFirePlan(&second, 3, 0, c_noAIObjectHandle);  // ends the first
  bot.beginFirePlan(&third, 3, 0, c_noAIObjectHandle);   // the second spent nothing
  const std::vector<Bot::FirePlanRun> ended = bot.takeEndedFirePlans();
  ASSERT_EQ(ended.size(), 2u);
  EXPECT_EQ(ended[0].rounds, 5);
  EXPECT_EQ(ended[1].rounds, 0);
}

// The bot manager's side of a shot: which bot drives the target, and the
// damage booked.
class ShotBotManager final : public IBotManager {
 public:
  uint32_t getBotCount() const override { return 0; }
  Bot* getBotAt(uint32_t) const override { return nullptr; }
  Bot* findBot(int32_t) const override { return nullptr; }
  Bot* findBotByName(const std::string&) const override { return nullptr; }
  Bot* lastAddedBot() const override { return nullptr; }
  Bot* findBotById(int32_t) const override { return nullptr; }
  Bot* botForObject(const AIObjectAdapter* object) const override {
    return object == targetObject ? targetBot : nullptr;
  }
  Bot* botForPlayer(int32_t playerId) const override { return playerId == shooterPlayer ? shooterBot : nullptr; }
  void addDamage(float, int32_t index, int32_t attackerIndex) override {
    ++booked;
    victim = index;
    attacker = attackerIndex;
  }
  const AIObjectAdapter* targetObject = nullptr;
  Bot* targetBot = nullptr;
  int32_t shooterPlayer = -1;
  Bot* shooterBot = nullptr;
  int booked = 0;
  int32_t victim = -1;
  int32_t attacker = -1;
};

// A bot with its rifle in hand that sees a bot at Medium detail 10 units away.
struct ShotScene {
  ShotScene() {
    armed.rifle.weaponFire = tes2::io::c_PIFire;
    armed.rifle.setStrength(CSTInfantry, 10);  // q 1.75: every shot hits
    targetBot.setLodLevel(BLLMedium);
    bots.targetObject = &target;
    bots.targetBot = &targetBot;
    const tes2::Vec3 seen;
    armed.bot.addSensedObject(target.getHandle(), &seen, -1, &target.information());
    memory = armed.bot.findSensedInfo(target.getHandle());
  }
  ArmedTank armed{0.5f};  // a shot pends: the arm is firing
  test::FakeObject target{{10, 0, 0}};
  Bot targetBot{1};
  ShotBotManager bots;
  SensedInfo* memory = nullptr;
};

// The program's bot fires its real fire arm at a bot below full detail: the
// arm launches nothing, and the AI books the shot and the hit.
TEST(BotShots, AShotAtAMediumBotIsDecidedByTheAIAndAFullDetailBotGetsTheRealProjectile) {
  ShotScene scene;
  ASSERT_TRUE(scene.armed.ready());
  ASSERT_NE(scene.memory, nullptr);
  Bot& bot = scene.armed.bot;
  FireArmsImpl* arm = scene.armed.arm;
  test::FakeObject& target = scene.target;
  Bot& targetBot = scene.targetBot;
  ShotBotManager& bots = scene.bots;
  SensedInfo* memory = scene.memory;

  // Aimed, not yet firing: the arm is only switched to the AI's resolution.
  IControlledBot& controlled = bot;
  controlled.resolveShotAt(target.getHandle());
  EXPECT_TRUE(arm->isSpawnSuppressed());
  EXPECT_EQ(bots.booked, 0);
  EXPECT_EQ(memory->shotCount, 0);

  arm->handleEvent(c_eventActivated, 0);
  bot.inputState().setInput(tes2::io::c_PIFire, 1.0f);
  arm->handleEvent(c_eventFire, 0);
  ASSERT_TRUE(arm->isBusyFiring());
  controlled.resolveShotAt(target.getHandle());
  EXPECT_EQ(bots.booked, 1);
  EXPECT_EQ(bots.victim, 1);
  EXPECT_EQ(bots.attacker, 0);
  EXPECT_EQ(memory->shotCount, 1);
  EXPECT_EQ(memory->hitCount, 1);
  EXPECT_TRUE(memory->flag);
  EXPECT_EQ(memory->firedDamage[0], 10.0f);

  // At full detail the real projectile flies again.
  targetBot.setLodLevel(BLLFull);
  controlled.resolveShotAt(target.getHandle());
  EXPECT_FALSE(arm->isSpawnSuppressed());
  EXPECT_EQ(bots.booked, 1);
}

// A shot the AI decided marks the target shot at, and leaves the point the
// bot aims at usable: the line of fire holds for the next shot. Only a target
// the bot no longer senses offers no point.
TEST(BotShots, ADecidedShotLeavesTheTargetsAimPointUsable) {
  ShotScene scene;
  ASSERT_TRUE(scene.armed.ready());
  ASSERT_NE(scene.memory, nullptr);
  Bot& bot = scene.armed.bot;
  IControlledBot& controlled = bot;
  const AIObjectHandle target = scene.target.getHandle();
  BAPConObjectLineOfFire lineOfFire(target, false);
  scene.armed.arm->handleEvent(c_eventActivated, 0);
  bot.inputState().setInput(tes2::io::c_PIFire, 1.0f);
  scene.armed.arm->handleEvent(c_eventFire, 0);
  controlled.resolveShotAt(target);
  ASSERT_EQ(scene.memory->shotCount, 1);
  EXPECT_TRUE(scene.memory->flag);
  MemoryPoint point;
  ASSERT_TRUE(controlled.getMemoryPoint(target, point));
  EXPECT_FALSE(point.unusable);
  EXPECT_TRUE(lineOfFire.evaluate(bot));
  scene.memory->lost = true;
  ASSERT_TRUE(controlled.getMemoryPoint(target, point));
  EXPECT_TRUE(point.unusable);
  EXPECT_FALSE(lineOfFire.evaluate(bot));
}

// The trigger presses for one step and lets go in the next, while the arm
// fires in the game's step between them: the shot is still decided, once.
TEST(BotShots, AShotTheArmFiresAfterTheTriggerLetGoIsDecidedOnce) {
  ShotScene scene;
  ASSERT_TRUE(scene.armed.ready());
  Bot& bot = scene.armed.bot;
  FireArmsImpl* arm = scene.armed.arm;
  IControlledBot& controlled = bot;
  arm->handleEvent(c_eventActivated, 0);
  bot.inputState().setInput(tes2::io::c_PIFire, 1.0f);
  bot.applyControls(false);
  arm->handleEvent(c_eventFire, 0);
  ASSERT_TRUE(arm->isBusyFiring());
  bot.inputState().setInput(tes2::io::c_PIFire, 0.0f);
  controlled.resolveShotAt(scene.target.getHandle());
  EXPECT_EQ(scene.bots.booked, 1);
  bot.applyControls(false);
  controlled.resolveShotAt(scene.target.getHandle());
  EXPECT_EQ(scene.bots.booked, 1) << "one shot, one draw";
}

// A fire press while the arm cannot fire would go unheard: the trigger waits
// (not finished, nothing pressed) until the arm is ready, then presses for a
// step. Only the fire button waits on the arm.
TEST(BotShots, TheFireTriggerWaitsUntilTheArmCanFire) {
  ShotScene scene;
  ASSERT_TRUE(scene.armed.ready());
  Bot& bot = scene.armed.bot;
  FireArmsImpl* arm = scene.armed.arm;
  arm->setWaitingForActivation(true);
  EntryTrigger entry;
  BAPATrigger fire(tes2::io::c_PIFire, std::make_unique<BAPConTrue>(), nullptr, 0, 0, 0);
  bool ok = false, finished = true;
  for (int step = 0; step < 3; ++step) {
    entry.execute(fire, bot, ok, finished);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(finished);
    EXPECT_EQ(bot.inputState().values[tes2::io::c_PIFire], 0.0f) << "the arm is not yet in hand";
  }
  arm->handleEvent(c_eventActivated, 0);
  entry.execute(fire, bot, ok, finished);
  EXPECT_FALSE(finished);
  EXPECT_EQ(bot.inputState().values[tes2::io::c_PIFire], 1.0f);
  entry.execute(fire, bot, ok, finished);
  EXPECT_TRUE(finished);
  EXPECT_EQ(bot.inputState().values[tes2::io::c_PIFire], 0.0f);

  arm->setWaitingForActivation(true);
  BAPATrigger use(tes2::io::c_PIUse, std::make_unique<BAPConTrue>(), nullptr, 0, 0, 0);
  entry.execute(use, bot, ok, finished);
  EXPECT_EQ(bot.inputState().values[tes2::io::c_PIUse], 1.0f) << "the use key does not wait on the arm";
}

// A frame in which the bot's plan gets no step lets go of a pressed fire
// button, but not of one a continuous trigger holds: a held heal went on
// without a break, as a player's does. Resetting the buttons lets go of it.
TEST(BotShots, AButtonAContinuousTriggerHoldsStaysDownThroughAFrameWithoutAStep) {
  ShotScene scene;
  ASSERT_TRUE(scene.armed.ready());
  Bot& bot = scene.armed.bot;
  scene.armed.arm->handleEvent(c_eventActivated, 0);
  const auto fire = [&] { return bot.inputState().values[tes2::io::c_PIFire]; };
  bool ok = false, finished = true;
  EntryTrigger press;
  BAPATrigger once(tes2::io::c_PIFire, std::make_unique<BAPConTrue>(), nullptr, 0, 0, 0);
  press.execute(once, bot, ok, finished);
  ASSERT_EQ(fire(), 1.0f);
  bot.applyControls(true);
  EXPECT_EQ(fire(), 0.0f) << "a press of a step lets go in a frame without a step";

  EntryTriggerContinously hold;
  BAPATriggerContinously held(tes2::io::c_PIFire, std::make_unique<BAPConTrue>(), nullptr,
                              std::make_unique<BAPConFalse>(), 0, 0, 0);
  hold.execute(held, bot, ok, finished);
  ASSERT_EQ(fire(), 1.0f);
  bot.applyControls(true);
  bot.applyControls(true);
  EXPECT_EQ(fire(), 1.0f) << "held through frames without a step";
  bot.resetControls(false, false, true);
  EXPECT_EQ(fire(), 0.0f);
  bot.inputState().setInput(tes2::io::c_PIFire, 1.0f);
  bot.applyControls(true);
  EXPECT_EQ(fire(), 0.0f) << "the reset let go of the hold too";
}

// A bot below full detail is decided for only now and then: a shot the arm
// fired in between, told to the weapon's listener as the arm fires it, is
// decided at the next decision although the trigger let go and the arm's
// cycle is over, and only there.
TEST(BotShots, AShotFiredBetweenTwoDecisionsIsDecidedOnceAtTheNext) {
  ShotScene scene;
  ASSERT_TRUE(scene.armed.ready());
  FireArmsImpl* arm = scene.armed.arm;
  IControlledBot& controlled = scene.armed.bot;
  scene.armed.data->start();
  controlled.resolveShotAt(scene.target.getHandle());
  ASSERT_TRUE(arm->isSpawnSuppressed());
  ASSERT_EQ(arm->getFireListeners().size(), 1u);
  arm->getFireListeners()[0]->onFire(arm);
  ASSERT_FALSE(arm->isBusyFiring());
  controlled.resolveShotAt(scene.target.getHandle());
  EXPECT_EQ(scene.bots.booked, 1);
  controlled.resolveShotAt(scene.target.getHandle());
  EXPECT_EQ(scene.bots.booked, 1) << "one shot, one draw";
  // A shot that flew as a projectile (the target at full detail) is not the AI's.
  scene.targetBot.setLodLevel(BLLFull);
  controlled.resolveShotAt(scene.target.getHandle());
  arm->getFireListeners()[0]->onFire(arm);
  scene.targetBot.setLodLevel(BLLMedium);
  controlled.resolveShotAt(scene.target.getHandle());
  EXPECT_EQ(scene.bots.booked, 1);
}

// Projectiles are plain world objects, all fired by player 7.
class PlayerSevenShoots final : public ShotTracker {
 public:
  using ShotTracker::ShotTracker;

 protected:
  bool shooterOf(world::IObject*, Shooter& out) const override {
    out = {7, nullptr};
    return true;
  }
};

// A real round (the target at full detail) books the weapon's damage against
// the target's kind as sent to the bot's current target, one round at a time;
// without a current target nothing is booked. Rounds at a player's soldier add
// to the bot's sum of what it sent at players.
TEST(BotShots, ARealRoundLaunchedAtTheTargetIsBookedAsSent) {
  ShotScene scene;
  ASSERT_TRUE(scene.armed.ready());
  ASSERT_NE(scene.memory, nullptr);
  Bot& bot = scene.armed.bot;
  bot.setIdle(false);
  scene.targetBot.setLodLevel(BLLFull);
  scene.bots.shooterPlayer = 7;
  scene.bots.shooterBot = &bot;
  PlayerSevenShoots tracker(4);
  world::IObject* round = new world::PlayerObject();
  tracker.onProjectileLaunched(round);
  EXPECT_EQ(scene.memory->firedDamage[0], 0.0f) << "no current target";
  bot.setTarget(scene.target.getHandle());
  tracker.onProjectileLaunched(round);
  EXPECT_EQ(scene.memory->firedDamage[0], 10.0f);
  tracker.onProjectileLaunched(round);
  EXPECT_EQ(scene.memory->firedDamage[0], 20.0f);
  EXPECT_EQ(scene.bots.booked, 0) << "the real round's hit is the game's";
  EXPECT_EQ(bot.getSentAtPlayers(), 0.0f) << "a bot plays the target";
  // A soldier no bot plays: the bot's sum over its run counts the round too.
  scene.target.setTypes(1u << ITSoldier);
  scene.bots.targetBot = nullptr;
  tracker.onProjectileLaunched(round);
  EXPECT_EQ(bot.getSentAtPlayers(), 10.0f);
  round->release();
}

// What the AI's shot sink is told, in order.
class SinkLog final : public IAIShotListener {
 public:
  void onProjectileHit(world::IObject*, world::IObject*, const tes2::Vec3&) override {}
  void onProjectileEnded(world::IObject*) override {}
  void onProjectileLaunched(world::IObject*) override {}
  void onWeaponDamage(world::IObject*, int32_t, world::IPlayer*) override {}
  void forwardToBot(world::IObject*, int32_t, const tes2::Vec3&) override {}
  void update() override {}
  void resetAll() override {}
  void reportShot(AIObjectAdapter&, const tes2::Vec3&) override { log += "line "; }
  void reportHit(AIObjectAdapter&, Bot&, const tes2::Vec3&) override { log += "hit "; }
  void reportImpact(const tes2::Vec3& point, world::IObject* from) override {
    log += "impact ";
    impact = point;
    source = from;
  }
  std::string log;
  tes2::Vec3 impact;
  world::IObject* source = nullptr;
};

TEST(BotShots, ADecidedShotTellsOfItsImpactAtTheTargetFromTheShootersObjectThenOfItsLine) {
  ShotScene scene;
  ASSERT_TRUE(scene.armed.ready());
  SinkLog sink;
  FireArmsImpl* arm = scene.armed.arm;
  IControlledBot& controlled = scene.armed.bot;
  scene.armed.data->start();
  controlled.resolveShotAt(scene.target.getHandle());
  ASSERT_EQ(arm->getFireListeners().size(), 1u);
  arm->getFireListeners()[0]->onFire(arm);
  controlled.resolveShotAt(scene.target.getHandle());
  EXPECT_EQ(sink.log, "hit impact line ");
  EXPECT_EQ(sink.impact, tes2::Vec3(10, 0, 0));
  EXPECT_EQ(sink.source, scene.armed.vehicle);
}

}  // namespace
}  // namespace orka::ks::ai
