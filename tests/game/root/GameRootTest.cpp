// The shared state of the game root: random names, remote admin, listings,
// the kit table, the input queues and the messages of the side-only operations.
#include <gtest/gtest.h>

#include <vector>

#include "TestGame.h"
#include "engine/world/Player.h"
#include "game/objects/SoldierServices.h"
#include "game/players/KsPlayer.h"
#include "game/root/GameHosts.h"
#include "tests/engine/input/LogCapture.h"

namespace orka::ks::test {
namespace {

using namespace tes2::world;

class FakeSetup final : public IGameSetup {
 public:
  void loadAdminSettings() override { ++adminLoads; }
  void setRemoteAdminPassword(const std::string& password) override { this->password = password; }
  void setRemoteAdminEnabled(bool on) override { enabled = on; }
  const std::vector<std::string>& getMapList() override { return maps; }
  IMenuHost* getMenuHost() override { return nullptr; }
  void mountArchives(const std::string&) override {}
  bool isToolMode() override { return false; }
  bool hasWindow() override { return false; }

  int adminLoads = 0;
  std::string password;
  bool enabled = false;
  std::vector<std::string> maps;
};

// The world's player keeps no remote or bot flag of its own.
class FlaggedPlayer final : public Player {
 public:
  void setRemote(bool on) override { m_remote = on; }
  bool isRemote() override { return m_remote; }
  void setBot(bool on) override { m_bot = on; }
  bool isBot() override { return m_bot; }

 private:
  bool m_remote = false;
  bool m_bot = false;
};

class GameRootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_playerManager = m_players;
    g_gameSetup = &setup;
  }
  void TearDown() override {
    // A test that stopped early must not leave its HUD or local player behind.
    g_clientHud = nullptr;
    m_players->setLocalPlayer(nullptr);
    g_gameSetup = nullptr;
    g_playerManager = nullptr;
    for (IPlayer* player : m_owned) {
      m_players->removePlayer(player);
      player->release();
    }
    m_players->release();
  }
  template <class T = Player>
  T* addPlayer(int32_t id, const std::string& name) {
    auto* player = new T();
    player->setId(id);
    player->setName(name);
    m_players->addPlayer(player);
    m_owned.push_back(player);
    return player;
  }

  TestGame game;
  FakeSetup setup;

 private:
  PlayerManager* m_players = new PlayerManager();
  std::vector<IPlayer*> m_owned;
};

TEST_F(GameRootTest, NamesForTeamsWithoutListsArePlayerThenNumbered) {
  EXPECT_EQ(game.getRandomNameForTeam(3), "Player");
  addPlayer(1, "Player");
  EXPECT_EQ(game.getRandomNameForTeam(3), "Player2");
  addPlayer(2, "Player2");
  EXPECT_EQ(game.getRandomNameForTeam(3), "Player3");
  // A team with a first name but no last name has no list either.
  game.addRandomFirstName(1, "A");
  EXPECT_EQ(game.getRandomNameForTeam(1), "Player3");
}

TEST_F(GameRootTest, TakenRandomNameGetsANumber) {
  game.addRandomFirstName(1, "A");
  game.addRandomLastName(1, "B");
  EXPECT_EQ(game.getRandomNameForTeam(1), "A B");
  addPlayer(1, "A B");
  for (bool mixing : {false, true}) {
    game.setRandomNameMixing(mixing);
    EXPECT_EQ(game.getRandomNameForTeam(1), "A B1") << "mixing " << mixing;
  }
  addPlayer(2, "A B1");
  EXPECT_EQ(game.getRandomNameForTeam(1), "A B2");
}

TEST_F(GameRootTest, UnpairedNamesAreTriedInOrderWhenRandomOnesAreTaken) {
  // Without mixing the names pair by index; the third first name has no last name.
  game.addRandomFirstName(2, "A");
  game.addRandomFirstName(2, "C");
  game.addRandomFirstName(2, "E");
  game.addRandomLastName(2, "B");
  game.addRandomLastName(2, "D");
  game.addRandomLastName(1, "X");  // another team's list does not count
  addPlayer(1, "A B");
  EXPECT_EQ(game.getRandomNameForTeam(2), "C D");
  game.setRandomNameMixing(true);
  EXPECT_TRUE(game.getRandomNameMixing());
  game.setRandomNameMixing(false);
  EXPECT_FALSE(game.getRandomNameMixing());
}

