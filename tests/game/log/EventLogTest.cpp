#include "game/log/EventLog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/io/IoClock.h"
#include "engine/io/IoGlobals.h"
#include "engine/iofile/FileManager.h"
#include "engine/iofile/Win32FileSystem.h"
#include "engine/world/Player.h"
#include "game/log/EventLogSources.h"
#include "tests/common/TempDir.h"
#include "tests/engine/input/LogCapture.h"
#include "tests/engine/world/WorldTestSupport.h"

namespace orka::ks {
namespace {

using tes2::Vec3;
using tes2::world::IObject;

double g_now = 0.0;
double testClock() { return g_now; }

class TestSetup final : public IEventLogSetup {
 public:
  ServerSettings settings;
  std::string modId = "Kestal";
  std::string modName = "Kestal";
  std::string level = "Harbour";
  const ServerSettings& getServerSettings() override { return settings; }
  std::string getModId() override { return modId; }
  std::string getActiveModName() override { return modName; }
  std::string getCurrentLevelName() override { return level; }
};

class TestScores final : public IRoundScores {
 public:
  int32_t getWinningTeam() override { return 2; }
  int32_t getVictoryType() override { return 3; }
  int32_t getTeamTickets(int32_t team) override { return team == 1 ? -5 : 117; }
};

// A game player: its round counts, a bot flag and the object it controls.
class TestPlayer final : public tes2::world::Player, public IPlayerRoundStats {
 public:
  TestPlayer(int32_t id, const std::string& name) {
    setId(id);
    setName(name);
  }
  PlayerRoundStats stats;
  bool bot = false;
  IObject* controlled = nullptr;
  PlayerRoundStats getRoundStats() override { return stats; }
  bool isBot() override { return bot; }
  IObject* getVehicle() override { return controlled; }
};

// A player of the engine alone: no round counts.
class PlainPlayer final : public tes2::world::Player {
 public:
  PlainPlayer(int32_t id, const std::string& name) {
    setId(id);
    setName(name);
  }
  bool isBot() override { return true; }
};

bool haveTool(const char* name) {
  return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// python3's zlib inflates the file into another; false when it cannot.
bool inflateWithPython(const std::string& from, const std::string& to) {
  const std::string command =
      "python3 -c 'import sys, zlib; sys.stdout.buffer.write(zlib.decompress(open(sys.argv[1], \"rb\").read()))' '" +
      from + "' > '" + to + "'";
  return std::system(command.c_str()) == 0;
}

class EventLogTest : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(dir.ok());
    fileSystem = new tes2::io::Win32FileSystem();
    manager = new tes2::io::FileManager();
    manager->setFileSystem(fileSystem);
    previousManager = tes2::io::g_fileManager;
    tes2::io::g_fileManager = manager;
    tes2::io::setSystemTimeSource(&testClock);
    g_now = 0.0;
  }
  void TearDown() override {
    tes2::io::setSystemTimeSource(nullptr);
    tes2::io::g_fileManager = previousManager;
    manager->release();
    fileSystem->release();
  }

  // The log's whole file after the log is destroyed.
  std::string runToFile(const std::string& name, bool compressed, void (EventLogTest::*script)(EventLog&)) {
    setup.settings.eventLogCompression = compressed;
    {
      EventLog log(&setup);
      EXPECT_TRUE(log.open(dir.at(name)));
      (this->*script)(log);
    }
    return test::readWholeFile(dir.at(name));
  }

