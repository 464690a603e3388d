// The game as the ticket page and the team skins read it: the level's control
// points, the score manager's records and the soldier templates' pictures, in
// the template tests' small world.
#include "app/TicketPageGame.h"

#include <gtest/gtest.h>

#include "app/MenuApplication.h"
#include "engine/core/ClassManager.h"
#include "engine/core/RefCounted.h"
#include "engine/world/IObject.h"
#include "engine/world/IGameServer.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/Player.h"
#include "engine/world/WorldModule.h"
#include "game/score/ScoreManager.h"
#include "game/spawn/KsSpawnPointManager.h"
#include "tests/common/StubGame.h"
#include "tests/engine/tool/FakeGame.h"
#include "tests/game/templates/weapons/TemplateScriptWorld.h"

namespace orka::ks::test {
namespace {

using namespace tes2::world;

class TicketPageGameTest : public TemplateScriptWorld {
 protected:
  void SetUp() override {
    TemplateScriptWorld::SetUp();
    m_game = new tes2::tool::test::FakeGame();
    m_game->status = GSPlaying;
    m_game->playMode = GPM_CONQUEST;
    g_game = m_game;
    m_spawns = new KsSpawnPointManager();
    m_savedSpawns = g_spawnPointManager;
    g_spawnPointManager = m_spawns;
  }
  void TearDown() override {
    g_spawnPointManager = m_savedSpawns;
    m_spawns->release();
    g_game = nullptr;
    m_game->release();
    TemplateScriptWorld::TearDown();
  }
  void startPoint(const std::string& name) {
    IObject* object = find(name)->createObject();
    ASSERT_NE(object, nullptr);
    object->start();
  }