TEST_F(GameRootTest, RemoteAdminPasswordAtMostEightCharacters) {
  EXPECT_FALSE(game.enableRemoteAdmin("123456789"));
  EXPECT_FALSE(game.isRemoteAdminEnabled());
  EXPECT_EQ(game.getRemoteAdminPassword(), "");
  EXPECT_FALSE(setup.enabled);

  EXPECT_TRUE(game.enableRemoteAdmin("12345678"));
  EXPECT_TRUE(game.isRemoteAdminEnabled());
  EXPECT_EQ(setup.password, "12345678");
  EXPECT_TRUE(setup.enabled);
  EXPECT_TRUE(game.checkRemoteAdminPassword("12345678"));
  for (const char* wrong : {"", "1234567", "123456789", "12345679", "x2345678"})
    EXPECT_FALSE(game.checkRemoteAdminPassword(wrong)) << wrong;

  EXPECT_FALSE(game.disableRemoteAdmin());
  EXPECT_FALSE(game.isRemoteAdminEnabled());
  EXPECT_FALSE(setup.enabled);
  EXPECT_FALSE(game.checkRemoteAdminPassword("12345678"));
}

TEST_F(GameRootTest, ListingsShowVotes) {
  EXPECT_EQ(game.listMaps(), "");
  setup.maps = {"alpha", "beta"};
  game.mapVotes()[1] = 3;
  EXPECT_EQ(game.listMaps(), "Map:0 alpha\nMap:1 beta NumVotes:3\n");

  addPlayer(4, "Ann");
  FlaggedPlayer* bot = addPlayer<FlaggedPlayer>(255, "Bot");
  bot->setRemote(true);
  bot->setBot(true);
  game.kickPlayerVotes()[255] = 1;
  game.kickTeamPlayerVotes()[255] = 2;
  EXPECT_EQ(game.listPlayers(), "id:4 Ann is local \nid:255 Bot is remote  is ai  NumVotes:3\n");
}

TEST_F(GameRootTest, StateTablesAndQueues) {
  game.setKit(2, 3, "medic");
  EXPECT_EQ(game.getKitTable().at((2 << 8) + 3), "medic");
  game.setTeamSkin(1, "desert");
  EXPECT_EQ(game.getTeamSkin(1), "desert");
  EXPECT_EQ(game.getTeamSkin(2), "");
  EXPECT_EQ(game.getNumberOfTickets(3), 0);

  tes2::io::PlayerInputState input;
  game.addPlayerInput(7, input);  // no queue for 7: ignored
  EXPECT_TRUE(game.playerInputs().empty());
  game.playerInputs()[7];
  game.addPlayerInput(7, input);
  game.addPlayerInput(7, input);
  EXPECT_EQ(game.playerInputs()[7].size(), 2u);

  EXPECT_EQ(Game::getVersionString(), "v1.45");
  EXPECT_EQ(Game::getVersionTitle(), "Kestal v1.45");
  EXPECT_TRUE(game.init());
  EXPECT_EQ(setup.adminLoads, 1);
}

TEST_F(GameRootTest, PlayerChoicesReachTheGamePlayer) {
  KsPlayer* player = addPlayer<KsPlayer>(9, "Kay");
  EXPECT_FALSE(game.spawnTemplateName(8, "pilot"));
  EXPECT_TRUE(game.spawnTemplateName(9, "pilot"));
  EXPECT_EQ(player->getSoldierTemplateName(), "pilot");
  EXPECT_EQ(game.setSpawnGroup(player, 4), player);
  EXPECT_EQ(player->getSpawnGroup(), 4);
  EXPECT_TRUE(game.killPlayerById(9));
  EXPECT_FALSE(game.killPlayerById(8));
}

