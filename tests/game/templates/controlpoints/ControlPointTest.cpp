// The control point object on a server double stepped at 1/30 s: capture,
// loss, contested and too-few cases, hand-over of groups, HUD, score, restart.
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/world/IGame.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/Player.h"
#include "engine/world/SimpleObject.h"
#include "engine/world/WorldModule.h"
#include "engine/world/WorldObject.h"
#include "game/spawn/KsSpawnPointManager.h"
#include "game/templates/ControlPoint.h"
#include "game/templates/ControlPointServices.h"
#include "game/templates/ControlPointTemplate.h"
#include "game/templates/GameObjectInterfaces.h"
#include "game/templates/IAnimatedBundle.h"
#include "tests/engine/input/LogCapture.h"
#include "tests/engine/tool/FakeGame.h"
#include "tests/game/templates/weapons/TemplateScriptWorld.h"

namespace orka::ks::test {
namespace {

using tes2::Vec3;
using namespace tes2::world;

constexpr float c_tick = 1.0f / 30.0f;

using ServerDouble = tes2::tool::test::FakeGame;

// A player on foot: his soldier is what he controls.
class SoldierPlayer final : public Player, public IGamePlayerValues {
 public:
  SoldierPlayer(int32_t team, IObject* soldier) : m_team(team), m_soldier(soldier) {}
  IObject* getVehicle() override { return m_soldier; }
  int32_t getTeam() override { return m_team; }
  int32_t getScore() override { return 0; }
  int32_t getKills() override { return 0; }
  int32_t getDeaths() override { return 0; }
  double getTimeStamp() override { return 0.0; }
  bool isAlive() override { return alive; }

  bool alive = true;

 private:
  int32_t m_team;
  IObject* m_soldier;
};

class SpawnerDouble final : public IKsObjectSpawner {
 public:
  void setTeam(int32_t value) override { team = value; }
  void setTeamField(int32_t value) override { team = value; }
  int32_t getCurrentTeam() override { return team; }
  void setCurrentTeam(int32_t value) override { team = value; }
  void setActive(bool value) override { active = value; }
  void setOSId(int32_t) override {}
  int32_t getOSId() override { return 3; }
  Vec3 getSpawnOffset() override { return {}; }
  void setSpawnOffset(const Vec3&) override {}
  int32_t team = -5;
  bool active = false;
};

class HudDouble final : public IControlPointHud {
 public:
  void controlPointChanged(int32_t oldOwner, int32_t newOwner, int32_t index) override {
    changes.emplace_back(oldOwner, newOwner, index);
  }
  std::vector<std::tuple<int32_t, int32_t, int32_t>> changes;
};

// A first child that shows the owner's geometry.
class GeometryChildImpl : public CompositeObjectImpl, public IAnimatedBundle {
 public:
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    if (iid == IID_IAnimatedBundle) return static_cast<IAnimatedBundle*>(this);
    return CompositeObjectImpl::queryInterface(iid);
  }
  void setMesh(const std::string& name) override { geometries.push_back(name); }
  void setBoneLocalTransform(int32_t, const tes2::Mat4&) override {}
  void setBoneOverride(int32_t, const tes2::Mat4&) override {}
  void setAnimationState(int32_t) override {}
  void setAnimationStateByName(const std::string&) override {}
  std::vector<std::string> geometries;

 protected:
  using CompositeObjectImpl::CompositeObjectImpl;
};
using GeometryChild = ObjectShell<GeometryChildImpl, CLSID_CompositeObject>;

class ControlPointTest : public TemplateScriptWorld {
 protected:
  void SetUp() override {
    TemplateScriptWorld::SetUp();
    m_game = new ServerDouble();
    m_game->status = GSPlaying;
    g_game = m_game;
    m_players = new PlayerManager();
    g_playerManager = m_players;
    m_spawns = new KsSpawnPointManager();
    m_savedSpawns = g_spawnPointManager;
    g_spawnPointManager = m_spawns;
    g_controlPointHud = &m_hud;
    for (uint32_t number : {5u, 6u}) {
      m_spawns->selectGroup(number);
      m_spawns->getCurrentGroup()->team = 0;
    }
    m_spawns->addObjectSpawner(3, &m_spawner);
  }
  void TearDown() override {
    for (IPlayer* player : std::vector<IPlayer*>(m_players->getPlayerList())) {
      m_players->removePlayer(player);
      player->release();
    }
    g_playerManager = nullptr;
    m_players->release();
    g_game = nullptr;
    m_game->release();
    g_spawnPointManager = m_savedSpawns;
    m_spawns->release();
    g_controlPointHud = nullptr;
    TemplateScriptWorld::TearDown();
  }

