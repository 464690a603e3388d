// The AI settings report and the pathfinding map commands: they only read or
// pass their arguments on, after checking the service and the index.
#include <algorithm>

#include "ai/bot/AIConsole.h"
#include "ai/bot/AIMain.h"
#include "ai/bot/AIText.h"
#include "ai/bot/BehaviourRegistry.h"
#include "ai/bot/IAISettings.h"
#include "ai/bot/PathfindingMapManager.h"

namespace orka::ks::ai {

namespace {

const char* const c_invalidVehicle = "Invalid vehicle id";
const char* const c_vehicleNotUsed = "Vehicle is not used";

const PathfindingVehicle* pathfindingVehicle(uint32_t index) {
  IAIPathfinding* pf = getAIPathfinding();
  if (!pf || index >= uint32_t(std::max(pf->getNVehicles(), 0))) return nullptr;
  return pf->getVehicle(int32_t(index));
}

// The maps of a vehicle in range of pf's vehicles and in use; null otherwise.
IAIPathfindingMaps* mapsForUsedVehicle(int32_t vehicle) {
  IAIPathfinding* pf = getAIPathfinding();
  IAIPathfindingMaps* maps = getAIPathfindingMaps();
  if (!pf || !maps || vehicle < 0 || vehicle >= pf->getNVehicles() || !maps->isVehicleInUse(vehicle)) return nullptr;
  return maps;
}

// The same against the maps' own count of vehicles.
IAIPathfindingMaps* mapsToCreate(int32_t vehicle) {
  IAIPathfindingMaps* maps = getAIPathfindingMaps();
  if (!maps || vehicle < 0 || vehicle >= maps->getNMapVehicles() || !maps->isVehicleInUse(vehicle)) return nullptr;
  return maps;
}

}  // namespace

std::string AIConsole::showAISettings() const {
  IAISettings* settings = IAISettings::instance();
  if (!settings) return {};
  BehaviourRegistry* registry = getBehaviourRegistry();
  std::string text = "Number of vehicle types: " + std::to_string(settings->getNVehicleTypes()) + "\n";
  text += "Maximum number of bots: " + std::to_string(settings->getMaxNBots()) + "\n";
  const int behaviours = settings->getNBehaviours();
  text += "Number of behaviours: " + std::to_string(behaviours) + "\n";
  text += "World size (x,z): (" + formatShortFloat(settings->getWorldSizeX()) + ", " +
          formatShortFloat(settings->getWorldSizeZ()) + ")\n";
  for (int type = 0; type < settings->getNVehicleTypes(); ++type) {
    text += "Vehicle '" + settings->getVehicle(type) + "'\n{\n";
    for (int id = 0; id < behaviours; ++id) {
      text += "  " + (registry ? registry->getBehaviourName(id) : std::string()) + ", ";
      text += settings->getGenerator(type, id) ? "HasGenerator=TRUE\n" : "HasGenerator=FALSE\n";
    }
  }
  return text;
}

std::string AIConsole::getVehicleName(uint32_t vehicle) const {
  const PathfindingVehicle* v = pathfindingVehicle(vehicle);
  if (!v) return c_invalidVehicle;
  return v->inUse ? v->name : v->name + " (Not used)";
}

std::string AIConsole::getVehicleLocalMapName(uint32_t vehicle) const {
  const PathfindingVehicle* v = pathfindingVehicle(vehicle);
  if (!v) return c_invalidVehicle;
  return v->inUse ? v->localMapName : c_vehicleNotUsed;
}

std::string AIConsole::getVehicleStrategicMapName(uint32_t vehicle) const {
  const PathfindingVehicle* v = pathfindingVehicle(vehicle);
  if (!v) return c_invalidVehicle;
  return v->inUse ? v->strategicMapName : c_vehicleNotUsed;
}

void AIConsole::addSearchMap(const std::string& name, int32_t localResolution, int32_t strategicResolution) {
  IAIPathfindingMaps* maps = getAIPathfindingMaps();
  if (ai::getAIMain() && maps) maps->addSearchMap(name, localResolution, strategicResolution);
}

bool AIConsole::addSearchType(const std::string& name, int32_t mapIndex, int32_t value) {
  IAIPathfinding* pf = getAIPathfinding();
  IAIPathfindingMaps* maps = getAIPathfindingMaps();
  if (!pf || !maps) return false;
  // -1 names no map in particular.
  if (mapIndex != -1 && (mapIndex < 0 || mapIndex >= pf->getNSearchMaps())) return false;
  return maps->addSearchType(name, mapIndex, value);
}

void AIConsole::clearMaps() {
  if (IAIPathfindingMaps* maps = getAIPathfindingMaps()) maps->clearMaps();
}

void AIConsole::numAStarResources(int32_t count) {
  if (IAIPathfindingMaps* maps = getAIPathfindingMaps()) maps->numAStarResources(count);
}

int32_t AIConsole::numAStarResources() const {
  IAIPathfinding* pf = getAIPathfinding();
  return pf ? pf->numAStarResources() : 0;
}

int32_t AIConsole::getNSearchMaps() const {
  IAIPathfinding* pf = getAIPathfinding();
  return pf ? pf->getNSearchMaps() : 0;
}

int32_t AIConsole::getNSearchTypes() const {
  IAIPathfinding* pf = getAIPathfinding();
  return pf ? pf->getNSearchTypes() : 0;
}

int32_t AIConsole::getNVehicles() const {
  IAIPathfinding* pf = getAIPathfinding();
  return pf ? pf->getNVehicles() : 0;
}

void AIConsole::setMapSpawnPoints(int32_t mapIndex, const std::vector<tes2::Pos3>& positions) {
  IAIPathfinding* pf = getAIPathfinding();
  IAIPathfindingMaps* maps = getAIPathfindingMaps();
  if (pf && maps && mapIndex >= 0 && mapIndex < pf->getNSearchMaps()) maps->setMapSpawnPoints(mapIndex, positions);
}

void AIConsole::setSmoothing(int32_t vehicle, float value) {
  if (IAIPathfindingMaps* maps = mapsForUsedVehicle(vehicle)) maps->setSmoothing(vehicle, value);
}

float AIConsole::getSmoothing(int32_t vehicle) const {
  IAIPathfindingMaps* maps = mapsForUsedVehicle(vehicle);
  return maps ? maps->getSmoothing(vehicle) : 0.0f;
}

void AIConsole::setSmoothingLevel(int32_t vehicle, int32_t level) {
  IAIPathfindingMaps* maps = mapsForUsedVehicle(vehicle);
  const PathfindingVehicle* v = maps ? getAIPathfinding()->getVehicle(vehicle) : nullptr;
  if (v && level >= v->minSmoothingLevel && level <= v->maxSmoothingLevel) maps->setSmoothingLevel(vehicle, level);
}

int32_t AIConsole::getSmoothingLevel(int32_t vehicle) const {
  IAIPathfindingMaps* maps = mapsForUsedVehicle(vehicle);
  return maps ? maps->getSmoothingLevel(vehicle) : 0;
}

void AIConsole::setLocalLevelCost(int32_t vehicle, const std::vector<float>& costs) {
  if (IAIPathfindingMaps* maps = mapsForUsedVehicle(vehicle)) maps->setLocalLevelCost(vehicle, costs);
}

// The reports of the create and validate operations are not shown.
void AIConsole::createMaps(int32_t vehicle) {
  if (IAIPathfindingMaps* maps = mapsToCreate(vehicle)) maps->createMaps(vehicle);
}

void AIConsole::createSearchMaps(int32_t vehicle) {
  if (IAIPathfindingMaps* maps = mapsToCreate(vehicle)) maps->createSearchMaps(vehicle);
}

void AIConsole::createSearchTypes(int32_t vehicle) {
  if (IAIPathfindingMaps* maps = mapsToCreate(vehicle)) maps->createSearchTypes(vehicle);
}

void AIConsole::createAllMaps() {
  if (IAIPathfindingMaps* maps = getAIPathfindingMaps()) maps->createAllMaps();
}

void AIConsole::createAllSearchMaps() {
  if (IAIPathfindingMaps* maps = getAIPathfindingMaps()) maps->createAllSearchMaps();
}

void AIConsole::createAllSearchTypes() {
  if (IAIPathfindingMaps* maps = getAIPathfindingMaps()) maps->createAllSearchTypes();
}

void AIConsole::validateMaps() {
  if (IAIPathfindingMaps* maps = getAIPathfindingMaps()) maps->validateMaps();
}

void AIConsole::loadMaps() {
  if (IAIPathfindingMaps* maps = getAIPathfindingMaps()) maps->loadMaps();
}

void AIConsole::loadSearchMaps() {
  if (IAIPathfindingMaps* maps = getAIPathfindingMaps()) maps->loadSearchMaps();
}

void AIConsole::loadSearchTypes() {
  if (IAIPathfindingMaps* maps = getAIPathfindingMaps()) maps->loadSearchTypes();
}

}  // namespace orka::ks::ai