// A soldier's AI component, remembering the kit types it was asked to fill.
class KitFillingAi final : public AIComponent {
 public:
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  tes2::IBase* queryInterface(tes2::InterfaceId) override { return nullptr; }
  void objectStarted(tes2::world::IObject*) override {}
  void setTeam(int32_t) override {}
  void onWeaponsChanged() override {}
  void fillKitTemplate(int32_t kitType) override { filled.push_back(kitType); }
  std::vector<int32_t> filled;
};

// The kit hand-over's AI kit template goes to the soldier's AI component,
// which knows the AI's templates; the no-kit type (6) and no component ask nothing.
TEST_F(GameRootTest, AKitsAiTemplateIsFilledThroughTheSoldiersAiComponent) {
  KitFillingAi ai;
  game.fillAiKitTemplate(3, &ai);
  game.fillAiKitTemplate(6, &ai);
  game.fillAiKitTemplate(0, nullptr);
  EXPECT_EQ(ai.filled, std::vector<int32_t>{3});
}

// Counts the game's calls for artillery.
class ArtilleryHud final : public IClientHud {
 public:
  void callForArtillery() override { ++calls; }
  int calls = 0;
};

TEST_F(GameRootTest, ArtilleryCamerasAreKeptInOrderAndOnlyTheLocalOwnersCallsForArtillery) {
  ArtilleryHud hud;
  g_clientHud = &hud;
  addPlayer(2, "Scout");
  Player* local = addPlayer(3, "Gunner");
  g_playerManager->setLocalPlayer(local);

  EXPECT_EQ(game.getArtilleryCameraChoice(), -1);
  EXPECT_TRUE(game.addArtilleryCamera({7, 1, 2, 30.0f, {}, 0.0f}));
  EXPECT_EQ(hud.calls, 0);
  EXPECT_TRUE(game.addArtilleryCamera({4, 1, 3, -1.0f, {}, 0.0f}));
  EXPECT_EQ(hud.calls, 1);
  {
    // The HUD's "none" and a listed id are no new cameras.
    tes2::test::LogCapture log;
    EXPECT_FALSE(game.addArtilleryCamera({0, 1, 3, 5.0f, {}, 0.0f}));
    EXPECT_FALSE(game.addArtilleryCamera({7, 2, 3, 5.0f, {}, 0.0f}));
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"Artillery camera 0 refused (id below 1)",
                                                     "Artillery camera 7 refused (already listed)"}));
  }
  EXPECT_EQ(hud.calls, 1);
  ASSERT_EQ(game.getArtilleryCameras().size(), 2u);
  EXPECT_EQ(game.getArtilleryCameras()[0].id, 7);
  EXPECT_EQ(game.getArtilleryCameras()[1].id, 4);
  ASSERT_NE(game.findArtilleryCamera(7), nullptr);
  EXPECT_EQ(game.findArtilleryCamera(7)->ownerId, 2);
  EXPECT_EQ(game.findArtilleryCamera(9), nullptr);

  game.setArtilleryCameraChoice(4);
  EXPECT_TRUE(game.removeArtilleryCamera(7));
  EXPECT_EQ(game.getArtilleryCameraChoice(), 4);
  EXPECT_TRUE(game.removeArtilleryCamera(4));
  EXPECT_EQ(game.getArtilleryCameraChoice(), -1);
  EXPECT_FALSE(game.removeArtilleryCamera(4));
  EXPECT_TRUE(game.getArtilleryCameras().empty());
}

TEST_F(GameRootTest, SideOnlyOperationsLogAndAnswerNeutrally) {
  tes2::test::LogCapture log;
  EXPECT_EQ(game.createAIPlayer("x", 1, 0, Vec3{}), -1);
  EXPECT_EQ(game.createPlayer("x", 1, false), nullptr);
  game.update(1, 0.1f);
  game.destroyObjects(0);
  EXPECT_FALSE(game.spawnPlayer(42));
  EXPECT_EQ(log.texts(), (std::vector<std::string>{
                             "This function is outdated, look in GameServer instead.",
                             "createPlayer in Game are not in use any more, use client or Server version!",
                             "Game::update should NOT be called!", "game::destroyObjects Should never get here "}));
}

}  // namespace
}  // namespace orka::ks::test
