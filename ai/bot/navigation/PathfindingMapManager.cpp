#include "ai/bot/navigation/PathfindingMapManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "ai/bot/core/AIClock.h"
#include "ai/bot/world/AIMeshCache.h"
#include "ai/bot/navigation/AIMeshViewSwitch.h"
#include "ai/bot/navigation/BitMatrix.h"
#include "ai/bot/core/CheckAllocation.h"
#include "ai/bot/navigation/SearchMap.h"
#include "ai/bot/navigation/SearchMapBuilder.h"
#include "ai/bot/navigation/SearchTypeContext.h"
#include "ai/bot/navigation/StrategicGrid.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/geom/ITerrain.h"
#include "engine/world/IGame.h"
#include "engine/world/IGameServer.h"

namespace orka::ks::ai {

using tes2::Vec2;
using tes2::Vec3;

namespace {

PathfindingGrid s_grid;

const std::string& noName() {
  static const std::string empty;
  return empty;
}

int32_t gridWidth() { return int32_t(s_grid.size[0]); }
int32_t gridHeight() { return int32_t(s_grid.size[2]); }

MapPos cellOf(const Vec2& point) {
  return MapPos{int32_t(point.x * s_grid.inverseScale[0]), 0, int32_t(point.y * s_grid.inverseScale[2])};
}

MapPos cellOf(const Vec3& point) {
  return MapPos{int32_t(point.x * s_grid.inverseScale[0]), int32_t(point.y * s_grid.inverseScale[1]),
                int32_t(point.z * s_grid.inverseScale[2])};
}

Vec2 pointOf(const MapPos& cell) { return Vec2(float(cell.x), float(cell.z)); }

// Names that become file names in the level's folder: no separators, no
// "..", no drive prefix.
bool isPlainFileName(const std::string& name) {
  return !name.empty() && name.find_first_of("/\\") == std::string::npos && name.find("..") == std::string::npos &&
         name.find(':') == std::string::npos;
}

double realTimeNow() {
  AIClock* clock = AIClock::instance();
  return clock ? clock->realTime() : 0.0;
}

// The AI mesh library for the duration of a build when none exists.
class TemporaryMeshCache {
 public:
  TemporaryMeshCache() {
    if (!IAIMeshManager::instance()) m_cache.reset(checkAllocation(new (std::nothrow) AIMeshCache()));
  }