  tes2::tool::test::FakeGame* m_game = nullptr;
  KsSpawnPointManager* m_spawns = nullptr;
  tes2::IBase* m_savedSpawns = nullptr;
};

TEST_F(TicketPageGameTest, ThePagesStripCountsOnlyThePointsThatCanChangeTeam) {
  run("ObjectTemplate.create ControlPoint town\nObjectTemplate.team 2\n"
      "ObjectTemplate.create ControlPoint base\nObjectTemplate.team 1\nObjectTemplate.unableToChangeTeam 1\n"
      "ObjectTemplate.create ControlPoint bridge\nObjectTemplate.team 1\n");
  for (const char* name : {"town", "base", "bridge"}) startPoint(name);
  ASSERT_EQ(g_objectManager->getControlPoints().size(), 3u);
  SetupTicketGame game;
  EXPECT_EQ(game.getControlPointOwners(), (std::vector<int32_t>{2, 1}));
  EXPECT_TRUE(game.gameExists());
  EXPECT_EQ(game.getGameStatus(), GSPlaying);
  EXPECT_EQ(game.getGamePlayMode(), GPM_CONQUEST);
  EXPECT_EQ(game.getStartingTickets(3), 0);
  EXPECT_EQ(game.getLocalPlayerTeam(), 0) << "no player manager";
}

TEST_F(TicketPageGameTest, TheScoresComeFromTheScoreManagersTeamRecords) {
  SetupTicketGame game;
  TicketTeamScores scores;
  releaseScoreManager();
  EXPECT_FALSE(game.getTeamScores(2, scores));
  tes2::IModule* module = createScoreManagerModule();
  tes2::g_classManager->registerModule(module);
  module->init();
  ScoreManager* manager = createScoreManager();
  ASSERT_NE(manager, nullptr);
  TeamRecord& allies = manager->getTeam(2);
  allies.setTickets(37);
  allies.captures = 4;
  allies.score = 90;
  allies.roundsWon = 2;
  ASSERT_TRUE(game.getTeamScores(2, scores));
  EXPECT_EQ(scores.tickets, 37);
  EXPECT_EQ(scores.ctfScore, 4);
  EXPECT_EQ(scores.tdmScore, 90);
  EXPECT_EQ(scores.roundsWon, 2);
  EXPECT_FALSE(game.getTeamScores(0, scores));
  releaseScoreManager();
  module->shutdown();
  tes2::g_classManager->unregisterModule(module);
  module->release();
}

TEST_F(TicketPageGameTest, ASkinsPicturesAreItsSoldierTemplatesAndTemplatesAreFoundById) {
  run("ObjectTemplate.create KsSoldier GerSoldier\nObjectTemplate.minimapIcon mini_ger.tga\n"
      "ObjectTemplate.controlPointIcon conp_ger.tga\nObjectTemplate.ticketIcon flag_ticket_ger.tga\n"
      "ObjectTemplate.teamFlagIcon flag_ger.tga\nObjectTemplate.radioLanguage German\n"
      "ObjectTemplate.create ControlPoint town\n");
  SetupMenuGame game;
  menus::SkinPictures pictures;
  ASSERT_TRUE(game.getSkinPictures("gersoldier", pictures));
  EXPECT_EQ(pictures.minimapIcon, "mini_ger.tga");
  EXPECT_EQ(pictures.controlPointIcon, "conp_ger.tga");
  EXPECT_EQ(pictures.ticketIcon, "flag_ticket_ger.tga");
  EXPECT_EQ(pictures.teamFlagIcon, "flag_ger.tga");
  EXPECT_FALSE(game.getSkinPictures("town", pictures)) << "not a soldier";
  EXPECT_FALSE(game.getSkinPictures("Nobody", pictures));
  EXPECT_EQ(game.findTemplateId("GerSoldier"), find("GerSoldier")->getId());
  EXPECT_EQ(game.findTemplateId("MedPack"), -1);
  std::string language;
  ASSERT_TRUE(game.getTemplateVoiceLanguage("GerSoldier", language));
  EXPECT_EQ(language, "German");
  EXPECT_FALSE(game.getTemplateVoiceLanguage("town", language));
  EXPECT_EQ(game.getLocalPlayerTeam(), 0) << "no player manager";
}

// A game server that keeps the rename its host asks for.
class RenamingServer final : public tes2::RefCounted<tes2::test::StubGame, IGameServer> {
 public:
  IBase* queryInterface(tes2::InterfaceId iid) override {
    if (iid == IID_IGameServer) return server ? static_cast<IGameServer*>(this) : nullptr;
    return iid == tes2::IID_IBase || iid == IID_IGame ? static_cast<IGame*>(this) : nullptr;
  }
  bool applyDamage(IObject*, float, int32_t, int32_t, int32_t, const tes2::Vec3&, int32_t, bool, bool) override {
    return false;
  }
  void reportObjectDestroyed(IObject*, uint32_t, int32_t, int32_t, int32_t, const tes2::Vec3&, int32_t, int32_t,
                             int32_t) override {}
  void changePlayerName(int32_t playerId, const std::string& name) override {
    renames.push_back(std::to_string(playerId) + " " + name);
  }
  bool server = true;
  std::vector<std::string> renames;
};

// The options' new name of a listen server's host renames his player there,
// which tells the clients; a client's own game is not asked.
TEST_F(TicketPageGameTest, AListenServersHostRenamesHisPlayerThroughTheServer) {
  auto* server = new RenamingServer();
  PlayerManager* players = new PlayerManager();
  auto* host = new Player();
  host->setId(3);
  host->setName("Host");
  players->addPlayer(host);
  players->setLocalPlayer(host);
  IPlayerManager* previousPlayers = g_playerManager;
  IGame* previousGame = g_game;
  g_playerManager = players;
  g_game = server;
  SetupMenuGame game;
  game.renameLocalPlayer("Captain");
  server->server = false;
  game.renameLocalPlayer("Mate");
  g_game = previousGame;
  g_playerManager = previousPlayers;
  players->setLocalPlayer(nullptr);
  players->removePlayer(host);
  host->release();
  players->release();
  EXPECT_EQ(server->renames, (std::vector<std::string>{"3 Captain"}));
  server->release();
}

}  // namespace
}  // namespace orka::ks::test
