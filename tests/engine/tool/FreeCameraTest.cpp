#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "FakeGame.h"
#include "ToolTestSupport.h"
#include "engine/geom/NullTerrain.h"
#include "engine/io/InputState.h"
#include "engine/world/FreeCamera.h"
#include "engine/world/ObjectFlags.h"
#include "engine/world/Player.h"
#include "tests/engine/input/LogCapture.h"

namespace orka::tes2::tool::test {
namespace {

using namespace world;

class TeamPlayer final : public Player, public IGamePlayerValues {
 public:
  TeamPlayer(int32_t id, int32_t team) : m_team(team) { setId(id); }
  ~TeamPlayer() override = default;
  int32_t getTeam() override { return m_team; }
  int32_t getScore() override { return 0; }
  int32_t getKills() override { return 0; }
  int32_t getDeaths() override { return 0; }
  double getTimeStamp() override { return 0.0; }
  bool isAlive() override { return alive; }
  // A vehicle and camera given by the test instead of entered.
  IObject* getVehicle() override { return vehicle ? vehicle : Player::getVehicle(); }
  ICamera* getCamera() override { return camera ? camera : Player::getCamera(); }
  bool alive = true;
  IObject* vehicle = nullptr;
  ICamera* camera = nullptr;

 private:
  int32_t m_team;
};

class Ground final : public geom::TerrainDefaults {
 public:
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  IBase* queryInterface(InterfaceId) override { return nullptr; }
  float getHeight(float, float) override { return height; }
  float getWaterLevel(float, float) override { return water; }
  float height = -100.0f;
  float water = -100.0f;
};

class FreeCameraTest : public ToolFolderTest {
 protected:
  void SetUp() override {
    ToolFolderTest::SetUp();
    g_game = &m_game;
    geom::gTerrain = &m_ground;
  }
  void TearDown() override {
    if (m_camera) m_camera->destroy();
    run("Game.EnableFreeCamera 0\n");
    g_game = nullptr;
    geom::gTerrain = nullptr;
    g_beforeSpawnCameraPosition = nullptr;
    g_serverDeathCameraType = 0;
    ToolFolderTest::TearDown();
  }
  FreeCameraImpl* make() {
    run("ObjectTemplate.create FreeCamera spectator\n");
    m_camera = g_objectTemplateManager->findTemplate("spectator")->createObject();
    m_camera->start();
    return static_cast<FreeCameraImpl*>(m_camera);
  }
  static io::PlayerInputState held(std::initializer_list<std::pair<int, float>> inputs) {
    io::PlayerInputState state;
    for (auto [id, value] : inputs) {
      state.setHasInput(id, true);
      state.setInput(id, value);
    }
    return state;
  }
  IObject* m_camera = nullptr;
  FakeGame m_game;
  Ground m_ground;
};

TEST_F(FreeCameraTest, SwitchesAnswerAndSet) {
  EXPECT_EQ(run("Game.EnableFreeCamera\n"), "0");
  EXPECT_EQ(run("Game.freeCameraFastSpeed\n"), "10");
  EXPECT_EQ(run("Sound.disableSoundScript\n"), "0");
  run("Sound.reloadSoundScript 1\n");
  EXPECT_TRUE(g_reloadSoundScript);
  g_reloadSoundScript = false;
}

TEST_F(FreeCameraTest, WalkAndRunTogetherFlyAtBaseSpeed) {
  FreeCameraImpl* camera = make();
  run("Game.EnableFreeCamera 1\n");
  camera->readCameraInput(held({{io::c_PIThrottle, 1.0f}, {io::c_PIWalk, 1.0f}, {io::c_PIRun, 1.0f}}), 0.05f);
  Vec3 p = camera->getPosition();
  EXPECT_NEAR(p.z, 1.0f, 1e-5f);
  EXPECT_NEAR(p.x, 0.0f, 1e-5f);
  // Tiny inputs leave the transform alone.
  Mat4 before = camera->getTransform();
  camera->readCameraInput(held({{io::c_PIThrottle, 0.005f}, {io::c_PIMouseLookX, -0.005f}}), 1.0f);
  EXPECT_EQ(camera->getTransform(), before);
}

TEST_F(FreeCameraTest, HeldToggleSwitchesTeammatesOnce) {
  auto* manager = new PlayerManager();
  g_playerManager = manager;
  std::vector<TeamPlayer*> players{new TeamPlayer(0, 1), new TeamPlayer(1, 2), new TeamPlayer(2, 1),
                                   new TeamPlayer(3, 1)};
  for (TeamPlayer* p : players) manager->addPlayer(p);
  FreeCameraImpl* camera = make();
  uint8_t inputId = 0;
  ASSERT_TRUE(camera->enter(players[0], inputId));
  EXPECT_FALSE(camera->enter(players[2], inputId));
  for (int i = 0; i < 3; ++i) camera->readCameraInput(held({{io::c_PIToggleCameraMode, 1.0f}}), 0.1f);
  EXPECT_EQ(camera->getFollowedPlayerId(), 2);
  EXPECT_EQ(camera->getTimer(), 10.0f);
  camera->readCameraInput(held({}), 0.1f);
  camera->readCameraInput(held({{io::c_PIToggleCameraMode, 1.0f}}), 0.1f);
  EXPECT_EQ(camera->getFollowedPlayerId(), 3);
  camera->readCameraInput(held({}), 0.1f);
  camera->readCameraInput(held({{io::c_PIToggleCameraMode, 1.0f}}), 0.1f);
  EXPECT_EQ(camera->getFollowedPlayerId(), 2);  // wraps around

  // Taking the camera as a vehicle: one player at a time.
  ASSERT_TRUE(camera->leave(nullptr));
  EXPECT_TRUE(players[0]->setVehicle(m_camera, -1));
  EXPECT_EQ(players[0]->getVehicle(), m_camera);
  EXPECT_EQ(players[0]->getCamera(), static_cast<ICamera*>(camera));
  EXPECT_EQ(camera->getOccupant(), players[0]);
  EXPECT_FALSE(players[2]->setVehicle(m_camera, -1));
  EXPECT_EQ(players[2]->getVehicle(), nullptr);

  g_playerManager = nullptr;
  for (TeamPlayer* p : players) p->release();
  manager->release();
}

TEST_F(FreeCameraTest, ControlViewAnswersForTheCamera) {
  FreeCameraImpl* camera = make();
  auto* view = queryAs<IPlayerControlObject>(m_camera, IID_IPlayerControlObject);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(queryAs<IObject>(view, IID_IObject), m_camera);
  EXPECT_EQ(view->addRef(), 2u);  // the object's own count
  view->release();
  EXPECT_TRUE(view->isOccupied());
  EXPECT_FALSE(view->hasSpawner());
  EXPECT_EQ(view->getPcoId(), 0);
  EXPECT_EQ(view->getLastPlayerId(), -1);
  EXPECT_EQ(view->getLastExitTime(), -1.0);
  EXPECT_EQ(view->getOccupant(), nullptr);
  EXPECT_EQ(view->getVehicleFov(), 0.0f);
  EXPECT_EQ(view->getVehicleCameraShake(), -1);
  EXPECT_EQ(view->getInputTarget(), view);
  EXPECT_EQ(view->getCurrentCamera(), static_cast<ICamera*>(camera));
  EXPECT_EQ(view->getCameras(), std::vector<ICamera*>{camera});
  ASSERT_EQ(view->getPositions().size(), 1u);
  EXPECT_EQ(view->getPositions().at(0), view);
  {
    orka::tes2::test::LogCapture log;
    EXPECT_EQ(view->getWeapon(0), nullptr);
    EXPECT_EQ(log.texts(), std::vector<std::string>{"getWeapon out of range, 0 size:0"});
  }

  // The player enters through the camera's enterable view.
  auto* player = new TeamPlayer(0, 1);
  view->setPlayer(nullptr, false);
  EXPECT_EQ(view->getPlayer(), nullptr);
  view->setPlayer(player, false);
  EXPECT_EQ(view->getPlayer(), player);
  EXPECT_EQ(camera->getOccupant(), player);
  EXPECT_EQ(player->getVehicle(), m_camera);
  EXPECT_EQ(view->detachPlayer(), nullptr);
  EXPECT_EQ(camera->getOccupant(), nullptr);
  EXPECT_EQ(camera->getViewMode(), 3);
  view->setPlayer(player, true);
  EXPECT_EQ(view->getPlayer(), player);
  view->removePlayer(false);
  EXPECT_EQ(view->getPlayer(), nullptr);
  EXPECT_EQ(camera->getViewMode(), 0);
  player->release();
}

TEST_F(FreeCameraTest, DeathCameraRisesAndCirclesOverThePlaceOfDeath) {
  FreeCameraImpl* camera = make();
  run("ObjectTemplate.create SimpleObject body\n");
  IObject* body = g_objectTemplateManager->findTemplate("body")->createObject();
  IObject* killer = g_objectTemplateManager->findTemplate("body")->createObject();
  body->setPosition({10.0f, 0.0f, 20.0f});
  killer->setPosition({10.0f, 0.0f, 40.0f});
  killer->setFlags(OFCollision | OFInGrid, 0);
  camera->followUpdate();  // not enabled yet
  EXPECT_EQ(camera->getPosition(), Vec3{});

  camera->enable(true, body);
  EXPECT_EQ(camera->getTimer(), 0.0f);
  camera->update(1.5f, 0);
  m_game.server = false;
  camera->update(1.0f, 0);  // a client's copy keeps no clock
  m_game.server = true;
  EXPECT_EQ(camera->getTimer(), 1.5f);
  camera->followUpdate();
  Vec3 p = camera->getPosition();
  EXPECT_NEAR(p.x, 10.0f, 1e-4f);
  EXPECT_NEAR(p.y, 29.0f * std::sin(0.5f * 1.57f) + 1.0f, 1e-4f);
  EXPECT_NEAR(p.z, 20.0f, 1e-4f);
  EXPECT_NEAR(camera->getTransform().row(2).y, -1.0f, 1e-5f);  // looking down at the body
  m_ground.water = 50.0f;
  camera->followUpdate();
  EXPECT_NEAR(camera->getPosition().y, 51.0f, 1e-4f);
  m_ground.water = -100.0f;

  // The second death camera turns towards the target between 3 and 5 seconds.
  g_serverDeathCameraType = 1;
  camera->setTargetObjectId(killer->getId());
  camera->update(2.5f, 0);
  camera->followUpdate();
  p = camera->getPosition();
  EXPECT_NEAR(p.y, 30.0f, 1e-4f);
  Vec3 forward = camera->getTransform().row(2);
  EXPECT_NEAR(forward.y, -30.0f / std::sqrt(1000.0f), 1e-4f);  // aims at 10/0/30
  EXPECT_NEAR(forward.z, 10.0f / std::sqrt(1000.0f), 1e-4f);

  camera->enable(false, nullptr);
  camera->update(1.0f, 0);
  EXPECT_EQ(camera->getTimer(), 4.0f);
  killer->destroy();
  body->destroy();
}

TEST_F(FreeCameraTest, DeathWithoutAPlaceWaitsOrFollowsAndSwitchesWhenTheTeammateDies) {
  g_beforeSpawnCameraPosition = [](int32_t team) { return Vec3{static_cast<float>(team), 50.0f, 0.0f}; };
  auto* manager = new PlayerManager();
  g_playerManager = manager;
  auto* own = new TeamPlayer(0, 2);
  auto* mate = new TeamPlayer(1, 2);
  mate->alive = false;
  manager->addPlayer(own);
  manager->addPlayer(mate);
  FreeCameraImpl* camera = make();
  uint8_t inputId = 0;
  ASSERT_TRUE(camera->enter(own, inputId));
  run("ObjectTemplate.create SimpleObject body\n");
  IObject* body = g_objectTemplateManager->findTemplate("body")->createObject();
  camera->setPosition({7.0f, 7.0f, 7.0f});

  camera->enable(true, body);  // at the origin, nobody to follow
  EXPECT_EQ(camera->getTimer(), -1.0f);
  EXPECT_EQ(camera->getPosition(), (Vec3{2.0f, 50.0f, 0.0f}));
  EXPECT_EQ(camera->getTransform().row(2), (Vec3{0.0f, 0.0f, 1.0f}));

  // The teammate lives in his own free camera, turned to the one who shot him.
  IObject* mateCamera = g_objectTemplateManager->findTemplate("spectator")->createObject();
  mateCamera->start();
  mateCamera->setPosition({5.0f, 0.0f, 5.0f});
  ASSERT_TRUE(mate->setVehicle(mateCamera, -1));
  static_cast<FreeCameraImpl*>(mateCamera)->setTargetObjectId(77);
  mate->alive = true;
  camera->enable(true, body);
  EXPECT_EQ(camera->getFollowedPlayerId(), 1);
  EXPECT_EQ(camera->getTimer(), 0.0f);

  mate->alive = false;
  camera->followUpdate();
  EXPECT_EQ(camera->getFollowedPlayerId(), -1);
  EXPECT_EQ(camera->getTargetObjectId(), 77);
  EXPECT_EQ(camera->getPosition(), (Vec3{5.0f, 1.0f, 5.0f}));  // rising over him

  g_playerManager = nullptr;
  mate->setVehicle(nullptr, -1);
  mateCamera->destroy();
  body->destroy();
  own->release();
  mate->release();
  manager->release();
}

TEST_F(FreeCameraTest, DeathCameraChasesAFollowedTeammate) {
  auto* manager = new PlayerManager();
  g_playerManager = manager;
  auto* own = new TeamPlayer(0, 1);
  auto* mate = new TeamPlayer(1, 1);
  manager->addPlayer(own);
  manager->addPlayer(mate);
  // The teammate drives a still vehicle of radius 10 with its camera at the centre.
  run("ObjectTemplate.create SimpleObject hull\nObjectTemplate.create Camera cam\nObjectTemplate.create Bundle car\n"
      "ObjectTemplate.addTemplate hull\nObjectTemplate.setPosition 0/0/10\n"
      "ObjectTemplate.addTemplate hull\nObjectTemplate.setPosition 0/0/-10\nObjectTemplate.addTemplate cam\n");
  IObject* car = g_objectTemplateManager->findTemplate("car")->createObject();
  car->start();
  car->setPosition({20.0f, 0.0f, 20.0f});
  IObject* part = car->getFirstChild();
  while (part && !part->queryInterface(IID_ICamera)) part = part->getNextSibling();
  ASSERT_NE(part, nullptr);
  mate->vehicle = car;
  mate->camera = static_cast<ICamera*>(part->queryInterface(IID_ICamera));

  FreeCameraImpl* camera = make();
  uint8_t inputId = 0;
  ASSERT_TRUE(camera->enter(own, inputId));
  run("ObjectTemplate.create SimpleObject body\n");
  IObject* body = g_objectTemplateManager->findTemplate("body")->createObject();
  body->setPosition({1.0f, 0.0f, 1.0f});
  camera->enable(true, body);
  ASSERT_EQ(camera->selectNextPlayer(false), 1);
  for (int i = 0; i < 300; ++i) camera->followUpdate();
  // Settled 10 behind and 3 above the teammate's camera, looking at it.
  Vec3 p = camera->getPosition();
  EXPECT_NEAR(p.x, 20.0f, 1e-3f);
  EXPECT_NEAR(p.y, 3.0f, 1e-3f);
  EXPECT_NEAR(p.z, 10.0f, 1e-3f);
  Vec3 forward = camera->getTransform().row(2);
  EXPECT_NEAR(forward.y, -3.0f / std::sqrt(109.0f), 1e-4f);
  EXPECT_NEAR(forward.z, 10.0f / std::sqrt(109.0f), 1e-4f);

  g_playerManager = nullptr;
  body->destroy();
  car->destroy();
  own->release();
  mate->release();
  manager->release();
}

}  // namespace
}  // namespace orka::tes2::tool::test
