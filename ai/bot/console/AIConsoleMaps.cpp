// The AI settings report and the pathfinding map commands: they only read or
// pass their arguments on, after checking the service and the index.
#include <algorithm>

#include "ai/bot/console/AIConsole.h"
#include "ai/bot/main/AIMain.h"
#include "ai/bot/core/AIText.h"
#include "ai/bot/bots/BehaviourBases.h"
#include "ai/bot/behaviour/BehaviourRegistry.h"
#include "ai/bot/core/IAISettings.h"
#include "ai/bot/navigation/PathfindingMapManager.h"
#include "engine/core/Debug.h"

namespace orka::ks::ai {

namespace {

const char* const c_invalidVehicle = "Invalid vehicle id";
const char* const c_vehicleNotUsed = "Vehicle is not used";

// The pathfinding when the vehicle is one of its vehicles; null otherwise.
IAIPathfinding* pathfindingWithVehicle(uint32_t vehicle) {
  IAIPathfinding* pf = getAIPathfinding();
  return pf && vehicle < uint32_t(std::max(pf->getNumberOfVehicles(), 0)) ? pf : nullptr;
}

// The set-up when the vehicle is one of its vehicles and is used; null otherwise.
IAIPathfindingSetup* setupForUsedVehicle(int32_t vehicle) {
  IAIPathfindingSetup* setup = getAIPathfindingSetup();
  if (!setup || vehicle < 0 || vehicle >= setup->getNumberOfVehicles() || !setup->isVehicleUsed(vehicle)) return nullptr;
  return setup;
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
      // The vehicle's behaviour brings its own generator (setVehicleBehaviour builds them together).
      const BehaviourPart* behaviour = settings->getVehicleBehaviour(type, id);
      const bool has = settings->getGenerator(type, id) || (behaviour && behaviour->getGenerator());
      text += has ? "HasGenerator=TRUE\n" : "HasGenerator=FALSE\n";
    }
  }
  return text;
}

std::string AIConsole::getVehicleName(uint32_t vehicle) const {
  IAIPathfinding* pf = pathfindingWithVehicle(vehicle);
  if (!pf) return c_invalidVehicle;
  const int32_t id = int32_t(vehicle);
  return pf->isVehicleUsed(id) ? pf->getVehicleName(id) : pf->getVehicleName(id) + " (Not used)";
}

std::string AIConsole::getVehicleLocalMapName(uint32_t vehicle) const {
  IAIPathfinding* pf = pathfindingWithVehicle(vehicle);
  if (!pf) return c_invalidVehicle;
  return pf->isVehicleUsed(int32_t(vehicle)) ? pf->getLocalMapName(int32_t(vehicle)) : c_vehicleNotUsed;
}

std::string AIConsole::getVehicleStrategicMapName(uint32_t vehicle) const {
  IAIPathfinding* pf = pathfindingWithVehicle(vehicle);
  if (!pf) return c_invalidVehicle;
  return pf->isVehicleUsed(int32_t(vehicle)) ? pf->getStrategicMapName(int32_t(vehicle)) : c_vehicleNotUsed;
}

void AIConsole::addSearchMap(const std::string& name, bool waterVehicle, float waterDepth, float maxSlopeDegrees,
                             float brushRadius, float sliceHeight1, float sliceHeight2, bool obstacleMode,
                             int32_t firstLevel, int32_t lastLevel) {
  IAIPathfindingSetup* setup = getAIPathfindingSetup();
  if (ai::getAIMain() && setup)
    setup->addSearchMap(name, waterVehicle, waterDepth, maxSlopeDegrees, brushRadius, sliceHeight1, sliceHeight2,
                        obstacleMode, firstLevel, lastLevel);
}

bool AIConsole::addSearchType(const std::string& name, int32_t mapIndex, int32_t value) {
  IAIPathfinding* pf = getAIPathfinding();
  IAIPathfindingSetup* setup = getAIPathfindingSetup();
  if (!pf || !setup) return false;
  // -1 names no map in particular.
  if (mapIndex != -1 && (mapIndex < 0 || mapIndex >= pf->getNumberOfSearchMaps())) return false;
  return setup->addSearchType(name, mapIndex, value);
}

void AIConsole::clearMaps() {
  if (IAIPathfindingSetup* setup = getAIPathfindingSetup()) setup->clearMaps();
}

void AIConsole::numAStarResources(int32_t count) {
  if (IAIPathfindingSetup* setup = getAIPathfindingSetup()) setup->setNumberOfSearches(count);
}

int32_t AIConsole::numAStarResources() const {
  IAIPathfinding* pf = getAIPathfinding();
  return pf ? pf->getNumberOfSearches() : 0;
}

