// The game as the scoreboard and the briefing read it: the players in score
// order with their standing, medals and ping, the humans not yet in the game,
// the score manager's team records, and the play mode without a game server.
#include "app/RoundScreenGames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Setup.h"
#include "engine/core/ClassManager.h"
#include "engine/core/RefCounted.h"
#include "engine/world/BlockPool.h"
#include "engine/world/Player.h"
#include "game/objects/KsSoldier.h"
#include "game/players/KsPlayer.h"
#include "game/score/ScoreManager.h"
#include "tests/common/StubGame.h"
#include "tests/game/templates/weapons/TemplateScriptWorld.h"

namespace orka::ks::test {
namespace {

using namespace tes2::world;

// The template world holds the soldier that a player controls.
class RoundScreenGamesTest : public TemplateScriptWorld {
 protected:
  void SetUp() override {
    TemplateScriptWorld::SetUp();
    g_playerManager = manager;
    registerKsPlayerClass();
  }
  void TearDown() override {
    stopScores();
    g_playerManager = nullptr;
    for (KsPlayer* p : made) {
      manager->removePlayer(p);
      p->release();
    }
    manager->release();
    TemplateScriptWorld::TearDown();
  }
  KsPlayer* add(const std::string& name, int32_t id, int32_t team) {
    auto* p = static_cast<KsPlayer*>(createKsPlayer(IID_IPlayer, nullptr));
    p->setId(id);
    p->setName(name);
    p->setTeam(team);
    p->setReadyFlag(true);
    manager->addPlayer(p);
    made.push_back(p);
    return p;
  }
  ScoreManager* startScores() {
    releaseScoreManager();
    m_module = createScoreManagerModule();
    tes2::g_classManager->registerModule(m_module);
    m_module->init();
    return createScoreManager();
  }
  void stopScores() {
    releaseScoreManager();
    if (!m_module) return;
    m_module->shutdown();
    tes2::g_classManager->unregisterModule(m_module);
    m_module->release();
    m_module = nullptr;
  }

