// What the game session asks of the application object: the answers come
// from the program's own state, and a dedicated server's next level waits for
// the frame instead of ending the process.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ContentCrcList.h"
#include "app/Setup.h"
#include "engine/core/ConsoleDictionary.h"
#include "engine/effects/EffectServices.h"
#include "engine/io/OldConsole.h"
#include "game/module/GameConsoleObjects.h"

namespace orka::ks {
namespace {

TEST(SetupGameServices, AnswersComeFromTheProgramsState) {
  ks::Setup setup;
  IGameSetup& game = setup;
  EXPECT_FALSE(game.isMultiplayer());
  for (KsGameMode mode : {GMClient, GMServer, GMClientServer}) {
    setup.gameMode = mode;
    EXPECT_TRUE(game.isMultiplayer()) << mode;
  }
  setup.serverSettings.serverName = "Harbour Nights";
  setup.serverSettings.contentCheck = 2;
  setup.serverSettings.crossHairCenterPoint = false;
  setup.dedicated = true;
  EXPECT_EQ(game.getServerName(), "Harbour Nights");
  EXPECT_EQ(game.getContentCheckMode(), 2);
  EXPECT_FALSE(game.getServerCrossHairCenterPoint());
  EXPECT_TRUE(game.isDedicatedServer());
  EXPECT_EQ(game.getModIdText(), "Kestal");
  setup.getContentCRC = true;
  EXPECT_TRUE(game.isCollectingContentChecksums());

  // A client's map list from its server: a rejoin sends it again.
  setup.mapList.clear();
  for (const char* name : {"Harbour", "Harbour2", "Harbour"}) game.appendMap(name);
  EXPECT_EQ(setup.mapList, (std::vector<std::string>{"Harbour", "Harbour2"}));
}

TEST(SetupGameServices, AcceptedChecksumsAreTheCurrentLevelsAndModes) {
  ks::Setup setup;
  IGameSetup& game = setup;
  setup.currentLevelName = "Harbour";
  setup.gamePlayMode = 2;
  EXPECT_FALSE(game.usesAcceptedChecksums());
  EXPECT_TRUE(game.getAcceptedChecksums().empty());
  setup.contentCrcs[contentCrcKey("Kestal", "Harbour", "CQ")] = {7u, 9u};
  setup.contentCrcs[contentCrcKey("Kestal", "Harbour", "CTF")] = {3u};
  EXPECT_TRUE(game.usesAcceptedChecksums());
  EXPECT_EQ(game.getAcceptedChecksums(), (std::vector<uint32_t>{7u, 9u}));
}

TEST(SetupGameServices, ADedicatedServersNextLevelWaitsForTheFrameAndKeepsTheProcess) {
  ks::Setup setup;
  std::vector<int> exits;
  setup.session.exitProcess = [&](int code) { exits.push_back(code); };
  setup.dedicated = true;
  setup.gameMode = GMServer;
  static_cast<IGameSetup&>(setup).restartProgram("+reconnectPassword 1234 +reconnectSlots 3");
  EXPECT_TRUE(setup.nextLevelPending);
  EXPECT_EQ(setup.nextLevelOptions, "+reconnectPassword 1234 +reconnectSlots 3");
  EXPECT_TRUE(exits.empty());
}

TEST(SetupGameServices, TheConsolesIntensityScaleIsTheEmittersScale) {
  tes2::consoleDictionary().registerCommands(gameCommandList());
  {
    ks::Setup setup;
    tes2::io::OldConsole console;
    std::string result;
    console.execute("game.intensityScale 0.25", result, tes2::c_totalAccess);
    EXPECT_FLOAT_EQ(tes2::effects::intensityScale(), 0.25f);
    tes2::effects::intensityScale() = 1.0f;
  }
  tes2::consoleDictionary().unregisterCommands(gameCommandList());
}

}  // namespace
}  // namespace orka::ks
