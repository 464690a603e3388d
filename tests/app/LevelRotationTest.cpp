#include <gtest/gtest.h>

#include <strings.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/SettingsHosts.h"
#include "app/Setup.h"
#include "engine/iofile/FlatArchiveWriter.h"
#include "engine/world/IGame.h"
#include "tests/common/StubGame.h"
#include "engine/world/IGameServer.h"
#include "tests/app/SettingsFiles.h"

namespace orka::ks {
namespace {

using tes2::world::IGame;
using tes2::world::IGameServer;

class FakeServer final : public IGameServer {
 public:
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  tes2::IBase* queryInterface(tes2::InterfaceId) override { return this; }
  bool getBannedAddresses(std::vector<std::string>& out) override {
    out = bans;
    return answers;
  }
  void endRound() override { ++roundsEnded; }
  bool applyDamage(tes2::world::IObject*, float, int32_t, int32_t, int32_t, const tes2::Vec3&, int32_t, bool,
                   bool) override {
    return false;
  }
  void reportObjectDestroyed(tes2::world::IObject*, uint32_t, int32_t, int32_t, int32_t, const tes2::Vec3&, int32_t,
                             int32_t, int32_t) override {}

  std::vector<std::string> bans;
  bool answers = true;
  int roundsEnded = 0;
};

class FakeGame final : public orka::tes2::test::StubGame {
 public:
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    return iid == tes2::world::IID_IGameServer ? static_cast<tes2::IBase*>(&server) : nullptr;
  }
  int32_t getGamePlayMode() override { return mode; }

  FakeServer server;
  int32_t mode = tes2::world::GPM_CONQUEST;
};

class FakeLevels final : public ILevelList {
 public:
  bool findLevel(const std::string& name, MenuLevel& entry) override {
    for (const MenuLevel& level : list)
      if (level.name.size() == name.size() && strcasecmp(level.name.c_str(), name.c_str()) == 0) {
        entry = level;
        return true;
      }
    return false;
  }
  std::vector<MenuLevel> levels() override { return list; }
  std::vector<MenuLevel> list;
};

class LevelRotation : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(world.dir.ok());
    tes2::world::g_game = &game;
    setup.levelList = &levels;
  }
  void TearDown() override { tes2::world::g_game = nullptr; }
  std::string mapListFile() const { return world.read("mods/Kestal/Settings/maplist.con"); }
  // A level archive made by the archive writer, as the build makes them.
  void addLevelArchive(const std::string& modRoot, const std::string& level) {
    ASSERT_TRUE(tes2::io::writeFlatArchive(world.dir.at(modRoot + "/Archives/Kestal/Levels/" + level + ".tsa"),
                                           {{"kestal/levels/" + level + "/init.con", "rem level\n"}}, false));
  }

  test::SettingsWorld world;
  ks::Setup setup;
  FakeGame game;
  FakeLevels levels;
};

TEST_F(LevelRotation, NextLevelNameFollowsTheFirstEqualEntry) {
  struct Case {
    std::vector<std::string> list;
    std::string current;
    std::string wrapped;
    std::string unwrapped;
  } cases[] = {
      {{"A", "B", "C"}, "C", "A", ""},
      {{"A", "B", "C"}, "A", "B", "B"},
      {{"A", "B", "A", "C"}, "A", "B", "B"},
      {{"A", "B"}, "Z", "A", ""},
      {{"A", "B"}, "a", "A", ""},
      {{}, "A", "", ""},
  };
  for (const Case& c : cases) {
    setup.mapList = c.list;
    setup.currentLevelName = c.current;
    EXPECT_EQ(setup.getNextLevelName(true), c.wrapped) << c.current;
    EXPECT_EQ(setup.getNextLevelName(false), c.unwrapped) << c.current;
  }
}

TEST_F(LevelRotation, MapListFileNamesTheNextLevel) {
  setup.saveMapList("");
  EXPECT_EQ(mapListFile(), "game.setCurrentLevel \n");

  setup.mapList = {"A", "B", "A"};
  setup.currentLevelName = "B";
  setup.saveMapList("");
  EXPECT_EQ(mapListFile(), "game.addLevel A\ngame.addLevel B\ngame.addLevel A\ngame.setCurrentLevel A\n");
  setup.saveMapList("X");
  EXPECT_EQ(mapListFile(), "game.addLevel A\ngame.addLevel B\ngame.addLevel A\ngame.setCurrentLevel X\n");
  EXPECT_EQ(setup.currentLevelName, "B");
}

TEST_F(LevelRotation, CurrentLevelSetsThePathAndAForcedLevelWins) {
  setup.setCurrentLevel("Harbour");
  EXPECT_EQ(setup.currentLevelName, "Harbour");
  EXPECT_EQ(setup.gameLevelPath, "kestal/levels/Harbour/");
  setup.commandLineLevel = "Forced";
  setup.setCurrentLevel("Other");
  EXPECT_EQ(setup.currentLevelName, "Forced");
  EXPECT_EQ(setup.gameLevelPath, "kestal/levels/Forced/");
}

