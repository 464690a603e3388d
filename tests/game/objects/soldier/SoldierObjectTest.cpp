// Soldier objects made from a soldier template of a small test mod: the
// template's once-only resolution, bone bindings and part records, the
// first-person switch by player kind, the child visibility by distance and
// the lag-compensated position.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/geom/AnimationStateMachine.h"
#include "engine/geom/AsmState.h"
#include "engine/geom/Skeleton.h"
#include "engine/geom/SkeletonPools.h"
#include "engine/world/BlockPool.h"
#include "engine/world/IGame.h"
#include "tests/common/StubGame.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/ISoldierView.h"
#include "engine/world/Player.h"
#include "game/objects/IItem.h"
#include "game/objects/KitPart.h"
#include "game/objects/KsSoldier.h"
#include "game/objects/SoldierServices.h"
#include "game/templates/KsSoldierTemplate.h"
#include "game/templates/ProjectileServices.h"
#include "tests/common/MemoryFileManager.h"
#include "tools/content/SkeletonFile.h"
#include "tests/engine/input/LogCapture.h"
#include "tests/game/templates/weapons/TemplateScriptWorld.h"

using namespace orka::content;

namespace orka::ks::test {
namespace {

using namespace tes2::world;
using tes2::Vec3;

// A player whose kind the test chooses; it only remembers what it controls.
class TestPlayer final : public Player {
 public:
  TestPlayer(bool bot, bool remote) : m_bot(bot), m_remote(remote) {}
  bool isBot() override { return m_bot; }
  bool isRemote() override { return m_remote; }
  bool setVehicle(IObject* object, int32_t inputId) override {
    vehicle = object;
    vehicleInputId = inputId;
    return true;
  }
  IObject* vehicle = nullptr;
  int32_t vehicleInputId = 99;

 private:
  bool m_bot;
  bool m_remote;
};

// A game root that runs as a server.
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
};

class Session final : public ISoldierSession {
 public:
  float getPing(IPlayer*) override { return ping; }
  int32_t getTeam(IPlayer*) override { return 2; }
  IObject* getFallbackObject(IPlayer*) override { return nullptr; }
  float getDistanceScale() override { return 1.0f; }
  float ping = 0.0f;
};

// An item in the soldier's hands that counts how it is raised and lowered.
class CountingItemImpl : public PlayerObjectImpl, public IItem {
 public:
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    if (iid == IID_IItem) return static_cast<IItem*>(this);
    return PlayerObjectImpl::queryInterface(iid);
  }
  void pickUp(IPlayer*, IObject*) override {}
  void drop(IPlayer*, IObject*) override {}
  void setOwnerId(int32_t) override {}
  int32_t getOwnerId() override { return -1; }
  void setItemType(int32_t) override {}
  int32_t getItemType() override { return 0; }
  bool activate() override { return ++activations > 0; }
  void deactivate() override { ++deactivations; }
  int32_t getItemIndex() override { return 1; }
  bool isSelectable() override { return true; }
  int activations = 0;
  int deactivations = 0;

 protected:
  explicit CountingItemImpl(IObjectTemplate* t) : PlayerObjectImpl(t) {}
};
// Both bases count: the shell's count serves them.
class CountingItem final : public ObjectShell<CountingItemImpl, CLSID_PlayerObject> {
 public:
  CountingItem() : ObjectShell(nullptr) {}
  uint32_t addRef() override { return ObjectShell::addRef(); }
  uint32_t release() override { return ObjectShell::release(); }
};

// The root's AI component, remembering what it was told.
class RecordingAi final : public AIComponent {
 public:
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    return iid == tes2::IID_IBase || iid == CIAiObject ? this : nullptr;
  }
  void objectStarted(IObject* object) override { started = object; }
  void setTeam(int32_t t) override { team = t; }
  void onWeaponsChanged() override {}
  void fillKitTemplate(int32_t) override {}
  IObject* started = nullptr;
  int32_t team = -1;
};

int s_randValue = 0;
int fixedRand() { return s_randValue; }