 private:
  std::unique_ptr<AIMeshCache> m_cache;
};

}  // namespace

SearchMapEntry::SearchMapEntry() = default;
SearchMapEntry::~SearchMapEntry() = default;
SearchType::SearchType() = default;
SearchType::~SearchType() = default;

std::string aiLevelPath() {
  tes2::world::IGame* game = tes2::world::g_game;
  auto* server = game ? tes2::queryAs<tes2::world::IGameServer>(game, tes2::world::IID_IGameServer) : nullptr;
  return server ? server->getGameLevelPath() : std::string();
}

PathfindingMapManager::PathfindingMapManager() = default;

PathfindingMapManager::~PathfindingMapManager() {
  if (m_aiMeshDrawing) destroyAIMeshView();
  m_searches.clear();
  m_vehicles.clear();
  m_searchTypes.clear();
  m_searchMaps.clear();
}

// --- Vehicles and their search types ---

SearchType* PathfindingMapManager::typeOf(int32_t vehicle) const {
  if (vehicle < 0 || vehicle >= int32_t(m_vehicles.size())) return nullptr;
  return m_vehicles[size_t(vehicle)]->searchType;
}

const PathfindingVehicle* PathfindingMapManager::getVehicle(int32_t vehicle) const {
  if (vehicle < 0 || vehicle >= int32_t(m_vehicles.size())) return nullptr;
  return m_vehicles[size_t(vehicle)].get();
}

const SearchMapEntry* PathfindingMapManager::getSearchMapEntry(int32_t index) const {
  if (index < 0 || index >= int32_t(m_searchMaps.size())) return nullptr;
  return m_searchMaps[size_t(index)].get();
}

bool PathfindingMapManager::isVehicleUsed(int32_t vehicle) { return vehicle == -1 || typeOf(vehicle) != nullptr; }

const std::string& PathfindingMapManager::getVehicleName(int32_t vehicle) {
  const PathfindingVehicle* v = getVehicle(vehicle);
  return v ? v->name : noName();
}

int32_t PathfindingMapManager::findVehicle(const std::string& name) {
  for (size_t i = 0; i < m_vehicles.size(); ++i)
    if (m_vehicles[i]->name == name) return int32_t(i);
  return -1;
}

const std::string& PathfindingMapManager::getLocalMapName(int32_t vehicle) {
  SearchType* type = typeOf(vehicle);
  return type ? type->searchMap->localMap->getName() : noName();
}

const std::string& PathfindingMapManager::getStrategicMapName(int32_t vehicle) {
  SearchType* type = typeOf(vehicle);
  return type ? type->grid->getName() : noName();
}

int32_t PathfindingMapManager::getSmoothing(int32_t vehicle) {
  const PathfindingVehicle* v = getVehicle(vehicle);
  return v ? v->smoothing : 0;
}

int32_t PathfindingMapManager::getSmoothingLevel(int32_t vehicle) {
  const PathfindingVehicle* v = getVehicle(vehicle);
  return v ? v->smoothingLevel : 0;
}

int32_t PathfindingMapManager::getLevel(int32_t vehicle) {
  SearchType* type = typeOf(vehicle);
  return type ? type->context->getBaseLevel() : 0;
}

int32_t PathfindingMapManager::getLastLevel(int32_t vehicle) {
  SearchType* type = typeOf(vehicle);
  return type ? type->searchMap->localMap->getMaxLevel() : 0;
}

SearchTypeContext* PathfindingMapManager::getTaskScheduler(int32_t vehicle) {
  SearchType* type = typeOf(vehicle);
  return type ? type->context.get() : nullptr;
}

// --- Set-up ---

bool PathfindingMapManager::addSearchMap(const std::string& name, bool waterVehicle, float waterDepth,
                                         float maxSlopeDegrees, float brushRadius, float sliceHeight1,
                                         float sliceHeight2, bool obstacleMode, int32_t firstLevel,
                                         int32_t lastLevel) {
  if (!isPlainFileName(name)) {
    ORKA_LOG(tes2::DTError) << "AI: search map name '" << name << "' refused: it must be a plain file name";
    return false;
  }
  // The pyramid holds levels 0 to 15.
  if (firstLevel < 0 || lastLevel < firstLevel || lastLevel >= SearchMap::c_maxLevels) {
    ORKA_LOG(tes2::DTError) << "AI: search map '" << name << "' refused: levels " << firstLevel << " to " << lastLevel;
    return false;
  }
  auto entry = std::unique_ptr<SearchMapEntry>(checkAllocation(new (std::nothrow) SearchMapEntry()));
  if (!entry) return false;
  entry->brushRadius = brushRadius;
  entry->sliceHeights = {sliceHeight1, sliceHeight2};
  entry->obstacleMode = obstacleMode;
  entry->localMap.reset(checkAllocation(new (std::nothrow) SearchMap(
      name, terrain(), waterVehicle, waterDepth, maxSlopeDegrees, firstLevel, lastLevel, int32_t(s_grid.width[0]),
      int32_t(s_grid.width[2]))));
  if (!entry->localMap) return false;
  m_searchMaps.push_back(std::move(entry));
  return true;
}

bool PathfindingMapManager::addSearchType(const std::string& name, int32_t searchMap, int32_t level) {
  if (!isPlainFileName(name)) {
    ORKA_LOG(tes2::DTError) << "AI: vehicle name '" << name << "' refused: it must be a plain file name";
    return false;
  }
  auto vehicle = std::make_unique<PathfindingVehicle>();
  vehicle->name = name;
  if (searchMap == -1) {
    m_vehicles.push_back(std::move(vehicle));
    return false;
  }
  if (searchMap < 0 || searchMap >= int32_t(m_searchMaps.size())) return false;
  SearchMapEntry& entry = *m_searchMaps[size_t(searchMap)];
  // A level the map does not keep (the -1 of a call without a level among
  // them) would leave the search type without a map.
  if (level < entry.localMap->getMinLevel() || level > entry.localMap->getMaxLevel()) {
    ORKA_LOG(tes2::DTError) << "AI: vehicle '" << name << "' refused: search map '" << entry.localMap->getName()
                      << "' has no level " << level;
    return false;
  }
  vehicle->smoothingLevel = level;
  for (const auto& type : m_searchTypes) {
    if (type->searchMapIndex == searchMap && type->context->getBaseLevel() == level) {
      vehicle->searchType = type.get();
      m_vehicles.push_back(std::move(vehicle));
      return false;
    }
  }
  auto type = std::make_unique<SearchType>();
  type->searchMapIndex = searchMap;
  type->searchMap = &entry;
  type->context = std::make_unique<SearchTypeContext>(*entry.localMap, int32_t(m_vehicles.size()), level);
  type->grid = std::make_unique<StrategicGrid>(name, *type->context, int32_t(s_grid.width[0]),
                                               int32_t(s_grid.width[2]));
  type->context->setGrid(type->grid.get());
  vehicle->searchType = type.get();
  m_searchTypes.push_back(std::move(type));
  m_vehicles.push_back(std::move(vehicle));
  return true;
}

void PathfindingMapManager::clearMaps() {
  // Suspended searches hold the search types' contexts.
  for (SearchResource& resource : m_searches)
    if (resource.engine) resource.engine->reset();
  m_vehicles.clear();
  m_searchTypes.clear();
  m_searchMaps.clear();
}

void PathfindingMapManager::setSearchMapMaxSlope(int32_t searchMap, float value) {
  if (searchMap >= 0 && searchMap < int32_t(m_searchMaps.size()))
    m_searchMaps[size_t(searchMap)]->localMap->setMaxSlope(value);
}

float PathfindingMapManager::getSearchMapMaxSlope(int32_t searchMap) {
  const SearchMapEntry* entry = getSearchMapEntry(searchMap);
  return entry ? entry->localMap->getMaxSlope() : 0.0f;
}

void PathfindingMapManager::setWaterDepth(int32_t searchMap, float value) {
  if (searchMap >= 0 && searchMap < int32_t(m_searchMaps.size()))
    m_searchMaps[size_t(searchMap)]->localMap->setWaterDepth(value);
}

float PathfindingMapManager::getWaterDepth(int32_t searchMap) {
  const SearchMapEntry* entry = getSearchMapEntry(searchMap);
  return entry ? entry->localMap->getWaterDepth() : 0.0f;
}

void PathfindingMapManager::setWaterCutOffDepth(int32_t searchMap, float value) {
  if (searchMap >= 0 && searchMap < int32_t(m_searchMaps.size()))
    m_searchMaps[size_t(searchMap)]->localMap->setWaterCutOffDepth(value);
}

float PathfindingMapManager::getWaterCutOffDepth(int32_t searchMap) {
  const SearchMapEntry* entry = getSearchMapEntry(searchMap);
  return entry ? entry->localMap->getWaterCutOffDepth() : 0.0f;
}

void PathfindingMapManager::setBrush(int32_t searchMap, float radius) {
  if (searchMap >= 0 && searchMap < int32_t(m_searchMaps.size())) m_searchMaps[size_t(searchMap)]->brushRadius = radius;
}

float PathfindingMapManager::getBrush(int32_t searchMap) {
  const SearchMapEntry* entry = getSearchMapEntry(searchMap);
  return entry ? entry->brushRadius : 0.0f;
}

void PathfindingMapManager::setSmoothing(int32_t vehicle, int32_t value) {
  if (vehicle >= 0 && vehicle < int32_t(m_vehicles.size())) m_vehicles[size_t(vehicle)]->smoothing = value;
}

void PathfindingMapManager::setSmoothingLevel(int32_t vehicle, int32_t level) {
  SearchType* type = typeOf(vehicle);
  if (!type) return;
  level = std::max(level, type->context->getBaseLevel());
  level = std::min(level, type->searchMap->localMap->getMaxLevel());
  m_vehicles[size_t(vehicle)]->smoothingLevel = level;
}

void PathfindingMapManager::setLocalLevelCost(int32_t vehicle, const std::vector<uint32_t>& costs) {
  SearchType* type = typeOf(vehicle);
  if (!type) return;
  std::vector<int32_t> values(costs.begin(), costs.end());
  type->context->setLevelCost(values);
}

void PathfindingMapManager::setMapSpawnPoints(int32_t searchMap, const std::vector<Vec2>& points) {
  if (searchMap >= 0 && searchMap < int32_t(m_searchMaps.size()))
    m_searchMaps[size_t(searchMap)]->spawnPoints = points;
}

void PathfindingMapManager::setMapDrawingBit(int32_t bit, bool on) {
  if (bit < 0 || bit > 4) return;
  if (on)
    m_mapDrawing |= 1u << bit;
  else
    m_mapDrawing &= ~(1u << bit);
}

bool PathfindingMapManager::getMapDrawingBit(int32_t bit) { return bit >= 0 && bit <= 4 && ((m_mapDrawing >> bit) & 1u); }

void PathfindingMapManager::setAIMeshDrawing(bool on) {
  if (on == m_aiMeshDrawing) return;
  m_aiMeshDrawing = on;
  if (on)
    buildAIMeshView();
  else
    destroyAIMeshView();
}

void PathfindingMapManager::drawAIMeshes() {
  if (m_aiMeshDrawing) drawAIMeshView();
}

void PathfindingMapManager::drawDebug(tes2::IRenderView* /*view*/) { drawAIMeshes(); }

void PathfindingMapManager::compileAIMeshes() { ai::compileAIMeshes(); }

// --- Building, loading and checking ---

std::string PathfindingMapManager::pathfindingFolder() { return aiLevelPath() + "Pathfinding/"; }

tes2::geom::ITerrain* PathfindingMapManager::terrain() { return tes2::geom::gTerrain; }

std::unique_ptr<IPathMapScene> PathfindingMapManager::makeScene() { return makeWorldPathMapScene(); }

bool PathfindingMapManager::loadMaps() { return loadSearchMaps() && loadSearchTypes(); }

bool PathfindingMapManager::loadSearchMaps() {
  const std::string folder = pathfindingFolder();
  for (const auto& entry : m_searchMaps) {
    // The maps may have been described before the level brought its ground.
    entry->localMap->setTerrain(terrain());
    if (!entry->localMap->read(folder)) return false;
  }
  return true;
}

bool PathfindingMapManager::loadSearchTypes() {
  const std::string folder = pathfindingFolder();
  for (const auto& type : m_searchTypes)
    if (!type->grid->read(folder)) {
      ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "") << "Unable to read strategic map " << type->grid->getName() << " from "
                                            << folder;
      return false;
    }
  return true;
}

