// AI objects on a test world: what a new world object gets from its template's
// AI template name, the game's face of the component, what each side knows
// (full and degenerating informations under handles, filed in the AI world's
// grids), and the lifetimes of adapters, informations, tables and worlds.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <typeinfo>
#include <vector>

#include "ai/bot/world/AIKitTemplateRegistry.h"
#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/adapters/AIObjectCreation.h"
#include "ai/bot/world/AIObjectInformation.h"
#include "ai/bot/world/AIObjectParts.h"
#include "ai/bot/main/AISettings.h"
#include "ai/bot/world/AITemplateRegistries.h"
#include "ai/bot/world/AIWeaponObject.h"
#include "ai/bot/world/AIWorld.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/bots/BotManager.h"
#include "ai/bot/core/CurveTables.h"
#include "ai/bot/fire/InfantryFireGenerator.h"
#include "ai/bot/behaviour/ScoutMedicScenes.h"
#include "ai/bot/behaviour/TakeCover.h"
#include "ai/bot/world/InformationGrid.h"
#include "ai/bot/world/InformationParts.h"
#include "ai/bot/vehicles/VehicleChange.h"
#include "engine/core/ClassManager.h"
#include "engine/core/CoreModule.h"
#include "engine/core/Debug.h"
#include "engine/core/IMemoryPool.h"
#include "engine/world/IAIMain.h"
#include "engine/world/IGame.h"
#include "tests/ai/bot/AIMainDoubles.h"
#include "engine/world/ObjectFlags.h"
#include "engine/world/ObjectTemplate.h"
#include "engine/world/SimpleObject.h"
#include "engine/world/WorldObject.h"
#include "engine/world/physics/Armor.h"
#include "ai/actionplan/BAPStatements.h"
#include "game/players/KsPlayer.h"
#include "game/module/WorldSize.h"
#include "game/templates/GameTemplateKinds.h"
#include "tests/ai/bot/AIDoubles.h"
#include "tests/common/StubGame.h"

using namespace orka::ks::ai;
namespace tes2 = orka::tes2;
namespace world = orka::tes2::world;
using tes2::Vec3;

namespace {

// A game that simulates the world (it answers as the server) on an AI level.
class ServerGame final : public tes2::test::StubGame {
 public:
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  tes2::IBase* queryInterface(tes2::InterfaceId id) override {
    return id == world::IID_IGameServer && server ? static_cast<tes2::IBase*>(&gameServer) : nullptr;
  }
  bool isAiLevel() override { return aiLevel; }
  bool aiLevel = true;
  bool server = true;
  orka::ks::ai::test::TestGameServer gameServer;
};

class RunningAI final : public world::IAIMain {
 public:
  bool isActive() override { return true; }
};

// An object template of another class, as weapons have.
class ClassTemplate final : public world::SimpleObjectTemplate {
 public:
  explicit ClassTemplate(tes2::ClassId id) : m_id(id) {}
  tes2::ClassId getClassId() override { return m_id; }

 private:
  tes2::ClassId m_id;
};

// A plug-in whose parts record the order they are made in and whether the
// adapter refreshed them.
template <int Kind>
class RecordingPlugIn final : public AITemplatePlugInKind<Kind> {
 public:
  explicit RecordingPlugIn(std::vector<int>& made) : m_made(made) {}
  struct Part final : AIObjectPart {
    Part(AIObjectAdapter& a, std::vector<int>& log) : AIObjectPart(a), made(log) {}
    int getIndex() const override { return Kind; }
    void refresh() override { made.push_back(100 + Kind); }
    void update() override { made.push_back(200 + Kind); }
    std::vector<int>& made;
  };
  AIObjectPart* createPart(AIObjectAdapter& aiObject, AITemplate&) override {
    m_made.push_back(Kind);
    return new Part(aiObject, m_made);
  }

 private:
  std::vector<int>& m_made;
};

template <class PlugIn, class... Args>
void givePlugIn(AITemplate& aiTemplate, Args&... args) {
  auto* plugIn = new PlugIn(args...);
  aiTemplate.addPlugIn(plugIn);
  plugIn->release();
}

class AIObjectsTest : public ::testing::Test {
 protected:
  AIObjectsTest() : m_registry(tes2::createClassManager()), m_previous(tes2::g_classManager) {
    tes2::g_classManager = m_registry;
    tes2::IModule* core = tes2::createCoreModule();
    m_registry->registerModule(core);
    core->release();
    m_registry->setDefaultClass(tes2::IID_IMemoryPool, tes2::CLSID_StandardMemoryPool);
    world::createWorldObjectPools();
    buildCurveTables();
    makeHandleTable();
    world::g_game = &game;
    world::g_aiMain = &ai;
    installAIObjectCreation();
    aiWorld = std::make_unique<AIWorld>();
  }
  ~AIObjectsTest() override {
    for (world::IObject* object : m_objects) object->release();
    for (world::IObjectTemplate* t : m_templates) t->release();
    aiWorld.reset();
    world::g_createAIComponents = nullptr;
    world::g_startAIComponent = nullptr;
    world::g_aiMain = nullptr;
    world::g_game = nullptr;
    world::releaseWorldObjectPools();
    m_registry->release();
    tes2::g_classManager = m_previous;
  }

