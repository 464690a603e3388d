// The game layer's command frame through a console: test commands under the
// game's own console objects, typed, run from loose scripts and from a script
// inside a mounted flat archive, before and after the module's shutdown.
#include <gtest/gtest.h>

#include "engine/core/ConsoleDictionary.h"
#include "engine/io/IoGlobals.h"
#include "engine/io/OldConsole.h"
#include "engine/iofile/FileManager.h"
#include "engine/iofile/FlatArchiveWriter.h"
#include "engine/world/IGame.h"
#include "engine/world/Player.h"
#include "game/module/GameAvailability.h"
#include "game/module/GameConsoleObjects.h"
#include "game/module/GameModule.h"
#include "tests/engine/iofile/IoFileTestSupport.h"
#include "tests/game/module/StubGame.h"

namespace orka::ks {
namespace {

using tes2::CKMethod;
using tes2::ConsoleFunction;

std::string s_said;
uint8_t s_letter = 0;
tes2::Vec3 s_offset;
bool s_flag = false;
int32_t s_x = 0;
int s_fullRuns = 0;
int s_archiveRuns = 0;

GameConsoleObject s_gameEndUser(GameConsoleObjectId::GameEndUser);
GameCommand s_testSay("testSay", CKMethod, "void", {"std::string"}, 1, 1,
                      [](ConsoleFunction& call) { s_said = call.argText(0); });
tes2::ConsoleVariableProperty s_testLetter(gameCommandList(), "testLetter", &s_letter, tes2::CKProperty, true);
GameCommand s_testOffset(
    "testOffset", "orka::tes2::Vec3", [](ConsoleFunction& call) { call.setResultVec3(s_offset); },
    [](ConsoleFunction& call) { s_offset = call.argVec3(0); });
tes2::ConsoleVariableProperty s_testFlag(gameCommandList(), "testFlag", &s_flag, tes2::CKProperty, true);
GameCommand s_x_("x", "int", [](ConsoleFunction& call) { call.setResultInt(s_x); },
                 [](ConsoleFunction& call) { s_x = call.argInt(0); });
GameCommand s_getTestIp("getTestIp", CKMethod, "std::string", {}, 0, 0,
                    [](ConsoleFunction& call) { call.setResultText("127.0.0.1"); });
GameCommand s_testPair("testPair", CKMethod, "int", {"int", "int"}, 2, 2,
                       [](ConsoleFunction& call) { call.setResultInt(call.argInt(0) + call.argInt(1)); });
GameCommand s_testServerOnly("testServerOnly", CKMethod, "std::string", {}, 0, 0,
                             [](ConsoleFunction& call) { call.setResultText("server"); }, &serverGameExists);

GameConsoleObject s_gameArchive(GameConsoleObjectId::GameArchive);
GameCommand s_testArchiveOnly("testArchiveOnly", CKMethod, "void", {}, 0, 0,
                              [](ConsoleFunction&) { ++s_archiveRuns; });

GameConsoleObject s_gameFull(GameConsoleObjectId::GameFull);
GameCommand s_testFullOnly("testFullOnly", CKMethod, "void", {}, 0, 0, [](ConsoleFunction&) { ++s_fullRuns; });

// A game root that answers the interfaces it is given.
class AnsweringGame : public test::StubGame {
 public:
  explicit AnsweringGame(tes2::InterfaceId extra) : m_extra(extra) {}
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    return iid == tes2::world::IID_IGame || iid == m_extra ? this : nullptr;
  }

 private:
  tes2::InterfaceId m_extra;
};

class GameConsoleFrameTest : public tes2::io::test::FileManagerFolderTest {
 protected:
  static void SetUpTestSuite() {
    tes2::world::g_playerManager = new tes2::world::PlayerManager();
    s_module = static_cast<GameModule*>(createGameModule());
    ASSERT_TRUE(s_module->init());
  }
  static void TearDownTestSuite() {
    s_module->release();
    tes2::world::g_playerManager->release();
    tes2::world::g_playerManager = nullptr;
  }
  void SetUp() override {
    FileManagerFolderTest::SetUp();
    tes2::io::g_fileManager = m_manager;
  }
  void TearDown() override {
    tes2::io::g_fileManager = nullptr;
    tes2::world::g_game = nullptr;
    FileManagerFolderTest::TearDown();
  }
  std::string typed(const std::string& line) {
    std::string result;
    console.execute(line, result, tes2::c_endUserAccess);
    return result;
  }
  std::string transcript() const {
    std::string out;
    for (const std::string& line : console.getOutputLines()) out += line + "\n";
    return out;
  }