void PathfindingMapManager::buildSearchMap(SearchMapEntry& entry, int32_t /*recordedId*/, IPathMapScene& scene,
                                           const std::string& folder) {
  SearchMap& map = *entry.localMap;
  // The maps may have been described before the level brought its ground.
  map.setTerrain(terrain());
  map.read(folder);  // what was there before; the build replaces it
  SearchMapBuilder builder(map, scene);
  builder.build(BitMatrix::disk(entry.brushRadius), entry.spawnPoints,
                {entry.sliceHeights[0], entry.sliceHeights[1]}, int32_t(m_mapDrawing), entry.obstacleMode);
  map.write(folder);
  map.writeImages8(folder);
}

std::string PathfindingMapManager::createSearchMaps(int32_t vehicle) {
  SearchType* type = typeOf(vehicle);
  if (!type) return {};
  TemporaryMeshCache meshes;
  std::unique_ptr<IPathMapScene> scene = makeScene();
  if (!scene) return {};
  buildSearchMap(*type->searchMap, type->context->getId(), *scene, pathfindingFolder());
  return "Local search map for " + getVehicleName(vehicle) + ":" + type->searchMap->localMap->getName() + " created";
}

std::string PathfindingMapManager::createAllSearchMaps() {
  TemporaryMeshCache meshes;
  std::unique_ptr<IPathMapScene> scene = makeScene();
  if (!scene) return {};
  const std::string folder = pathfindingFolder();
  std::string report;
  for (size_t i = 0; i < m_searchMaps.size(); ++i) {
    buildSearchMap(*m_searchMaps[i], int32_t(i), *scene, folder);
    report += "Local search map " + m_searchMaps[i]->localMap->getName() + " created \n";
  }
  return report;
}