  AITemplate& aiTemplate(const std::string& name, bool secondary = false, bool common = false) {
    templates.create(name);
    AITemplate* made = templates.find(name);
    made->secondary = secondary;
    made->commonKnowledge = common;
    return *made;
  }
  // A world object of an object template whose aiTemplate is the name; the fixture releases it.
  world::IObject* object(const std::string& aiName, tes2::ClassId classId = world::CLSID_SimpleObjectTemplate,
                         const Vec3& position = Vec3()) {
    world::SimpleObjectTemplate* t = classId == world::CLSID_SimpleObjectTemplate ? new world::SimpleObjectTemplate()
                                                                                    : new ClassTemplate(classId);
    t->aiTemplate = aiName;
    m_templates.push_back(t);
    world::IObject* made = t->createObject();
    made->setPosition(position);
    m_objects.push_back(made);
    return made;
  }
  // The test releases this one itself.
  void forget(world::IObject* o) { std::erase(m_objects, o); }
  static tes2::IBase* weaponData(world::IObject* o) { return o->getComponent(world::CIAiWeapon, world::CIAiWeapon); }
  InformationGrid& grid(int32_t sideIndex, bool unit = false) {
    return *aiWorld->getInformationGrid(sideIndex, unit);
  }

  ServerGame game;
  RunningAI ai;
  orka::ks::ai::test::FakeClock clock;
  orka::ks::ai::test::ErrorLog errors;
  AITemplateRegistry templates;
  AITemplatePlugInRegistry plugIns;
  AIWeaponTemplateRegistry weapons{6};
  AIKitTemplateRegistry kits;
  std::unique_ptr<AIWorld> aiWorld;

