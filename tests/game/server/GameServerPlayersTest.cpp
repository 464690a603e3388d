// Players on the server: ids counting down from 255, names made unique and
// cut, the refusals, team changes and the console's object spawning.
#include <gtest/gtest.h>

#include <cmath>

#include "ServerWorld.h"
#include "engine/core/Angles.h"
#include "engine/net/PlayerActionBuffer.h"
#include "engine/world/IObject.h"
#include "tests/engine/input/LogCapture.h"

namespace orka::ks::test {
namespace {

using namespace tes2;
using namespace tes2::world;

class ServerPlayers : public ::testing::Test {
 protected:
  KsPlayer* player(int32_t id) { return asKsPlayer(world.server->getPlayer(id)); }
  ServerWorld world;
};

TEST_F(ServerPlayers, IdsCountDownAndNamesAreCutThenMadeUnique) {
  struct Case {
    const char* asked;
    int32_t id;
    const char* name;
  };
  const Case cases[] = {
      {"Soldier", 255, "Soldier"},
      {"Soldier", 254, "Soldier_254"},
      {"Soldier", 253, "Soldier_253"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", 252, "ABCDEFGHIJKLMNOPQRSTUVW"},
      // Cut first, so the duplicate is of the cut name.
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ-other", 251, "ABCDEFGHIJKLMNOPQRSTUVW_251"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    const int32_t id = world.server->createPlayer(c.asked, 1, nullptr, Vec3{}, false);
    ASSERT_EQ(id, c.id);
    EXPECT_EQ(world.server->getPlayer(id)->getName(), c.name);
  }
}

// A level's end leaves a kept player no pointer to its objects; the next
// level's server counts him and gives him its own camera before anything reads it.
TEST_F(ServerPlayers, APlayerKeptAcrossALevelChangeGetsTheNewLevelsCamera) {
  const int32_t id = world.server->createPlayer("Ann", 2, nullptr, Vec3{}, false);
  KsPlayer* ann = player(id);
  ASSERT_NE(ann, nullptr);
  IObject* oldCamera = ann->getCameraObject();
  ASSERT_NE(oldCamera, nullptr);
  world.server->stop();
  EXPECT_EQ(ann->getCameraObject(), nullptr);
  EXPECT_EQ(ann->getDefaultVehicle(), nullptr);
  EXPECT_EQ(ann->getVehicle(), nullptr);

  GameServer* next = new GameServer();
  next->init();
  next->adoptKeptPlayers();
  IObject* camera = ann->getCameraObject();
  ASSERT_NE(camera, nullptr);
  EXPECT_NE(camera, oldCamera);
  EXPECT_EQ(camera->getName(), "Ann_Camera");
  EXPECT_EQ(ann->getDefaultVehicle(), camera);
  EXPECT_FALSE(ann->isAlive());
  EXPECT_EQ(next->playerInputs().count(id), 1u);
  // The new level's server takes him out as any of its players.
  EXPECT_TRUE(next->removePlayerFromGame(ann));
  EXPECT_EQ(next->getPlayer(id), nullptr);
  EXPECT_EQ(next->playerInputs().count(id), 0u);
  next->release();
}

TEST_F(ServerPlayers, ANewPlayerWaitsAsUSSoldierWithItsTeamAndRespawnTime) {
  world.server->setSpawnWaves(false);
  world.server->setSpawnDelay(200.0f);
  const int32_t id = world.server->createPlayer("Ann", 2, nullptr, Vec3{}, false);
  KsPlayer* ann = player(id);
  ASSERT_NE(ann, nullptr);
  EXPECT_EQ(ann->getTeam(), 2);
  EXPECT_EQ(ann->getSoldierTemplateName(), "USSoldier");
  EXPECT_FALSE(ann->isAlive());
  EXPECT_FALSE(ann->isBot());
  EXPECT_FLOAT_EQ(ann->getRespawnTime(), 127.0f);
  EXPECT_EQ(world.server->playerInputs().count(id), 1u);

  // With waves: the countdown when it exceeds the wave time, else wave time + time to next wave.
  world.server->setSpawnWaves(true);
  world.server->setSpawnWaveTime(5.0f);
  world.server->setTimeToNextWave(20.0f);
  EXPECT_FLOAT_EQ(player(world.server->createPlayer("Bob", 1, nullptr, Vec3{}, false))->getRespawnTime(), 25.0f);
}

TEST_F(ServerPlayers, RefusesWithoutCameraTemplateAtTheLimitAndForABotWithoutAi) {
  tes2::test::LogCapture log;
  world.server->setMaxNrOfPlayers(1);
  EXPECT_EQ(world.server->createPlayer("One", 1, nullptr, Vec3{}, false), 255);
  EXPECT_EQ(world.server->createPlayer("Two", 1, nullptr, Vec3{}, false), -1);

  world.server->setMaxNrOfPlayers(16);
  world.removeTemplate("MultiPlayerFreeCamera");
  EXPECT_EQ(world.server->createPlayer("Three", 1, nullptr, Vec3{}, false), -1);
  EXPECT_EQ(log.texts().back(), "MultiPlayerFreeCamera template not found");
  EXPECT_EQ(world.players->findPlayerByName("Three"), nullptr);

  world.addTemplate("MultiPlayerFreeCamera");
  EXPECT_EQ(world.server->createPlayer("Bot", 1, nullptr, Vec3{}, true), -1);
  EXPECT_EQ(log.texts().back(), "No active AIMain!");
  EXPECT_EQ(world.server->createAIPlayer("Bot2", 1, 0, Vec3{}), -1);
}

// The AI hands a bot's controls to the game as player input during the step;
// the step must apply them as it applies a connection's actions, or no bot
// ever turns, aims or fires.
TEST_F(ServerPlayers, TheControlsTheAIGivesABotAreItsActions) {
  KsPlayer* bot = player(world.server->createPlayer("Bot", 1, nullptr, Vec3{}, false));
  ASSERT_NE(bot, nullptr);
  ASSERT_NE(bot->getActionBuffer(), nullptr);
  bot->setBot(true);
  io::PlayerInputState input;
  for (int index : {io::c_PIFire, io::c_PIMouseLookX}) input.setHasInput(index, true);
  input.setInput(io::c_PIFire, 1.0f);
  input.setInput(io::c_PIMouseLookX, -0.5f);
  world.server->addPlayerInput(bot->getId(), input);
  world.server->simulateFrame(1.0f / 30.0f);
  io::PlayerInputState applied;
  bot->getActionBuffer()->currentAction().toInput(applied);
  EXPECT_EQ(applied.values[io::c_PIFire], 1.0f);
  EXPECT_NEAR(applied.values[io::c_PIMouseLookX], -0.5f, 0.01f);
  EXPECT_TRUE(world.server->playerInputs().at(bot->getId()).empty()) << "applied once";
}

TEST_F(ServerPlayers, TeamChangesFollowTheForceAndBalanceSettings) {
  KsPlayer* ann = player(world.server->createPlayer("Ann", 1, nullptr, Vec3{}, false));
  world.server->setTeam(ann, 2);
  EXPECT_EQ(ann->getTeam(), 2);

  world.server->setForcePlayerToTeam(true);
  world.server->setTeam(ann, 1);
  EXPECT_EQ(ann->getTeam(), 2);

  // Team 0 lets the player manager choose: every ratio on team 1 puts him there.
  world.server->setForcePlayerToTeam(false);
  world.server->setTeamRatio(1.0f, 0.0f);
  world.server->setTeam(ann, 0);
  EXPECT_EQ(ann->getTeam(), 1);
  world.server->setTeam(static_cast<IPlayer*>(nullptr), 2);
}

TEST_F(ServerPlayers, RenamingKeepsNamesUniqueAndRefusesTheSameName) {
  const int32_t ann = world.server->createPlayer("Ann", 1, nullptr, Vec3{}, false);
  const int32_t bob = world.server->createPlayer("Bob", 1, nullptr, Vec3{}, false);
  EXPECT_FALSE(world.server->changeName(ann, "Ann"));
  EXPECT_FALSE(world.server->changeName(17, "Nobody"));
  EXPECT_TRUE(world.server->changeName(bob, "Ann"));
  EXPECT_EQ(world.server->getPlayer(bob)->getName(), "Ann_0");
  // Only the low byte of the id counts.
  EXPECT_TRUE(world.server->changeName(ann + 0x100, "Carl"));
  EXPECT_EQ(world.server->getPlayer(ann)->getName(), "Carl");
}

TEST_F(ServerPlayers, SpawnsObjectsThreeUnitsBeforeTheFirstLocalCamera) {
  MadeTemplate* box = world.addTemplate("Box");
  EXPECT_FALSE(world.server->spawnObject("Box"));  // nobody to look from

  KsPlayer* remote = player(world.server->createPlayer("Remote", 1, nullptr, Vec3{}, false));
  remote->setRemote(true);
  KsPlayer* local = player(world.server->createPlayer("Local", 1, nullptr, Vec3{}, false));
  local->setCameraObject(nullptr);
  EXPECT_FALSE(world.server->spawnObject("Box"));  // the local player has no camera

  MadeTemplate* cameras = world.addTemplate("Camera");
  IObject* camera = cameras->createObject();
  Mat4 turned = camera->getTransform();
  turned.rotateByAngles(Vec3{90.0f, 0.0f, 0.0f});
  camera->setTransform(turned);
  camera->setPosition(Vec3{10.0f, 2.0f, 5.0f});
  local->setCameraObject(camera);

  ASSERT_TRUE(world.server->spawnObject("Box"));
  ASSERT_EQ(box->made.size(), 1u);
  const Vec3 forward = camera->getTransform().row(2);
  const Vec3 at = box->made[0]->getPosition();
  EXPECT_NEAR(at.x, 10.0f + 3.0f * forward.x, 1e-4f);
  EXPECT_NEAR(at.y, 2.0f + 3.0f * forward.y, 1e-4f);
  EXPECT_NEAR(at.z, 5.0f + 3.0f * forward.z, 1e-4f);
  EXPECT_NEAR(std::fabs(forward.x), 1.0f, 1e-4f);
  const Vec3 angles = getRotationFromMatrix(box->made[0]->getTransform());
  EXPECT_NEAR(angles.x, 90.0f, 1e-3f);
  local->setCameraObject(nullptr);
  camera->release();
}

}  // namespace
}  // namespace orka::ks::test