TEST_F(LevelRotation, LevelNamesThatAreNoPlainNameAreRefused) {
  setup.modPaths = {"mods/Kestal/"};
  addLevelArchive("mods/Kestal", "X");
  world.dir.write("mods/Kestal/Settings/maplist.con", "game.setCurrentLevel X\n");
  setup.setCurrentLevel("Harbour");
  for (const char* name : {"../X", "..", "a/b", "a\\b", "two words", "q\"uote", "line\nfeed"}) {
    EXPECT_FALSE(setup.setNextLevel(name)) << name;
    EXPECT_FALSE(setup.runLevel(name)) << name;
    setup.setCurrentLevel(name);
    EXPECT_EQ(setup.currentLevelName, "Harbour") << name;
  }
  EXPECT_EQ(mapListFile(), "game.setCurrentLevel X\n");
  EXPECT_EQ(game.server.roundsEnded, 0);
}

TEST_F(LevelRotation, NextLevelNeedsItsArchiveInAnyModPath) {
  setup.modPaths = {"mods/First/", "mods/Kestal/"};
  setup.mapList = {"A"};
  addLevelArchive("mods/Kestal", "X");
  EXPECT_FALSE(setup.setNextLevel("Missing"));
  EXPECT_EQ(mapListFile(), "");
  EXPECT_TRUE(setup.setNextLevel("X"));
  EXPECT_EQ(mapListFile(), "game.addLevel A\ngame.setCurrentLevel X\n");
}

TEST_F(LevelRotation, RunLevelChecksTheCatalogueAndEndsTheRound) {
  setup.modPaths = {"mods/Kestal/"};
  addLevelArchive("mods/Kestal", "Harbour");
  levels.list = {{"Harbour", "Kestal", {"ctf", "Conquest"}}};
  world.dir.write("mods/Kestal/Settings/maplist.con", "before\n");

  game.mode = tes2::world::GPM_TDM;
  EXPECT_FALSE(setup.runLevel("Harbour"));
  game.mode = tes2::world::GPM_CONQUEST;
  EXPECT_FALSE(setup.runLevel("Unknown"));
  EXPECT_EQ(mapListFile(), "before\n");
  EXPECT_EQ(game.server.roundsEnded, 0);

  // The game server asks through the game's face of the application.
  IGameSetup& asked = setup;
  EXPECT_TRUE(asked.runLevel("harbour"));
  EXPECT_EQ(mapListFile(), "game.setCurrentLevel harbour\n");
  EXPECT_EQ(game.server.roundsEnded, 1);

  tes2::world::g_game = nullptr;
  EXPECT_FALSE(setup.runLevel("Harbour"));
}

TEST_F(LevelRotation, RestartAndNextLevelEndTheRound) {
  setup.modPaths = {"mods/Kestal/"};
  addLevelArchive("mods/Kestal", "Harbour");
  setup.mapList = {"Harbour", "B"};
  setup.setCurrentLevel("Harbour");
  setup.restartServer();
  EXPECT_EQ(mapListFile(), "game.addLevel Harbour\ngame.addLevel B\ngame.setCurrentLevel Harbour\n");
  EXPECT_EQ(game.server.roundsEnded, 1);
  setup.runNextLevel();
  EXPECT_EQ(game.server.roundsEnded, 2);
  EXPECT_EQ(mapListFile(), "game.addLevel Harbour\ngame.addLevel B\ngame.setCurrentLevel Harbour\n");
}

TEST_F(LevelRotation, BanListHoldsTheServersBansInOrder) {
  const std::string path = "mods/Kestal/Settings/banlist.con";
  game.server.bans = {"10.0.0.1:0", "host-name.example", "192.168.1.7:14567"};
  setup.saveBanList();
  EXPECT_EQ(world.read(path),
            "admin.addAddressToBanList 10.0.0.1:0\nadmin.addAddressToBanList host-name.example\n"
            "admin.addAddressToBanList 192.168.1.7:14567\n");

  game.server.bans = {"1.2.3.4\ngame.quit", "5.6.7.8"};
  setup.saveBanList();
  EXPECT_EQ(world.read(path), "admin.addAddressToBanList 5.6.7.8\n");

  game.server.answers = false;
  setup.saveBanList();
  EXPECT_EQ(world.read(path), "admin.addAddressToBanList 5.6.7.8\n");

  game.server.answers = true;
  game.server.bans.clear();
  setup.saveBanList();
  EXPECT_TRUE(std::filesystem::exists(world.dir.at(path)));
  EXPECT_EQ(world.read(path), "");
}

}  // namespace
}  // namespace orka::ks