 private:
  tes2::IClassManager* m_registry;
  tes2::IClassManager* m_previous;
  std::vector<world::IObject*> m_objects;
  std::vector<world::IObjectTemplate*> m_templates;
};

// --- Creation ---

TEST_F(AIObjectsTest, TemplateFlagsChooseTheFourAdapterClasses) {
  struct Case {
    bool secondary, common;
    const std::type_info& expected;
    bool ownerInterface;
  };
  const Case cases[] = {{false, false, typeid(PrimarySideKnowledgeAdapter), true},
                        {false, true, typeid(PrimaryCommonKnowledgeAdapter), false},
                        {true, false, typeid(SecondarySideKnowledgeAdapter), true},
                        {true, true, typeid(SecondaryCommonKnowledgeAdapter), false}};
  int n = 0;
  for (const Case& c : cases) {
    const std::string name = "T" + std::to_string(n++);
    aiTemplate(name, c.secondary, c.common);
    world::IObject* o = object(name);
    AIObjectAdapter* adapter = aiObjectOf(o);
    ASSERT_NE(adapter, nullptr) << name;
    EXPECT_EQ(typeid(*adapter), c.expected) << name;
    EXPECT_EQ(adapter->getWorldObject(), o) << "made with its object, whether or not it answers the owner interface";
    EXPECT_EQ(adapter->queryInterface(world::IID_IComponentOwner) != nullptr, c.ownerInterface) << name;
    EXPECT_EQ(adapter->isPrimary(), !c.secondary);
    EXPECT_EQ(weaponData(o), nullptr);
  }
}

TEST_F(AIObjectsTest, WeaponTemplatesGiveWeaponDataAndTheBundleClassNone) {
  weapons.create("Rifle");
  world::IObject* rifle = object("Rifle", orka::ks::CLSID_FireArmsTemplate);
  world::IObject* pistol = object("Rifle", orka::ks::CLSID_HandFireArmsTemplate);
  EXPECT_TRUE(errors.texts().empty());
  world::IObject* bundle = object("Rifle", orka::ks::CLSID_FireArmsBundleTemplate);
  world::IObject* crate = object("Rifle");
  kits.create("Scout", 0);
  world::IObject* kit = object("Scout");

  for (world::IObject* weapon : {rifle, pistol}) {
    auto* data = dynamic_cast<AIWeaponObject*>(weaponData(weapon));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(&data->getTemplate(), weapons.find("Rifle"));
    EXPECT_EQ(aiObjectOf(weapon), nullptr) << "a weapon template gives 9990004 only";
  }
  for (world::IObject* none : {bundle, crate, kit}) {
    EXPECT_EQ(weaponData(none), nullptr);
    EXPECT_EQ(aiObjectOf(none), nullptr);
  }
  EXPECT_EQ(errors.texts(), std::vector<std::string>{"FireArmsBundle no longer supported."});
}

// An AI component of the game's own (a soldier test's stand-in) is no AI object.
TEST_F(AIObjectsTest, AnAIComponentThatIsNoAdapterGivesNoAIObject) {
  class OtherAi final : public orka::ks::AIComponent {
   public:
    uint32_t addRef() override { return 1; }
    uint32_t release() override { return 1; }
    tes2::IBase* queryInterface(tes2::InterfaceId iid) override { return iid == world::CIAiObject ? this : nullptr; }
    void objectStarted(world::IObject*) override {}
    void setTeam(int32_t) override {}
    void onWeaponsChanged() override {}
  } other;
  world::IObject* crate = object("Crate");
  ASSERT_EQ(aiObjectOf(crate), nullptr);
  crate->setComponent(world::CIAiObject, &other);
  ASSERT_EQ(crate->getComponent(world::CIAiObject, world::CIAiObject), &other);
  EXPECT_EQ(aiObjectOf(crate), nullptr);
  crate->setComponent(world::CIAiObject, nullptr);
}

TEST_F(AIObjectsTest, PlugInsGiveTheirPartsInKindOrder) {
  std::vector<int> made;
  AITemplate& t = aiTemplate("Jeep");
  givePlugIn<RecordingPlugIn<5>>(t, made);
  givePlugIn<RecordingPlugIn<0>>(t, made);
  AIObjectAdapter* adapter = aiObjectOf(object("Jeep"));
  ASSERT_NE(adapter, nullptr);
  EXPECT_EQ(made, (std::vector<int>{0, 5}));
  EXPECT_NE(adapter->getPart(0), nullptr);
  EXPECT_NE(adapter->getPart(5), nullptr);
  EXPECT_EQ(adapter->getPlugInMask(), 0x21u);
}

TEST_F(AIObjectsTest, NothingIsMadeOutsideAnAILevelOffTheServerOrWithoutTheAIMain) {
  aiTemplate("Tank");
  game.aiLevel = false;
  EXPECT_EQ(aiObjectOf(object("Tank")), nullptr);
  game.aiLevel = true;
  game.server = false;
  EXPECT_EQ(aiObjectOf(object("Tank")), nullptr);
  game.server = true;
  world::g_aiMain = nullptr;
  EXPECT_EQ(aiObjectOf(object("Tank")), nullptr);
  world::g_aiMain = &ai;
  EXPECT_EQ(aiObjectOf(object("Unknown")), nullptr);
  EXPECT_NE(aiObjectOf(object("Tank")), nullptr);
}

TEST(AITemplateValues, ConversionsAndRefusals) {
  AIWeaponTemplate weapon(6);
  EXPECT_FLOAT_EQ(weapon.getDeviationCorrectionRate(), 0.1f);
  weapon.setDeviationCorrectionTime(0.0f);
  EXPECT_EQ(weapon.getDeviationCorrectionRate(), 0.0f);
  weapon.setDeviationCorrectionTime(4.0f);
  EXPECT_FLOAT_EQ(weapon.getDeviationCorrectionRate(), 0.25f);
  weapon.setStrength(6, 9);
  EXPECT_EQ(weapon.getStrength(6), 0);

  auto* control = new AIControlInfoPlugIn();
  control->setCameraRelativeMaxRotationDeg(Vec3(270.0f, 0.0f, -90.0f));
  EXPECT_FLOAT_EQ(control->cameraRelativeMaxRotation.x, std::numbers::pi_v<float>);
  EXPECT_FLOAT_EQ(control->cameraRelativeMaxRotation.y, 0.0f);
  EXPECT_FLOAT_EQ(control->cameraRelativeMaxRotation.z, -std::numbers::pi_v<float> / 2);
  control->release();

  AITemplate t("Tank");
  t.addType(-1);
  EXPECT_EQ(t.getTypes(), 0u);
  t.addType(3);
  EXPECT_EQ(t.getTypes(), 8u);

  AIWeaponTemplate filled(0);
  filled.exitVelocity = 300.0f;
  EXPECT_TRUE(filled.takeWeaponValues(0.1f, 1.0f, 500.0f, 7, 30, 90));
  EXPECT_EQ(filled.exitVelocity, 300.0f) << "a velocity the script set stays";
  EXPECT_FALSE(filled.takeWeaponValues(0.2f, 2.0f, 600.0f, 8, 31, 91));
  EXPECT_EQ(filled.ammunition, 30);
}

TEST_F(AIObjectsTest, TheWorldMakesTwoGridsASideIndexOverTheWorldSize) {
  AISettings settings;
  settings.setNSides(2);
  settings.setInformationGridDimension(8);
  const float previous = orka::ks::g_worldSize;
  orka::ks::g_worldSize = 2048.0f;
  aiWorld.reset();
  aiWorld = std::make_unique<AIWorld>();
  orka::ks::g_worldSize = previous;
  EXPECT_EQ(aiWorld->getSideIndexCount(), 3);
  for (int32_t side = 0; side <= 2; ++side) {
    ASSERT_NE(aiWorld->getInformationGrid(side, true), nullptr);
    EXPECT_NE(aiWorld->getInformationGrid(side, true), aiWorld->getInformationGrid(side, false));
    EXPECT_EQ(aiWorld->getInformationGrid(side, false)->getSideIndex(), side);
  }
  EXPECT_EQ(aiWorld->getInformationGrid(3, false), nullptr);

  // A unit's information goes to the unit grids; 8 cells of 256 m.
  AITemplate& tank = aiTemplate("Tank");
  givePlugIn<AIUnitPlugIn>(tank);
  AIObjectAdapter* adapter = aiObjectOf(object("Tank", world::CLSID_SimpleObjectTemplate, Vec3(300, 0, 520)));
  adapter->setSide(1);
  const AIObjectHandle handle = adapter->getStoredHandle(1);
  EXPECT_TRUE(grid(1, true).contains(handle));
  EXPECT_FALSE(grid(1, false).contains(handle));
  EXPECT_EQ(grid(1, true).cellCount(1, 2), 1u);

  templates.setForId(7, &tank);
  world::IObject* plain = object("");
  EXPECT_EQ(templates.findById(plain), nullptr) << "template id 0 has no entry";
}

// --- The game's face ---

TEST_F(AIObjectsTest, TheGamesCallsRunUpdateSetSideAndRefresh) {
  std::vector<int> made;
  givePlugIn<RecordingPlugIn<2>>(aiTemplate("Soldier"), made);
  world::IObject* soldier = object("Soldier");
  auto* face = static_cast<orka::ks::AIComponent*>(soldier->getComponent(world::CIAiObject, world::CIAiObject));
  ASSERT_NE(face, nullptr);
  AIObjectAdapter* adapter = aiObjectOf(soldier);
  made.clear();

  face->setTeam(1);  // a team change
  EXPECT_EQ(adapter->getSide(), 1);
  const AIObjectHandle own = adapter->getStoredHandle(1);
  ASSERT_NE(resolveAIObject(own), nullptr);
  EXPECT_EQ(resolveAIObject(own)->getKind(), AIObjectInformation::c_full);

  face->objectStarted(soldier);  // the soldier's start
  EXPECT_EQ(made, (std::vector<int>{202}));
  face->onWeaponsChanged();  // a weapon change
  EXPECT_EQ(made, (std::vector<int>{202, 102}));
}

// --- Two sides ---

TEST_F(AIObjectsTest, ChangingSidesMovesTheFullInformationAndLeavesADegeneratingOne) {
  aiTemplate("Tank").degeneration = 10.0f;
  world::IObject* tank = object("Tank", world::CLSID_SimpleObjectTemplate, Vec3(500, 0, 700));
  AIObjectAdapter* adapter = aiObjectOf(tank);
  adapter->setSide(1);
  const AIObjectHandle h1 = adapter->getStoredHandle(1);
  AIObjectInformation* full = resolveAIObject(h1);
  ASSERT_NE(full, nullptr);
  EXPECT_TRUE(grid(1).contains(h1));

  adapter->setSide(1);
  EXPECT_EQ(resolveAIObject(h1), full) << "the same side changes nothing";

  adapter->setSide(2);
  const AIObjectHandle h2 = adapter->getStoredHandle(2);
  EXPECT_EQ(resolveAIObject(h2), full) << "the full information moved";
  EXPECT_EQ(full->getKind(), AIObjectInformation::c_full);
  EXPECT_EQ(adapter->getStoredHandle(1), h1) << "the old handle keeps its value";
  AIObjectInformation* seen = resolveAIObject(h1);
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(seen->getKind(), AIObjectInformation::c_degenerating);
  EXPECT_TRUE(grid(1).contains(h1));
  EXPECT_TRUE(grid(2).contains(h2));
  EXPECT_FLOAT_EQ(grid(1).findCircle(h1)->x, 500.0f);
  EXPECT_TRUE(adapter->isOwnInformationRegistered());
  tank->setPosition(Vec3(900, 0, 700));
  adapter->notifyGridChange();  // the object grid filed it again
  EXPECT_FLOAT_EQ(grid(2).findCircle(h2)->x, 900.0f) << "the own information follows the object";
  EXPECT_FLOAT_EQ(grid(1).findCircle(h1)->x, 500.0f) << "the other side's picture stays";

  EXPECT_EQ(adapter->findInformationHandle(seen), h1);
  EXPECT_EQ(adapter->findInformationHandle(full), h2);
  adapter->setSide(0);
  AIObjectInformation* shared = resolveAIObject(adapter->getStoredHandle(0));
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared->getKind(), AIObjectInformation::c_full);
  EXPECT_EQ(adapter->findInformationHandle(shared), c_noAIObjectHandle) << "index 0 is never searched";
}