// The mod's soldier: three parts, the first bound to the spine.
const char* const c_soldierScript =
    "ObjectTemplate.create SimpleObject body\n"
    "ObjectTemplate.create SimpleObject head\n"
    "ObjectTemplate.create SimpleObject hands\n"
    "ObjectTemplate.create KsSoldier Soldier\n"
    "ObjectTemplate.createSkeleton Objects/Soldiers/Soldier.ske\n"
    "ObjectTemplate.addTemplate body\n"
    "ObjectTemplate.bindToSkeletonPart Bip01_Spine 2\n"
    "ObjectTemplate.addTemplate head\n"
    "ObjectTemplate.addTemplate hands\n"
    "ObjectTemplate.setLodValue 0.5\n";

class SoldierObjectTest : public TemplateScriptWorld {
 protected:
  void SetUp() override {
    TemplateScriptWorld::SetUp();
    tes2::geom::createSkeletonPools();
    soldierPool().create();
    kitPartPool().create();
    m_files.add("Objects/Soldiers/Soldier.ske",
                orka::content::writeSkeletonFile(1, {{"Bip01", 0xFFFF},
                                                  {"Bip01 Spine", 0},
                                                  {"Bip01 Head", 1},
                                                  {"Bip01 R Hand", 1}}));
    // One die state exists: each resolution reports the other 19.
    tes2::geom::destroyAnimationStateMachine();
    tes2::geom::initAnimationStateMachine();
    tes2::geom::getAnimationStateMachine()->createState("Lb_DieLie");
    g_soldierSession = &m_session;
    g_soldierRand = &fixedRand;
  }
  void TearDown() override {
    for (KsSoldierImpl* soldier : m_soldiers) soldier->destroy();
    g_soldierSession = nullptr;
    g_soldierRand = &std::rand;
    g_game = nullptr;
    tes2::geom::destroyAnimationStateMachine();
    TemplateScriptWorld::TearDown();
    kitPartPool().release();
    soldierPool().release();
    tes2::geom::releaseSkeletonPools();
  }

  KsSoldierTemplate* soldierTemplate() { return find<KsSoldierTemplate>("Soldier"); }
  KsSoldierImpl* build() {
    IObject* object = soldierTemplate()->createObject();
    KsSoldierImpl* soldier = soldierObjectOf(object);
    if (soldier) m_soldiers.push_back(soldier);
    return soldier;
  }
  static std::vector<std::string> dieStateLines(const tes2::test::LogCapture& log) {
    std::vector<std::string> lines;
    for (const std::string& text : log.texts())
      if (text.rfind("die state not found nr:", 0) == 0) lines.push_back(text);
    return lines;
  }

  orka::test::MemoryFileManager m_files;
  Session m_session;
  std::vector<KsSoldierImpl*> m_soldiers;
};

TEST_F(SoldierObjectTest, TemplateBindsThePartAndKeepsOneRecordPerChild) {
  run(c_soldierScript);
  KsSoldierTemplate* t = soldierTemplate();
  ASSERT_NE(t, nullptr);
  ASSERT_NE(t->skeleton(), nullptr);
  ASSERT_EQ(t->boneBindings().size(), 1u);
  EXPECT_EQ(t->boneBindings()[0].childIndex, 0);
  EXPECT_EQ(t->boneBindings()[0].boneIndex, 1);
  EXPECT_EQ(t->boneBindings()[0].copyLinks, 2);
  ASSERT_EQ(t->partRecords().size(), 3u);
  const float lod[] = {1.0f, 1.0f, 0.5f};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(t->partRecords()[i].firstPerson, 0) << i;
    EXPECT_FLOAT_EQ(t->partRecords()[i].lodValue, lod[i]) << i;
  }

  KsSoldierImpl* soldier = build();
  ASSERT_NE(soldier, nullptr);
  ASSERT_EQ(soldier->getBoneChildren().size(), 1u);
  EXPECT_EQ(soldier->getBoneChildren()[0].object, soldier->getFirstChild());
  EXPECT_EQ(soldier->getBoneChildren()[0].firstBone, 1);
  EXPECT_EQ(soldier->getBoneChildren()[0].boneCount, 2);
  ASSERT_NE(soldier->getDisplaySkeleton(), nullptr);
  EXPECT_EQ(soldier->getDisplaySkeleton()->getBoneCount(), 4);
  EXPECT_NE(soldier->getCollisionSkeleton(), soldier->getDisplaySkeleton());
  EXPECT_EQ(soldier->getWeaponIds(), std::vector<int32_t>(12, -1));

  const SoldierResolvedIndexes& r = t->resolved();
  EXPECT_EQ(r.spineBone, 1);
  EXPECT_EQ(r.headBone, 2);
  EXPECT_EQ(r.rightHandBone, 3);
  EXPECT_EQ(r.dieStates[0], 0);
  EXPECT_EQ(r.dieStates[1], -1);
}

