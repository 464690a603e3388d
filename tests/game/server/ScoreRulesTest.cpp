// Score events and deaths on the server: what is logged, counted and sent,
// the score limit, the respawn time and tickets a death costs, removing a
// player, and who a vehicle's damage is credited to.
#include <gtest/gtest.h>

#include <tuple>

#include "engine/net/SimpleObjectNetworkable.h"
#include "engine/world/BlockPool.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IPlayerControlObject.h"
#include "game/objects/PlayerControlObject.h"
#include "game/templates/GameObjectServices.h"
#include "game/templates/PlayerControlObjectTemplate.h"
#include "game/templates/GameTemplateKinds.h"
#include "tests/engine/world/WorldTestSupport.h"
#include "tests/game/server/RulesServer.h"

namespace orka::ks::test {
namespace {

using namespace tes2;
using namespace tes2::world;

class ScoreRules : public RulesWorld {
 protected:
  void SetUp() override {
    RulesWorld::SetUp();
    g_game = server;
  }
  void TearDown() override {
    g_game = nullptr;
    RulesWorld::TearDown();
  }
};

TEST_F(ScoreRules, AKillIsLoggedCountedAndSentWithItsWeaponAndDetail) {
  KsPlayer* ann = addPlayer(3, 1, false, true);
  addPlayer(4, 2, false, true);
  world.addTemplate("Rifle");
  const int32_t rifle = world.shelf->templates["Rifle"]->getId();
  server->scoreEvent(ann, Kill, 4, rifle, 9);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].event, "scoreEvent");
  EXPECT_EQ(log.lines[0].params, (std::vector<std::pair<std::string, std::string>>{
                                     {"score_type", "Kill"}, {"victim_id", "4"}, {"weapon", "(none)"}}));
  EXPECT_EQ(ann->getKills(), 1);
  ASSERT_EQ(server->scores.size(), 1u);
  EXPECT_EQ(server->scores[0].kind, uint32_t(Kill));
  EXPECT_EQ(server->scores[0].otherPlayerId, 4);
  EXPECT_EQ(server->scores[0].weaponTemplateId, uint32_t(rifle));
  EXPECT_EQ(server->scores[0].detail, 9);

  // An attack carries neither victim nor weapon; an unknown type logs its own name.
  server->scoreEvent(ann, Attack, 4, rifle, 9);
  EXPECT_EQ(server->scores[1].otherPlayerId, 0);
  EXPECT_EQ(server->scores[1].weaponTemplateId, 0u);
  server->scoreEvent(ann, 12, -1, -1, -1);
  EXPECT_EQ(log.lines.back().params, (std::vector<std::pair<std::string, std::string>>{
                                         {"score_type", "(unknown)"}, {"weapon", "(none)"}}));
}