  // Settings, a round of events whose player texts hold markup and control
  // bytes, the round statistics and an event between rounds.
  void scriptedRound(EventLog& log) {
    tes2::world::test::WorldEnvironment world;
    IObject* jeep = new tes2::world::Object();
    jeep->setPosition(Vec3(1.5f, -2.0f, 300.25f));
    auto* alice = new TestPlayer(3, "Al & <Bo>\x01\"x\"");
    alice->controlled = jeep;
    alice->stats = {1, 12, 4, 2, 1, 1, 3, 2, 1, 0};
    auto* bot = new PlainPlayer(255, "Bot\tOne");
    tes2::world::PlayerManager players;
    players.addPlayer(alice);
    players.addPlayer(bot);

    setup.settings.serverName = "Tom & Jerry's <Server>\x02";
    setup.settings.dedicated = true;
    setup.settings.gamePlayMode = 1;
    setup.settings.kickBack = 0.25f;
    setup.settings.kickBackOnSplash = 1.0f / 3.0f;
    setup.modId = "Kestal<&>";
    setup.modName = "Kes\x7ftal";
    setup.level = "Gulf\x1b<Isle>";

    g_now = 10.0;
    log.beginLog();
    g_now = 12.5;
    log.beginRound();
    g_now = 13.0 + 1.0 / 3.0;
    log.beginEvent("createPlayer", alice);
    log.writeStringParam("name", alice->getName());
    log.addIntParam("is_ai", 0);
    log.addIntParam("team", 1);
    log.endEvent();
    log.beginEvent("roundInit", nullptr);
    log.addIntParam("tickets_team1", 200);
    log.addIntParam("tickets_team2", -7);
    log.endEvent();
    g_now = 1234567.0;
    log.beginEvent("scoreEvent", bot);
    log.writeStringParam("score_type", "Kill");
    log.addIntParam("victim_id", 3);
    log.writeStringParam("weapon", "(none)");
    log.endEvent();
    log.beginEvent("destroyVehicle", alice);
    log.writeStringParam("vechicle", "jeep");
    log.addVec3Param("vechicle_pos", Vec3(-0.5f, 1e-7f, 123456789.0f));
    log.endEvent();
    g_now = 2000.125;
    log.writeRoundStats(&players, &scores);
    log.endRound();
    log.beginEvent("disconnectPlayer", alice);
    log.endEvent();
    log.endLog();

    players.removePlayer(alice);
    players.removePlayer(bot);
    alice->release();
    bot->release();
    jeep->destroy();
  }

  void nestedRounds(EventLog& log) {
    log.beginLog();
    g_now = 1.0;
    log.beginRound();
    g_now = 2.0;
    // A second round start closes the first.
    log.beginRound();
    EXPECT_TRUE(log.isRoundOpen());
    // endLog closes the open round itself; otherwise the destructor does.
    if (callEndLog) log.endLog();
  }
  bool callEndLog = false;