// A soldier seen from near by takes his clips' pose in every bone, the hands
// two bones below the root too, as he does from far off (the reduced level
// keeps the bones down to depth 4).
TEST_F(SoldierObjectTest, TheClipPosesEveryBoneOfTheDisplaySkeleton) {
  const tes2::Quat raised(0.5f, 0.0f, 0.0f, 0.8660254f);  // 60 degrees about x
  m_files.add("Animations/Raise.baf",
              writeBoneAnimationFile({constantBone("Bip01 R Hand", raised, {0.0f, 0.0f, 0.3f}, 2)}, 2));
  auto* machine = tes2::geom::getAnimationStateMachine();
  machine->createState("Lb_Raise");
  ASSERT_TRUE(machine->getState(machine->findStateIndex("Lb_Raise"))->addAnimation("Animations/Raise.baf", 1, true));
  run(std::string(c_soldierScript) + "ObjectTemplate.setAnimationState 0 Lb_Raise\n");
  for (float distance : {10.0f, 200.0f}) {
    KsSoldierImpl* soldier = build();
    ASSERT_NE(soldier, nullptr);
    ASSERT_FALSE(soldier->isFirstPerson());
    // The clip blends in over the first frames.
    for (int frame = 0; frame < 30; ++frame) {
      soldier->frameUpdate(0.1f);
      soldier->preDraw(0.1f, distance);
    }
    const tes2::Mat4& hand = soldier->getDisplaySkeleton()->bone(3).localMatrix;
    tes2::Mat4 expected;
    tes2::geom::setRotationRows(expected, raised);
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(hand.at(r, c), expected.at(r, c), 1e-3f) << distance << " " << r << c;
  }
}

// An upper-body state with a clip for each view: the player's soldier poses
// with the first-person clip in his own eyes' view and with the other one
// once the view leaves them, and again with the first-person clip when it
// comes back (the state kept the clip it was entered with, whatever the view).
TEST_F(SoldierObjectTest, EachViewPosesWithItsOwnClipOfTheState) {
  const tes2::Quat thirdPerson(0.5f, 0.0f, 0.0f, 0.8660254f);   // 60 degrees about x
  const tes2::Quat firstPerson(0.1736482f, 0.0f, 0.0f, 0.9848078f);  // 20 degrees about x
  m_files.add("Animations/Hold.baf",
              writeBoneAnimationFile({constantBone("Bip01 R Hand", thirdPerson, {0.0f, 0.0f, 0.3f}, 2)}, 2));
  m_files.add("Animations/Hold1p.baf",
              writeBoneAnimationFile({constantBone("Bip01 R Hand", firstPerson, {0.0f, 0.0f, 0.3f}, 2)}, 2));
  auto* machine = tes2::geom::getAnimationStateMachine();
  machine->createState("Ub_Hold");
  tes2::geom::AsmState* hold = machine->getState(machine->findStateIndex("Ub_Hold"));
  ASSERT_TRUE(hold->addAnimation("Animations/Hold.baf", 1, true));
  ASSERT_TRUE(hold->addAnimation("Animations/Hold1p.baf", 1, true));
  run(std::string(c_soldierScript) + "ObjectTemplate.setAnimationState 1 Ub_Hold\n");
  KsSoldierImpl* soldier = build();
  ASSERT_NE(soldier, nullptr);
  auto* player = new TestPlayer(false, false);
  soldier->controlObject()->setPlayer(player, false);
  ASSERT_TRUE(soldier->isFirstPerson());
  const auto expectHand = [&](const tes2::Quat& turn, const char* view) {
    for (int frame = 0; frame < 30; ++frame) {
      soldier->frameUpdate(0.1f);
      soldier->preDraw(0.1f, 10.0f);
    }
    const tes2::Mat4& hand = soldier->getDisplaySkeleton()->bone(3).localMatrix;
    tes2::Mat4 expected;
    tes2::geom::setRotationRows(expected, turn);
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(hand.at(r, c), expected.at(r, c), 1e-3f) << view << " " << r << c;
  };
  expectHand(firstPerson, "own eyes");
  soldier->setFirstPerson(false);
  ASSERT_TRUE(soldier->isThirdPerson());
  expectHand(thirdPerson, "behind");
  soldier->setFirstPerson(true);
  expectHand(firstPerson, "own eyes again");
  soldier->controlObject()->removePlayer(false);
  player->release();
}

