#include "ai/bot/main/AILODManager.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ai/bot/core/AIEnumerations.h"
#include "ai/bot/adapters/BotPlayerLink.h"
#include "ai/bot/core/ILODPlayers.h"
#include "engine/world/Player.h"
#include "engine/world/physics/PhysicsNode.h"
#include "tests/ai/bot/AIDoubles.h"
#include "tests/engine/world/WorldTestSupport.h"

using namespace orka::ks::ai;
using namespace orka::ks::ai::test;
using orka::tes2::Mat4;
using orka::tes2::Vec3;
namespace world = orka::tes2::world;

namespace {

// An AI object with the reach, world-object flags and controller the LOD
// manager looks at; records the controller starts it is asked for.
// Its information's types: bit 2 gives it a reach.
class LODObject final : public test::StandInObject {
 public:
  explicit LODObject(const Vec3& p = Vec3()) : position(p) {}
  Vec3 position;
  float reach = 0.0f;
  uint32_t worldFlags = 0;
  bool controllerIdle = false;
  std::vector<std::pair<int32_t, int32_t>> starts;  // {part, value}

  Vec3 getPosition() const override { return position; }
  float getReach() const override { return reach; }
  uint32_t getWorldObjectFlags() const override { return worldFlags; }
  bool isControllerIdle(int32_t) const override { return controllerIdle; }
  void startControllerIfType(int32_t part, int32_t value) override { starts.emplace_back(part, value); }
};

// What the game and the AI know of one player; references read it live.
struct PlayerState {
  Vec3 position;
  bool ai = false;
  bool inGame = true;
  bool active = true;
  int32_t team = 1;
  float scale = 1.0f;
  LODObject* component = nullptr;
};

class LODPlayers;

class StateRef final : public BotPlayerLink {
 public:
  StateRef(LODPlayers& owner, world::IPlayer& player) : m_owner(owner), m_id(player.getId()) { setPlayer(&player); }
  Mat4 getControlledTransform() const override;
  bool isPlayerAlive() const override;
  int32_t getTeam() const override;
  AIObjectAdapter* getAIComponent() const override;
  float getLODScale() const override;

 private:
  LODPlayers& m_owner;
  int32_t m_id;
};

// The engine's player manager with plain players, and the game's facts about
// them by id. Logs the id of every record refresh.
class LODPlayers final : public ILODPlayers {
 public:
  LODPlayers() : m_manager(new world::PlayerManager) {}
  ~LODPlayers() override {
    for (world::Player* p : m_players) {
      m_manager->removePlayer(p);
      p->release();
    }
    m_manager->release();
  }

  world::Player& add(int32_t id, const Vec3& position = Vec3()) {
    auto* p = new world::Player;
    p->setId(id);
    p->setName("p" + std::to_string(id));
    m_players.push_back(p);
    m_manager->addPlayer(p);
    state[id].position = position;
    return *p;
  }
  void remove(world::Player& player) { m_manager->removePlayer(&player); }

  world::IPlayerManager* getPlayerManager() override { return m_manager; }
  bool isAIPlayer(world::IPlayer& p) override { return state[p.getId()].ai; }
  bool isInGame(world::IPlayer& p) override { return state[p.getId()].inGame; }
  std::unique_ptr<BotPlayerLink> makePlayerRef(world::IPlayer& p) override {
    return std::make_unique<StateRef>(*this, p);
  }

  std::map<int32_t, PlayerState> state;
  std::vector<int32_t> refreshed;

 private:
  world::PlayerManager* m_manager;
  std::vector<world::Player*> m_players;
};

Mat4 StateRef::getControlledTransform() const {
  m_owner.refreshed.push_back(m_id);
  Mat4 m;
  m.setRow(3, m_owner.state[m_id].position, 1.0f);
  return m;
}
bool StateRef::isPlayerAlive() const { return m_owner.state[m_id].active; }
int32_t StateRef::getTeam() const { return m_owner.state[m_id].team; }
AIObjectAdapter* StateRef::getAIComponent() const { return m_owner.state[m_id].component; }
float StateRef::getLODScale() const { return m_owner.state[m_id].scale; }

// A bot whose soldier is an AI object at a position.
struct LODBot {
  Bot* bot;
  std::unique_ptr<LODObject> soldier;
};

class AILODManagerTest : public ::testing::Test {
 protected:
  LODBot& addBot(const Vec3& position, BotLodLevel level = BLLFull, bool inactive = false) {
    Bot& bot = pool.addBot(1);
    auto soldier = std::make_unique<LODObject>(position);
    bot.setEquipment(soldier->getHandle());
    bot.setLodLevel(level);
    bot.setDisabled(inactive);
    bots.push_back({&bot, std::move(soldier)});
    return bots.back();
  }

