// The HUD map's view of the running game: what it reads from the game's
// managers and what the map's clicks may (and may not) change in the game.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/HudGameWorld.h"
#include "app/Setup.h"
#include "engine/world/BlockPool.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/Player.h"
#include "engine/world/WorldModule.h"
#include "engine/world/WorldObject.h"
#include "game/objects/Flag.h"
#include "game/players/KsPlayer.h"
#include "game/objects/Objective.h"
#include "game/spawn/KsSpawnPointManager.h"
#include "game/templates/FlagTemplate.h"
#include "game/templates/GameObjectPools.h"
#include "game/templates/ObjectiveManager.h"
#include "game/templates/ObjectiveTemplates.h"
#include "game/templates/PlayerControlObjectTemplate.h"
#include "glyx/Node.h"
#include "menus/KsHudNode.h"
#include "menus/KsMenu.h"
#include "tests/common/StubGame.h"
#include "tests/engine/tool/ControlledObject.h"
#include "tests/engine/world/WorldTestSupport.h"
#include "tests/game/root/TestGame.h"
#include "tests/glyx/support/RecordingSystem.h"
#include "tests/menus/MenuApplicationStub.h"

namespace orka::ks {
namespace {

namespace world = tes2::world;

class KitGame final : public tes2::test::StubGame {
 public:
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  tes2::IBase* queryInterface(tes2::InterfaceId) override { return nullptr; }
  void requestKit(world::IPlayer*, int32_t kit) override { kitRequests.push_back(kit); }
  std::vector<int32_t> kitRequests;
};

class QuietMenuGame final : public menus::IMenuGame {
 public:
  bool gameExists() override { return true; }
  void setConnectionType(int32_t) override {}
  void disconnectClient(int32_t) override {}
  void clearClientErrorSuppression() override {}
  std::string getCurrentLevelFolder() override { return {}; }
  bool hasLocalPlayer() override { return true; }
  bool playerExists(int32_t) override { return true; }
  bool getTemplateVoiceLanguage(const std::string&, std::string&) override { return false; }
};

constexpr const char* c_ring = "Minimap/minimap_icon_ring_32x32.tga";

// A gun position of an artillery piece that keeps the weapons it is given.
class GunImpl : public tes2::tool::test::ControlledImpl {
 public:
  using ControlledImpl::ControlledImpl;
  bool isArtPos() override { return true; }
  void addWeapon(world::IObject* weapon) override { m_weapons.push_back(weapon); }
};
using Gun = world::ObjectShell<GunImpl, world::CLSID_PlayerObject>;

class HudGameWorldTest : public ::testing::Test {
 protected:
  HudGameWorldTest() {
    world::g_playerManager = players;
    world::g_game = &game;
    world::g_spawnPointManager = spawns;
    local = addPlayer(3, 1);
    menus::KsMenuLinks links;
    links.application = &application;
    links.createSystem = []() -> tes2::menu::Tes2System* { return nullptr; };
    menu = std::make_unique<menus::KsMenu>(links);
    hud = std::make_unique<HudGameWorld>(setup, menuGame, *menu);
  }
  ~HudGameWorldTest() override {
    node.reset();
    hud.reset();
    for (KsPlayer* player : made) {
      player->setVehicle(nullptr, -1);
      players->removePlayer(player);
      player->release();
    }
    for (world::IObject* object : objects) object->release();
    if (controlTemplate) controlTemplate->release();
    world::g_spawnPointManager = nullptr;
    spawns->release();
    world::g_game = nullptr;
    world::g_playerManager = nullptr;
    players->release();
  }

  KsPlayer* addPlayer(int32_t id, int32_t team) {
    auto* player = new KsPlayer();
    player->setId(id);
    player->setTeam(team);
    player->setAlive(true);
    players->addPlayer(player);
    made.push_back(player);
    return player;
  }
  world::IObject* keep(world::IObject* object) {
    objects.push_back(object);
    return object;
  }
  bool read(HudLocalPlayer& player, HudScene& scene) { return hud->readScene(3, player, scene); }