TEST_F(SoldierObjectTest, SoldierAnswersAsItsOwnControlObjectAndSoldierView) {
  run(c_soldierScript);
  KsSoldierTemplate* t = soldierTemplate();
  auto* key = static_cast<ISoldierItemKey*>(t->queryInterface(IID_ISoldierItemKey));
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->getItemHolderKey(), -1);
  key->setItemHolderKey(3);
  EXPECT_EQ(t->getItemCount(), 12);
  t->setItemCount(5);
  t->setNameTagOffset({0.0f, 2.0f, 0.0f});
  t->setSecondaryOffset({1.0f, 0.0f, 0.0f});
  t->setOffsetScale(1.5f);

  KsSoldierImpl* soldier = build();
  ASSERT_NE(soldier, nullptr);
  EXPECT_EQ(soldier->itemHolderKey, 3);
  EXPECT_EQ(soldier->getWeaponIds().size(), 5u);
  EXPECT_EQ(soldierOf(soldier), static_cast<ISoldierView*>(soldier));
  // The armor and the projectiles find the soldier through their hooks.
  EXPECT_FALSE(soldier->isSwimming());
  tes2::geom::getAnimationStateMachine()->getState(0)->setFlag(0x08);
  EXPECT_TRUE(soldier->isSwimming());
  ASSERT_NE(g_soldierProjectileHits, nullptr);
  EXPECT_FALSE(g_soldierProjectileHits->isDead(soldier));
  soldier->dead = true;
  EXPECT_TRUE(g_soldierProjectileHits->isDead(soldier));
  soldier->dead = false;
  IPlayerControlObject* control = soldier->controlObject();
  EXPECT_EQ(soldier->queryInterface(IID_IPlayerControlObject), control);
  EXPECT_EQ(control->queryInterface(IID_IObject), static_cast<IObject*>(soldier));
  EXPECT_EQ(control->getPcoId(), 0);
  EXPECT_EQ(control->getInputTarget(), control);
  ASSERT_EQ(control->getPositions().size(), 1u);
  EXPECT_EQ(control->getPositions().at(0), control);
  EXPECT_EQ(control->getNameTagOffset(), Vec3(0.0f, 2.0f, 0.0f));
  EXPECT_EQ(control->getSecondaryOffset(), Vec3(1.0f, 0.0f, 0.0f));
  EXPECT_FLOAT_EQ(control->getOffsetScale(), 1.5f);
  EXPECT_EQ(control->getLastPlayerId(), -1);
  EXPECT_EQ(control->getSpawnerId(), -1);

  control->addWeapon(soldier->getFirstChild());
  EXPECT_EQ(control->getWeaponCount(), 1);
  EXPECT_EQ(control->getWeapon(0), soldier->getFirstChild());
  tes2::test::LogCapture log;
  EXPECT_EQ(control->getWeapon(1), nullptr);
  EXPECT_EQ(log.texts(), std::vector<std::string>{"getWeapon out of range, 1 size:1"});
  control->clearWeapons();
  EXPECT_EQ(control->getWeaponCount(), 0);

  // Starting tells the root's AI; a player hands it his team.
  RecordingAi ai;
  soldier->setComponent(CIAiObject, &ai);
  soldier->start();
  EXPECT_EQ(ai.started, static_cast<IObject*>(soldier));
  auto* player = new TestPlayer(false, false);
  control->setPlayer(player, false);
  EXPECT_EQ(ai.team, 2);
  EXPECT_EQ(control->getTeam(), 2);
  control->removePlayer(false);
  player->release();
  soldier->setComponent(CIAiObject, nullptr);
}

