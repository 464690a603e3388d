#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ContentCrcList.h"
#include "app/SettingsHosts.h"
#include "app/Setup.h"
#include "tests/app/SettingsFiles.h"

namespace orka::ks {
namespace {

class ContentChecksums : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(world.dir.ok()); }
  test::SettingsWorld world;
  ks::Setup setup;
};

TEST(ContentCrcList, TakesOnlyWellFormedLines) {
  ContentCrcLists lists;
  size_t taken = readContentCrcList(
      "GAME.ADDCONTENTCRC32 Kestal Harbour CQ 5\n"
      "game.addContentCrc32 Kestal Harbour CQ 6 extra\n"
      "game.addContentCrc32   Kestal\tHarbour  CQ 7\r\n"
      "rem game.addContentCrc32 Kestal Harbour CQ 8\n"
      "game.addContentCrc32 Kestal Harbour CQ -1\n"
      "game.addContentCrc32 Kestal Harbour CQ 4294967296\n"
      "game.addContentCrc32 Kestal Harbour CTF 4294967295\n"
      "game.addContentCrc32 Kestal Harbour CQ\n"
      "game.addContentCrc32 Other Harbour CQ 9",
      lists);
  EXPECT_EQ(taken, 4u);
  EXPECT_EQ(lists["Kestal_Harbour_CQ"], (std::vector<uint32_t>{5, 7}));
  EXPECT_EQ(lists["Kestal_Harbour_CTF"], (std::vector<uint32_t>{4294967295u}));
  EXPECT_EQ(lists["Other_Harbour_CQ"], (std::vector<uint32_t>{9}));
}

TEST_F(ContentChecksums, ListsOfEveryModPathAreKeyedByTheirLines) {
  world.dir.write("mods/Kestal/contentCrc32.con",
                  "game.addContentCrc32 Kestal Harbour CQ 11\n"
                  "GAME.ADDCONTENTCRC32 Kestal Harbour CQ 12\n"
                  "game.addContentCrc32 Kestal Harbour CQ 13 14\n"
                  "game.addContentCrc32 Kestal Harbour TDM 15\n");
  world.dir.write("mods/Extra/contentCrc32.con", "game.addContentCrc32 Kestal Harbour CQ 16\n");
  setup.modPaths = {"mods/Kestal/", "mods/Missing/", "mods/Extra/"};
  setup.loadContentCrcLists();

  setup.currentLevelName = "Harbour";
  setup.gamePlayMode = 2;
  EXPECT_EQ(setup.getContentCrcs(), (std::vector<uint32_t>{11, 12, 16}));
  setup.gamePlayMode = 3;
  EXPECT_EQ(setup.getContentCrcs(), (std::vector<uint32_t>{15}));
  setup.currentLevelName = "Elsewhere";
  EXPECT_TRUE(setup.getContentCrcs().empty());
}

TEST_F(ContentChecksums, ChecksumLineIsAppendedAndEndsTheRun) {
  world.dir.write("mods/Kestal/contentCrc32.con", "game.addContentCrc32 Kestal Harbour CQ 1\n");
  setup.currentLevelName = "Harbour";
  setup.gamePlayMode = 5;
  setup.writeContentCrcLine(4000000000u);
  EXPECT_EQ(world.read("mods/Kestal/contentCrc32.con"),
            "game.addContentCrc32 Kestal Harbour CQ 1\ngame.addContentCrc32 Kestal Harbour OBJECTIVEMODE 4000000000\n");
  EXPECT_TRUE(setup.quitRequested);
}

class Levels final : public ILevelList {
 public:
  bool findLevel(const std::string&, MenuLevel&) override { return false; }
  std::vector<MenuLevel> levels() override { return list; }
  std::vector<MenuLevel> list;
};

TEST_F(ContentChecksums, BatchHasOneLinePerLevelAndMode) {
  world.dir.write("mapListForCrcContent.bat", std::string(500, 'x'));
  Levels levels;
  levels.list = {{"Harbour", "Kestal", {"ctf", "conquest"}},
                 {"bad;rm -rf", "Kestal", {"ctf"}},
                 {"Bay", "Extra", {"tdm", "co op"}}};
  setup.levelList = &levels;
  setup.writeMapListForCrcContent();
  EXPECT_EQ(world.read("mapListForCrcContent.bat"),
            "Kestal +getContentCRC 1 +hostServer 1 +restart 1 +level Harbour +gamePlayMode ctf +game Kestal\n"
            "Kestal +getContentCRC 1 +hostServer 1 +restart 1 +level Harbour +gamePlayMode conquest +game Kestal\n"
            "Kestal +getContentCRC 1 +hostServer 1 +restart 1 +level Bay +gamePlayMode tdm +game Extra\n");
  EXPECT_TRUE(setup.quitRequested);
}

TEST_F(ContentChecksums, ServerGamePlayModeTakesTheCommandLineModeFirst) {
  struct Case {
    int32_t commandLine;
    int32_t given;
    int32_t stored;
  } cases[] = {{6, 5, 2}, {6, 1, 1}, {6, 4, 4}, {3, 1, 3}, {5, 1, 5}};
  for (const Case& c : cases) {
    setup.commandLineGamePlayMode = c.commandLine;
    setup.setServerGamePlayMode(c.given);
    EXPECT_EQ(setup.gamePlayMode, c.stored) << c.commandLine << " " << c.given;
    EXPECT_EQ(setup.serverSettings.gamePlayMode, c.stored) << c.commandLine << " " << c.given;
  }
}

}  // namespace
}  // namespace orka::ks