  // The node over the game's view, on the settled large map while picking a spawn.
  void makeSpawnPicker() {
    node = std::make_unique<KsHudNode>(system, *menu);
    node->setWorld(hud.get());
    node->setLocalPlayerId(3);
    node->setMapMode(true);
    node->setSpawnSelection(true);
    for (int step = 0; step < 60; ++step) node->updateView(0.05f);
  }
  bool clickAt(float x, float y) {
    system.setCurrentPointerPosition({x, y});
    glyx::NodeState state;
    state.current = glyx::NodeState::encode(1, true);
    glyx::Area screen{0, 0, 800, 600, 0};
    glyx::Node* link = node.get();
    return glyx::deliverButtonPress(system, &link, screen, state, 1, 0, 0);
  }
  size_t ringsDrawn() {
    system.pictures.clear();
    glyx::NodeState state;
    glyx::Area area{node->x, node->y, node->width, node->height, 0};
    glyx::PaintState paint;
    node->paint(system, state, area, nullptr, paint);
    size_t rings = 0;
    for (const auto& drawn : system.pictures) {
      const char* name = system.getPictureName(drawn.picture);
      if (name && std::string(name) == c_ring) ++rings;
    }
    return rings;
  }

  world::test::WorldEnvironment environment;
  world::PlayerManager* players = new world::PlayerManager();
  KsSpawnPointManager* spawns = new KsSpawnPointManager();
  KitGame game;
  QuietMenuGame menuGame;
  menus::testing::MenuApplicationStub application;
  ks::Setup setup;
  std::unique_ptr<menus::KsMenu> menu;
  std::unique_ptr<HudGameWorld> hud;
  glyx::testing::RecordingSystem system;
  std::unique_ptr<KsHudNode> node;
  KsPlayer* local = nullptr;
  std::vector<KsPlayer*> made;
  std::vector<world::IObject*> objects;
  PlayerControlObjectTemplate* controlTemplate = nullptr;
};

TEST_F(HudGameWorldTest, APlayerInAChildSeatRidesTheVehicle) {
  controlTemplate = new PlayerControlObjectTemplate();
  world::IObject* tank = keep(new world::PlayerObject(controlTemplate));
  tank->setPosition({100, 0, -100});
  environment.manager()->addPlayerControlObject(tank);
  auto* turret = new tes2::tool::test::Controlled();
  keep(turret);
  turret->setParent(tank);
  KsPlayer* gunner = addPlayer(5, 1);
  ASSERT_TRUE(gunner->setVehicle(turret, 1));
  ASSERT_TRUE(local->setVehicle(turret, 2));

  HudLocalPlayer player;
  HudScene scene;
  ASSERT_TRUE(read(player, scene));
  ASSERT_EQ(scene.vehicles.size(), 1u);
  EXPECT_EQ(scene.vehicles[0].objectId, tank->getId());
  EXPECT_EQ(scene.vehicles[0].occupants, (std::vector<int32_t>{3, 5}));
  EXPECT_FALSE(player.onFoot);
  environment.manager()->removePlayerControlObject(tank);
}

// A flag's reach is its template's radius: the enemy flag's tool tip shows
// within it.
TEST_F(HudGameWorldTest, AFlagCarriesItsTemplatesRadius) {
  auto* flagTemplate = new FlagTemplate();
  flagTemplate->radius = 6.5f;
  world::IObject* flag = keep(new world::PlayerObject(flagTemplate));
  flag->setPosition({10, 0, 20});
  environment.manager()->addFlagObject(flag);

  HudLocalPlayer player;
  HudScene scene;
  ASSERT_TRUE(read(player, scene));
  ASSERT_EQ(scene.flags.size(), 1u);
  EXPECT_FLOAT_EQ(scene.flags[0].radius, 6.5f);
  EXPECT_FLOAT_EQ(scene.flags[0].position.x, 10.0f);
  // No vehicle of that id: no entry point to offer.
  EXPECT_FALSE(hud->hasEntryPoint(987654, 1, 5.0f));
  flagTemplate->release();
}

// A capture-the-flag flag is on the side its base gave it (its item's team,
// which the clients are sent): the HUD offers its tool tip to the other side.
TEST_F(HudGameWorldTest, AFlagIsOnTheSideOfItsItemsTeam) {
  createGameObjectPools();
  auto* flagTemplate = new FlagTemplate();
  flagTemplate->setTeamChange(true);
  auto* flag = dynamic_cast<FlagImpl*>(flagTemplate->createObject());
  ASSERT_NE(flag, nullptr);
  keep(flag);
  flag->setTeam(2);
  environment.manager()->addFlagObject(flag);

  HudLocalPlayer player;
  HudScene scene;
  ASSERT_TRUE(read(player, scene));
  ASSERT_EQ(scene.flags.size(), 1u);
  EXPECT_EQ(scene.flags[0].team, 2);
  flagTemplate->release();
}

TEST_F(HudGameWorldTest, ClicksOnTheMapLeaveTheGamesSpawnGroupsAndTheKitAlone) {
  // The level script's groups, its cursor left on the last one it loaded.
  spawns->selectGroup(3);
  spawns->getGroup(3)->team = 1;
  spawns->getGroup(3)->position = {2048, 0, -2048};
  spawns->getGroup(3)->positionDirty = false;
  spawns->selectGroup(5);
  spawns->getGroup(5)->team = 2;
  local->setAlive(false);
  local->setKit(2);

  HudLocalPlayer player;
  HudScene scene;
  ASSERT_TRUE(read(player, scene));
  EXPECT_EQ(scene.selectedSpawnGroup, -1) << "nothing picked yet, whatever the script loaded last";
  EXPECT_EQ(scene.spawnKit, 2);

  makeSpawnPicker();
  // Far from every group.
  ASSERT_TRUE(clickAt(300, 286));
  // On group 3, under the large map's centre.
  ASSERT_TRUE(clickAt(536, 286));
  EXPECT_EQ(node->getChosenSpawnGroup(), 3);

  EXPECT_EQ(spawns->groups().size(), 2u);
  EXPECT_EQ(spawns->getCurrentGroupNumber(), 5u);
  EXPECT_EQ(local->getKit(), 2);
  EXPECT_TRUE(game.kitRequests.empty());
  ASSERT_TRUE(read(player, scene));
  EXPECT_EQ(scene.selectedSpawnGroup, 3);

  // A group number the level does not have is kept, not made.
  hud->selectSpawnGroup(9);
  EXPECT_EQ(spawns->getGroup(9), nullptr);
  EXPECT_EQ(spawns->groups().size(), 2u);
  // A kit that differs from his own is applied and asked for.
  hud->applySpawnKit(3, 4);
  EXPECT_EQ(local->getKit(), 4);
  EXPECT_EQ(game.kitRequests, (std::vector<int32_t>{4}));
}

TEST_F(HudGameWorldTest, WithoutAControlledObjectNoRingIsDrawn) {
  HudLocalPlayer player;
  HudScene scene;
  ASSERT_TRUE(read(player, scene));
  EXPECT_FALSE(player.hasControlledObject);
  makeSpawnPicker();
  EXPECT_EQ(ringsDrawn(), 0u);

  world::IObject* soldier = keep(new world::PlayerObject());
  soldier->setPosition({2048, 0, -2048});
  local->setDefaultVehicle(soldier);
  ASSERT_TRUE(read(player, scene));
  EXPECT_TRUE(player.hasControlledObject);
  EXPECT_EQ(ringsDrawn(), 1u);
  local->setDefaultVehicle(nullptr);
}

TEST_F(HudGameWorldTest, ArtilleryCamerasGunAndChoiceComeFromTheGameRoot) {
  test::TestGame root;
  // Back to the fixture's game before root goes, however the test ends.
  struct GameSwap {
    explicit GameSwap(world::IGame* game) : saved(world::g_game) { world::g_game = game; }
    ~GameSwap() { world::g_game = saved; }
    GameSwap(const GameSwap&) = delete;
    GameSwap& operator=(const GameSwap&) = delete;
    world::IGame* saved;
  } swap(&root);
  KsPlayer* scout = addPlayer(5, 1);
  scout->setName("Ansel");
  root.addArtilleryCamera({11, 1, 5, 12.75f, {10, 0, 20}, 0.5f});
  // Its scout has left the game.
  root.addArtilleryCamera({12, 2, 40, -1.0f, {}, 0.0f});

  const std::vector<HudCamera> cameras = hud->readArtilleryCameras();
  ASSERT_EQ(cameras.size(), 2u);
  EXPECT_EQ(cameras[0].id, 11);
  EXPECT_EQ(cameras[0].ownerName, "Ansel");
  EXPECT_EQ(cameras[0].ownerTeam, 1);
  EXPECT_EQ(cameras[0].remaining, 12);
  EXPECT_EQ(cameras[0].position.z, 20.0f);
  EXPECT_EQ(cameras[1].ownerId, 40);
  EXPECT_EQ(cameras[1].ownerTeam, 0);
  EXPECT_TRUE(cameras[1].ownerName.empty());
  hud->setArtilleryCameraChoice(11);
  EXPECT_EQ(root.getArtilleryCameraChoice(), 11);
  int32_t team = 0;
  EXPECT_TRUE(hud->findPlayerTeam(5, team));
  EXPECT_EQ(team, 1);
  EXPECT_FALSE(hud->findPlayerTeam(40, team));

  // On foot: no gun, no aim.
  ArtilleryAim aim;
  EXPECT_FALSE(hud->controlsArtillery(3));
  EXPECT_FALSE(hud->readArtilleryAim(3, aim));

  controlTemplate = new PlayerControlObjectTemplate();
  controlTemplate->setDirBarXScale(40);
  controlTemplate->setDirBarRotate(5);
  controlTemplate->setDirBarYScaleMin(-10);
  controlTemplate->setDirBarYScaleMax(50);
  controlTemplate->setDirBarYScaleBelow(12);
  world::IObject* carriage = keep(new world::PlayerObject());
  carriage->setPosition({300, 0, 300});
  auto* gun = new Gun(controlTemplate);
  keep(gun);
  carriage->addChild(gun);
  gun->setRelativePosition({4, 0, 0});
  ASSERT_TRUE(local->setVehicle(gun, 2));
  EXPECT_TRUE(hud->controlsArtillery(3));
  EXPECT_FALSE(hud->hasCurrentWeapon(3));
  ASSERT_TRUE(hud->readArtilleryAim(3, aim));
  EXPECT_FALSE(aim.hasWeapon);

  world::IObject* barrel = keep(new world::PlayerObject());
  barrel->setPosition({1, 2, 3});
  gun->addWeapon(barrel);
  EXPECT_TRUE(hud->hasCurrentWeapon(3));
  ASSERT_TRUE(hud->readArtilleryAim(3, aim));
  EXPECT_TRUE(aim.hasWeapon);
  EXPECT_EQ(aim.weapon.row(3).z, 3.0f);
  // The gun stands off the carriage, so the two transforms differ.
  EXPECT_EQ(aim.controlled.row(3).x, 304.0f);
  EXPECT_EQ(aim.root.row(3).x, 300.0f);
  EXPECT_EQ(aim.controlled.row(3).z, 300.0f);
  EXPECT_EQ(aim.traverseLimit, 40.0f);
  EXPECT_EQ(aim.traverseOffset, 5.0f);
  EXPECT_EQ(aim.elevationMin, -10.0f);
  EXPECT_EQ(aim.elevationMax, 50.0f);
  EXPECT_EQ(aim.referenceElevation, 12.0f);

  HudLocalPlayer player;
  HudScene scene;
  ASSERT_TRUE(read(player, scene));
  EXPECT_TRUE(player.inArtillery);
  ASSERT_EQ(scene.cameras.size(), 2u);
  EXPECT_EQ(scene.cameras[0].ownerName, "Ansel");
}

// The objective mode's objectives reach the map with their team, place and
// what is left of them (a timer a quarter run leaves three quarters); an
// objective that went is left off.
TEST_F(HudGameWorldTest, ObjectivesComeFromTheObjectiveManagerWithWhatIsLeftOfThem) {
  ObjectiveManager manager(true);  // lists the objectives it is given
  g_objectiveManager = &manager;
  objectivePool().create();
  auto* objectiveTemplate = new TimerObjectiveTemplate();
  objectiveTemplate->setName("bridge");
  objectiveTemplate->team = 2;
  objectiveTemplate->timeLimit = 4;
  world::IObject* bridge = objectiveTemplate->createObject();
  world::IObject* gone = objectiveTemplate->createObject();
  objectiveTemplate->release();
  auto* objective = dynamic_cast<ObjectiveImpl*>(bridge);
  ASSERT_TRUE(objective && gone);
  bridge->setPosition({300, 0, 700});
  objective->checkCondition(1.0f);
  gone->setFlags(0, world::OFAlive);
  manager.addObjective(bridge);
  manager.addObjective(gone);

  HudLocalPlayer player;
  HudScene scene;
  ASSERT_TRUE(read(player, scene));
  ASSERT_EQ(scene.objectives.size(), 1u);
  EXPECT_EQ(scene.objectives[0].team, 2);
  EXPECT_FLOAT_EQ(scene.objectives[0].position.x, 300);
  EXPECT_FLOAT_EQ(scene.objectives[0].position.z, 700);
  EXPECT_FLOAT_EQ(scene.objectives[0].fraction, 0.75f);
  EXPECT_FALSE(player.inSubmarine);
  EXPECT_TRUE(scene.sonarContacts.empty());

  g_objectiveManager = nullptr;
  manager.clearObjectives();
  bridge->release();
  gone->release();
  objectivePool().release();
}

}  // namespace
}  // namespace orka::ks