  LODPlayers players;
  FakeBotManager pool;
  std::deque<LODBot> bots;  // stable references as bots are added
};

TEST_F(AILODManagerTest, LevelsKeepTheirBandAndRiseOnlyWellInside) {
  // One human at the origin, basic distance 100, no reach: u is distance / 100.
  struct Case {
    float distance;
    BotLodLevel old;
    BotLodLevel expected;
  };
  const Case cases[] = {
      {104.0f, BLLFull, BLLFull},      // kept up to 1.05
      {104.0f, BLLLight, BLLMedium},   // must come within 1.0 to rise to full
      {100.0f, BLLLight, BLLMedium},   // strict: 1.0 is not below 1.0
      {99.0f, BLLLight, BLLFull},
      {96.0f, BLLMedium, BLLMedium},   // medium rises to full only within 0.95
      {94.0f, BLLMedium, BLLFull},
      {150.0f, BLLMedium, BLLMedium},  // kept up to 1.575
      {150.0f, BLLFull, BLLLight},     // 1.5 is not below 1.5
      {145.0f, BLLLight, BLLLight},    // rises to medium only within 1.425
      {160.0f, BLLMedium, BLLLight},
  };
  players.add(1);
  AILODManager lod(100.0f, 1.0f, &players);
  ASSERT_EQ(lod.getRecords().size(), 1u);
  for (const Case& c : cases) {
    LODBot& b = addBot(Vec3(c.distance, 0.0f, 0.0f), c.old);
    EXPECT_TRUE(lod.assignBotLOD(*b.bot));
    EXPECT_EQ(b.bot->getLodLevel(), c.expected) << "distance " << c.distance << " from level " << int(c.old);
  }
}

TEST_F(AILODManagerTest, TheNearestReachingRecordDecidesAndReachShortensTheDistance) {
  players.add(1, Vec3(0.0f, 0.0f, 0.0f));
  players.add(2, Vec3(1000.0f, 0.0f, 0.0f));
  // Player 2 sits in something with a reach of 50: radius (50 x 2 + 100) x 0.5 = 100.
  LODObject vehicle;
  vehicle.setTypes(1u << ITRepair);
  vehicle.reach = 50.0f;
  players.state[2].component = &vehicle;
  players.state[2].scale = 0.5f;
  AILODManager lod(100.0f, 2.0f, &players);
  EXPECT_FLOAT_EQ(lod.getRecords().at(1).radius, 100.0f);
  EXPECT_FLOAT_EQ(lod.getRecords().at(2).radius, 100.0f);

  // Medium from player 1, then full from player 2.
  LODBot& far = addBot(Vec3(120.0f, 0.0f, 0.0f), BLLLight);
  LODBot& near2 = addBot(Vec3(1090.0f, 0.0f, 0.0f), BLLLight);
  lod.assignBotLOD(*far.bot);
  lod.assignBotLOD(*near2.bot);
  EXPECT_EQ(far.bot->getLodLevel(), BLLMedium);
  EXPECT_EQ(near2.bot->getLodLevel(), BLLFull);

  // The bot's own reach (x reachFactor 2) counts only with type flag 4.
  LODBot& big = addBot(Vec3(1200.0f, 0.0f, 0.0f), BLLLight);
  big.soldier->reach = 30.0f;
  lod.assignBotLOD(*big.bot);
  EXPECT_EQ(big.bot->getLodLevel(), BLLLight);
  big.soldier->setTypes(1u << ITRepair);
  lod.assignBotLOD(*big.bot);
  EXPECT_EQ(big.bot->getLodLevel(), BLLMedium);  // (200 - 60) / 100

  // An inactive player's reach is not asked for.
  players.state[2].active = false;
  lod.updatePlayer(*players.getPlayerManager()->getPlayerById(2));
  EXPECT_FLOAT_EQ(lod.getRecords().at(2).radius, 50.0f);
}

TEST_F(AILODManagerTest, ARadiusOfZeroOrBelowReachesNoBot) {
  struct Case {
    float basic;
    float scale;
  };
  for (const Case& c : {Case{0.0f, 1.0f}, Case{100.0f, -1.0f}, Case{100.0f, 0.0f}}) {
    LODPlayers local;
    local.add(1);
    local.state[1].scale = c.scale;
    AILODManager lod(c.basic, 1.0f, &local);
    ASSERT_EQ(lod.getRecords().size(), 1u);
    for (float distance : {0.0f, 5.0f, 500.0f}) {
      LODBot& b = addBot(Vec3(distance, 0.0f, 0.0f), BLLFull);
      EXPECT_TRUE(lod.assignBotLOD(*b.bot));
      EXPECT_EQ(b.bot->getLodLevel(), BLLLight) << "basic " << c.basic << " scale " << c.scale;
    }
  }
}

TEST_F(AILODManagerTest, SkippedBotsAreLoweredToLight) {
  players.add(1);
  AILODManager lod(100.0f, 1.0f, &players);
  LODBot& inactive = addBot(Vec3(), BLLFull, true);
  LODBot& noObject = addBot(Vec3(), BLLFull);
  noObject.soldier.reset();  // its handle no longer resolves
  EXPECT_FALSE(lod.assignBotLOD(*inactive.bot));
  EXPECT_FALSE(lod.assignBotLOD(*noObject.bot));
  EXPECT_EQ(inactive.bot->getLodLevel(), BLLLight);
  EXPECT_EQ(noObject.bot->getLodLevel(), BLLLight);
}

// The controller query answers true while the controller runs: a bot that
// comes back to full detail starts one that does not, whatever its object's
// flags.
TEST_F(AILODManagerTest, ComingBackToFullStartsAStoppedController) {
  struct Case {
    BotLodLevel old;
    uint32_t worldFlags;
    bool idle;
    bool restarted;
  };
  const Case cases[] = {
      {BLLLight, 6, false, true}, {BLLMedium, 7, false, true}, {BLLFull, 6, false, false},
      {BLLLight, 4, false, true}, {BLLLight, 0, false, true},  {BLLLight, 6, true, false},
  };
  players.add(1);
  AILODManager lod(100.0f, 1.0f, &players);
  for (const Case& c : cases) {
    LODBot& b = addBot(Vec3(10.0f, 0.0f, 0.0f), c.old);
    b.bot->setTeam(2);
    b.soldier->worldFlags = c.worldFlags;
    b.soldier->controllerIdle = c.idle;
    lod.assignBotLOD(*b.bot);
    EXPECT_EQ(b.bot->getLodLevel(), BLLFull);
    using Starts = std::vector<std::pair<int32_t, int32_t>>;
    const Starts expected = c.restarted ? Starts{{1, 2}} : Starts();
    EXPECT_EQ(b.soldier->starts, expected)
        << "old " << int(c.old) << " flags " << c.worldFlags << " idle " << c.idle;
  }
}

// Soldiers with physics whose bots play at medium detail away from the
// player and stop their controllers, as the move entries there do: each
// stays stopped while its bot places it, and moves by its physics again
// once no bot does, whether its bot came back to full detail or is out of
// play (dead, or pooled).
TEST_F(AILODManagerTest, AStoppedSoldierRunsAgainOnceNoBotPlacesIt) {
  world::test::WorldEnvironment environment;
  struct Placed {
    world::IObject* object;
    world::IPhysicsNode* node;
    std::unique_ptr<test::StandInObject> soldier;
    Bot* bot;
  };
  auto place = [&](const Vec3& at) {
    Placed p;
    p.object = world::test::makeGriddedObject(at, 1.0f);
    auto* node = world::PhysicsNode::make<world::PhysicsNode>();
    node->setOwner(p.object);
    p.object->setComponent(world::CIPhysicsNode, node);
    node->release();
    p.node = node;
    p.soldier = std::make_unique<test::StandInObject>();
    p.soldier->setWorldObject(p.object);
    p.soldier->setSide(1);
    p.bot = &pool.addBot(1);
    p.bot->setEquipment(p.soldier->getHandle());
    p.bot->setLodLevel(BLLMedium);
    p.bot->stopInputController();
    return p;
  };
  players.add(1);
  AILODManager lod(100.0f, 1.0f, &players);
  Placed returning = place(Vec3(500.0f, 0.0f, 0.0f));
  Placed leaving = place(Vec3(500.0f, 0.0f, 20.0f));
  ASSERT_TRUE(returning.node->isHeld());
  ASSERT_TRUE(leaving.node->isHeld());
  lod.updateBots();
  EXPECT_EQ(returning.bot->getLodLevel(), BLLLight);
  EXPECT_TRUE(returning.node->isHeld()) << "its bot still places it";
  EXPECT_TRUE(leaving.node->isHeld());

  returning.object->setPosition(Vec3(10.0f, 0.0f, 0.0f));
  leaving.bot->setDisabled(true);
  lod.updateBots();
  EXPECT_EQ(returning.bot->getLodLevel(), BLLFull);
  EXPECT_FALSE(returning.node->isHeld()) << "back at full detail";
  EXPECT_FALSE(leaving.node->isHeld()) << "its bot is out of play";
  environment.manager()->removeAllObjects();
}

TEST_F(AILODManagerTest, PlayerPassesRefreshThreeAFrameAndPruneAtTheFirstPlayer) {
  for (int32_t id = 1; id <= 5; ++id) players.add(id);  // A..E
  AILODManager lod(100.0f, 1.0f, &players);
  ASSERT_EQ(lod.getRecords().size(), 5u);
  EXPECT_TRUE(lod.getSeenPlayers().empty());

  const std::vector<std::vector<int32_t>> frames = {{1, 2, 3}, {4, 5, 1}, {2, 3, 4}, {5, 1, 2}, {3, 4, 5}};
  const int32_t resumes[] = {4, 2, 5, 3, 1};
  for (size_t i = 0; i < frames.size(); ++i) {
    players.refreshed.clear();
    lod.updatePlayers();
    EXPECT_EQ(players.refreshed, frames[i]) << "frame " << i;
    EXPECT_EQ(lod.getResumePlayerId(), resumes[i]) << "frame " << i;
  }
  EXPECT_TRUE(lod.getSeenPlayers().empty());  // the pass ended at A
  EXPECT_EQ(lod.getRecords().size(), 5u);

  // C leaves the game: passed over uncounted, its record stays until the
  // pass that missed it ends at A.
  players.state[3].inGame = false;
  players.refreshed.clear();
  lod.updatePlayers();
  EXPECT_EQ(players.refreshed, (std::vector<int32_t>{1, 2, 4}));
  int frame = 1;
  for (; lod.getResumePlayerId() != 1 && frame < 20; ++frame) {
    EXPECT_EQ(lod.getRecords().size(), 5u);
    lod.updatePlayers();
  }
  ASSERT_EQ(lod.getResumePlayerId(), 1) << "the pass never ended";
  EXPECT_EQ(lod.getRecords().size(), 4u);
  EXPECT_EQ(lod.getRecords().count(3), 0u);
}

TEST_F(AILODManagerTest, OnlyHumansInTheGameAreTracked) {
  players.add(1);
  players.add(2);
  players.add(3);
  players.state[2].ai = true;
  players.state[3].inGame = false;
  AILODManager lod(100.0f, 1.0f, &players);
  EXPECT_EQ(lod.getRecords().size(), 1u);
  EXPECT_EQ(lod.getRecords().count(1), 1u);

  // Switched off, every player counts and nothing is refreshed.
  lod.setEnabled(false);
  players.refreshed.clear();
  EXPECT_TRUE(lod.updatePlayer(*players.getPlayerManager()->getPlayerById(3)));
  EXPECT_TRUE(players.refreshed.empty());
  EXPECT_EQ(lod.getRecords().size(), 1u);
}

TEST_F(AILODManagerTest, APlayerLeavingWhereThePassResumesIsForgotten) {
  world::Player& a = players.add(1);
  world::Player& b = players.add(2);
  for (int32_t id = 3; id <= 5; ++id) players.add(id);
  AILODManager lod(100.0f, 1.0f, &players);
  lod.updatePlayers();
  ASSERT_EQ(lod.getResumePlayerId(), 4);
  EXPECT_EQ(lod.getSeenPlayers().count(2), 1u);

  world::IPlayer* d = players.getPlayerManager()->getPlayerById(4);
  lod.removePlayer(d);
  lod.removePlayer(&b);
  lod.removePlayer(nullptr);
  EXPECT_EQ(lod.getResumePlayerId(), -1);
  EXPECT_EQ(lod.getRecords().count(2), 0u);
  EXPECT_EQ(lod.getRecords().count(4), 0u);
  EXPECT_EQ(lod.getSeenPlayers().count(2), 0u);

  // The next frame starts again at the first player.
  players.remove(b);
  players.remove(*static_cast<world::Player*>(d));
  players.refreshed.clear();
  lod.updatePlayers();
  EXPECT_EQ(players.refreshed, (std::vector<int32_t>{1, 3, 5}));
  EXPECT_EQ(lod.getResumePlayerId(), a.getId());
}

// A player who goes and one who comes under his id within one pass: the
// record follows the new player, not the one the game freed (a server under
// the sanitizers read the freed one when a client left and joined again).
TEST_F(AILODManagerTest, ARecordFollowsTheNewPlayerOfAnIdNotTheOneWhoLeft) {
  world::Player& first = players.add(1, Vec3(10.0f, 0.0f, 0.0f));
  players.add(2);
  AILODManager lod(100.0f, 1.0f, &players);
  lod.updatePlayers();
  ASSERT_EQ(lod.getRecords().count(1), 1u);
  EXPECT_EQ(lod.getRecords().at(1).player->getPlayer(), &first);

  players.remove(first);
  world::Player& second = players.add(1, Vec3(20.0f, 0.0f, 0.0f));
  lod.updatePlayers();
  ASSERT_EQ(lod.getRecords().count(1), 1u);
  EXPECT_EQ(lod.getRecords().at(1).player->getPlayer(), &second);
  EXPECT_FLOAT_EQ(lod.getRecords().at(1).position.x, 20.0f);

  // The game's word that a player goes drops his record at once.
  lod.removePlayerId(1);
  EXPECT_EQ(lod.getRecords().count(1), 0u);
}

TEST_F(AILODManagerTest, NoPlayersLeaveEveryBotLight) {
  AILODManager lod(100.0f, 1.0f, &players);
  lod.updatePlayers();
  EXPECT_TRUE(lod.getSeenPlayers().empty());
  EXPECT_EQ(lod.getResumePlayerId(), -1);
  for (int i = 0; i < 3; ++i) addBot(Vec3(), BLLFull, i == 1);
  lod.updateBots();
  for (const LODBot& b : bots) EXPECT_EQ(b.bot->getLodLevel(), BLLLight);
}

TEST_F(AILODManagerTest, BotFramesCountFourActiveBotsAndWrap) {
  AILODManager lod(100.0f, 1.0f, &players);
  const std::set<int> inactive = {1, 4, 5};
  for (int i = 0; i < 10; ++i) addBot(Vec3(), BLLFull, inactive.count(i) != 0);

  lod.updateBots();  // 0, 2, 3, 6 count; 1, 4, 5 are passed over
  EXPECT_EQ(lod.getBotCursor(), 7);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(bots[size_t(i)].bot->getLodLevel(), i < 7 ? BLLLight : BLLFull) << i;

  lod.updateBots();  // 7, 8, 9: the pool ends before four
  EXPECT_EQ(lod.getBotCursor(), 0);
  EXPECT_EQ(bots[9].bot->getLodLevel(), BLLLight);
}

TEST_F(AILODManagerTest, ShrunkPoolRestartsTheCursorInsteadOfReadingPastIt) {
  AILODManager lod(100.0f, 1.0f, &players);
  for (int i = 0; i < 8; ++i) addBot(Vec3(), BLLFull);
  lod.updateBots();
  ASSERT_EQ(lod.getBotCursor(), 4);
  pool.bots.resize(2);
  bots.resize(2);
  bots[0].bot->setLodLevel(BLLFull);
  lod.updateBots();
  EXPECT_EQ(bots[0].bot->getLodLevel(), BLLLight);
  EXPECT_EQ(lod.getBotCursor(), 0);
}

TEST_F(AILODManagerTest, SwitchedOffOneBotAFrameReturnsToFull) {
  players.add(1);
  AILODManager lod(100.0f, 1.0f, &players);
  for (int i = 0; i < 3; ++i) addBot(Vec3(1000.0f, 0.0f, 0.0f), BLLLight, i == 1);
  EXPECT_FALSE(lod.setEnabled(false));
  for (int frame = 0; frame < 3; ++frame) {
    lod.updateBots();
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(bots[size_t(i)].bot->getLodLevel(), i <= frame ? BLLFull : BLLLight) << frame << " " << i;
  }
  EXPECT_EQ(lod.getBotCursor(), 0);

  // The pass that follows drops every record, as no player is refreshed.
  lod.updatePlayers();
  EXPECT_TRUE(lod.getRecords().empty());
}

TEST_F(AILODManagerTest, ResetForgetsThePlayersAndSwitchesOn) {
  players.add(1);
  players.add(2);
  AILODManager lod(100.0f, 1.0f, &players);
  lod.setEnabled(false);
  EXPECT_TRUE(lod.reset());
  EXPECT_TRUE(lod.isEnabled());
  EXPECT_TRUE(lod.getRecords().empty());
  lod.updatePlayers();
  EXPECT_EQ(lod.getRecords().size(), 2u);
}

TEST_F(AILODManagerTest, TheFirstManagerRegistersItself) {
  ASSERT_EQ(AILODManager::instance(), nullptr);
  {
    AILODManager first(100.0f, 1.0f);
    AILODManager second(50.0f, 1.0f);
    EXPECT_EQ(AILODManager::instance(), &first);
    // No players and an empty pool: the frame's steps do nothing.
    first.updatePlayers();
    first.updateBots();
    EXPECT_TRUE(first.getRecords().empty());
  }
  EXPECT_EQ(AILODManager::instance(), nullptr);
}

}  // namespace
