// The host's answers, asked for by the test host plug-in while it is started.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/world/Player.h"
#include "game/players/KsPlayer.h"
#include "game/root/Game.h"
#include "matchmaking/MatchmakingManager.h"
#include "matchmaking/PluginFolder.h"
#include "tests/common/TempDir.h"
#include "tests/engine/input/LogCapture.h"
#include "tests/engine/tool/FakeGame.h"
#include "tests/matchmaking/RecordingMenu.h"
#include "tests/common/BuildPaths.h"

namespace orka::matchmaking::test {
namespace {

namespace fs = std::filesystem;
using tes2::tool::test::FakeGame;
using namespace tes2::world;

std::set<std::string> keysOf(const DataStorage& storage) {
  std::set<std::string> keys;
  for (const DataEntry* e = storage.first; e; e = e->next) keys.insert(e->key);
  return keys;
}

struct Hosting : ::testing::Test {
  Hosting() {
    fs::create_directories(folder.str() + "/MultiplayerServers");
    fs::copy_file(ORKA_TEST_HOST_PLUGIN, folder.str() + "/MultiplayerServers/Pellorin.so");
    setInstallationFolder(folder.str());
    g_game = game;
    g_playerManager = players;
    ks::registerKsPlayerClass();
    game->status = GSPlaying;
    setup.settings.maxPlayers = 16;
  }
  ~Hosting() override {
    manager.reset();
    setInstallationFolder("");
    g_game = nullptr;
    g_playerManager = nullptr;
    for (ks::KsPlayer* p : made) {
      players->removePlayer(p);
      p->release();
    }
    players->release();
    game->release();
  }
  ks::KsPlayer* add(const std::string& name, bool bot = false) {
    auto* p = static_cast<ks::KsPlayer*>(ks::createKsPlayer(IID_IPlayer, nullptr));
    p->setId(static_cast<int32_t>(made.size()) + 1);
    p->setName(name);
    p->setBot(bot);
    players->addPlayer(p);
    made.push_back(p);
    return p;
  }
  // A new host asked once for every answer.
  const ServerData& answer() {
    if (!manager) {
      manager = std::make_unique<MatchmakingManager>(&menu, &setup);
      manager->startHosting("127.0.0.1");
      manager->getHostMatchmaking()->start("gamespy");
    }
    manager->update();
    return manager->getHostMatchmaking()->answers;
  }

