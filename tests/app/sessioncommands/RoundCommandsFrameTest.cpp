// The pause and level commands on the application object: the pause the
// command arms is performed by the frame, and the game server's refusal to
// change to a level reaches the operator's console.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppHosts.h"
#include "app/Setup.h"
#include "engine/core/ConsoleDictionary.h"
#include "engine/io/OldConsole.h"
#include "engine/sound/VoiceManager.h"
#include "engine/world/IGame.h"
#include "game/module/GameConsoleObjects.h"
#include "game/server/GameServer.h"
#include "tests/common/StubGame.h"

namespace orka::ks {
namespace {

namespace world = tes2::world;
using Lines = std::vector<std::string>;

// A served game that keeps its status.
class ServedGame final : public tes2::test::StubGame {
 public:
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    return iid == world::IID_IGame || (server && iid == world::IID_IGameServer) ? this : nullptr;
  }
  int32_t getGameStatus() override { return status; }
  void setGameStatus(int32_t value) override { status = value; }

  bool server = true;
  int32_t status = world::GSPlaying;
};

class PauseMenu final : public IKsMenu {
 public:
  bool getFullscreenMap() override { return false; }
  void toggleFullscreenMap() override {}
  void toggleDebugMap() override {}
  void setPauseMessageShown(bool shown) override { messageShown = shown; }
  float getVolumePercent() override { return 70.0f; }
  bool messageShown = false;
};

// Every reading of the clock advances it by a tenth of a millisecond.
double g_now = 0.0;
double tickingClock() { return g_now += 0.0001; }

class RoundCommandsFrame : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!tes2::consoleDictionary().findCommand("admin", "toggleGamePause"))
      tes2::consoleDictionary().registerCommands(gameCommandList());
  }
  void SetUp() override {
    setup.frameClock = &tickingClock;
    setup.displayActive = false;
    setup.lockFps = 1000.0f;
    setup.menu = std::make_unique<PauseMenu>();
    world::g_game = &game;
    tes2::sound::voiceManager().registerSoundGroup("Default");
    tes2::sound::voiceManager().setSoundGroupVolume("Default", 0.5f);
    m_printedFrom = mainConsole().getOutputLines().size();
  }
  void TearDown() override { world::g_game = nullptr; }

  PauseMenu& menu() { return static_cast<PauseMenu&>(*setup.menu); }
  static float volume() { return *tes2::sound::voiceManager().getSoundGroupVolume("Default"); }
  static tes2::io::OldConsole& mainConsole() { return *tes2::io::getMainConsole(); }
  std::string script(const std::string& line) { return run(line, tes2::c_totalAccess); }
  std::string typed(const std::string& line) { return run(line, 1); }
  std::string run(const std::string& line, tes2::ConsoleAccess access) {
    std::string result;
    console.execute(line, result, access);
    return result;
  }
  Lines printed() {
    const auto& lines = mainConsole().getOutputLines();
    Lines out(lines.begin() + static_cast<long>(std::min(m_printedFrom, lines.size())), lines.end());
    m_printedFrom = lines.size();
    return out;
  }

  ServedGame game;
  ks::Setup setup;
  tes2::io::OldConsole console;
  size_t m_printedFrom = 0;
};

TEST_F(RoundCommandsFrame, PauseComesAtTheEndOfTheFrameAndALaterCallResumes) {
  EXPECT_EQ(script("game.toggleGamePause"), "");
  EXPECT_EQ(game.status, world::GSPlaying) << "only armed";
  EXPECT_FLOAT_EQ(volume(), 0.5f);

  ASSERT_TRUE(setup.frame());
  EXPECT_EQ(game.status, world::GSPaused);
  EXPECT_TRUE(menu().messageShown);
  EXPECT_FLOAT_EQ(volume(), 0.0f);
  ASSERT_TRUE(setup.frame());
  EXPECT_EQ(game.status, world::GSPaused) << "nothing left armed";

  // A remote administrator's twin, in a later frame: the status from before comes back.
  EXPECT_EQ(typed("admin.toggleGamePause"), "");
  EXPECT_EQ(game.status, world::GSPaused);
  ASSERT_TRUE(setup.frame());
  EXPECT_EQ(game.status, world::GSPlaying);
  EXPECT_FALSE(menu().messageShown);
  EXPECT_FLOAT_EQ(volume(), 0.7f);
}

TEST_F(RoundCommandsFrame, TwoInOneFrameToggleAtOnceAndPreGameWaits) {
  script("game.toggleGamePause");
  typed("admin.toggleGamePause");
  EXPECT_EQ(game.status, world::GSPaused);
  EXPECT_FALSE(setup.pauseTogglePending);
  ASSERT_TRUE(setup.frame());
  EXPECT_EQ(game.status, world::GSPaused);

  script("game.toggleGamePause");
  script("game.toggleGamePause");
  EXPECT_EQ(game.status, world::GSPlaying);

  game.status = world::GSPreGame;
  script("game.toggleGamePause");
  ASSERT_TRUE(setup.frame());
  ASSERT_TRUE(setup.frame());
  EXPECT_EQ(game.status, world::GSPreGame);
  EXPECT_TRUE(setup.pauseTogglePending) << "armed until the pre-game is over";
  game.status = world::GSPlaying;
  ASSERT_TRUE(setup.frame());
  EXPECT_EQ(game.status, world::GSPaused);
}

TEST_F(RoundCommandsFrame, NoPauseOnAClientAfterTheRoundOrWithoutAGame) {
  game.server = false;
  EXPECT_EQ(script("game.toggleGamePause"), "");
  game.server = true;
  game.status = world::GSEndGame;
  EXPECT_EQ(typed("admin.toggleGamePause"), "");
  world::g_game = nullptr;
  EXPECT_EQ(script("game.toggleGamePause"), "");
  EXPECT_FALSE(setup.pauseTogglePending);
  ASSERT_TRUE(setup.frame());
  EXPECT_EQ(game.status, world::GSEndGame);
}

TEST_F(RoundCommandsFrame, LevelCommandsOnAServerAndWhyALevelDidNotChange) {
  auto* server = new GameServer();
  server->init();
  world::g_game = server;
  // No level list holds it for the current mode.
  EXPECT_EQ(typed("admin.changeMap Nowhere"), "");
  EXPECT_EQ(printed(), Lines{"Error: This map does not support the current game type!"});
  EXPECT_EQ(server->getGameStatus(), world::GSPreGame) << "the round goes on";

  EXPECT_EQ(typed("admin.setNextLevel ../Settings"), "");
  EXPECT_EQ(printed(), Lines{"Error: Not a plain level name, the next level is unchanged!"});

  // Moving on along the map list ends the round.
  EXPECT_EQ(typed("admin.runNextLevel"), "");
  EXPECT_EQ(server->getGameStatus(), world::GSEndGame);
  world::g_game = nullptr;
  server->release();
}

}  // namespace
}  // namespace orka::ks
