#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ToolTestSupport.h"
#include "engine/core/ClassManager.h"
#include "engine/world/Player.h"

namespace orka::tes2::tool::test {
namespace {

using namespace world;

// A game player: the standing the manager sorts and counts by.
class GamePlayer final : public Player, public IGamePlayerValues {
 public:
  GamePlayer(int32_t id, int32_t team, int32_t score = 0, double time = 0.0) : m_team(team), m_score(score), m_time(time) {
    setId(id);
    setName("p" + std::to_string(id));
  }
  ~GamePlayer() override = default;
  int32_t getTeam() override { return m_team; }
  int32_t getScore() override { return m_score; }
  int32_t getKills() override { return 0; }
  int32_t getDeaths() override { return 0; }
  double getTimeStamp() override { return m_time; }
  bool isAlive() override { return true; }
  bool isBot() override { return bot; }
  bool bot = false;

 private:
  int32_t m_team, m_score;
  double m_time;
};

class PlayerTest : public ToolFolderTest {
 protected:
  void SetUp() override {
    ToolFolderTest::SetUp();
    IModule* module = createPlayerModule();
    g_classManager->registerModule(module);
    m_manager = new PlayerManager();
    g_playerManager = m_manager;
    module->init();
    module->release();
  }
  void TearDown() override {
    for (IPlayer* p : std::vector<IPlayer*>(m_manager->getPlayerList())) {
      m_manager->removePlayer(p);
      p->release();
    }
    g_playerManager = nullptr;
    m_manager->release();
    ToolFolderTest::TearDown();
  }
  PlayerManager* m_manager = nullptr;
};

TEST_F(PlayerTest, TeamsAndSortingFollowTheGameValues) {
  std::vector<GamePlayer*> players;
  for (int i = 0; i < 5; ++i) players.push_back(new GamePlayer(i, i < 3 ? 1 : 2));
  players.push_back(new GamePlayer(9, 3));  // other teams take no share
  for (GamePlayer* p : players) m_manager->addPlayer(p);
  EXPECT_EQ(m_manager->chooseTeamForNewPlayer(1.0f, 1.0f), 2);
  EXPECT_EQ(m_manager->chooseTeamForNewPlayer(1.0f, 3.0f), 2);
  EXPECT_EQ(m_manager->chooseTeamForNewPlayer(4.0f, 1.0f), 1);
  players[4]->bot = true;
  EXPECT_EQ(m_manager->countHumanPlayersOfTeam(2), 1);
  for (GamePlayer* p : players) {
    m_manager->removePlayer(p);
    p->release();
  }

  auto* early = new GamePlayer(0, 1, 5, 1.0);
  auto* late = new GamePlayer(1, 1, 5, 2.0);
  auto* top = new GamePlayer(2, 2, 7, 0.0);
  for (GamePlayer* p : {early, late, top}) m_manager->addPlayer(p);
  EXPECT_EQ(m_manager->getSortedPlayers(), (std::vector<IPlayer*>{top, late, early}));
}

TEST_F(PlayerTest, IdsNamesAndParking) {
  IPlayer* a = m_manager->createPlayer(CLSID_Player, "a", 0);
  IPlayer* b = m_manager->createPlayer(CLSID_Player, "b", 1);
  IPlayer* d = m_manager->createPlayer(CLSID_Player, "d", 3);
  EXPECT_EQ(m_manager->createPlayer(CLSID_Player, "c", -1)->getId(), 2);
  EXPECT_EQ(m_manager->createPlayer(CLSID_Player, "x", 1), nullptr);
  EXPECT_EQ(m_manager->getNextPlayer(3), a);
  EXPECT_FALSE(m_manager->renamePlayer(a, "A"));
  EXPECT_TRUE(m_manager->renamePlayer(a, "e"));
  EXPECT_EQ(m_manager->findPlayerByName("E"), a);

  // A parked id is free; unparking keeps the newcomer's id entry.
  m_manager->setLocalPlayer(b);
  EXPECT_TRUE(m_manager->parkPlayer(1));
  EXPECT_EQ(m_manager->getLocalPlayer(), nullptr);
  EXPECT_EQ(m_manager->getPlayerById(1), nullptr);
  IPlayer* newcomer = m_manager->createPlayer(CLSID_Player, "n", 1);
  ASSERT_NE(newcomer, nullptr);
  EXPECT_TRUE(m_manager->unparkPlayer(1));
  EXPECT_EQ(m_manager->getPlayerById(1), newcomer);
  EXPECT_EQ(m_manager->getLocalPlayer(), b);
  EXPECT_FALSE(m_manager->unparkPlayer(1));

  // Removing b leaves the newcomer's id entry in place.
  m_manager->removePlayer(b);
  b->release();
  EXPECT_EQ(m_manager->getPlayerById(1), newcomer);
  EXPECT_EQ(m_manager->findPlayerByName("b"), nullptr);
  EXPECT_EQ(m_manager->getPlayerById(3), d);
}

TEST_F(PlayerTest, ConsoleCreatesSavesAndReplaysClientNamesSafely) {
  EXPECT_EQ(run("Player.create P one\n"), "one");
  EXPECT_EQ(run("Player.create Player one\n"), "NoPlayer");
  EXPECT_EQ(run("Player.name\n"), "Unknown object or method!");
  EXPECT_EQ(run("Player.create Playerx two\n"), "NoPlayer");
  m_manager->createPlayer(CLSID_Player, "a\", \n Object.deleteAll", -1);
  run("Player.isAi 1\n");
  EXPECT_EQ(run("Player.saveAll\n"), "1");
  std::string saved = readFile("level/players.con");
  // The name lost its line break when it was made; its quote is written so
  // that the line cannot end early.
  EXPECT_EQ(saved, "Player.create Player \"one\"\nPlayer.create Player \"a_,  Object.deleteAll\"\nPlayer.isAi 1\n");
  EXPECT_EQ(run("Player.saveAll ../outside.con\n"), "0");

  for (IPlayer* p : std::vector<IPlayer*>(m_manager->getPlayerList())) {
    m_manager->removePlayer(p);
    p->release();
  }
  run(saved);
  EXPECT_EQ(run("Player.list\n"), "one\na_,  Object.deleteAll\n");
  EXPECT_EQ(run("Player.isAi\n"), "1");
}

}  // namespace
}  // namespace orka::tes2::tool::test
