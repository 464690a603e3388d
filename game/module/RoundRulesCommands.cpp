// The rules of a server's rounds and its level cycle, twice: under "game" for
// full-access lines and under "admin" for every line, which is how a remote
// administrator reaches them. A command and its twin share one executor.
#include <cstdint>
#include <string>

#include "engine/core/IBase.h"
#include "engine/core/StringUtil.h"
#include "engine/io/OldConsole.h"
#include "engine/world/IGame.h"
#include "engine/world/IGameServer.h"
#include "game/module/GameAvailability.h"
#include "game/module/GameCommandAccess.h"
#include "game/module/GameConsoleObjects.h"
#include "game/root/GameHosts.h"

namespace orka::ks {

namespace {

using namespace game_commands;
using tes2::CKMethod;
using tes2::ConsoleFunction;
using tes2::world::IGameServer;

// Only run while their availability test holds, so the root is there.
tes2::world::IGame& game() { return *tes2::world::g_game; }

void getAutoBalance(ConsoleFunction& call) { call.setResultBool(server().getAutoBalanceTeam()); }
void setAutoBalance(ConsoleFunction& call) { server().setAutoBalanceTeam(call.argBool(0)); }

// Limits are whole numbers, cut toward zero. The game root keeps them signed,
// where a negative or wrapped value would end a round at once: below zero
// counts as no limit, and the top stays within the signed range.
int32_t wholeLimit(float value) {
  if (!(value > 0.0f)) return 0;
  if (value >= 2147483648.0f) return INT32_MAX;
  return static_cast<int32_t>(value);
}
float limitAsFloat(int32_t stored) { return static_cast<float>(static_cast<uint32_t>(stored)); }

void getTimeLimit(ConsoleFunction& call) { call.setResultFloat(limitAsFloat(game().getTimeLimit())); }
void setTimeLimit(ConsoleFunction& call) { game().setTimeLimit(wholeLimit(call.argFloat(0))); }
void getScoreLimit(ConsoleFunction& call) { call.setResultFloat(limitAsFloat(server().getScoreLimit())); }
void setScoreLimit(ConsoleFunction& call) { server().setScoreLimit(wholeLimit(call.argFloat(0))); }

void getNrOfRounds(ConsoleFunction& call) { call.setResultInt(server().getNrOfRounds()); }
void setNrOfRounds(ConsoleFunction& call) { server().setNrOfRounds(call.argInt(0)); }

void setMinNrOfPlayers(ConsoleFunction& call) {
  const uint32_t players = call.argUInt(0);
  server().setMinNrOfPlayers(players > INT32_MAX ? INT32_MAX : static_cast<int32_t>(players));
}

void restartMap(ConsoleFunction&) { server().restartMap(); }
void changeMap(ConsoleFunction& call) { server().changeMap(call.argText(0)); }

// The application does nothing unless a game server runs.
void toggleGamePause(ConsoleFunction&) { g_gameSetup->toggleGamePause(true); }
void runNextLevel(ConsoleFunction&) { g_gameSetup->runNextLevel(); }

void setNextLevel(ConsoleFunction& call) {
  const std::string& name = call.argText(0);
  if (!tes2::isPlainLevelName(name)) {
    tes2::io::getMainConsole()->print("Error: Not a plain level name, the next level is unchanged!");
    return;
  }
  g_gameSetup->setNextLevel(name);
}

GameConsoleObject s_game(GameConsoleObjectId::GameFull);
GameCommand s_toggleGamePause("toggleGamePause", CKMethod, "void", {}, 0, 0, &toggleGamePause, &setupExists);
GameCommand s_autoBalanceTeam("autoBalanceTeam", "bool", &getAutoBalance, &setAutoBalance, &serverGameExists);
GameCommand s_delayBeforeStartingGame("delayBeforeStartingGame", "float",
                                      &getFloat<&IGameServer::getDelayBeforeStartingGame>,
                                      &setFloat<&IGameServer::setDelayBeforeStartingGame>, &serverGameExists);
GameCommand s_roundDelayBeforeStartingGame("roundDelayBeforeStartingGame", "float",
                                           &getFloat<&IGameServer::getRoundDelayBeforeStartingGame>,
                                           &setFloat<&IGameServer::setRoundDelayBeforeStartingGame>,
                                           &serverGameExists);
GameCommand s_soldierFFRatio("soldierFFRatio", "float", &getFloat<&IGameServer::getSoldierFFRatio>,
                             &setFloat<&IGameServer::setSoldierFFRatio>, &serverGameExists);
GameCommand s_vehicleFFRatio("vehicleFFRatio", "float", &getFloat<&IGameServer::getVehicleFFRatio>,
                             &setFloat<&IGameServer::setVehicleFFRatio>, &serverGameExists);
GameCommand s_soldierFFRatioOnSplash("soldierFFRatioOnSplash", "float",
                                     &getFloat<&IGameServer::getSoldierFFRatioOnSplash>,
                                     &setFloat<&IGameServer::setSoldierFFRatioOnSplash>, &serverGameExists);
GameCommand s_vehicleFFRatioOnSplash("vehicleFFRatioOnSplash", "float",
                                     &getFloat<&IGameServer::getVehicleFFRatioOnSplash>,
                                     &setFloat<&IGameServer::setVehicleFFRatioOnSplash>, &serverGameExists);
GameCommand s_kickBack("kickBack", "float", &getFloat<&IGameServer::getKickBack>,
                       &setFloat<&IGameServer::setKickBack>, &serverGameExists);
GameCommand s_kickBackOnSplash("kickBackOnSplash", "float", &getFloat<&IGameServer::getKickBackOnSplash>,
                               &setFloat<&IGameServer::setKickBackOnSplash>, &serverGameExists);
GameCommand s_timeLimit("timeLimit", "float", &getTimeLimit, &setTimeLimit, &gameExists);
GameCommand s_scoreLimit("scoreLimit", "float", &getScoreLimit, &setScoreLimit, &serverGameExists);
GameCommand s_restartMap("restartMap", CKMethod, "void", {}, 0, 0, &restartMap, &serverGameExists);
GameCommand s_runNextLevel("runNextLevel", CKMethod, "void", {}, 0, 0, &runNextLevel, &setupExists);
GameCommand s_setNextLevel("setNextLevel", CKMethod, "void", {"std::string"}, 1, 1, &setNextLevel, &setupExists);
GameCommand s_timeBeforeRestartMap("timeBeforeRestartMap", "float", &getFloat<&IGameServer::getTimeBeforeRestartMap>,
                                   &setFloat<&IGameServer::setTimeBeforeRestartMap>, &serverGameExists);
GameCommand s_nrOfRounds("nrOfRounds", "int", &getNrOfRounds, &setNrOfRounds, &serverGameExists);
GameCommand s_setMinNrOfPlayers("setMinNrOfPlayers", CKMethod, "void", {"U32"}, 1, 1, &setMinNrOfPlayers,
                                &serverGameExists);
GameCommand s_ticketRatio("ticketRatio", "float", &getFloat<&IGameServer::getTicketRatio>,
                          &setFloat<&IGameServer::setTicketRatio>, &serverGameExists);
GameCommand s_timeToNextWave("timeToNextWave", "float", &getFloat<&IGameServer::getTimeToNextWave>,
                             &setFloat<&IGameServer::setTimeToNextWave>, &serverGameExists);
GameCommand s_spawnWaveTime("spawnWaveTime", "float", &getFloat<&IGameServer::getSpawnWaveTime>,
                            &setFloat<&IGameServer::setSpawnWaveTime>, &serverGameExists);

GameConsoleObject s_admin(GameConsoleObjectId::Admin);
GameCommand s_adminToggleGamePause("toggleGamePause", CKMethod, "void", {}, 0, 0, &toggleGamePause, &setupExists);
GameCommand s_adminSetTicketRatio("setTicketRatio", CKMethod, "void", {"float"}, 1, 1,
                                  &setFloat<&IGameServer::setTicketRatio>, &serverGameExists);
GameCommand s_adminAutoBalanceTeam("autoBalanceTeam", "bool", &getAutoBalance, &setAutoBalance, &serverGameExists);
GameCommand s_adminDelayBeforeStartingGame("delayBeforeStartingGame", "float",
                                           &getFloat<&IGameServer::getDelayBeforeStartingGame>,
                                           &setFloat<&IGameServer::setDelayBeforeStartingGame>, &serverGameExists);
GameCommand s_adminRoundDelayBeforeStartingGame("roundDelayBeforeStartingGame", "float",
                                                &getFloat<&IGameServer::getRoundDelayBeforeStartingGame>,
                                                &setFloat<&IGameServer::setRoundDelayBeforeStartingGame>,
                                                &serverGameExists);
GameCommand s_adminSoldierFFRatio("soldierFFRatio", "float", &getFloat<&IGameServer::getSoldierFFRatio>,
                                  &setFloat<&IGameServer::setSoldierFFRatio>, &serverGameExists);
GameCommand s_adminVehicleFFRatio("vehicleFFRatio", "float", &getFloat<&IGameServer::getVehicleFFRatio>,
                                  &setFloat<&IGameServer::setVehicleFFRatio>, &serverGameExists);
GameCommand s_adminSoldierFFRatioOnSplash("soldierFFRatioOnSplash", "float",
                                          &getFloat<&IGameServer::getSoldierFFRatioOnSplash>,
                                          &setFloat<&IGameServer::setSoldierFFRatioOnSplash>, &serverGameExists);
GameCommand s_adminVehicleFFRatioOnSplash("vehicleFFRatioOnSplash", "float",
                                          &getFloat<&IGameServer::getVehicleFFRatioOnSplash>,
                                          &setFloat<&IGameServer::setVehicleFFRatioOnSplash>, &serverGameExists);
GameCommand s_adminKickBack("kickBack", "float", &getFloat<&IGameServer::getKickBack>,
                            &setFloat<&IGameServer::setKickBack>, &serverGameExists);
GameCommand s_adminKickBackOnSplash("kickBackOnSplash", "float", &getFloat<&IGameServer::getKickBackOnSplash>,
                                    &setFloat<&IGameServer::setKickBackOnSplash>, &serverGameExists);
GameCommand s_adminTimeLimit("timeLimit", "float", &getTimeLimit, &setTimeLimit, &gameExists);
GameCommand s_adminScoreLimit("scoreLimit", "float", &getScoreLimit, &setScoreLimit, &serverGameExists);
GameCommand s_adminRestartMap("restartMap", CKMethod, "void", {}, 0, 0, &restartMap, &serverGameExists);
GameCommand s_adminRunNextLevel("runNextLevel", CKMethod, "void", {}, 0, 0, &runNextLevel, &setupExists);
GameCommand s_adminSetNextLevel("setNextLevel", CKMethod, "void", {"std::string"}, 1, 1, &setNextLevel,
                                &setupExists);
GameCommand s_adminTimeBeforeRestartMap("timeBeforeRestartMap", "float",
                                        &getFloat<&IGameServer::getTimeBeforeRestartMap>,
                                        &setFloat<&IGameServer::setTimeBeforeRestartMap>, &serverGameExists);
GameCommand s_adminSetNrOfRounds("setNrOfRounds", CKMethod, "void", {"int"}, 1, 1, &setNrOfRounds,
                                 &serverGameExists);
GameCommand s_adminTimeToNextWave("timeToNextWave", "float", &getFloat<&IGameServer::getTimeToNextWave>,
                                  &setFloat<&IGameServer::setTimeToNextWave>, &serverGameExists);
GameCommand s_adminSpawnWaveTime("spawnWaveTime", "float", &getFloat<&IGameServer::getSpawnWaveTime>,
                                 &setFloat<&IGameServer::setSpawnWaveTime>, &serverGameExists);
// The index form (a position in the map list) is not offered.
GameCommand s_adminChangeMap("changeMap", CKMethod, "void", {"std::string"}, 1, 1, &changeMap, &serverGameExists);

}  // namespace

}  // namespace orka::ks