TEST_F(AIObjectsTest, APrimaryCollectsItsSecondariesUpToANestedPrimary) {
  aiTemplate("Hull");
  aiTemplate("Gun", true);
  world::IObject* hull = object("Hull");
  world::IObject* gun = object("Gun");
  world::IObject* turret = object("Hull");  // a primary of its own
  world::IObject* turretGun = object("Gun");
  world::IObject* lastGun = object("Gun");
  hull->addChild(gun);
  hull->addChild(turret);
  hull->addChild(lastGun);
  turret->addChild(turretGun);
  ASSERT_EQ(hull->getFirstChild(), gun);
  ASSERT_EQ(gun->getNextSibling(), turret);
  ASSERT_EQ(turret->getNextSibling(), lastGun);

  auto* primary = dynamic_cast<PrimarySideKnowledgeAdapter*>(aiObjectOf(hull));
  ASSERT_NE(primary, nullptr);
  primary->update();
  primary->update();  // a second start lists nothing twice
  EXPECT_EQ(primary->getSecondaries(), std::vector<AIObjectAdapter*>{aiObjectOf(gun)});
  EXPECT_EQ(aiObjectOf(gun)->getPrimary(), primary);
  EXPECT_EQ(aiObjectOf(turretGun)->getPrimary(), nullptr);
  EXPECT_EQ(aiObjectOf(lastGun)->getPrimary(), nullptr);

  int32_t cursor = 0;
  EXPECT_EQ(primary->firstSecondary(cursor), aiObjectOf(gun));
  EXPECT_EQ(cursor, 1);
  EXPECT_EQ(primary->nextSecondary(cursor), nullptr);
  EXPECT_EQ(cursor, -1);

  // The side passes between primary and secondaries both ways.
  aiObjectOf(gun)->setSide(2);
  EXPECT_EQ(primary->getSide(), 2);
  EXPECT_EQ(aiObjectOf(gun)->getSide(), 2);
  EXPECT_FALSE(grid(2).contains(aiObjectOf(gun)->getStoredHandle(2))) << "secondaries stay out of the grids";
  EXPECT_TRUE(grid(2).contains(primary->getStoredHandle(2)));
}