std::string PathfindingMapManager::createSearchTypes(int32_t vehicle) {
  SearchType* type = typeOf(vehicle);
  if (!type) return {};
  const std::string folder = pathfindingFolder();
  const std::string& localName = type->searchMap->localMap->getName();
  if (!type->searchMap->localMap->read(folder)) return "Unable to load local map " + getVehicleName(vehicle) + ":" + localName;
  type->grid->read(folder);  // what was there before; the build replaces it
  type->grid->buildAll();
  type->grid->write(folder);
  return "Strategic search map created for " + getVehicleName(vehicle) + ":" + type->grid->getName() + "\n";
}

std::string PathfindingMapManager::createAllSearchTypes() {
  const std::string folder = pathfindingFolder();
  for (const auto& type : m_searchTypes) {
    if (!type->searchMap->localMap->read(folder))
      return "Unable to load local map " + type->searchMap->localMap->getName() +
             " that is necessary for the generation of the strategic map.";
  }
  std::string report;
  for (const auto& type : m_searchTypes) {
    type->grid->read(folder);
    type->grid->buildAll();
    type->grid->write(folder);
    report += "Strategic search map created for " + type->grid->getName() + ".\n";
  }
  return report;
}

std::string PathfindingMapManager::createMaps(int32_t vehicle) {
  if (!typeOf(vehicle)) return {};
  std::string report = "Loading maps for " + getVehicleName(vehicle) + "\n";
  report += createSearchMaps(vehicle);
  report += "\n";
  return report + createSearchTypes(vehicle);
}

std::string PathfindingMapManager::createAllMaps() {
  std::string report = createAllSearchMaps();
  report += "\n";
  return report + createAllSearchTypes();
}

std::string PathfindingMapManager::validateMaps() {
  std::string report;
  for (const auto& type : m_searchTypes) {
    const BlockMap* level = type->context->baseMap();
    if (!level) continue;
    StrategicGrid& grid = *type->grid;
    bool incompatible = false;
    for (int32_t z = 0; z < gridHeight() && !incompatible; z += c_blockSize) {
      for (int32_t x = 0; x < gridWidth() && !incompatible; x += c_blockSize) {
        if (!grid.insideLevel(x, z)) continue;
        bool overflow = false;
        const int32_t areas = grid.areaCount({x, 0, z}, overflow);
        for (int32_t k = 0; k < areas && !incompatible; ++k) {
          const MapPos rep = grid.representativePoint({x, 0, z}, k);
          incompatible = level->getValue({rep.x, 0, rep.z}) != 0;
        }
      }
    }
    if (incompatible) report += type->searchMap->localMap->getName() + ":" + grid.getName() + " is incompatible\n";
  }
  return report;
}

// --- Search resources ---

void PathfindingMapManager::setNumberOfSearches(int32_t count) {
  const uint32_t n = uint32_t(std::max(count, 0));
  for (uint32_t k = n; k < m_numberOfSearches; ++k) {
    if (k < m_searches.size() && !m_searches[k].inUse) m_searches[k].engine.reset();
    m_freeSearches.erase(std::remove(m_freeSearches.begin(), m_freeSearches.end(), int32_t(k)), m_freeSearches.end());
  }
  for (uint32_t k = m_numberOfSearches; k < n; ++k) {
    if (k < m_searches.size()) {
      if (m_searches[k].engine) continue;
      m_searches[k].engine.reset(checkAllocation(new (std::nothrow) AStarEngine()));
      m_searches[k].inUse = false;
    } else {
      m_searches.push_back({std::unique_ptr<AStarEngine>(checkAllocation(new (std::nothrow) AStarEngine())), false});
    }
    m_freeSearches.push_back(int32_t(k));
  }
  m_numberOfSearches = n;
}

bool PathfindingMapManager::acquireSearch(int32_t& resource) {
  while (!m_freeSearches.empty() && uint32_t(m_freeSearches.front()) >= m_numberOfSearches) m_freeSearches.pop_front();
  if (m_freeSearches.empty()) return false;
  resource = m_freeSearches.front();
  m_freeSearches.pop_front();
  m_searches[size_t(resource)].inUse = true;
  return true;
}

void PathfindingMapManager::releaseSearch(int32_t& resource) {
  if (resource < 0 || resource >= int32_t(m_searches.size())) {
    resource = -1;
    return;
  }
  SearchResource& entry = m_searches[size_t(resource)];
  if (uint32_t(resource) < m_numberOfSearches) {
    if (entry.engine) entry.engine->reset();
    m_freeSearches.push_back(resource);
  } else {
    entry.engine.reset();
  }
  entry.inUse = false;
  resource = -1;
}

bool PathfindingMapManager::isSearchInUse(int32_t resource) const {
  return resource >= 0 && resource < int32_t(m_searches.size()) && m_searches[size_t(resource)].inUse;
}

const AStarEngine* PathfindingMapManager::getSearchEngine(int32_t resource) const {
  return resource >= 0 && resource < int32_t(m_searches.size()) ? m_searches[size_t(resource)].engine.get() : nullptr;
}