TEST_F(ScoreRules, ScoringOnOneselfIsCountedButNeitherSentNorEndsTheRound) {
  KsPlayer* ann = addPlayer(3, 1, false, true);
  server->setGamePlayMode(GPM_CTF);
  server->setScoreLimit(1);
  server->scoreEvent(ann, FlagCapture, 3, -1, -1);
  EXPECT_EQ(scoreManager()->getTeam(1).captures, 1);
  EXPECT_TRUE(server->scores.empty());
  EXPECT_EQ(server->getGameStatus(), GSPlaying);
  EXPECT_EQ(log.lines.size(), 1u);

  // Outside the round nothing is logged.
  server->setGameStatus(GSPreGame);
  server->scoreEvent(ann, Kill, 4, -1, -1);
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(ScoreRules, TheScoreLimitEndsTheRoundTeamOneFirst) {
  struct Case {
    const char* what;
    int32_t mode;
    int32_t limit;
    int32_t winner;
  };
  const Case cases[] = {
      {"CTF without a limit", GPM_CTF, 0, 0},
      {"CTF, both teams at 3", GPM_CTF, 3, 1},
      {"TDM on scores", GPM_TDM, 20, 1},
      {"conquest never", GPM_CONQUEST, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    releaseScoreManager();
    createScoreManager();
    server->setGameStatus(GSPlaying);
    server->setGamePlayMode(c.mode);
    server->setScoreLimit(c.limit);
    KsPlayer* one = addPlayer(10, 1, false, true);
    KsPlayer* two = addPlayer(11, 2, false, true);
    scoreManager()->getTeam(1).captures = 2;
    scoreManager()->getTeam(2).captures = 3;
    scoreManager()->getTeam(1).score = 40;
    server->scoreEvent(one, FlagCapture, -1, -1, -1);
    EXPECT_EQ(scoreManager()->getWinner(), c.winner);
    EXPECT_EQ(server->getGameStatus(), c.winner ? GSEndGame : GSPlaying);
    if (c.winner) {
      EXPECT_EQ(scoreManager()->getVictoryType(), 1);
    }
    world.players->removePlayer(one);
    world.players->removePlayer(two);
    one->release();
    two->release();
  }
}

TEST_F(ScoreRules, ADeathIsCountedOnceAndCostsTicketsInConquest) {
  server->setGamePlayMode(GPM_CONQUEST);
  server->setDeathTicketCost(3);
  scoreManager()->getTeam(1).setTickets(50);
  server->setSpawnWaves(false);
  server->setSpawnDelay(15.0f);
  KsPlayer* ann = addPlayer(3, 1, false, true);
  KsPlayer* bot = addPlayer(250, 1, true, true);
  EXPECT_TRUE(server->killPlayer(3));
  EXPECT_TRUE(server->killPlayer(3));
  EXPECT_FALSE(server->killPlayer(99));
  EXPECT_FALSE(ann->isAlive());
  ASSERT_EQ(server->scores.size(), 1u);
  EXPECT_EQ(server->scores[0].kind, uint32_t(Death));
  EXPECT_EQ(ann->getDeaths(), 1);
  EXPECT_FLOAT_EQ(ann->getRespawnTime(), 15.0f);
  // Without a multiplayer session a human's death costs the single-player cost, a bot's one ticket.
  EXPECT_EQ(scoreManager()->getTeam(1).getTickets(), 47);
  server->killPlayer(250);
  EXPECT_FALSE(bot->isAlive());
  EXPECT_EQ(scoreManager()->getTeam(1).getTickets(), 46);

  // Nothing is charged once the round is over.
  ann->setAlive(true);
  server->setGameStatus(GSEndGame);
  server->killPlayer(3);
  EXPECT_EQ(scoreManager()->getTeam(1).getTickets(), 46);
}

TEST_F(ScoreRules, RespawnTimeGrowsWithTeamKillsAndStopsAt127) {
  server->setSpawnWaves(true);
  server->setSpawnWaveTime(10.0f);
  server->setTimeToNextWave(20.0f);
  server->setSpawnDelayPenaltyForTK(1.5f);
  KsPlayer* ann = addPlayer(3, 1, false, true);
  // The wave countdown stands at the wave time: the next wave but one, 20 + 5 (the remainder a fresh
  // server starts with) + 10. Two team kills at
  // 1.5 add ceil(3) waves of 20 + 10.
  ann->setTeamKillSpawnPenalty(2);
  server->onPlayerDeath(ann, true);
  EXPECT_FLOAT_EQ(ann->getRespawnTime(), 20.0f + 5.0f + 10.0f + 3.0f * 30.0f);
  EXPECT_EQ(ann->getTeamKillSpawnPenalty(), 0);
  EXPECT_EQ(server->scores[0].kind, uint32_t(DeathNoMsg));

  ann->setAlive(true);
  ann->setTeamKillSpawnPenalty(5);
  server->onPlayerDeath(ann, false);
  EXPECT_FLOAT_EQ(ann->getRespawnTime(), 127.0f);
}

TEST_F(ScoreRules, SuicideOnlyWhilePlaying) {
  KsPlayer* ann = addPlayer(3, 1, false, true);
  server->setGameStatus(GSPreGame);
  server->suicide(3);
  EXPECT_TRUE(ann->isAlive());
  server->setGameStatus(GSPlaying);
  server->suicide(3);
  EXPECT_FALSE(ann->isAlive());
  // Counted as a team kill, and the death as well.
  EXPECT_EQ(ann->roundStats().teamKills, 1);
  EXPECT_EQ(ann->getDeaths(), 1);
  server->suicide(-1);
}

TEST_F(ScoreRules, MaxPlayersAreScaledAndCappedAt64) {
  for (auto [asked, factor, stored] : {std::tuple{100, 1.0f, 64}, std::tuple{20, 1.5f, 30}, std::tuple{9, 0.5f, 4}}) {
    server->setMaxPlayersFactor(factor);
    server->setMaxNrOfPlayers(asked);
    EXPECT_EQ(server->getMaxNrOfPlayers(), stored) << asked << " x " << factor;
  }
}

TEST_F(ScoreRules, DestroyingAPlayerRemovesHimEverywhere) {
  KsPlayer* ann = addPlayer(3, 1, false, false);
  server->playerInputs()[3];
  EXPECT_TRUE(server->destroyPlayer(ann));
  EXPECT_EQ(server->getPlayer(3), nullptr);
  EXPECT_EQ(server->playerInputs().count(3), 0u);
  EXPECT_EQ(log.names(), std::vector<std::string>{"destroyPlayer"});
  EXPECT_FALSE(server->destroyPlayer(nullptr));
}

// A living player who leaves the game (his connection dropped, or kicked)
// dies without the death line the others' kill feed would show for him.
TEST_F(ScoreRules, APlayerTakenOutOfTheGameAliveDiesWithoutADeathLine) {
  KsPlayer* ann = addPlayer(3, 1, false, true);
  ASSERT_TRUE(ann->isAlive());
  EXPECT_TRUE(server->removePlayerFromGame(ann));
  ASSERT_EQ(server->scores.size(), 1u);
  EXPECT_EQ(server->scores[0].kind, uint32_t(DeathNoMsg));
  EXPECT_EQ(server->getPlayer(3), nullptr);
}

TEST_F(ScoreRules, AHumanWhoLeftFreesHisPlaceUnderThePlayerLimit) {
  server->setMaxPlayersFactor(1.0f);
  server->setMaxNrOfPlayers(1);
  const int32_t first = server->createPlayer("One", 1, nullptr, Vec3{}, false);
  ASSERT_NE(first, -1);
  EXPECT_EQ(server->createPlayer("Two", 1, nullptr, Vec3{}, false), -1);
  ASSERT_TRUE(server->destroyPlayer(server->getPlayer(first)));
  EXPECT_NE(server->createPlayer("Two", 1, nullptr, Vec3{}, false), -1);
}

TEST_F(ScoreRules, FlagAndKitPickupsAreToldToTheClients) {
  KsPlayer* ann = addPlayer(3, 1, false, true);
  auto* flagTemplate = new tes2::world::test::FakeTemplate("Flag", CLSID_FlagTemplate);
  auto* kitTemplate = new tes2::world::test::FakeTemplate("SniperKit", CLSID_KitTemplate);
  IObject* flag = flagTemplate->createObject();
  IObject* kit = kitTemplate->createObject();
  server->pickUpItem(flag, ann, nullptr);
  server->dropItem(flag, ann, nullptr);
  EXPECT_EQ(server->flags, (std::vector<bool>{true, false}));
  server->pickUpItem(kit, ann, nullptr);
  server->dropItem(kit, ann, nullptr);
  EXPECT_EQ(server->kitPickups, 1);
  ASSERT_EQ(log.names(), (std::vector<std::string>{"pickupFlag", "pickupKit"}));
  EXPECT_EQ(log.lines[1].params[0].second, "SniperKit");
  server->pickUpItem(nullptr, ann, nullptr);
  flag->release();
  kit->release();
  flagTemplate->release();
  kitTemplate->release();
}

TEST_F(ScoreRules, ADroppedItemsNetworkableIsHeldByNobody) {
  KsPlayer* ann = addPlayer(3, 1, false, true);
  for (ClassId kind : {CLSID_KitTemplate, CLSID_FlagTemplate}) {
    auto* itemTemplate = new tes2::world::test::FakeTemplate("Carried", kind);
    IObject* item = itemTemplate->createObject();
    auto* networkable = static_cast<net::Networkable*>(
        net::createNetworkable<net::PlayerControlObjectNetworkable>(net::CINetworkable, nullptr));
    ASSERT_TRUE(networkable->attach(item));
    item->setComponent(CINetworkable, networkable);
    networkable->predictor()->setPlayerId(3);
    server->pickUpItem(item, ann, nullptr);
    EXPECT_EQ(networkable->getPlayerId(), 3) << kind;
    server->dropItem(item, ann, nullptr);
    EXPECT_EQ(networkable->getPlayerId(), -1) << kind;
    networkable->release();
    item->release();
    itemTemplate->release();
  }
}

TEST_F(ScoreRules, AVehicleCreditsItsDriverAndForTwoSecondsTheOneWhoLeft) {
  playerControlObjectPool().create();
  auto* jeepTemplate = new PlayerControlObjectTemplate();
  IObject* jeep = jeepTemplate->createObject();
  ASSERT_NE(jeep, nullptr);
  IPlayerControlObject* control = controlOf(jeep);
  KsPlayer* driver = addPlayer(3, 2, false, true);

  int32_t id = 0, team = 0;
  EXPECT_FALSE(server->vehicleAttacker(jeep, id, team));
  EXPECT_EQ(id, -1);
  control->setPlayer(driver, true);
  EXPECT_TRUE(server->vehicleAttacker(jeep, id, team));
  EXPECT_EQ(id, 3);
  EXPECT_EQ(team, 2);

  server->setGameTime(10.0);
  control->detachPlayer();
  struct Case {
    double later;
    int32_t id;
  };
  for (const Case c : {Case{1.9, 3}, Case{2.0, -1}, Case{5.0, -1}}) {
    SCOPED_TRACE(c.later);
    server->setGameTime(10.0 + c.later);
    EXPECT_EQ(server->vehicleAttacker(jeep, id, team), c.id != -1);
    EXPECT_EQ(id, c.id);
    EXPECT_EQ(team, c.id == -1 ? -1 : 2);
  }
  jeep->destroy();
  jeepTemplate->release();
  playerControlObjectPool().release();
}

}  // namespace
}  // namespace orka::ks::test