// The program's answers to the vehicle-change parts: a vehicle and its
// position as the AI objects know them.
TEST_F(AIObjectsTest, TheChangePartsSeeAVehicleAndItsPositions) {
  aiTemplate("Hull").addType(ITGround);
  aiTemplate("Gun", true);
  world::IObject* hull = object("Hull", world::CLSID_SimpleObjectTemplate, Vec3(5, 0, 7));
  world::IObject* gun = object("Gun");
  hull->addChild(gun);
  AIObjectAdapter* primary = aiObjectOf(hull);
  ASSERT_NE(primary, nullptr);
  primary->setSide(1);
  primary->update();
  const AIObjectHandle hullHandle = primary->getInformationHandle(1);
  const AIObjectHandle gunHandle = aiObjectOf(gun)->getInformationHandle(1);

  IChangeWorld& changes = programChangeWorld();
  ChangeObject described;
  ASSERT_TRUE(changes.describe(hullHandle, 1, described));
  EXPECT_TRUE(described.isRoot);
  EXPECT_TRUE(described.has(ITGround));
  EXPECT_EQ(described.position, Vec3(5, 0, 7));
  ASSERT_TRUE(changes.describe(gunHandle, 1, described));
  EXPECT_FALSE(described.isRoot);
  EXPECT_EQ(changes.rootOf(gunHandle, 1), hullHandle);
  EXPECT_EQ(changes.rootOf(hullHandle, 1), hullHandle);
  std::vector<AIObjectHandle> positions;
  changes.linkedObjects(hullHandle, 1, positions);
  EXPECT_EQ(positions, std::vector<AIObjectHandle>{gunHandle});
  EXPECT_FALSE(changes.isOccupied(hullHandle)) << "nobody sits in it";
  EXPECT_FALSE(changes.describe(c_noAIObjectHandle, 1, described));
  EXPECT_EQ(changes.rootOf(c_noAIObjectHandle, 1), c_noAIObjectHandle);
}

// The vehicle a change plan names (its first statement) is the one the
// server's use request then enters for the bot. Before, the plan set a field
// nothing read and the server asked another that nothing set, so no bot ever
// got into a vehicle.
TEST_F(AIObjectsTest, TheVehicleAChangePlanNamesIsTheOneTheBotsUseRequestEnters) {
  aiTemplate("Jeep").addType(ITGround);
  world::IObject* jeep = object("Jeep", world::CLSID_SimpleObjectTemplate, Vec3(5, 0, 7));
  AIObjectAdapter* adapter = aiObjectOf(jeep);
  ASSERT_NE(adapter, nullptr);
  adapter->setSide(1);
  adapter->update();
  AISettings settings;
  settings.setMaxNBots(2);
  BotManager bots{nullptr, [](int32_t index) { return std::make_unique<Bot>(index); }};
  orka::ks::KsPlayer* player = new orka::ks::KsPlayer();
  player->setId(3);
  player->setBot(true);
  ASSERT_TRUE(bots.createBot(player, 1, nullptr, nullptr));
  Bot& bot = *bots.botForPlayer(3);
  EXPECT_EQ(bots.targetVehicleIdOfBot(player), 0) << "no plan named a vehicle yet";
  BAPICChangeVehicle change(adapter->getInformationHandle(1));
  bool ok = false, finished = false;
  EXPECT_TRUE(change.execute(bot, ok, finished));
  EXPECT_EQ(bots.targetVehicleIdOfBot(player), jeep->getId());
  player->release();
}