  static GameModule* s_module;
  tes2::io::OldConsole console;
};

GameModule* GameConsoleFrameTest::s_module = nullptr;

TEST_F(GameConsoleFrameTest, TypedStatementsReachTheGameCommands) {
  const struct {
    const char* line;
    const char* answer;
  } cases[] = {
      {"GAME.TESTSAY hi", ""},
      {"game.testLetter 7", ""},
      {"game.testLetter", "7"},
      {"game.testOffset 0.5/0.25/2", ""},
      {"game.testOffset", "0.5/0.25/2"},
      {"game.testFlag 1", ""},
      {"game.testFlag true", ""},  // not read: the last value read stays
      {"game.testFlag", "1"},
      {"game.testFlag 0", ""},
      {"game.testFlag true", ""},
      {"game.testFlag", "0"},
      {"game.setX 3", ""},
      {"game.getX", "3"},
      {"game.setX", "3"},  // without an argument the prefix only finds the property
      {"game.x 4", ""},
      {"game.x", "4"},
      {"game.getTestIp", "127.0.0.1"},
      {"game.TestIp", "Unknown object or method!"},  // a method has no prefix-less name
      {"game.x 1 2", "Properties only takes one argument!"},
      {"game.testPair 1", "Too few arguments, the min no of arguments is 2!"},
      {"game.testPair 1 2", "3"},
      {"game.testFullOnly", "Unauthorised method!"},
      {"game.testArchiveOnly", "Unauthorised method!"},
      {"game.testServerOnly", "Unknown object or method!"},
  };
  for (const auto& c : cases) EXPECT_EQ(typed(c.line), c.answer) << c.line;
  EXPECT_EQ(s_said, "hi");
  EXPECT_EQ(s_letter, 55);
  EXPECT_EQ(s_x, 4);
  EXPECT_EQ(s_fullRuns, 0);
  EXPECT_EQ(s_archiveRuns, 0);
}

TEST_F(GameConsoleFrameTest, CommandsRecordTheirObjectAccessAndKind) {
  tes2::ConsoleCommand* say = tes2::consoleDictionary().findCommand("game", "testSay");
  ASSERT_EQ(say, &s_testSay);
  EXPECT_STREQ(say->getObjectName(), "game");
  EXPECT_EQ(say->getAccess(), 1u);
  EXPECT_TRUE(say->isDynamic());
  EXPECT_STREQ(say->getArgumentType(0), "std::string");
  EXPECT_EQ(s_testArchiveOnly.getAccess(), 4u);
  EXPECT_EQ(s_testFullOnly.getAccess(), 2u);
  EXPECT_EQ(s_testOffset.getKind(), tes2::CKProperty);
}

TEST_F(GameConsoleFrameTest, ScriptsRunFullAndArchiveOnlyCommands) {
  ASSERT_TRUE(tes2::io::writeFlatArchive(path("Archives/scripts.tsa"),
                                        {{"scripts/packed.con", "game.testArchiveOnly\ngame.testFullOnly\n"}},
                                        true));
  ASSERT_TRUE(m_manager->mountArchive(path("Archives"), "scripts.tsa"));
  writeDiskFile("loose/packed.con", "game.testArchiveOnly\ngame.testFullOnly\n");
  s_fullRuns = s_archiveRuns = 0;

  std::string output;
  ASSERT_TRUE(console.run("scripts/packed", {}, output));
  EXPECT_EQ(s_archiveRuns, 1);
  EXPECT_EQ(s_fullRuns, 1);
  EXPECT_EQ(transcript(), "");

  ASSERT_TRUE(console.run(path("loose/packed"), {}, output));
  EXPECT_EQ(s_archiveRuns, 1);
  EXPECT_EQ(s_fullRuns, 2);
  EXPECT_NE(transcript().find("Unauthorised method!"), std::string::npos) << transcript();
}

TEST_F(GameConsoleFrameTest, ServerCommandsAppearWithAServerGame) {
  AnsweringGame client(tes2::world::IID_IGameClient);
  tes2::world::g_game = &client;
  EXPECT_EQ(typed("game.testServerOnly"), "Unknown object or method!");
  AnsweringGame server(tes2::world::IID_IGameServer);
  tes2::world::g_game = &server;
  EXPECT_EQ(typed("game.testServerOnly"), "server");
  tes2::world::g_game = nullptr;
  EXPECT_EQ(typed("game.testServerOnly"), "Unknown object or method!");
}

TEST_F(GameConsoleFrameTest, CommandsStillAnswerAfterShutdown) {
  ASSERT_TRUE(s_module->shutdown());
  EXPECT_EQ(typed("game.testPair 2 5"), "7");
  EXPECT_EQ(typed("game.testSay after"), "");
  EXPECT_EQ(s_said, "after");
}

}  // namespace
}  // namespace orka::ks
