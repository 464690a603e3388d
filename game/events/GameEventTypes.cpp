#include "game/events/GameEventTypes.h"

#include "game/events/ObjectEvents.h"
#include "game/events/ScoreEvents.h"
#include "game/events/SessionEvents.h"

namespace orka::ks {
namespace {

using tes2::net::GameEventCreatorOf;

template <class T>
void add(tes2::net::GameEventRegistry& registry) {
  // Each record fits one 256-byte pool block.
  static_assert(sizeof(T) <= tes2::net::c_gameEventBlockSize);
  static GameEventCreatorOf<T> creator;
  registry.registerType(T::c_type, &creator);
}

template <class... T>
void addAll(tes2::net::GameEventRegistry& registry) {
  (add<T>(registry), ...);
}

}  // namespace

void registerAllTypes(tes2::net::GameEventRegistry& registry) {
  // The order only shows in the duplicate messages of a second run.
  addAll<GEAckEvent, GEDebugEvent, GESimulation, GEDestroyObject, GECreateObject, GECreateMultipleObjects,
         GECreatePlayer, GESetDefaultVehicle, GEExitVehicle, GESetVehicle, GESetTempCamera, GEDestroyPlayer,
         GEUpdateRate, GEConnectionType, GECreatePlayerAck, GEFlagHolder, GEHandlePickup, GEGameStatus,
         GEControlPointCaptured, GEScoreMsg, GESpawnRequest, GEStatsKills, GEStatsShots, GEStatsHits, GESuicide,
         GEDatabaseComplete, GEDatabaseCompleteAck, GESetLevel, GESetTeam, GEClientName, GETriggerObjectSpawner,
         GEHitFromPos, GERemoteCommand, GERadioMessage, GEVote, GEMap, GEKitRequest, GEWelcomeLine, GEGameSettings,
         GESetPlayerName, GERegressionStatus, GETimeLimit, GEViewObject, GETeamKill, GECheckSumEvent,
         GEServerInfoEvent, GEServerInfoEvent2>(registry);
  tes2::net::createGameEventPool();
}

}  // namespace orka::ks