class DegenerationTest : public AIObjectsTest {
 protected:
  // A degenerating information of side index 2 about a side-1 object, made at time 0.
  DegeneratingInformation& information(float degeneration, float allowed, world::IObject* o = nullptr) {
    AITemplate& t = aiTemplate("Unit" + std::to_string(m_count++));
    t.degeneration = degeneration;
    t.allowedTimeDiff = allowed;
    if (!o) o = object(t.getName());
    AIObjectAdapter* adapter = aiObjectOf(o);
    adapter->setSide(1);
    auto* made = dynamic_cast<DegeneratingInformation*>(resolveAIObject(adapter->getInformationHandle(2)));
    EXPECT_NE(made, nullptr);
    return *made;
  }

 private:
  int m_count = 0;
};

TEST_F(DegenerationTest, CertaintyFallsAlongTheCurve) {
  DegeneratingInformation& seen = information(10.0f, 0.0f);
  EXPECT_FLOAT_EQ(seen.getCertainty(0.0f), 1.0f);
  EXPECT_FLOAT_EQ(seen.getCertainty(5.0f), 0.5f);
  EXPECT_FLOAT_EQ(seen.getCertainty(2.5f), 1.0f - sCurveTable()[25]);
  EXPECT_FLOAT_EQ(seen.getCertainty(10.0f), 0.0f);

  clock.time = 5.0f;
  seen.raiseCertainty(5.0f, 0.2f);  // already above: nothing happens
  EXPECT_EQ(seen.getLastPerceivedTime(), 0.0f);
  seen.raiseCertainty(5.0f, 0.9f);
  EXPECT_FLOAT_EQ(seen.getLastPerceivedTime(), 5.0f - 1.0f / 9.0f);
}

TEST_F(DegenerationTest, UpdatesWithinTheAllowedDifferenceKeepTheSnapshot) {
  world::IObject* o = object("", world::CLSID_SimpleObjectTemplate, Vec3(10, 0, 10));
  aiTemplate("Mover").allowedTimeDiff = 1.0f;
  AIObjectAdapter* adapter = templates.find("Mover")->createAIObject(0, o);
  adapter->setSide(1);
  auto* seen = dynamic_cast<DegeneratingInformation*>(resolveAIObject(adapter->getInformationHandle(2)));
  ASSERT_NE(seen, nullptr);
  seen->update(10.0f);
  EXPECT_EQ(seen->getPosition().x, 10.0f);
  o->setPosition(Vec3(20, 0, 20));
  seen->update(10.5f);
  EXPECT_EQ(seen->getPosition().x, 10.0f) << "the first snapshot stays";
  EXPECT_EQ(seen->getLastPerceivedTime(), 10.5f);
  seen->update(11.5f);
  EXPECT_EQ(seen->getPosition().x, 20.0f);
  EXPECT_FLOAT_EQ(grid(2).findCircle(adapter->getStoredHandle(2))->x, 20.0f) << "the grid follows the snapshot";
  adapter->release();
}

TEST_F(DegenerationTest, NoDegenerationMeansCertainOnlyAtTheMoment) {
  DegeneratingInformation& seen = information(0.0f, 0.0f);
  for (float t : {-1.0f, 0.0f, 0.5f, 100.0f}) EXPECT_FALSE(std::isnan(seen.getCertainty(t))) << t;
  EXPECT_EQ(seen.getCertainty(0.0f), 1.0f);
  EXPECT_EQ(seen.getCertainty(0.5f), 0.0f);
  clock.time = 3.0f;
  seen.raiseCertainty(3.0f, 1.0f);
  EXPECT_EQ(seen.getLastPerceivedTime(), 3.0f) << "only an update";
  EXPECT_EQ(seen.getCertaintyNow(), 1.0f);
}

// --- Lifetimes (the sanitizers watch) ---

TEST_F(AIObjectsTest, PrimaryAndSecondariesGoInEitherOrder) {
  aiTemplate("Hull");
  aiTemplate("Gun", true);
  for (bool primaryFirst : {true, false}) {
    AIObjectAdapter* primary = templates.find("Hull")->createAIObject(0, nullptr);
    AIObjectAdapter* secondary = templates.find("Gun")->createAIObject(0, nullptr);
    secondary->setPrimary(primary);
    primary->addSecondary(secondary);
    primary->addSecondary(secondary);
    primary->setSide(1);
    ASSERT_EQ(secondary->getSide(), 1);
    EXPECT_NE(resolveAIObject(secondary->getInformationHandle(1)), nullptr);
    if (primaryFirst) {
      primary->release();
      EXPECT_EQ(secondary->getPrimary(), nullptr);
      secondary->release();
    } else {
      secondary->release();
      EXPECT_FALSE(primary->hasSecondaries());
      primary->release();
    }
  }
  EXPECT_EQ(grid(1).size(), 0u);
}