  orka::test::TempDir folder{"orka-mm-host"};
  FakeGame* game = new FakeGame();
  PlayerManager* players = new PlayerManager();
  std::vector<ks::KsPlayer*> made;
  RecordingMenu menu;
  FakeSetup setup;
  std::unique_ptr<MatchmakingManager> manager;
};

TEST_F(Hosting, RulesCarryTheKeysOfTheirMode) {
  const std::string modeKeys[] = {"Score Limit", "Ticket Ratio", "Bot Skill", "CPU Given to AI"};
  struct Case {
    int32_t mode;
    std::set<std::string> present;
  };
  const Case cases[] = {{GPM_CTF, {"Score Limit"}},
                        {GPM_CONQUEST, {"Ticket Ratio"}},
                        {GPM_TDM, {"Score Limit"}},
                        {GPM_COOP, {"Ticket Ratio", "Bot Skill", "CPU Given to AI"}},
                        {GPM_OBJECTIVEMODE, {}}};
  for (const Case& c : cases) {
    manager.reset();
    setup.settings.gamePlayMode = c.mode;
    std::set<std::string> keys = keysOf(answer().rules);
    for (const std::string& key : modeKeys) EXPECT_EQ(keys.count(key), c.present.count(key)) << c.mode << key;
    EXPECT_EQ(keys.size(), 27u + c.present.size()) << c.mode;
  }
}

TEST_F(Hosting, RulesValues) {
  setup.settings.gameTime = 0;
  setup.settings.numberOfRounds = -1;
  setup.settings.kickBack = 0.257f;
  setup.settings.soldierFriendlyFire = 80;
  game->spawnDelay = 4.9f;
  const DataStorage& rules = answer().rules;
  EXPECT_EQ(rules.getValue("Time Limit"), "unlimited");
  EXPECT_EQ(rules.getValue("Number Of Rounds"), "unlimited");
  EXPECT_EQ(rules.getValue("Kickback"), "25%");
  EXPECT_EQ(rules.getValue("Soldier Friendly Fire"), "80%");
  EXPECT_EQ(rules.getValue("Spawn Delay"), "4s");
  EXPECT_EQ(rules.getValue("Spawn Wave Time"), "20s");
  EXPECT_EQ(rules.getValue("Dedicated"), "no");
  EXPECT_EQ(rules.getValue("CPU"), "2400");
  EXPECT_EQ(std::string(rules.last->key), "Version");  // set first, so last in the list

  setup.settings.gameTime = 1800;
  setup.settings.numberOfRounds = 0;
  game->serverPassword = "secret";
  answer();
  EXPECT_EQ(rules.getValue("Time Limit"), "1800");
  EXPECT_EQ(rules.getValue("Number Of Rounds"), "0");
  EXPECT_EQ(rules.getValue("Password"), "1");
}

TEST_F(Hosting, AFullServerCountsOnlyHumans) {
  for (int i = 0; i < 16; ++i) add("Human" + std::to_string(i))->setPing(30 + i);
  add("Bot A", true);
  add("Bot B", true);
  game->serverPort = 14567;
  const ServerData& answers = answer();
  EXPECT_EQ(answers.info.getValue("numplayers"), "16");
  EXPECT_EQ(answers.info.getValue("maxplayers"), "16");
  EXPECT_EQ(answers.info.getValue("gamemode"), "closedplaying");
  EXPECT_EQ(answers.info.getValue("hostport"), "14567");
  EXPECT_EQ(answers.players.count, 16u * 6u);
  EXPECT_EQ(answers.players.getIndexedValue(15, "playername"), "Human15");
  EXPECT_EQ(answers.players.getIndexedValue(15, "ping"), "45");
  EXPECT_EQ(answers.players.getIndexedValue(16, "playername"), "");
  EXPECT_EQ(answers.teams.getIndexedValue(0, "teamname"), "axis");
  EXPECT_EQ(answers.teams.getIndexedValue(1, "teamname"), "allied");

  setup.settings.maxPlayers = 20;
  answer();
  EXPECT_EQ(answers.info.getValue("gamemode"), "openplaying");
}

TEST_F(Hosting, GameStatusNamesTheGameMode) {
  const std::pair<int32_t, const char*> cases[] = {
      {GSPlaying, "openplaying"}, {GSEndGame, "end"}, {GSPreGame, "pre"}, {GSPaused, "pause"}, {0, ""}, {5, ""}};
  for (auto [status, text] : cases) {
    game->status = status;
    EXPECT_EQ(answer().info.getValue("gamemode"), text) << status;
  }
}

TEST_F(Hosting, InfoValues) {
  setup.settings.serverName = "Alpha";
  setup.settings.dedicated = true;
  setup.settings.reservedSlots = 2;
  game->playMode = GPM_TDM;
  game->timeLimit = 0;
  setup.fps = 44.9f;
  const DataStorage& info = answer().info;
  EXPECT_EQ(info.getValue("hostname"), "Alpha");
  EXPECT_EQ(info.getValue("mapname"), "Gold Coast");
  EXPECT_EQ(info.getValue("gametype"), "tdm");
  EXPECT_EQ(info.getValue("dedicated"), "1");
  EXPECT_EQ(info.getValue("password"), "0");
  EXPECT_EQ(info.getValue("status"), "3");
  EXPECT_EQ(info.getValue("averageFPS"), "44");
  EXPECT_EQ(info.getValue("roundTime"), "-1");
  EXPECT_EQ(info.getValue("reservedslots"), "2");
  EXPECT_EQ(info.getValue("gameId"), "Kestal");
  EXPECT_EQ(info.getValue("version"), ks::Game::getVersionString());

  game->playMode = 9;
  tes2::test::LogCapture capture;
  answer();
  EXPECT_EQ(info.getValue("gametype"), "");
  EXPECT_EQ(info.getValue("tickets1"), "");
  ASSERT_EQ(capture.texts().size(), 1u);
  EXPECT_EQ(capture.texts()[0], "The game type is not defined and is not defult(=GPM_CQ).");

  const DataStorage& basic = manager->getHostMatchmaking()->answers.basic;
  EXPECT_EQ(basic.getValue("gamename"), "kestalgame2");
  EXPECT_EQ(basic.getValue("language"), "English");
}

TEST_F(Hosting, APlayerWhoLeftIsNoLongerReported) {
  add("Ann");
  add("Bob");
  ks::KsPlayer* cid = add("Cid");
  const DataStorage& storage = answer().players;
  EXPECT_EQ(storage.getIndexedValue(2, "playername"), "Cid");
  players->removePlayer(cid);
  answer();
  EXPECT_EQ(storage.count, 2u * 6u);
  for (const DataEntry* e = storage.first; e; e = e->next) EXPECT_STRNE(e->index, "2");
}

TEST_F(Hosting, NoGameOrNoServerAnswersNothing) {
  game->server = false;
  const ServerData& answers = answer();
  EXPECT_EQ(answers.info.count, 0u);
  EXPECT_EQ(answers.rules.count, 0u);
  EXPECT_EQ(answers.basic.count, 4u);
  g_game = nullptr;
  answer();
  manager->getHostMatchmaking()->answers.basic.clear();
  answer();
  EXPECT_EQ(answers.basic.count, 0u);
  EXPECT_EQ(answers.teams.count, 2u);
}

TEST(FrameRateClass, TakesTheBoundariesIntoTheHigherClass) {
  struct Case {
    bool display;
    float fps;
    const char* text;
  };
  const Case cases[] = {{false, 60, "1"}, {true, 14.9f, "1"}, {true, 15, "2"}, {true, 29.9f, "2"},
                        {true, 30, "3"},  {true, 50, "4"},    {true, 200, "4"}, {true, std::nanf(""), "1"}};
  for (const Case& c : cases) EXPECT_EQ(MatchmakingManager::frameRateClass(c.display, c.fps), c.text) << c.fps;
}

TEST(LocaleId, ComesFromLang) {
  const char* saved = std::getenv("LANG");
  std::string before = saved ? saved : "";
  const std::pair<const char*, int32_t> cases[] = {
      {"en_US.UTF-8", 1033}, {"de_DE.UTF-8", 1031}, {"fr_FR", 1036}, {"de_DE@euro", 1031}, {"C", 1033}, {"", 1033}};
  for (auto [lang, id] : cases) {
    ::setenv("LANG", lang, 1);
    EXPECT_EQ(defaultLocaleId(), id) << lang;
  }
  ::unsetenv("LANG");
  EXPECT_EQ(defaultLocaleId(), 1033);
  if (saved) ::setenv("LANG", before.c_str(), 1);
}

}  // namespace
}  // namespace orka::matchmaking::test