TEST_F(SoldierObjectTest, ResolutionRepeatsUntilTheExpPackProjectileTemplateExists) {
  run(c_soldierScript);
  {
    tes2::test::LogCapture log;
    ASSERT_NE(build(), nullptr);
    ASSERT_NE(build(), nullptr);
    const std::vector<std::string> lines = dieStateLines(log);
    ASSERT_EQ(lines.size(), 2u * 19u);
    EXPECT_EQ(lines.front(), "die state not found nr:1");
    EXPECT_EQ(lines[18], "die state not found nr:19");
    EXPECT_EQ(lines[19], "die state not found nr:1");
  }
  run("ObjectTemplate.create SimpleObject ExpPackProjectile\n");
  tes2::test::LogCapture log;
  ASSERT_NE(build(), nullptr);
  ASSERT_NE(build(), nullptr);
  ASSERT_NE(build(), nullptr);
  EXPECT_EQ(dieStateLines(log).size(), 19u);
  EXPECT_EQ(soldierTemplate()->resolved().templateIds[0], find("ExpPackProjectile")->getId());
}

TEST_F(SoldierObjectTest, MissingBonesAndSkeletonAreReported) {
  m_files.add("Objects/Soldiers/Small.ske", orka::content::writeSkeletonFile(1, {{"Bip01", 0xFFFF}}));
  run("ObjectTemplate.create KsSoldier Small\nObjectTemplate.createSkeleton Objects/Soldiers/Small.ske\n"
      "ObjectTemplate.create KsSoldier Bare\n");
  tes2::test::LogCapture log;
  IObject* small = find("Small")->createObject();
  ASSERT_NE(small, nullptr);
  m_soldiers.push_back(soldierObjectOf(small));
  const std::vector<std::string> texts = log.texts();
  ASSERT_GE(texts.size(), 3u);
  EXPECT_EQ(texts[0], "Bip01 Spine1 not found");
  EXPECT_EQ(texts[1], "Bip01 Head not found");
  EXPECT_EQ(texts[2], "Bip01 R Hand not found");
  log.clear();
  IObject* bare = find("Bare")->createObject();
  ASSERT_NE(bare, nullptr);
  m_soldiers.push_back(soldierObjectOf(bare));
  EXPECT_EQ(log.texts().front(), "no skeleton set\n");
  EXPECT_EQ(soldierObjectOf(bare)->getDisplaySkeleton(), nullptr);
}

