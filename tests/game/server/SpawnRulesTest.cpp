// Spawning on the server: who may spawn when, the spawn group and its
// control point, the soldier and kit, and the vehicles a human soldier's
// position keeps from being made.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Mat4.h"
#include "engine/world/BlockPool.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/WorldModule.h"
#include "game/objects/PlayerControlObject.h"
#include "game/spawn/KsSpawnPointManager.h"
#include "game/templates/ControlPoint.h"
#include "game/templates/ControlPointTemplate.h"
#include "game/templates/GameTemplateKinds.h"
#include "game/templates/PlayerControlObjectTemplate.h"
#include "tests/engine/input/LogCapture.h"
#include "tests/engine/world/WorldTestSupport.h"
#include "tests/game/server/RulesServer.h"
#include "tests/game/spawn/SpawnWorld.h"

namespace orka::ks::test {
namespace {

using namespace tes2;
using namespace tes2::world;

constexpr int32_t c_group = 4;

class SpawnRules : public RulesWorld {
 protected:
  void SetUp() override {
    RulesWorld::SetUp();
    m_savedSpawns = g_spawnPointManager;
    m_spawns = new KsSpawnPointManager();
    g_spawnPointManager = m_spawns;
    m_soldier = new tes2::world::test::FakeTemplate("USSoldier", CLSID_KsSoldierTemplate);
    m_kit = new tes2::world::test::FakeTemplate("MedicKit", CLSID_KitTemplate);
    world.shelf->templates["USSoldier"] = m_soldier;
    world.shelf->templates["MedicKit"] = m_kit;
    server->setKit(1, 0, "MedicKit");
    server->setKit(2, 0, "MedicKit");
    point = new SpawnPointDouble();
    point->group = c_group;
    point->setPosition(Vec3{10.0f, 5.0f, 20.0f});
    m_spawns->selectGroup(c_group);
    EXPECT_TRUE(m_spawns->addSpawnPoint(point));
    m_spawns->getGroup(c_group)->team = 1;
    server->setGamePlayMode(GPM_CTF);
  }
  void TearDown() override {
    for (IObject* object : m_objects) object->release();
    for (ControlPointTemplate* made : m_templates) made->release();
    point->release();
    g_spawnPointManager = m_savedSpawns;
    m_spawns->release();
    world.shelf->templates.erase("USSoldier");
    world.shelf->templates.erase("MedicKit");
    m_soldier->release();
    m_kit->release();
    RulesWorld::TearDown();
  }
  KsPlayer* waiting(int32_t id, int32_t team, bool bot = false) {
    KsPlayer* player = addPlayer(id, team, bot);
    player->setSpawnGroup(c_group);
    return player;
  }
  bool spawn(KsPlayer* player) { return server->spawnPlayer(static_cast<IPlayer*>(player)); }
  // A control point of the team that hands out the group.
  ControlPoint* addControlPoint(int32_t owner) {
    auto* pointTemplate = new ControlPointTemplate();
    pointTemplate->spawnGroupId = c_group;
    auto* controlPoint = new ControlPoint(pointTemplate);
    controlPoint->setOwner(owner);
    g_objectManager->addControlPoint(controlPoint);
    m_objects.push_back(controlPoint);
    m_templates.push_back(pointTemplate);
    return controlPoint;
  }

  SpawnPointDouble* point = nullptr;

