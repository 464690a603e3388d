#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ToolTestSupport.h"
#include "engine/io/InputState.h"
#include "engine/world/FreeCamera.h"
#include "engine/world/Player.h"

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
  bool isAlive() override { return true; }

 private:
  int32_t m_team;
};

class FreeCameraTest : public ToolFolderTest {
 protected:
  void TearDown() override {
    if (m_camera) m_camera->destroy();
    run("Game.EnableFreeCamera 0\n");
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

}  // namespace
}  // namespace orka::tes2::tool::test
