#include "engine/net/GameEvent.h"

#include <ostream>

#include "engine/core/Debug.h"
#include "engine/core/IMemoryPool.h"

namespace orka::tes2::net {
namespace {

IMemoryPool* s_pool = nullptr;

}  // namespace

IMemoryPool* gameEventPool() { return s_pool; }

IMemoryPool* createGameEventPool() {
  if (!s_pool) s_pool = createMemoryPool(c_gameEventBlockSize, c_gameEventPoolBytes);
  return s_pool;
}

void setGameEventPool(IMemoryPool* pool) { s_pool = pool; }

void* allocateGameEventBlock(size_t size) {
  if (!s_pool) {
    ORKA_LOG(DTError) << "mem err";
    return nullptr;
  }
  return s_pool->allocate(size);
}

void GameEventItem::destroy() {
  this->~GameEventItem();
  if (!s_pool) {
    // Nowhere to return the block: it is kept rather than freed wrongly.
    ORKA_LOG(DTError) << "mem err";
    return;
  }
  s_pool->free(this);
}

GameEventRegistry& GameEventRegistry::instance() {
  static GameEventRegistry registry;
  return registry;
}

bool GameEventRegistry::registerType(uint32_t type, GameEventCreator* creator) {
  if (!m_creators.emplace(type, creator).second) {
    ORKA_LOG(DTError) << "attempting to register an already registred type";
    return false;
  }
  return true;
}

GameEventCreator* GameEventRegistry::getCreator(uint32_t type) const {
  auto it = m_creators.find(type);
  return it == m_creators.end() ? nullptr : it->second;
}

std::ostream& writeGameEventTypeName(std::ostream& out, uint32_t type) { return out << gameEventTypeName(type); }

const char* gameEventTypeName(uint32_t type) {
  switch (type) {
    case 2: return "GEAckEvent";
    case 3: return "GEDebugEvent";
    case 4: return "GESimulation";
    case 5: return "GECreateMultipleObjects";
    case 6: return "GEDestroyObject";
    case 7: return "GECreateObject";
    case 8: return "GECreatePlayer";
    case 9: return "GESetDefaultVehicle";
    case 10: return "GESetVehicle";
    case 11: return "GEExitVehicle";
    case 12: return "GEDestroyPlayer";
    case 13: return "GESetPlayerName";
    case 14: return "GESetTempCamera";
    case 15: return "GEConnectionType";
    case 16: return "GEUpdateRate";
    case 17: return "GECreatePlayerAck";
    case 18: return "GEVote";
    case 19: return "GEMap";
    case 25: return "GECheckSumEvent";
    case 26: return "GEServerInfoEvent";
    case 27: return "GEServerInfoEvent2";
    case 30: return "GEFlagHolder";
    case 35: return "GEHandlePickup";
    case 36: return "GEGameStatus";
    case 37: return "GEControlPointCaptured";
    case 42: return "GEScoreMsg";
    case 47: return "GESpawnRequest";
    case 48: return "GEStatsKills";
    case 49: return "GEStatsShots";
    case 50: return "GEStatsHits";
    case 51: return "GESuicide";
    case 52: return "GEDatabaseComplete";
    case 53: return "GEDatabaseCompleteAck";
    case 54: return "GESetLevel";
    case 57: return "GESetTeam";
    case 58: return "GERadioMessage";
    case 59: return "GETriggerObjectSpawner";
    case 60: return "GEHitFromPos";
    case 61: return "GERemoteCommand";
    default: return "GENone";
  }
}

}  // namespace orka::tes2::net