 private:
  std::vector<ControlPointTemplate*> m_templates;
  KsSpawnPointManager* m_spawns = nullptr;
  IBase* m_savedSpawns = nullptr;
  tes2::world::test::FakeTemplate* m_soldier = nullptr;
  tes2::world::test::FakeTemplate* m_kit = nullptr;
  std::vector<IObject*> m_objects;
};

TEST_F(SpawnRules, ASpawnMakesTheSoldierAtThePointWithItsKitAndTellsEveryone) {
  KsPlayer* ann = waiting(3, 1);
  ann->setRespawnTime(4.0f);
  ASSERT_TRUE(spawn(ann));
  ASSERT_EQ(server->entered.size(), 1u);
  IObject* soldier = server->entered[0];
  ASSERT_NE(soldier, nullptr);
  EXPECT_EQ(soldier->getTemplate()->getClassId(), CLSID_KsSoldierTemplate);
  const Vec3 at = soldier->getPosition();
  EXPECT_FLOAT_EQ(at.x, 10.0f);
  EXPECT_FLOAT_EQ(at.z, 20.0f);
  EXPECT_TRUE(ann->isAlive());
  EXPECT_EQ(ann->getSpawnGroup(), 0);
  EXPECT_FLOAT_EQ(ann->getRespawnTime(), -9999.0f);
  EXPECT_EQ(ann->getSoldierTemplateName(), "USSoldier");
  ASSERT_EQ(server->scores.size(), 1u);
  EXPECT_EQ(server->scores[0].kind, uint32_t(Spawned));
  EXPECT_EQ(server->scores[0].playerId, 3);
  EXPECT_EQ(server->kitPickups, 1);
  ASSERT_EQ(log.names(), (std::vector<std::string>{"spawnEvent", "pickupKit"}));
  EXPECT_EQ(log.lines[0].params[0], (std::pair<std::string, std::string>{"team", "1"}));
  EXPECT_EQ(log.lines[1].params[0], (std::pair<std::string, std::string>{"kit", "MedicKit"}));
  soldier->release();
}

TEST_F(SpawnRules, WhoMaySpawnDependsOnStatusTicketsAndMode) {
  struct Case {
    const char* what;
    int32_t status;
    int32_t mode;
    int32_t tickets;
    bool bot;
    bool spawns;
  };
  const Case cases[] = {
      {"human before the round", GSPreGame, GPM_CTF, 10, false, false},
      {"bot before the round", GSPreGame, GPM_CTF, 10, true, true},
      {"human playing", GSPlaying, GPM_CTF, 10, false, true},
      {"conquest without tickets", GSPlaying, GPM_CONQUEST, 0, false, false},
      {"co-op without tickets", GSPlaying, GPM_COOP, 0, true, false},
      {"conquest with a ticket", GSPlaying, GPM_CONQUEST, 1, false, true},
      {"CTF without tickets", GSPlaying, GPM_CTF, 0, false, true},
      {"TDM without tickets", GSPlaying, GPM_TDM, 0, false, true},
  };
  int32_t id = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server->setGameStatus(c.status);
    server->setGamePlayMode(c.mode);
    scoreManager()->getTeam(1).setTickets(c.tickets);
    KsPlayer* player = waiting(id++, 1, c.bot);
    EXPECT_EQ(spawn(player), c.spawns);
    EXPECT_EQ(player->isAlive(), c.spawns);
    if (c.spawns) server->entered.back()->release();
  }
}

TEST_F(SpawnRules, AGroupOfAControlPointServesOnlyTheTeamHoldingIt) {
  ControlPoint* controlPoint = addControlPoint(2);
  KsPlayer* ann = waiting(3, 1);
  EXPECT_FALSE(spawn(ann));
  EXPECT_FALSE(ann->isAlive());
  EXPECT_EQ(ann->getSpawnGroup(), 0) << "the refused choice is cleared";
  EXPECT_TRUE(log.lines.empty());

  controlPoint->setOwner(1);
  ann->setSpawnGroup(c_group);
  EXPECT_TRUE(spawn(ann));
  server->entered.back()->release();
}

TEST_F(SpawnRules, RefusalsOfTheGroupClearTheChoiceOthersKeepIt) {
  // Another team's group.
  KsPlayer* bob = waiting(4, 2);
  EXPECT_FALSE(spawn(bob));
  EXPECT_EQ(bob->getSpawnGroup(), 0);
  // No point accepts.
  point->acceptsHumans = false;
  KsPlayer* ann = waiting(3, 1);
  EXPECT_FALSE(spawn(ann));
  EXPECT_EQ(ann->getSpawnGroup(), 0);
  // No team yet: refused before the group is looked at.
  point->acceptsHumans = true;
  KsPlayer* cy = waiting(5, 1);
  cy->setSpawnGroup(c_group);
  scoreManager()->getTeam(1).setTickets(0);
  server->setGamePlayMode(GPM_CONQUEST);
  EXPECT_FALSE(spawn(cy));
  EXPECT_EQ(cy->getSpawnGroup(), c_group);
}

TEST_F(SpawnRules, WithoutAKitEntryTheSoldierStandsBareAndTheAnswerIsNo) {
  tes2::test::LogCapture logs;
  KsPlayer* ann = waiting(3, 1);
  ann->setKit(3);
  EXPECT_FALSE(spawn(ann));
  EXPECT_TRUE(ann->isAlive());
  EXPECT_EQ(server->kitPickups, 0);
  ASSERT_FALSE(logs.texts().empty());
  EXPECT_EQ(logs.texts().back(), "No kit 3 for team 1: " + ann->getName() + " spawned without one");
  server->entered.back()->release();

  server->setKit(1, 3, "NoSuchKit");
  KsPlayer* bob = waiting(5, 1);
  bob->setKit(3);
  EXPECT_FALSE(spawn(bob));
  EXPECT_EQ(logs.texts().back(), "Unable to create the requested kit! NoSuchKit");
  server->entered.back()->release();
}

TEST_F(SpawnRules, TheTeamKillLimitKicksInsteadOfSpawning) {
  server->setNrOfTKToKick(2.0f);
  KsPlayer* ann = waiting(3, 1);
  ann->setTeamKillKickCount(2);
  EXPECT_FALSE(spawn(ann));
  EXPECT_EQ(server->kicked, std::vector<int32_t>{3});
  EXPECT_FALSE(ann->isAlive());
}

TEST_F(SpawnRules, ALivingHumanSoldierKeepsBlockingVehiclesFromBeingMade) {
  playerControlObjectPool().create();
  auto* vehicle = new PlayerControlObjectTemplate();
  vehicle->setName("jeep");
  // A soldier is a control object of its own.
  IObject* standing = new PlayerControlObject(world.shelf->templates["USSoldier"]);
  ASSERT_NE(standing, nullptr);
  standing->setPosition(Vec3{100.0f, 0.0f, 100.0f});
  KsPlayer* human = addPlayer(7, 1, false, true);
  human->setVehicle(standing, -1);
  KsPlayer* bot = addPlayer(250, 1, true, true);
  bot->setVehicle(standing, -1);

  struct Case {
    const char* what;
    VehicleCategory category;
    VehicleType type;
    bool humanThere;
    float distance;
    bool made;
  };
  const Case cases[] = {
      {"land vehicle, human within 2", VCLand, VTScoutCar, true, 1.9f, false},
      {"land vehicle, human at 2", VCLand, VTScoutCar, true, 2.0f, true},
      {"land vehicle, only a bot within 2", VCLand, VTScoutCar, false, 0.5f, true},
      {"aircraft, human within 2", VCAir, VTFighter, true, 1.0f, false},
      {"aircraft of type 36, human within 2", VCAir, VehicleType(36), true, 1.0f, true},
      {"boat, human within 2", VCSea, VTScoutCar, true, 1.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vehicle->setVehicleCategory(c.category);
    vehicle->setVehicleType(c.type);
    human->setAlive(c.humanThere);
    IObject* made = server->createServerObject(vehicle, Vec3{100.0f + c.distance, 0.0f, 100.0f}, Vec3{}, true, 0);
    EXPECT_EQ(made != nullptr, c.made);
    if (made) made->destroy();
  }
  // The game root's object creation on a server is the server's own (spawn
  // effects and Game.spawnObject use it): the same rules hold.
  vehicle->setVehicleCategory(VCLand);
  vehicle->setVehicleType(VTScoutCar);
  human->setAlive(true);
  IGame* game = server;
  EXPECT_EQ(game->createObject(vehicle, Vec3{101.0f, 0.0f, 100.0f}, Vec3{}), nullptr);
  IObject* made = game->createObject(vehicle, Vec3{103.0f, 0.0f, 100.0f}, Vec3{});
  ASSERT_NE(made, nullptr);
  made->destroy();
  human->setVehicle(nullptr, -1);
  bot->setVehicle(nullptr, -1);
  standing->release();
  vehicle->release();
  playerControlObjectPool().release();
}

TEST(SpawnRotation, HeadingPitchAndBankOfASpawnPointsMatrix) {
  // Level, turned, pitched: the rotation puts the frame back as it was.
  for (const Vec3& angles : {Vec3{0, 0, 0}, Vec3{90, 0, 0}, Vec3{-45, 20, 0}, Vec3{135, -30, 0}}) {
    SCOPED_TRACE(angles.x);
    Mat4 m = Mat4::identity();
    m.rotateByAngles(angles);
    const Vec3 back = GameServer::spawnRotation(m);
    Mat4 again = Mat4::identity();
    again.rotateByAngles(back);
    for (int r = 0; r < 3; ++r) {
      EXPECT_NEAR(again.row(r).x, m.row(r).x, 1e-3f);
      EXPECT_NEAR(again.row(r).y, m.row(r).y, 1e-3f);
      EXPECT_NEAR(again.row(r).z, m.row(r).z, 1e-3f);
    }
  }
  // Looking straight up: the heading comes from the up row.
  Mat4 up = Mat4::identity();
  up.setRow(0, Vec3{-1, 0, 0}, 0);
  up.setRow(1, Vec3{0, 0, 1}, 0);
  up.setRow(2, Vec3{0, 1, 0}, 0);
  const Vec3 r = GameServer::spawnRotation(up);
  EXPECT_NEAR(r.y, -90.0f, 1e-3f);
  EXPECT_NEAR(r.x, 180.0f, 1e-3f);
}

}  // namespace
}  // namespace orka::ks::test