bool PathfindingMapManager::validResource(int32_t resource) const {
  return resource >= 0 && resource < int32_t(m_searches.size()) && m_searches[size_t(resource)].engine;
}

bool PathfindingMapManager::reset() {
  clearMaps();
  m_numberOfSearches = 0;
  m_searches.clear();
  m_freeSearches.clear();
  m_potentialObstacleScale = 1.0f;
  m_potentialObstacleRange = 10.0f;
  return true;
}

// --- Position tests ---

bool PathfindingMapManager::insideGrid(int32_t x, int32_t z) const {
  return (x & ~(gridWidth() - 1)) == 0 && (z & ~(gridHeight() - 1)) == 0;
}

BlockMap* PathfindingMapManager::levelMap(int32_t vehicle, int32_t level) const {
  SearchType* type = typeOf(vehicle);
  return type ? type->searchMap->localMap->getLevel(level) : nullptr;
}

bool PathfindingMapManager::isCellPassableOnLevel(int32_t vehicle, const MapPos& pos, int32_t level) {
  if (vehicle == -1) return true;
  if (!insideGrid(pos.x, pos.z)) return false;
  const BlockMap* map = levelMap(vehicle, level);
  return map && map->getValue({pos.x, 0, pos.z}) == 0;
}

bool PathfindingMapManager::isPassableOnLevel(int32_t vehicle, const Vec2& point, int32_t level) {
  return isCellPassableOnLevel(vehicle, cellOf(point), level);
}

bool PathfindingMapManager::isPassable(int32_t vehicle, const Vec2& point) {
  return isPassableOnLevel(vehicle, point, getLevel(vehicle));
}

bool PathfindingMapManager::isValidPosition(int32_t vehicle, const MapPos& pos) {
  return isCellPassableOnLevel(vehicle, pos, getLevel(vehicle));
}

// --- Line walks ---

bool PathfindingMapManager::walkCells(int32_t vehicle, int32_t level, const MapPos& from, const MapPos& to,
                                      bool inverted, MapPos& last, bool& lastPassable) {
  // Answers whether the walk goes on.
  auto test = [&](int32_t x, int32_t z) {
    lastPassable = isCellPassableOnLevel(vehicle, {x, 0, z}, level);
    if (lastPassable) last = {x, 0, z};
    return inverted ? !lastPassable : lastPassable;
  };
  int32_t x = from.x, z = from.z;
  if (!test(x, z)) return false;
  const int32_t dx = std::abs(to.x - from.x), dz = std::abs(to.z - from.z);
  const int32_t sx = to.x >= from.x ? 1 : -1, sz = to.z >= from.z ? 1 : -1;
  // a: the major axis's delta and step; b: the minor one's. cell(a, b) maps back.
  const bool xMajor = 2 * dz < 2 * dx;
  const int32_t da = xMajor ? dx : dz, db = xMajor ? dz : dx;
  const int32_t sa = xMajor ? sx : sz, sb = xMajor ? sz : sx;
  int32_t a = xMajor ? x : z, b = xMajor ? z : x;
  auto cell = [&](int32_t ca, int32_t cb) { return xMajor ? test(ca, cb) : test(cb, ca); };
  int32_t error = da, previous = da;
  for (int32_t i = 0; i < da; ++i) {
    a += sa;
    error += 2 * db;
    if (error > 2 * da) {
      b += sb;
      error -= 2 * da;
      // The cells beside the corner the line passes.
      if (error + previous < 2 * da) {
        if (!cell(a, b - sb)) return true;
      } else if (error + previous > 2 * da) {
        if (!cell(a - sa, b)) return true;
      } else {
        if (!cell(a, b - sb) || !cell(a - sa, b)) return true;
      }
    }
    if (!cell(a, b)) return true;
    previous = error;
  }
  return true;
}

bool PathfindingMapManager::walkLineOnLevel(int32_t vehicle, const Vec2& from, const Vec2& to, int32_t level,
                                            Vec2& last) {
  if (!isPassableOnLevel(vehicle, from, level)) {
    last = from;
    return false;
  }
  MapPos lastCell = cellOf(from);
  bool passable = false;
  walkCells(vehicle, level, cellOf(from), cellOf(to), false, lastCell, passable);
  last = pointOf(lastCell);
  return passable;
}

bool PathfindingMapManager::walkLine(int32_t vehicle, const Vec2& from, const Vec2& to, Vec2& last) {
  return walkLineOnLevel(vehicle, from, to, getLevel(vehicle), last);
}

bool PathfindingMapManager::findFirstPassableOnLevel(int32_t vehicle, const Vec2& from, const Vec2& to, Vec2& found,
                                                     int32_t level) {
  if (isPassableOnLevel(vehicle, from, level)) {
    found = from;
    return true;
  }
  MapPos cell{};
  bool passable = false;
  walkCells(vehicle, level, cellOf(from), cellOf(to), true, cell, passable);
  if (!passable) return false;
  found = pointOf(cell);
  return true;
}

bool PathfindingMapManager::findFirstPassable(int32_t vehicle, const Vec2& from, const Vec2& to, Vec2& found) {
  return findFirstPassableOnLevel(vehicle, from, to, found, getLevel(vehicle));
}

// --- Local areas ---