  test::TempDir dir{"orka-eventlog"};
  tes2::io::Win32FileSystem* fileSystem = nullptr;
  tes2::io::FileManager* manager = nullptr;
  tes2::io::IFileManager* previousManager = nullptr;
  TestSetup setup;
  TestScores scores;
};

TEST_F(EventLogTest, ScriptedRoundMatchesTheGoldenFileAndIsWellFormed) {
  const std::string plain = runToFile("round.xml", false, &EventLogTest::scriptedRound);
  // ORKA_WRITE_GOLDEN=1 remakes the golden file after a deliberate change.
  if (std::getenv("ORKA_WRITE_GOLDEN")) std::ofstream("ScriptedRound.xml", std::ios::binary) << plain;
  std::string golden;
  ASSERT_TRUE(test::readWholeFile("ScriptedRound.xml", golden));
  EXPECT_EQ(plain, golden);

  if (!haveTool("xmllint")) GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
  EXPECT_EQ(std::system(("xmllint --noout '" + dir.at("round.xml") + "'").c_str()), 0);
}

TEST_F(EventLogTest, CompressedLogInflatesToThePlainBytes) {
  const std::string plain = runToFile("round.xml", false, &EventLogTest::scriptedRound);
  const std::string packed = runToFile("round.zxml", true, &EventLogTest::scriptedRound);
  ASSERT_GE(packed.size(), 6u);
  // zlib header of the best compression level.
  EXPECT_EQ(static_cast<unsigned char>(packed[0]), 0x78);
  EXPECT_EQ(static_cast<unsigned char>(packed[1]), 0xda);
  EXPECT_LT(packed.size(), plain.size());

  if (!haveTool("python3")) GTEST_SKIP() << "python3 is not installed";
  ASSERT_TRUE(inflateWithPython(dir.at("round.zxml"), dir.at("inflated.xml")));
  EXPECT_EQ(test::readWholeFile(dir.at("inflated.xml")), plain);
}

TEST_F(EventLogTest, OpenRoundsAndTheLogAreClosedInOrder) {
  for (bool compressed : {false, true}) {
    SCOPED_TRACE(compressed);
    callEndLog = compressed;
    const std::string name = compressed ? "nest.zxml" : "nest.xml";
    std::string text = runToFile(name, compressed, &EventLogTest::nestedRounds);
    if (compressed) {
      if (!haveTool("python3")) GTEST_SKIP() << "python3 is not installed";
      ASSERT_TRUE(inflateWithPython(dir.at(name), dir.at("nest.out")));
      text = test::readWholeFile(dir.at("nest.out"));
    }
    // Only the tag lines: the server blocks between them are the golden test's business.
    std::vector<std::string> tags;
    size_t at = 0;
    while (at < text.size()) {
      size_t end = text.find('\n', at);
      std::string line = text.substr(at, end - at);
      if (line.rfind("<ks:round", 0) == 0 || line.rfind("</ks:round", 0) == 0 || line.rfind("</ks:log", 0) == 0)
        tags.push_back(line);
      at = end + 1;
    }
    EXPECT_EQ(tags, (std::vector<std::string>{"<ks:round timestamp=\"1\">", "</ks:round>",
                                              "<ks:round timestamp=\"2\">", "</ks:round>", "</ks:log>"}));
  }
}

TEST_F(EventLogTest, GameModesOutsideOneToFiveAreUnknown) {
  const std::pair<int32_t, const char*> cases[] = {{0, "unknown"},  {1, "GPM_CTF"},  {2, "GPM_CQ"},
                                                   {3, "GPM_TDM"},  {4, "GPM_COOP"}, {5, "GPM_OBJECTIVEMODE"},
                                                   {6, "unknown"},  {9, "unknown"},  {-1, "unknown"}};
  for (const auto& [mode, name] : cases) {
    SCOPED_TRACE(mode);
    setup.settings.gamePlayMode = mode;
    const std::string file = "mode" + std::to_string(mode + 1) + ".xml";
    {
      EventLog log(&setup);
      ASSERT_TRUE(log.open(dir.at(file)));
      log.beginRound();
    }
    EXPECT_NE(test::readWholeFile(dir.at(file)).find(std::string("<ks:setting name=\"game mode\">") + name +
                                                     "</ks:setting>\n"),
              std::string::npos);
  }
}

TEST(EventLogNames, ScoreTypes) {
  const std::pair<int32_t, const char*> cases[] = {{0, "FlagCapture"}, {2, "Defence"},    {5, "DeathNoMsg"},
                                                   {7, "Spawned"},     {9, "ObjectiveTK"}, {10, "(unknown)"},
                                                   {-1, "(unknown)"}};
  for (const auto& [type, name] : cases) EXPECT_STREQ(eventLogScoreTypeName(type), name) << type;
}

TEST_F(EventLogTest, TextsAreEscapedAndControlBytesReplaced) {
  const std::pair<std::string, std::string> cases[] = {
      {"a&b<c>d", "a&amp;b&lt;c&gt;d"},
      {"say \"hi\" 'there'", "say \"hi\" 'there'"},
      {std::string("x\0y\x01\x1f\x7f", 6), "x?y???"},
      {"tab\tlf\ncr\r", "tab\tlf\ncr\r"},
      {"caf\xe9", "caf\xe9"},
  };
  {
    EventLog log(&setup);
    ASSERT_TRUE(log.open(dir.at("esc.xml")));
    for (const auto& [value, expected] : cases) log.writeStringParam("v", value);
  }
  std::string expected;
  for (const auto& [value, escaped] : cases)
    expected += "    <ks:param type=\"string\" name=\"v\">" + escaped + "</ks:param>\n";
  EXPECT_EQ(test::readWholeFile(dir.at("esc.xml")), expected);
}

TEST_F(EventLogTest, RoundStatisticsWithoutPlayersHoldOnlyTheTeamLines) {
  tes2::world::PlayerManager players;
  g_now = 7.5;
  {
    EventLog log(&setup);
    ASSERT_TRUE(log.open(dir.at("stats.xml")));
    log.writeRoundStats(&players, &scores);
  }
  EXPECT_EQ(test::readWholeFile(dir.at("stats.xml")),
            "<ks:roundstats timestamp=\"7.5\">\n"
            "  <ks:winningteam>2</ks:winningteam>\n"
            "  <ks:victorytype>3</ks:victorytype>\n"
            "  <ks:teamtickets team=\"1\">-5</ks:teamtickets>\n"
            "  <ks:teamtickets team=\"2\">117</ks:teamtickets>\n"
            "</ks:roundstats>\n");
}

TEST_F(EventLogTest, WithoutAFileNothingIsWrittenAndNoFlagMoves) {
  EventLog log(&setup);
  log.beginLog();
  log.beginRound();
  log.beginEvent("setTeam", nullptr);
  log.addIntParam("team", 1);
  EXPECT_FALSE(log.isLogOpen());
  EXPECT_FALSE(log.isRoundOpen());

  // Below a plain file no stream can be had.
  dir.write("plain", "");
  EXPECT_FALSE(log.open(dir.at("plain/ev.xml")));
  ASSERT_TRUE(log.open(dir.at("once.xml")));
  EXPECT_FALSE(log.open(dir.at("twice.xml")));
  log.close();
  EXPECT_FALSE(log.isOpen());
  EXPECT_EQ(test::readWholeFile(dir.at("once.xml")), "");
}

TEST_F(EventLogTest, StartingAndStoppingTheProcessLog) {
  std::tm morning{};
  morning.tm_year = 2027 - 1900;
  morning.tm_mon = 1;
  morning.tm_mday = 3;
  morning.tm_hour = 9;
  morning.tm_min = 5;
  EXPECT_EQ(eventLogFileName("Mods/Kestal/", 14567, morning, false), "Mods/Kestal/Logs/ev_14567-20270203_0905.xml");
  EXPECT_EQ(eventLogFileName("", 80, morning, true), "Logs/ev_80-20270203_0905.zxml");

  // Logging off: no log.
  EXPECT_EQ(startEventLog(&setup, dir.str() + "/", morning), nullptr);

  setup.settings.eventLogging = true;
  setup.settings.serverPort = 23000;
  dir.write("Logs", "");
  {
    tes2::test::LogCapture capture;
    EXPECT_EQ(startEventLog(&setup, dir.str() + "/", morning), nullptr);
    const std::string path = dir.str() + "/Logs/ev_23000-20270203_0905.xml";
    ASSERT_EQ(capture.messages().size(), 1u);
    EXPECT_EQ(capture.messages()[0].level, tes2::DTLog);
    EXPECT_EQ(capture.messages()[0].message, "Couldn't open event log " + path);
  }

  std::filesystem::remove(dir.at("Logs"));
  EventLog* log = startEventLog(&setup, dir.str() + "/", morning);
  ASSERT_NE(log, nullptr);
  EXPECT_TRUE(log->isLogOpen());
  stopEventLog(log);
  EXPECT_EQ(log, nullptr);
  const std::string empty =
      std::string("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n<ks:log version=\"1.0\" xmlns:ks=\"") +
      c_eventLogNamespace + "\">\n</ks:log>\n";
  EXPECT_EQ(test::readWholeFile(dir.at("Logs/ev_23000-20270203_0905.xml")), empty);

  // A second and a third level begun in the same minute keep the logs before
  // theirs: each takes the next number.
  dir.write("Logs/ev_23000-20270203_0905.xml", "the first level's");
  for (const char* name : {"Logs/ev_23000-20270203_0905_2.xml", "Logs/ev_23000-20270203_0905_3.xml"}) {
    EventLog* later = startEventLog(&setup, dir.str() + "/", morning);
    ASSERT_NE(later, nullptr);
    stopEventLog(later);
    EXPECT_EQ(test::readWholeFile(dir.at(name)), empty) << name;
  }
  EXPECT_EQ(test::readWholeFile(dir.at("Logs/ev_23000-20270203_0905.xml")), "the first level's");
}

}  // namespace
}  // namespace orka::ks
