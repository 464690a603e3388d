#include "game/spawn/KsSpawnPointManager.h"
#include "game/spawn/SpawnLineDisplay.h"

#include "engine/rend/DebugDrawers.h"

namespace orka::ks {

SpawnLineDisplay::SpawnLineDisplay() = default;
SpawnLineDisplay::~SpawnLineDisplay() = default;

void KsSpawnPointManager::setShowDummy(bool on) { m_showDummy = on; }
void KsSpawnPointManager::collectLines() {}
void KsSpawnPointManager::drawLines() {}
std::string KsSpawnPointManager::listSpawnPoints() { return {}; }
std::string KsSpawnPointManager::listControlPoints() { return {}; }
std::string KsSpawnPointManager::listObjectSpawners() { return {}; }
SpawnPointManagerNetworkable* KsSpawnPointManager::networkable() { return m_networkable; }

}  // namespace orka::ks