bool PathfindingMapManager::isInLocalArea(int32_t vehicle, const MapPos& a, const MapPos& b) {
  SearchType* type = typeOf(vehicle);
  if (!type || !insideGrid(a.x, a.z) || !insideGrid(b.x, b.z) || !isValidPosition(vehicle, a) ||
      !isValidPosition(vehicle, b))
    return false;
  MapPos minimum, maximum;
  if (!AStarLocalSearch::growRect(*type->context, a, minimum, maximum)) return false;
  return b.x >= minimum.x && b.x <= maximum.x && b.z >= minimum.z && b.z <= maximum.z;
}

bool PathfindingMapManager::isInLocalAreaWorld(int32_t vehicle, const Vec3& a, const Vec3& b) {
  return isInLocalArea(vehicle, cellOf(a), cellOf(b));
}

bool PathfindingMapManager::getLocalAreaBounds(int32_t vehicle, const Vec2& a, const Vec2& b, Vec2& maximum,
                                               Vec2& minimum, Vec2& centre) {
  maximum = minimum = centre = a;
  SearchType* type = typeOf(vehicle);
  const MapPos ca = cellOf(a), cb = cellOf(b);
  if (!type || !insideGrid(ca.x, ca.z) || !insideGrid(cb.x, cb.z) || !isValidPosition(vehicle, ca) ||
      !isValidPosition(vehicle, cb))
    return false;
  MapPos lo, hi;
  if (!AStarLocalSearch::growRect(*type->context, ca, lo, hi)) return false;
  MapPos lo2, hi2;
  if (!(cb == ca) && AStarLocalSearch::growRect(*type->context, cb, lo2, hi2)) {
    lo = {std::min(lo.x, lo2.x), 0, std::min(lo.z, lo2.z)};
    hi = {std::max(hi.x, hi2.x), 0, std::max(hi.z, hi2.z)};
  }
  maximum = pointOf(hi);
  minimum = pointOf(lo);
  centre = Vec2(maximum.x + (minimum.x - maximum.x) * 0.5f, maximum.y + (minimum.y - maximum.y) * 0.5f);
  return true;
}

bool PathfindingMapManager::getLocalAreaBoundsOf(int32_t vehicle, const Vec2& a, Vec2& maximum, Vec2& minimum,
                                                 Vec2& centre) {
  return getLocalAreaBounds(vehicle, a, a, maximum, minimum, centre);
}

void PathfindingMapManager::getLocalAreaBoundsOfCell(int32_t vehicle, const MapPos& pos, MapPos& minimum,
                                                     MapPos& maximum) {
  Vec2 hi, lo, centre;
  if (!getLocalAreaBoundsOf(vehicle, pointOf(pos), hi, lo, centre)) {
    minimum = maximum = pos;
    return;
  }
  minimum = cellOf(lo);
  maximum = cellOf(hi);
}

int32_t PathfindingMapManager::findCoarsestPassableLevel(int32_t vehicle, MapPos& pos) {
  SearchType* type = typeOf(vehicle);
  if (!type || !insideGrid(pos.x, pos.z)) return -1;
  const int32_t level = AStarLocalSearch::findLevel(*type->context, pos);
  if (level >= 0) pos.y = 0;
  return level;
}

int32_t PathfindingMapManager::findCoarsestPassableLevelWorld(int32_t vehicle, const Vec3& pos) {
  MapPos cell = cellOf(pos);
  return findCoarsestPassableLevel(vehicle, cell);
}

// --- Searches ---

bool PathfindingMapManager::runSearch(int32_t resource, const AStarSearch& problem, bool resume, double& budget,
                                      bool& stillRunning) {
  const double start = realTimeNow();
  stillRunning = false;
  const bool found = m_searches[size_t(resource)].engine->search(problem, resume, budget, stillRunning);
  budget -= realTimeNow() - start;
  return found;
}

bool PathfindingMapManager::findLocalPathRing(int32_t resource, int32_t vehicle, const MapPos& from, const MapPos& to,
                                              float goalRadius, PathRing& ring, int32_t& written, bool& done) {
  written = 0;
  done = true;
  SearchType* type = typeOf(vehicle);
  if (!type || !validResource(resource)) return false;
  AStarLocalSearch& search = type->searchMap->localSearch;
  search.setupPlain(*type->context, from, to, goalRadius);
  AStarEngine& engine = *m_searches[size_t(resource)].engine;
  if (!engine.searchToEnd(search)) return false;
  written = engine.appendPathToRing(ring);
  return true;
}

bool PathfindingMapManager::findLocalPath(int32_t resource, int32_t vehicle, const MapPos& from, const MapPos& to,
                                          float goalRadius, int32_t count, MapPos* out, int32_t& written) {
  written = 0;
  SearchType* type = typeOf(vehicle);
  if (!type || !validResource(resource)) return false;
  AStarLocalSearch& search = type->searchMap->localSearch;
  search.setupPlain(*type->context, from, to, goalRadius);
  AStarEngine& engine = *m_searches[size_t(resource)].engine;
  if (!engine.searchToEnd(search)) return false;
  written = engine.getPath(out, count);
  return true;
}

bool PathfindingMapManager::findLocalPathWorld(int32_t resource, int32_t vehicle, const Vec3& from, const Vec3& to,
                                               float goalRadius, int32_t count, MapPos* out, int32_t& written) {
  return findLocalPath(resource, vehicle, cellOf(from), cellOf(to), goalRadius, count, out, written);
}