TEST_F(SoldierObjectTest, OnlyALocalHumanTakesTheFirstPersonView) {
  run(c_soldierScript);
  struct Case {
    const char* name;
    bool bot;
    bool remote;
    bool firstPerson;
  } cases[] = {{"local human", false, false, true}, {"AI", true, false, false}, {"network", false, true, false}};
  for (const Case& c : cases) {
    KsSoldierImpl* soldier = build();
    ASSERT_NE(soldier, nullptr);
    auto* player = new TestPlayer(c.bot, c.remote);
    soldier->controlObject()->setPlayer(player, false);
    EXPECT_EQ(player->vehicle, soldier) << c.name;
    EXPECT_EQ(player->vehicleInputId, 0) << c.name;
    EXPECT_TRUE(soldier->isOccupied()) << c.name;
    EXPECT_EQ(soldier->team, 2) << c.name;
    soldier->setFirstPerson(true);
    EXPECT_EQ(soldier->isFirstPerson(), c.firstPerson) << c.name;
    EXPECT_NE(soldier->isThirdPerson(), c.firstPerson) << c.name;

    soldier->controlObject()->removePlayer(false);
    EXPECT_FALSE(soldier->isOccupied()) << c.name;
    EXPECT_EQ(soldier->getPlayer(), nullptr) << c.name;
    EXPECT_EQ(player->vehicleInputId, -1) << c.name;
    EXPECT_TRUE(soldier->isThirdPerson()) << c.name;
    player->release();
  }
  // A null player changes nothing.
  KsSoldierImpl* soldier = build();
  soldier->controlObject()->setPlayer(nullptr, true);
  EXPECT_FALSE(soldier->isOccupied());
  EXPECT_EQ(soldier->getPlayer(), nullptr);
}

TEST_F(SoldierObjectTest, TheActiveItemFollowsThePlayerAndTheView) {
  run(c_soldierScript);
  KsSoldierImpl* soldier = build();
  auto* item = new CountingItem();
  soldier->addChild(item);
  soldier->weaponIds()[1] = item->getId();
  soldier->activeItem = 1;
  auto* player = new TestPlayer(false, false);
  soldier->controlObject()->setPlayer(player, false);
  // First person raises it again, then setPlayer raises it once more.
  EXPECT_EQ(item->activations, 2);
  EXPECT_EQ(item->deactivations, 1);
  soldier->controlObject()->removePlayer(false);
  EXPECT_EQ(item->activations, 3);
  EXPECT_EQ(item->deactivations, 3);
  player->release();

  // The console reaches the active soldier; without a player it stays third person.
  g_objectManager->setActiveObject(soldier);
  run("Object.setFirstPerson 1\n");
  EXPECT_TRUE(soldier->isThirdPerson());
}

TEST_F(SoldierObjectTest, AnAiPlayersSpeedMultiplierComesFromTheInjectedDraw) {
  run(c_soldierScript);
  const std::pair<int, float> draws[] = {{0, 0.7f}, {31, 1.0f}, {15, 0.7f + 15 * 0.3f / 31}, {32 + 31, 1.0f}};
  for (const auto& [draw, expected] : draws) {
    s_randValue = draw;
    KsSoldierImpl* soldier = build();
    auto* player = new TestPlayer(true, false);
    soldier->controlObject()->setPlayer(player, false);
    EXPECT_FLOAT_EQ(soldier->speedMultiplier, expected) << draw;
    soldier->controlObject()->removePlayer(false);
    player->release();
  }
}

TEST_F(SoldierObjectTest, LagCompensationBlendsTheHistoryOnAServerForNetworkShooters) {
  run(c_soldierScript);
  KsSoldierImpl* soldier = build();
  for (int i = 0; i < KsSoldierImpl::c_historySize; ++i)
    soldier->positionHistory[i] = Vec3(static_cast<float>(i), 0.0f, 0.0f);
  soldier->historyIndex = 0;
  soldier->setPosition({100.0f, 0.0f, 0.0f});
  g_collisionLatency = 1.0f / 60.0f;  // t / s = 0.5 with a ping of 0
  auto* network = new TestPlayer(false, true);
  auto* local = new TestPlayer(false, false);

  // Not a server: where the soldier stands.
  EXPECT_EQ(soldier->getLagCompensatedPosition(network).x, 100.0f);
  ServerGame game;
  g_game = &game;
  EXPECT_NEAR(soldier->getLagCompensatedPosition(network).x, 14.5f, 1e-4f);
  EXPECT_EQ(soldier->getLagCompensatedPosition(local).x, 100.0f);

  // Ping 100 ms: t / s = 3.5, three steps further back.
  m_session.ping = 100.0f;
  soldier->historyIndex = 8;
  EXPECT_NEAR(soldier->getLagCompensatedPosition(network).x, 3.5f, 1e-3f);
  // Pings above 200 ms count as 200, and the lag stops at 14 steps.
  m_session.ping = 5000.0f;
  g_collisionLatency = 0.95f;  // t / s = 34.5: entries 8 and 9
  EXPECT_NEAR(soldier->getLagCompensatedPosition(network).x, 8.5f, 1e-3f);
  // A soldier in a vehicle, or no added latency, is tested where it stands.
  g_collisionLatency = 0.0f;
  EXPECT_EQ(soldier->getLagCompensatedPosition(network).x, 100.0f);
  g_collisionLatency = 0.1f;
  network->release();
  local->release();
}

