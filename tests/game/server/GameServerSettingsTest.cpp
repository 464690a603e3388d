// The server's tables and the settings it limits.
#include <gtest/gtest.h>

#include <functional>

#include "game/server/GameServer.h"

namespace orka::ks::test {
namespace {

using namespace tes2;
using namespace tes2::world;

TEST(GameServerSettings, AnswersItsInterfaces) {
  auto* server = new GameServer();
  IGameServer* table = static_cast<IGameServer*>(server->queryInterface(IID_IGameServer));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(server->queryInterface(IID_INetworkGame), table);
  EXPECT_EQ(server->queryInterface(IID_IGame), static_cast<IGame*>(server));
  EXPECT_EQ(server->queryInterface(IID_IBase), static_cast<IGame*>(server));
  EXPECT_EQ(server->queryInterface(IID_IGameClient), nullptr);
  EXPECT_EQ(table->queryInterface(IID_IGame), static_cast<IGame*>(server));
  EXPECT_EQ(table->addRef(), 2u);
  EXPECT_EQ(server->release(), 1u);
  table->release();
}

TEST(GameServerSettings, StartsWithTheServerDefaults) {
  auto* server = new GameServer();
  server->init();
  EXPECT_EQ(server->getServerPort(), 14567);
  EXPECT_EQ(server->getConnectionType(), net::CTLanT1);
  EXPECT_EQ(server->getMaxAllowedConnectionType(), net::CTLanT1);
  EXPECT_EQ(server->getGameStatus(), GSPreGame);
  EXPECT_EQ(server->getMaxNrOfPlayers(), 16);
  EXPECT_FLOAT_EQ(server->getSoldierFFRatio(), 0.3f);
  EXPECT_FLOAT_EQ(server->getVehicleFFRatio(), 0.8f);
  EXPECT_FLOAT_EQ(server->getSpawnDelay(), 3.0f);
  EXPECT_FLOAT_EQ(server->getSpawnWaveTime(), 5.0f);
  EXPECT_FLOAT_EQ(server->getTimeToNextWave(), 20.0f);
  EXPECT_FLOAT_EQ(server->getTimeBeforeRestartMap(), 10.0f);
  EXPECT_EQ(server->getMaterialToGiveDamage(), 7);
  EXPECT_EQ(server->getDesertionTime(), 10);
  EXPECT_EQ(server->getNetworkTime(), 0u);
  EXPECT_FLOAT_EQ(server->getPacketDropRatio(), 0.0f);
  EXPECT_EQ(server->getServerAddressText(), "");
  net::ConnectionStatistics stats;
  EXPECT_FALSE(server->getConnectionStats(0, stats));
  EXPECT_FALSE(server->isSimulationRunning());
  server->release();
}

struct Limited {
  const char* name;
  std::function<void(GameServer&)> set;
  std::function<float(GameServer&)> get;
  float expected;
};

TEST(GameServerSettings, LimitsWhatItStores) {
  const Limited cases[] = {
      {"restart 45", [](GameServer& s) { s.setTimeBeforeRestartMap(45); }, &GameServer::getTimeBeforeRestartMap, 30},
      {"restart 0.5", [](GameServer& s) { s.setTimeBeforeRestartMap(0.5f); }, &GameServer::getTimeBeforeRestartMap,
       1},
      {"restart 12", [](GameServer& s) { s.setTimeBeforeRestartMap(12); }, &GameServer::getTimeBeforeRestartMap, 12},
      {"soldier ff -0.2", [](GameServer& s) { s.setSoldierFFRatio(-0.2f); }, &GameServer::getSoldierFFRatio, 0},
      {"vehicle ff 1.5", [](GameServer& s) { s.setVehicleFFRatio(1.5f); }, &GameServer::getVehicleFFRatio, 1},
      {"soldier splash 0.25", [](GameServer& s) { s.setSoldierFFRatioOnSplash(0.25f); },
       &GameServer::getSoldierFFRatioOnSplash, 0.25f},
      {"vehicle splash -3", [](GameServer& s) { s.setVehicleFFRatioOnSplash(-3); },
       &GameServer::getVehicleFFRatioOnSplash, 0},
      {"tk to kick -2", [](GameServer& s) { s.setNrOfTKToKick(-2); }, &GameServer::getNrOfTKToKick, 0},
      {"assault 2", [](GameServer& s) { s.setAssaultTeam(2); }, [](GameServer& s) { return float(s.getAssaultTeam()); },
       2},
      {"assault 3", [](GameServer& s) { s.setAssaultTeam(3); }, [](GameServer& s) { return float(s.getAssaultTeam()); },
       0},
      {"rounds 4", [](GameServer& s) { s.setNrOfRounds(4); }, [](GameServer& s) { return float(s.getNrOfRounds()); },
       4},
      {"wave time 7", [](GameServer& s) { s.setSpawnWaveTime(7); }, &GameServer::getSpawnWaveTime, 7},
      {"players factor 0.5", [](GameServer& s) { s.setMaxPlayersFactor(0.55f); },
       [](GameServer& s) { return float(s.getMaxNrOfPlayers()); }, 8},
      {"start delay", [](GameServer& s) { s.setDelayBeforeStartingGame(6); },
       &GameServer::getRoundDelayBeforeStartingGame, 6},
  };
  for (const Limited& c : cases) {
    SCOPED_TRACE(c.name);
    auto* server = new GameServer();
    server->init();
    c.set(*server);
    EXPECT_FLOAT_EQ(c.get(*server), c.expected);
    server->release();
  }
}

TEST(GameServerSettings, KeepsTheLevelPathItIsGiven) {
  auto* server = new GameServer();
  IGameServer* table = static_cast<IGameServer*>(server->queryInterface(IID_IGameServer));
  table->setGameLevelPath("Kestal/Levels/Harbour/");
  EXPECT_EQ(table->getGameLevelPath(), "Kestal/Levels/Harbour/");
  EXPECT_EQ(server->getGameLevelPath(), "Kestal/Levels/Harbour/");
  table->setGameModeScript("conquest.con");
  EXPECT_EQ(server->getGameModeScript(), "conquest.con");
  server->release();
}

TEST(GameServerSettings, LoadsNoLevelWithoutAPathAndRunsNoBotScriptsOutsideAnAiLevel) {
  auto* server = new GameServer();
  EXPECT_FALSE(server->loadLevel());
  EXPECT_FALSE(server->runAiScripts(1));
  server->setGameLevelPath("Kestal/Levels/Harbour/");
  EXPECT_FALSE(server->runAiScripts(2));
  server->release();
}

TEST(GameServerSettings, ProgramChecksumIsStable) {
  EXPECT_EQ(GameServer::programChecksum(), GameServer::programChecksum());
  EXPECT_NE(GameServer::programChecksum(), 0u);
}

}  // namespace
}  // namespace orka::ks::test