bool PathfindingMapManager::runLocalSearch(int32_t resource, int32_t vehicle, const MapPos& from, const MapPos& to,
                                           float goalRadius, double& budget, PathVisitor* result, bool& stillRunning,
                                           bool resume, const std::vector<AvoidCircle>* circles) {
  stillRunning = false;
  SearchType* type = typeOf(vehicle);
  if (!type || !validResource(resource) || !insideGrid(from.x, from.z) || !insideGrid(to.x, to.z) ||
      !isValidPosition(vehicle, from) || !isValidPosition(vehicle, to))
    return false;
  AStarLocalSearch& search = type->searchMap->localSearch;
  if (!resume) {
    if (circles && !circles->empty()) {
      MapPos start = from;
      if (!search.setupAvoid(*type->context, start, to, *circles, goalRadius)) return false;
    } else {
      search.setupPlain(*type->context, from, to, goalRadius);
    }
  }
  if (!runSearch(resource, search, resume, budget, stillRunning)) return false;
  if (!stillRunning && result) m_searches[size_t(resource)].engine->visitPath(*result);
  return true;
}

bool PathfindingMapManager::findStrategicPath(int32_t resource, int32_t vehicle, const MapPos& from, const MapPos& to,
                                              int32_t count, MapPos* out, int32_t& written, float value) {
  written = 0;
  SearchType* type = typeOf(vehicle);
  if (!type || !validResource(resource)) return false;
  AStarStrategicSearch& search = type->searchMap->strategicSearch;
  search.setup(*type->context, from, to, value, {}, {});
  AStarEngine& engine = *m_searches[size_t(resource)].engine;
  if (!engine.searchToEnd(search)) return false;
  written = engine.getPath(out, count);
  return true;
}

bool PathfindingMapManager::findStrategicPathWorld(int32_t resource, int32_t vehicle, const Vec3& from, const Vec3& to,
                                                   int32_t count, MapPos* out, int32_t& written, float value) {
  written = 0;
  SearchType* type = typeOf(vehicle);
  MapPos a = cellOf(from), b = cellOf(to);
  if (!type || !insideGrid(a.x, a.z) || !insideGrid(b.x, b.z)) return false;
  a.y = type->grid->areaAt({a.x, 0, a.z});
  b.y = type->grid->areaAt({b.x, 0, b.z});
  if (a.y < 0 || b.y < 0) return false;
  return findStrategicPath(resource, vehicle, a, b, count, out, written, value);
}

bool PathfindingMapManager::runStrategicSearch(int32_t resource, int32_t vehicle, const MapPos& from,
                                               const MapPos& to, float value, double& budget, PathVisitor* result,
                                               bool& stillRunning, bool resume) {
  stillRunning = false;
  SearchType* type = typeOf(vehicle);
  if (!type || !validResource(resource) || !insideGrid(from.x, from.z) || !insideGrid(to.x, to.z) ||
      !isValidPosition(vehicle, from) || !isValidPosition(vehicle, to))
    return false;
  AStarStrategicSearch& search = type->searchMap->strategicSearch;
  search.setup(*type->context, from, to, value, {}, {});
  if (!runSearch(resource, search, resume, budget, stillRunning)) return false;
  if (!stillRunning && result) m_searches[size_t(resource)].engine->visitPath(*result);
  return true;
}

int32_t PathfindingMapManager::getPathPoints(int32_t resource, int32_t count, MapPos* out) {
  return validResource(resource) ? m_searches[size_t(resource)].engine->getPath(out, count) : 0;
}

// --- Strategic areas ---

bool PathfindingMapManager::isSameStrategicArea(int32_t vehicle, const MapPos& a, const MapPos& b) {
  SearchType* type = typeOf(vehicle);
  if (!type || !insideGrid(a.x, a.z) || !insideGrid(b.x, b.z)) return false;
  if ((a.x >> c_blockShift) != (b.x >> c_blockShift) || (a.z >> c_blockShift) != (b.z >> c_blockShift)) return false;
  if (a.y < 0 || a.y >= StrategicGrid::c_maxAreas) return false;
  return type->grid->cellAt(a).hasArea(a.y) && a.y == b.y;
}

int32_t PathfindingMapManager::getAreaCount(int32_t vehicle, const MapPos& pos, bool* mixed) {
  SearchType* type = typeOf(vehicle);
  if (!type || !insideGrid(pos.x, pos.z)) return 0;
  bool overflow = false;
  const int32_t count = type->grid->areaCount(pos, overflow);
  if (mixed) *mixed = overflow;
  return count;
}

int32_t PathfindingMapManager::findArea(int32_t vehicle, int32_t first, const MapPos& pos) {
  SearchType* type = typeOf(vehicle);
  if (!type || !insideGrid(pos.x, pos.z)) return first;
  const StrategicCell& cell = type->grid->cellAt(pos);
  for (int32_t area = first; area < first + StrategicGrid::c_maxAreas; ++area)
    if (area >= 0 && area < StrategicGrid::c_maxAreas && cell.hasArea(area)) return area;
  return first;
}

bool PathfindingMapManager::getStrategicPosition(int32_t vehicle, const MapPos& pos, MapPos& out) {
  SearchType* type = typeOf(vehicle);
  if (!type || !insideGrid(pos.x, pos.z)) return false;
  const int32_t area = type->grid->areaAt(pos);
  if (area < 0) return false;
  out = type->grid->representativePoint(pos, area);
  return true;
}

bool PathfindingMapManager::checkStrategicPositionForAll(const MapPos& pos) const {
  for (const auto& vehicle : m_vehicles) {
    const SearchType* type = vehicle->searchType;
    if (!type || !type->grid) continue;
    if (!insideGrid(pos.x, pos.z) || type->grid->areaAt(pos) < 0) return false;
  }
  return true;
}