int32_t AIConsole::getNSearchMaps() const {
  IAIPathfinding* pf = getAIPathfinding();
  return pf ? pf->getNumberOfSearchMaps() : 0;
}

int32_t AIConsole::getNSearchTypes() const {
  IAIPathfinding* pf = getAIPathfinding();
  return pf ? pf->getNumberOfSearchTypes() : 0;
}

int32_t AIConsole::getNVehicles() const {
  IAIPathfinding* pf = getAIPathfinding();
  return pf ? pf->getNumberOfVehicles() : 0;
}

void AIConsole::setMapSpawnPoints(int32_t mapIndex, const std::vector<tes2::Vec2>& points) {
  IAIPathfinding* pf = getAIPathfinding();
  IAIPathfindingSetup* setup = getAIPathfindingSetup();
  if (pf && setup && mapIndex >= 0 && mapIndex < pf->getNumberOfSearchMaps()) setup->setMapSpawnPoints(mapIndex, points);
}

void AIConsole::setSmoothing(int32_t vehicle, int32_t value) {
  if (IAIPathfindingSetup* setup = setupForUsedVehicle(vehicle)) setup->setSmoothing(vehicle, value);
}

int32_t AIConsole::getSmoothing(int32_t vehicle) const {
  IAIPathfindingSetup* setup = setupForUsedVehicle(vehicle);
  return setup ? setup->getSmoothing(vehicle) : 0;
}

void AIConsole::setSmoothingLevel(int32_t vehicle, int32_t level) {
  IAIPathfindingSetup* setup = setupForUsedVehicle(vehicle);
  IAIPathfinding* pf = getAIPathfinding();
  if (setup && pf && level >= pf->getLevel(vehicle) && level <= pf->getLastLevel(vehicle))
    setup->setSmoothingLevel(vehicle, level);
}

int32_t AIConsole::getSmoothingLevel(int32_t vehicle) const {
  IAIPathfindingSetup* setup = setupForUsedVehicle(vehicle);
  return setup ? setup->getSmoothingLevel(vehicle) : 0;
}

void AIConsole::setLocalLevelCost(int32_t vehicle, const std::vector<uint32_t>& costs) {
  if (IAIPathfindingSetup* setup = setupForUsedVehicle(vehicle)) setup->setLocalLevelCost(vehicle, costs);
}

// The reports of the create and validate operations are not shown.
void AIConsole::createMaps(int32_t vehicle) {
  if (IAIPathfindingSetup* maps = setupForUsedVehicle(vehicle)) maps->createMaps(vehicle);
}

void AIConsole::createSearchMaps(int32_t vehicle) {
  if (IAIPathfindingSetup* maps = setupForUsedVehicle(vehicle)) maps->createSearchMaps(vehicle);
}

void AIConsole::createSearchTypes(int32_t vehicle) {
  if (IAIPathfindingSetup* maps = setupForUsedVehicle(vehicle)) maps->createSearchTypes(vehicle);
}

void AIConsole::createAllMaps() {
  if (IAIPathfindingSetup* maps = getAIPathfindingSetup()) maps->createAllMaps();
}

void AIConsole::createAllSearchMaps() {
  if (IAIPathfindingSetup* maps = getAIPathfindingSetup()) maps->createAllSearchMaps();
}

void AIConsole::createAllSearchTypes() {
  if (IAIPathfindingSetup* maps = getAIPathfindingSetup()) maps->createAllSearchTypes();
}

// Maps that do not fit the level or are missing leave bots without paths: the
// log says so, at a level the game's own profile keeps (it drops warnings).
void AIConsole::validateMaps() {
  IAIPathfindingSetup* maps = getAIPathfindingSetup();
  const std::string report = maps ? maps->validateMaps() : std::string();
  if (!report.empty()) ORKA_LOG_AT(tes2::DTLog, "", 0, "") << "Pathfinding maps: " << report;
}

void AIConsole::loadMaps() {
  IAIPathfindingSetup* maps = getAIPathfindingSetup();
  if (maps && !maps->loadMaps())
    ORKA_LOG_AT(tes2::DTLog, "", 0, "") << "Pathfinding maps missing or unreadable in " << aiLevelPath()
                                        << "Pathfinding/";
}

void AIConsole::loadSearchMaps() {
  if (IAIPathfindingSetup* maps = getAIPathfindingSetup()) maps->loadSearchMaps();
}

void AIConsole::loadSearchTypes() {
  if (IAIPathfindingSetup* maps = getAIPathfindingSetup()) maps->loadSearchTypes();
}

}  // namespace orka::ks::ai