TEST_F(AIObjectsTest, AReplacedPlugInIsReleasedOnce) {
  AITemplate& t = aiTemplate("Tank");
  plugIns.create("Mobile", "Wheels");
  plugIns.create("Mobile", "Tracks");
  templates.setActive("Tank");
  templates.addPlugIn("Wheels");
  templates.addPlugIn("Tracks");
  EXPECT_EQ(t.getPlugIn(2), plugIns.find("Tracks"));
  plugIns.clear();
  AIObjectAdapter* adapter = t.createAIObject(0, nullptr);
  EXPECT_NE(adapter->getPart(2), nullptr);
  adapter->release();
}

// A soldier's kit fills the AI kit template of its kit type once, from the
// Unit plug-in of the soldier's AI template; a later soldier leaves it be.
TEST_F(AIObjectsTest, AKitTemplateTakesTheFirstSoldiersStrengths) {
  kits.create("MedicKit", 3);
  AITemplate first("Medic"), second("Veteran");
  for (auto [t, strength] : {std::pair{&first, 4}, std::pair{&second, 9}}) {
    auto* unit = new AIUnitPlugIn();
    unit->battleStrength.fill(strength);
    t->addPlugIn(unit);
    unit->release();
  }
  AIObjectAdapter* medic = first.createAIObject(0, nullptr);
  AIObjectAdapter* veteran = second.createAIObject(0, nullptr);
  AIKitTemplate* kit = kits.find("MedicKit");
  ASSERT_NE(kit, nullptr);
  medic->fillKitTemplate(2);  // no template for this kit type
  medic->fillKitTemplate(6);  // the no-kit type has no slot
  EXPECT_FALSE(kit->isTakenFromObject());
  medic->fillKitTemplate(3);
  veteran->fillKitTemplate(3);
  EXPECT_TRUE(kit->isTakenFromObject());
  for (int32_t type = 0; type < CSTNumberOfTypes; ++type) EXPECT_EQ(kit->getBattleStrength(type), 4) << type;
  medic->release();
  veteran->release();
}

TEST_F(AIObjectsTest, ObjectsOutliveTheTableAndTheWorld) {
  aiTemplate("Tank");
  world::IObject* afterKill = object("Tank");
  world::IObject* afterReset = object("Tank");
  aiObjectOf(afterKill)->setSide(1);
  aiObjectOf(afterReset)->setSide(1);
  aiObjectOf(afterReset)->setSide(2);
  forget(afterKill);
  forget(afterReset);
  ASSERT_NE(resolveAIObject(aiObjectOf(afterReset)->getStoredHandle(1)), nullptr);

  // AI.reset: a new table, the same world.
  makeHandleTable();
  AIObjectAdapter* fresh = templates.find("Tank")->createAIObject(0, nullptr);
  fresh->setSide(1);
  const AIObjectHandle freshHandle = fresh->getStoredHandle(1);
  afterReset->release();  // its old handles name entries of the new table
  EXPECT_NE(resolveAIObject(freshHandle), nullptr) << "another object's handle survives";
  fresh->release();

  // AI.kill: no table, no world.
  destroyHandleTable();
  aiWorld.reset();
  aiObjectOf(afterKill)->setSide(2);
  afterKill->release();
  makeHandleTable();
  aiWorld = std::make_unique<AIWorld>();
}

}  // namespace