void PathfindingMapManager::getAreaPosition(MapPos& out, int32_t vehicle, const MapPos& pos, int32_t area) {
  SearchType* type = typeOf(vehicle);
  if (!type || !insideGrid(pos.x, pos.z) || area < 0 || area >= StrategicGrid::c_maxAreas) {
    out = pos;
    return;
  }
  out = type->grid->representativePoint(pos, area);
}

bool PathfindingMapManager::getStrategicArea(int32_t vehicle, const MapPos& pos, MapPos& out) {
  SearchType* type = typeOf(vehicle);
  if (!type || !insideGrid(pos.x, pos.z)) return false;
  const int32_t area = type->grid->areaAt(pos);
  if (area < 0) return false;
  out = {pos.x, area, pos.z};
  return true;
}

bool PathfindingMapManager::isValidForAllVehicles(const MapPos& pos) {
  if (!insideGrid(pos.x, pos.z)) return false;
  for (const auto& vehicle : m_vehicles)
    if (vehicle->searchType && vehicle->searchType->grid->areaAt(pos) < 0) return false;
  return true;
}

void PathfindingMapManager::getOwnAreaPosition(int32_t vehicle, const MapPos& pos, MapPos& out) {
  getAreaPosition(out, vehicle, pos, pos.y);
}

bool PathfindingMapManager::collectAreasInRadius(int32_t vehicle, const MapPos& pos, int32_t radius,
                                                 std::vector<MapPos>& out) {
  SearchType* type = typeOf(vehicle);
  if (!type || !insideGrid(pos.x, pos.z)) return false;
  if (radius > 0) type->grid->reachableAreas(pos, radius, out);
  return true;
}

MapPos PathfindingMapManager::nearestAreaPosition(SearchType& type, const MapPos& block, const MapPos& pos) {
  bool overflow = false;
  const int32_t areas = type.grid->areaCount(block, overflow);
  MapPos best = block;
  int32_t bestDistance = INT32_MAX;
  for (int32_t k = 0; k < areas; ++k) {
    const MapPos rep = type.grid->representativePoint(block, k);
    const int32_t distance = std::abs(rep.x - pos.x) + std::abs(rep.z - pos.z);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = rep;
    }
  }
  return best;
}

bool PathfindingMapManager::findNearestValidPosition(int32_t vehicle, const MapPos& pos, MapPos& out) {
  if (isValidPosition(vehicle, pos)) {
    out = pos;
    return true;
  }
  SearchType* type = typeOf(vehicle);
  if (!type || gridWidth() < c_blockSize || gridHeight() < c_blockSize) return false;
  const MapPos p{std::clamp(pos.x, 0, gridWidth() - 1), pos.y, std::clamp(pos.z, 0, gridHeight() - 1)};
  StrategicGrid& grid = *type->grid;
  bool overflow = false;
  if (grid.areaCount(p, overflow) > 0) {
    const int32_t area = grid.areaAt(p);
    out = area >= 0 ? grid.representativePoint(p, area) : nearestAreaPosition(*type, p, p);
    return true;
  }
  // Rings of blocks around p's block, each side stopping at the grid's edge.
  const int32_t blocksX = gridWidth() / c_blockSize, blocksZ = gridHeight() / c_blockSize;
  int32_t left = p.x / c_blockSize, right = left, bottom = p.z / c_blockSize, top = bottom;
  std::vector<MapPos> candidates;
  auto collect = [&](int32_t bx, int32_t bz) {
    const MapPos origin{bx * c_blockSize, 0, bz * c_blockSize};
    bool mixed = false;
    if (grid.areaCount(origin, mixed) > 0) candidates.push_back(origin);
  };
  while (candidates.empty()) {
    if (left == 0 && right == blocksX - 1 && bottom == 0 && top == blocksZ - 1) return false;
    left = std::max(left - 1, 0);
    right = std::min(right + 1, blocksX - 1);
    bottom = std::max(bottom - 1, 0);
    top = std::min(top + 1, blocksZ - 1);
    for (int32_t bz = bottom; bz <= top; ++bz) {
      collect(left, bz);
      collect(right, bz);
    }
    for (int32_t bx = left; bx <= right; ++bx) {
      collect(bx, bottom);
      collect(bx, top);
    }
  }
  const float u = tes2::sharedRandom().nextUnit();
  const size_t index = std::min(size_t(u * float(candidates.size())), candidates.size() - 1);
  out = nearestAreaPosition(*type, candidates[index], p);
  return true;
}

// --- The grid ---

void setPathfindingGridShifts(uint32_t xBits, uint32_t yBits, uint32_t zBits) {
  const std::array<uint32_t, 3> widths{xBits, yBits, zBits};
  for (size_t i = 0; i < widths.size(); ++i) {
    s_grid.width[i] = widths[i];
    s_grid.size[i] = 1u << (widths[i] % 32);
    s_grid.mask[i] = s_grid.size[i] - 1;
  }
}

void setPathfindingCellSizes(float sizeX, float sizeY, float sizeZ) {
  s_grid.scale = {sizeX, sizeY, sizeZ};
  for (size_t i = 0; i < s_grid.scale.size(); ++i) s_grid.inverseScale[i] = float(1.0 / double(s_grid.scale[i]));
}

const PathfindingGrid& getPathfindingGrid() { return s_grid; }

}  // namespace orka::ks::ai