  PlayerManager* manager = new PlayerManager();
  std::vector<KsPlayer*> made;
  tes2::IModule* m_module = nullptr;
};

TEST_F(RoundScreenGamesTest, TheBoardHoldsEveryPlayersStandingAndTheTeamRecords) {
  KsPlayer* ann = add("Ann", 4, 2);
  ann->roundStats().score = 30;
  ann->setPing(80);
  ann->setAlive(true);
  ann->setKit(3);
  ann->setPlaces(1, 0, 1);
  KsPlayer* bot = add("Bot", 5, 1);
  bot->setBot(true);
  bot->roundStats().score = 20;
  KsPlayer* late = add("Late", 6, 1);
  late->setAttributes(c_isAi);
  late->setReadyFlag(false);
  manager->setLocalPlayer(ann);

  SetupScoreboardGame game;
  ScoreboardState state;
  EXPECT_FALSE(game.readScoreboard(state)) << "no score manager";
  ScoreManager* scores = startScores();
  ASSERT_NE(scores, nullptr);
  scores->getTeam(2).kills = 12;
  scores->getTeam(2).score = 30;
  ASSERT_TRUE(game.readScoreboard(state));

  EXPECT_EQ(state.localPlayerId, 4);
  ASSERT_EQ(state.players.size(), 3u);
  const ScoreboardPlayer& first = state.players[0];
  EXPECT_EQ(first.name, "Ann");
  EXPECT_EQ(first.team, 2);
  EXPECT_EQ(first.ping, 80);
  EXPECT_TRUE(first.alive);
  EXPECT_EQ(first.kit, 0) << "no soldier: no kit shown";
  EXPECT_EQ(first.gold, 1);
  EXPECT_EQ(first.bronze, 1);
  EXPECT_FALSE(first.waiting);
  EXPECT_TRUE(state.players[1].computer);
  EXPECT_TRUE(state.players[2].waiting);
  EXPECT_EQ(state.teams[2].players, 1);
  EXPECT_EQ(state.teams[1].players, 2);
  EXPECT_EQ(state.teams[2].kills, 12);
  EXPECT_EQ(state.teams[2].score, 30);

  // A second read replaces the board.
  ASSERT_TRUE(game.readScoreboard(state));
  EXPECT_EQ(state.players.size(), 3u);

  manager->setLocalPlayer(nullptr);
  EXPECT_FALSE(game.readScoreboard(state)) << "no local player";
}

TEST_F(RoundScreenGamesTest, TheKitShownIsTheOneHisSoldierCarriesNotTheNextOneHePicked) {
  soldierPool().create();
  run("ObjectTemplate.create KsSoldier Soldier\n");
  IObject* object = find("Soldier")->createObject();
  KsSoldierImpl* soldier = soldierObjectOf(object);
  ASSERT_NE(soldier, nullptr);
  soldier->kitType = 4;
  KsPlayer* ann = add("Ann", 4, 2);
  ann->setKit(1);
  manager->setLocalPlayer(ann);
  ASSERT_NE(startScores(), nullptr);
  ann->setVehicle(object, 0);
  ASSERT_EQ(ann->getVehicle(), object);

  SetupScoreboardGame game;
  ScoreboardState state;
  ASSERT_TRUE(game.readScoreboard(state));
  ASSERT_EQ(state.players.size(), 1u);
  EXPECT_EQ(state.players[0].kit, 4);

  ann->setVehicle(nullptr, 0);
  soldier->destroy();
  soldierPool().release();
}

// Each setting a value no other one has, so a wrong getter shows.
class SettingsServer final : public tes2::RefCounted<orka::tes2::test::StubGame, IGameServer> {
 public:
  IBase* queryInterface(tes2::InterfaceId iid) override {
    if (iid == IID_IGameServer) return server ? static_cast<IGameServer*>(this) : nullptr;
    return iid == tes2::IID_IBase ? static_cast<IGame*>(this) : nullptr;
  }
  int32_t getGamePlayMode() override { return GPM_CONQUEST; }
  float getSoldierFFRatio() override { return 0.25f; }
  float getSoldierFFRatioOnSplash() override { return 0.75f; }
  float getVehicleFFRatio() override { return 0.5f; }
  float getTicketRatio() override { return 1.5f; }
  float getObjectiveTicketRatio() override { return 2.5f; }
  int32_t getScoreLimit() override { return 7; }
  bool getAllowNoseCam() override { return true; }
  bool applyDamage(IObject*, float, int32_t, int32_t, int32_t, const tes2::Vec3&, int32_t, bool, bool) override {
    return false;
  }
  void reportObjectDestroyed(IObject*, uint32_t, int32_t, int32_t, int32_t, const tes2::Vec3&, int32_t, int32_t,
                             int32_t) override {}
  bool server = true;
};

TEST_F(RoundScreenGamesTest, TheBriefingReadsTheModeAndTheServerSettingsOnlyWhereAServerRuns) {
  ks::Setup setup;
  setup.serverSettings.gamePlayMode = GPM_TDM;
  SetupBriefingGame game;
  EXPECT_EQ(game.getGamePlayMode(), 0);
  EXPECT_EQ(game.getServerSettingsGamePlayMode(), GPM_TDM);
  auto* fake = new SettingsServer();
  g_game = fake;
  BriefingServerValues values;
  EXPECT_EQ(game.getGamePlayMode(), GPM_CONQUEST);
  fake->server = false;
  EXPECT_FALSE(game.getServerValues(values));
  fake->server = true;
  ASSERT_TRUE(game.getServerValues(values));
  EXPECT_FLOAT_EQ(values.soldierFriendlyFire, 0.25f);
  EXPECT_FLOAT_EQ(values.ticketRatio, 1.5f);
  EXPECT_EQ(values.scoreLimit, 7);
  EXPECT_TRUE(values.allowNoseCamera);
  g_game = nullptr;
  fake->release();
}

}  // namespace
}  // namespace orka::ks::test