namespace {

// --- The infantry fire scene's cover ---

TEST_F(AIObjectsTest, TheInfantryFireSceneFindsTheCoverASoldierIsAtWithItsUprightFaces) {
  AITemplate& crateTemplate = aiTemplate("Crate", false, true);  // scenery: every side knows it
  crateTemplate.addType(ITCover);
  auto* cover = new AICoverPlugIn();
  cover->prepared = true;  // its faces as the collision mesh would give them
  cover->coverHeight = 1.5f;
  cover->faces = {{Vec3(0, 0.5f, -1), Vec3(0, 0, -1), 1.0f, -1.0f},   // towards -z
                  {Vec3(0, 1, 0), Vec3(0, 1, 0), 1.0f, -1.0f},        // the lid: no place in front of it
                  {Vec3(1, 0.5f, 0), Vec3(0.6f, 0.8f, 0), 0.5f, -0.5f}};  // tipped, still facing +x
  crateTemplate.addPlugIn(cover);
  cover->release();
  givePlugIn<AIPhysicalPlugIn>(crateTemplate);
  AITemplate& barrelTemplate = aiTemplate("Barrel", false, true);  // cover without a health part
  barrelTemplate.addType(ITCover);
  givePlugIn<AICoverPlugIn>(barrelTemplate);
  world::IObject* crate = object("Crate", world::CLSID_SimpleObjectTemplate, Vec3(50, 0, 60));
  world::IObject* barrel = object("Barrel", world::CLSID_SimpleObjectTemplate, Vec3(20, 0, 20));
  for (world::IObject* o : {crate, barrel}) aiObjectOf(o)->update();

  Bot bot(0);
  bot.setSide(1);
  IInfantryFireScene& scene = programInfantryFireScene();
  InfantryCoverView found;
  ASSERT_TRUE(scene.coverAt(bot, Vec3(52, 0, 60), found));
  EXPECT_EQ(found.handle, aiObjectOf(crate)->getInformationHandle(1));
  EXPECT_FLOAT_EQ(found.height, 1.5f);
  ASSERT_EQ(found.polygons.size(), 2u);
  EXPECT_EQ(found.polygons[0].reference, Vec3(50, 0.5f, 59));
  EXPECT_EQ(found.polygons[0].normal, Vec3(0, 0, -1));
  EXPECT_EQ(found.polygons[1].normal, Vec3(1, 0, 0));
  EXPECT_FLOAT_EQ(found.polygons[1].positiveExtent, 0.5f);
  EXPECT_FALSE(scene.coverAt(bot, Vec3(58, 0, 60), found)) << "8 from the crate is not at it";
  EXPECT_FALSE(scene.coverAt(bot, Vec3(20, 0, 21), found)) << "the barrel has no health part";
}

}  // namespace

namespace {

// A house or a wall starts its AI object when the world starts it: every side
// then finds it as cover. A vehicle position starts its own, so the world's
// start leaves such an object alone.
TEST_F(AIObjectsTest, AStartedSceneryObjectIsFiledAsCoverEverySideFinds) {
  AITemplate& wallTemplate = aiTemplate("Wall", false, true);
  wallTemplate.addType(ITCover);
  wallTemplate.addType(ITStructure);
  givePlugIn<AICoverPlugIn>(wallTemplate);
  givePlugIn<AIPhysicalPlugIn>(wallTemplate);
  world::IObject* wall = object("Wall", world::CLSID_SimpleObjectTemplate, Vec3(40, 0, 40));
  EXPECT_EQ(grid(0).size(), 0u) << "made, not started";
  wall->start();
  EXPECT_EQ(grid(0).size(), 1u);
  InformationList found;
  aiWorld->findCoverNearPosition(found, Vec3(45, 0, 40), 20.0f, 2);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(resolveAIObject(found[0])->getAIObject(), aiObjectOf(wall));
}

// A soldier's health is read against his armor's whole hit points, whatever
// the first soldier of his template had when the AI first served it: soldiers
// who spawn short of their maximum, as after a first wound, are patients.
TEST_F(AIObjectsTest, HealthIsReadAgainstTheArmorsWholeHitPointsWhateverTheFirstSoldierHad) {
  ASSERT_TRUE(world::createArmorPool());
  givePlugIn<AIPhysicalPlugIn>(aiTemplate("Soldier"));
  // The first one served spawned wounded, at 70 of 100 with the critical
  // level at 10: the template's full hit points are 90 all the same.
  const std::pair<float, float> soldiers[] = {{70.0f, 60.0f / 90.0f}, {100.0f, 1.0f}, {40.0f, 30.0f / 90.0f}};
  for (const auto& [hitPoints, ratio] : soldiers) {
    world::IObject* soldier = object("Soldier");
    world::Armor* armor = world::Armor::create(nullptr);
    ASSERT_NE(armor, nullptr);
    armor->setMaxHitPoints(100.0f);
    armor->setCriticalDamage(10.0f);
    armor->setHitPoints(hitPoints);
    soldier->setComponent(world::CIArmor, armor);
    AIObjectAdapter* adapter = aiObjectOf(soldier);
    ASSERT_NE(adapter, nullptr);
    adapter->setSide(1);
    const AIObjectInformation* information = resolveAIObject(adapter->getStoredHandle(1));
    const auto* physical = information ? physicalPartOf(information->getPart(0)) : nullptr;
    ASSERT_NE(physical, nullptr);
    EXPECT_NEAR(physical->getRatio(), ratio, 1e-5f) << hitPoints << " of 100";
    soldier->setComponent(world::CIArmor, nullptr);
    armor->release();
  }
  world::releaseArmorPool();
}

// A bot without an approach grid (no search type) finds every point free in
// the program's cover, infantry fire and medic scenes alike.
TEST_F(AIObjectsTest, TheProgramScenesCountEveryPointFreeWithoutAnApproachGrid) {
  Bot bot(0);
  ASSERT_EQ(bot.getApproachGrid(0), nullptr);
  const tes2::Vec2 point{10, 10};
  EXPECT_TRUE(programTakeCoverScene().isPositionFree(bot, 0, point));
  EXPECT_TRUE(programInfantryFireScene().isPositionFree(bot, 0, point));
  EXPECT_TRUE(programMedicScene().isPositionFree(bot, 0, point));
}

}  // namespace