TEST_F(SoldierObjectTest, FirstPersonShowsItsPartsAndHidesKitParts) {
  run("ObjectTemplate.create SimpleObject body\nObjectTemplate.create SimpleObject hands\n"
      "ObjectTemplate.create KitPart pack\n"
      "ObjectTemplate.create KsSoldier Soldier\nObjectTemplate.addTemplate body\n"
      "ObjectTemplate.addTemplate hands\nObjectTemplate.setIsFirstPersonPart 1\n"
      "ObjectTemplate.addTemplate pack\n");
  KsSoldierImpl* soldier = build();
  ASSERT_NE(soldier, nullptr);
  IObject* body = soldier->getFirstChild();
  IObject* hands = body->getNextSibling();
  IObject* pack = hands->getNextSibling();
  ASSERT_NE(pack, nullptr);
  auto enabled = [](IObject* o) { return (o->getFlags() & OFDisabled) == 0; };
  soldier->setPosition(g_objectManager->getCamera() ? g_objectManager->getCamera()->getPosition() : Vec3());

  auto* player = new TestPlayer(false, false);
  soldier->controlObject()->setPlayer(player, false);
  ASSERT_TRUE(soldier->isFirstPerson());
  EXPECT_FALSE(enabled(body));
  EXPECT_TRUE(enabled(hands));
  EXPECT_FALSE(enabled(pack));

  soldier->setFirstPerson(false);
  EXPECT_TRUE(enabled(body));
  EXPECT_FALSE(enabled(hands));
  EXPECT_TRUE(enabled(pack));

  // A disabled soldier keeps its view.
  soldier->setFlags(OFDisabled, 0);
  soldier->setFirstPerson(true);
  EXPECT_TRUE(soldier->isThirdPerson());
  soldier->setFlags(0, OFDisabled);
  soldier->controlObject()->removePlayer(false);
  player->release();
}

TEST_F(SoldierObjectTest, ThirdPersonPartsShowByDistanceFactor) {
  run("ObjectTemplate.create SimpleObject near\nObjectTemplate.create SimpleObject far\n"
      "ObjectTemplate.create KsSoldier Soldier\nObjectTemplate.setLodDistance 100\n"
      "ObjectTemplate.addTemplate near\nObjectTemplate.setLodValue 0.3\n"
      "ObjectTemplate.addTemplate far\nObjectTemplate.setLodValue -0.5\n");
  KsSoldierImpl* soldier = build();
  ASSERT_NE(soldier, nullptr);
  IObject* near = soldier->getFirstChild();
  IObject* far = near->getNextSibling();
  const Vec3 camera = g_objectManager->getCamera() ? g_objectManager->getCamera()->getPosition() : Vec3();
  struct Case {
    float distance;
    bool nearShown;
    bool farShown;
  } cases[] = {{10.0f, true, false}, {30.0f, true, false}, {40.0f, false, false}, {60.0f, false, true}};
  for (const Case& c : cases) {
    soldier->setPosition(camera + Vec3(c.distance, 0.0f, 0.0f));
    soldier->updateChildVisibility();
    EXPECT_NEAR(soldier->distanceFactor, c.distance / 100.0f, 1e-4f) << c.distance;
    EXPECT_EQ((near->getFlags() & OFDisabled) == 0, c.nearShown) << c.distance;
    EXPECT_EQ((far->getFlags() & OFDisabled) == 0, c.farShown) << c.distance;
  }
}

}  // namespace
}  // namespace orka::ks::test