  // A started point at the origin from a template given the lines.
  ControlPointImpl* makePoint(const std::string& lines = "", IObject* child = nullptr) {
    run("ObjectTemplate.create ControlPoint cp\n" + lines);
    IObject* object = find("cp")->createObject();
    EXPECT_NE(object, nullptr);
    object->setPosition(Vec3());
    if (child) object->addChild(child);
    object->start();
    return static_cast<ControlPointImpl*>(object);
  }
  SoldierPlayer* addSoldier(int32_t team, const Vec3& position) {
    IObject* soldier = new Object();
    soldier->setPosition(position);
    auto* player = new SoldierPlayer(team, soldier);
    player->setId(m_nextId++);
    m_players->addPlayer(player);
    return player;
  }
  // The steps run until the point has the owner (at most 1000).
  static int ticksUntilOwner(ControlPointImpl* point, int32_t owner) {
    int count = 0;
    while (point->getOwner() != owner && count < 1000) {
      g_objectManager->updateFrame(c_tick);
      ++count;
    }
    return count;
  }
  static void ticks(int count) {
    for (int i = 0; i < count; ++i) g_objectManager->updateFrame(c_tick);
  }

  ServerDouble* m_game = nullptr;
  PlayerManager* m_players = nullptr;
  KsSpawnPointManager* m_spawns = nullptr;
  tes2::IBase* m_savedSpawns = nullptr;
  SpawnerDouble m_spawner;
  HudDouble m_hud;
  int32_t m_nextId = 1;
};

using Change = std::tuple<int32_t, int32_t, int32_t>;

TEST_F(ControlPointTest, LoneSoldierTakesANeutralPointAfterFiveSecondsAndScoresOnce) {
  ControlPointImpl* point = makePoint("ObjectTemplate.spawnGroupId 5\nObjectTemplate.objectSpawnerId 3\n");
  EXPECT_EQ(point->getIndex(), 0);
  EXPECT_EQ(g_objectManager->getControlPoints().size(), 1u);
  SoldierPlayer* soldier = addSoldier(1, Vec3(3, 0, 4));
  addSoldier(2, Vec3(30, 0, 0));  // outside the radius
  ticks(149);
  EXPECT_EQ(point->getState(), ControlPointImpl::Taking);
  EXPECT_EQ(point->getTakingTeam(), 1);
  EXPECT_TRUE(m_hud.changes.empty());
  // 5 s of 1/30 s steps leave a float rest above 0 for one more step; the
  // capture comes in the step after the countdown ran out.
  EXPECT_EQ(ticksUntilOwner(point, 1), 3);
  EXPECT_EQ(point->getState(), ControlPointImpl::Held);
  EXPECT_TRUE(point->isActive());
  ASSERT_EQ(m_game->scores.size(), 1u);
  EXPECT_EQ(m_game->scores[0].player, soldier);
  EXPECT_EQ(std::tie(m_game->scores[0].type, m_game->scores[0].a, m_game->scores[0].b, m_game->scores[0].c),
            std::make_tuple(1, 0, -1, -1));
  EXPECT_EQ(m_hud.changes, (std::vector<Change>{{0, 1, 0}}));
  EXPECT_EQ(m_spawns->getGroup(5)->team, 1);
  EXPECT_EQ(m_spawner.team, 1);
  EXPECT_TRUE(m_spawner.active);
  // Holding it scores nothing more.
  ticks(60);
  EXPECT_EQ(m_game->scores.size(), 1u);
}

TEST_F(ControlPointTest, LoneAttackerMakesAHeldPointNeutralThenTakesIt) {
  ControlPointImpl* point = makePoint("ObjectTemplate.team 1\nObjectTemplate.spawnGroupId 5\n");
  EXPECT_EQ(point->getState(), ControlPointImpl::Held);
  EXPECT_TRUE(point->isActive());
  EXPECT_EQ(m_spawns->getGroup(5)->team, 1);
  addSoldier(2, Vec3(0, 0, 9));
  ticks(60);
  EXPECT_EQ(point->getState(), ControlPointImpl::Losing);
  EXPECT_TRUE(point->isActive());
  EXPECT_EQ(ticksUntilOwner(point, 0), 92);
  EXPECT_FALSE(point->isActive());
  EXPECT_EQ(m_spawns->getGroup(5)->team, 0);
  EXPECT_EQ(m_hud.changes, (std::vector<Change>{{1, 0, 0}}));
  // Never straight from one team to the other: five more seconds as neutral.
  EXPECT_EQ(ticksUntilOwner(point, 2), 152);
  EXPECT_EQ(m_spawns->getGroup(5)->team, 2);
  EXPECT_EQ(m_hud.changes, (std::vector<Change>{{1, 0, 0}, {0, 2, 0}}));
}

TEST_F(ControlPointTest, BothTeamsInsideKeepTheCountdownAndTooFewAttackersResetIt) {
  ControlPointImpl* point = makePoint("ObjectTemplate.minNrToTakeControl 2\n");
  addSoldier(1, Vec3(1, 0, 0));
  ticks(30);
  EXPECT_EQ(point->getTakeCountdown(), 5.0f);
  EXPECT_EQ(point->getState(), ControlPointImpl::Neutral);

  addSoldier(1, Vec3(-1, 0, 0));
  ticks(30);
  const float running = point->getTakeCountdown();
  EXPECT_LT(running, 5.0f);
  EXPECT_EQ(point->getTakingTeam(), 1);
  // A second team inside: the point stands still.
  SoldierPlayer* other = addSoldier(2, Vec3(0, 0, 1));
  ticks(200);
  EXPECT_EQ(point->getTakeCountdown(), running);
  EXPECT_EQ(point->getOwner(), 0);
  EXPECT_TRUE(m_game->scores.empty());
  // A dead player counts for nothing.
  other->alive = false;
  ticks(1);
  EXPECT_LT(point->getTakeCountdown(), running);
}

TEST_F(ControlPointTest, DefenderInsideWithAttacker) {
  struct Case {
    const char* lines;
    int32_t state;
    bool losing;
    bool active;
  };
  const Case cases[] = {
      {"", ControlPointImpl::Losing, true, true},
      {"ObjectTemplate.disableWhenLosingControl 1\n", ControlPointImpl::Losing, true, false},
      {"ObjectTemplate.loseControlWhenEnemyClose 0\n", ControlPointImpl::Held, false, true},
      {"ObjectTemplate.loseControlWhenEnemyClose 0\nObjectTemplate.disableIfEnemyInsideRadius 1\n",
       ControlPointImpl::Held, false, false},
      // Only team 1 may take it: team 2 cannot make the owner lose it.
      {"ObjectTemplate.onlyTakeableByTeam 1\n", ControlPointImpl::Held, false, true},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    ControlPointImpl* point = makePoint(std::string("ObjectTemplate.team 3\n") + c.lines);
    addSoldier(3, Vec3(1, 0, 0));
    addSoldier(2, Vec3(0, 1, 0));
    ticks(10);
    EXPECT_EQ(point->getState(), c.state) << c.lines;
    EXPECT_EQ(point->getLoseCountdown() < 5.0f, c.losing) << c.lines;
    EXPECT_EQ(point->isActive(), c.active) << c.lines;
    EXPECT_EQ(point->getOwner(), 3) << c.lines;
  }
}

TEST_F(ControlPointTest, RestartRestoresTheTemplateTeamAndItsGroups) {
  ControlPointImpl* point = makePoint(
      "ObjectTemplate.team 1\nObjectTemplate.spawnGroupId 5\nObjectTemplate.secondSpawnGroupId 6\n"
      "ObjectTemplate.objectSpawnerId 3\nObjectTemplate.setAreaValue 7\n");
  EXPECT_EQ(point->getAreaValueTeam1(), 7u);
  addSoldier(2, Vec3(0, 0, 2));
  ticks(310);
  ASSERT_EQ(point->getOwner(), 2);
  // Team 2's group is the second one.
  EXPECT_EQ(m_spawns->getGroup(6)->team, 2);
  EXPECT_EQ(m_spawns->getGroup(5)->team, 0);

  point->restart();
  EXPECT_EQ(point->getOwner(), 1);
  EXPECT_EQ(point->getState(), ControlPointImpl::Held);
  EXPECT_TRUE(point->isActive());
  EXPECT_EQ(m_spawns->getGroup(5)->team, 1);
  EXPECT_EQ(m_spawner.team, 1);
  EXPECT_TRUE(m_spawner.active);

  // A neutral template takes its groups back.
  find<ControlPointTemplate>("cp")->team = 0;
  point->restart();
  EXPECT_EQ(point->getOwner(), 0);
  EXPECT_FALSE(point->isActive());
  EXPECT_EQ(point->getAreaValueTeam2(), 0u);
  EXPECT_EQ(m_spawns->getGroup(5)->team, 0);
  EXPECT_FALSE(m_spawner.active);
}

TEST_F(ControlPointTest, AFixedOwnerStaysWhileThePointTurnsOffAndOn) {
  ControlPointImpl* point = makePoint("ObjectTemplate.team 1\nObjectTemplate.unableToChangeTeam 1\n");
  SoldierPlayer* attacker = addSoldier(2, Vec3(2, 0, 0));
  ticks(400);
  EXPECT_EQ(point->getOwner(), 1);
  EXPECT_FALSE(point->isActive());
  EXPECT_TRUE(m_hud.changes.empty());
  attacker->alive = false;
  ticks(1);
  EXPECT_TRUE(point->isActive());
  EXPECT_EQ(point->getState(), ControlPointImpl::Held);
}

TEST_F(ControlPointTest, ATeamThePointRefusesNeverScores) {
  // With no time to take, the refused team stands on a run-out countdown every step.
  ControlPointImpl* point = makePoint("ObjectTemplate.timeToGetControl 0\nObjectTemplate.onlyTakeableByTeam 1\n");
  addSoldier(2, Vec3(2, 0, 0));
  ticks(60);
  EXPECT_EQ(point->getOwner(), 0);
  EXPECT_TRUE(m_game->scores.empty());
}

TEST_F(ControlPointTest, FirstChildShowsTheOwnersGeometry) {
  auto* child = new GeometryChild();
  ControlPointImpl* point =
      makePoint("ObjectTemplate.team 1\nObjectTemplate.setTeamGeometry 1 flagA\nObjectTemplate.setTeamGeometry 2 flagB\n",
                child);
  EXPECT_EQ(child->geometries, (std::vector<std::string>{"flagA"}));
  point->setOwner(0);
  point->setOwner(2);
  // No entry for neutral: the empty name hides the child.
  EXPECT_EQ(child->geometries, (std::vector<std::string>{"flagA", "", "flagB"}));
}

tes2::ClassId s_askedClass = 0;

TEST_F(ControlPointTest, AFailedNetworkableIsLoggedAndThePointWorksOn) {
  tes2::test::LogCapture log;
  auto* previous = g_makeObjectNetworkable.get();
  g_makeObjectNetworkable = [](IObject*, tes2::ClassId classId, const std::string&) -> tes2::IBase* {
    s_askedClass = classId;
    return nullptr;
  };
  ControlPointImpl* point = makePoint("ObjectTemplate.networkableInfo pointInfo\n");
  g_makeObjectNetworkable = previous;
  EXPECT_EQ(s_askedClass, 39010u);
  EXPECT_EQ(log.texts(), (std::vector<std::string>{"Failed to create ControlPointNetworkable"}));
  addSoldier(1, Vec3());
  EXPECT_EQ(ticksUntilOwner(point, 1), 152);
}

TEST_F(ControlPointTest, NothingHappensOffTheServerOrWhileNotPlaying) {
  m_game->status = GSPreGame;
  ControlPointImpl* held = makePoint("ObjectTemplate.team 1\n");
  addSoldier(2, Vec3());
  ticks(400);
  EXPECT_EQ(held->getOwner(), 1);
  EXPECT_EQ(held->getLoseCountdown(), 5.0f);

  m_game->server = false;
  IObject* client = find("cp")->createObject();
  client->start();
  // A client waits for the networkable's owner and shows nothing meanwhile.
  EXPECT_EQ(static_cast<ControlPointImpl*>(client)->getOwner(), -1);
  EXPECT_FALSE(client->getFlags() & OFWantsFrameUpdate);
  m_game->status = GSPlaying;
  static_cast<ControlPointImpl*>(client)->setOwner(2);
  // The first owner received is no change of owner for the HUD.
  EXPECT_TRUE(m_hud.changes.empty());
  static_cast<ControlPointImpl*>(client)->setOwner(0);
  EXPECT_EQ(m_hud.changes, (std::vector<Change>{{2, 0, 1}}));
}

}  // namespace
}  // namespace orka::ks::test
