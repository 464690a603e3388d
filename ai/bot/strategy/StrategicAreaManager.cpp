#include "ai/bot/strategy/StrategicAreaManager.h"

#include <algorithm>
#include <cmath>
#include <locale>
#include <sstream>

#include "ai/bot/navigation/AIGridUtils.h"
#include "ai/bot/world/AIWorld.h"
#include "ai/bot/core/IAISettings.h"
#include "ai/bot/strategy/LandingZone.h"
#include "ai/bot/navigation/PathfindingMapManager.h"
#include "ai/bot/strategy/SAI.h"
#include "engine/world/IAIMain.h"
#include "game/objects/ObjectiveServices.h"

namespace orka::ks::ai {

namespace {

uint32_t bitOf(int32_t index) { return index >= 0 && index < 32 ? uint32_t(1) << index : 0; }

float length2(const tes2::Pos2& a, const tes2::Pos2& b) {
  const float dx = a.x - b.x, dz = a.y - b.y;
  return std::sqrt(dx * dx + dz * dz);
}

IAIPathfinding* s_pathfinding = nullptr;

int32_t searchTypeCount() {
  IAIPathfinding* pathfinding = areaPathfinding();
  return pathfinding ? pathfinding->getNumberOfVehicles() : 0;
}

}  // namespace

IAIPathfinding* areaPathfinding() { return s_pathfinding ? s_pathfinding : getAIPathfinding(); }

void setAreaPathfinding(IAIPathfinding* pathfinding) { s_pathfinding = pathfinding; }

void StrategicStatistics::add(const std::array<float, c_entries>& sums, const std::array<float, c_entries>& counts) {
  for (int i = 0; i < c_entries; ++i) {
    if (counts[size_t(i)] <= 0.0f) continue;
    const float total = count[size_t(i)] + counts[size_t(i)];
    average[size_t(i)] = (average[size_t(i)] * count[size_t(i)] + sums[size_t(i)]) / total;
    count[size_t(i)] = total;
  }
}

// --- StrategicObject ---

StrategicObject::StrategicObject(const tes2::Pos2& p, float basic) : basicTemperature(basic) {
  status.fill(StatusMap::Neutral);
  basicStatus.fill(StatusMap::Neutral);
  position.fill(p);
  temperature.fill(basic);
  objectTemperature.fill(basic);
  attacking.fill(true);
}

// --- StrategicArea: geometry ---

StrategicArea::StrategicArea(const std::string& areaName, const tes2::Pos2& corner, const tes2::Pos2& p, float basic)
    : StrategicObject(p, basic), topLeftCorner(corner), name(areaName) {
  areaParameter.fill(25);
  takeable.fill(true);
  orderPositions.assign(size_t(searchTypeCount()), p);
  for (int side = 1; side <= 2; ++side) radius[size_t(side)] = length2(position[size_t(side)], topLeftCorner);
  vehicleSearchRadius = radius[1];
}

bool StrategicArea::setBothPositions(const tes2::Pos2& p) {
  position[1] = position[2] = p;
  return true;
}

bool StrategicArea::setTopLeftCorner(const tes2::Pos2& corner) {
  topLeftCorner = corner;
  return true;
}

const tes2::Pos2& StrategicArea::getOrderPosition(int32_t searchType, int32_t side) {
  if (searchType >= 0 && size_t(searchType) < orderPositions.size()) return orderPositions[size_t(searchType)];
  return getPosition(side);
}

bool StrategicArea::setOrderPositionFor(int32_t searchType, const tes2::Pos2& p) {
  // The pathfinding may have gained search types since the area was made.
  const int32_t count = std::max<int32_t>(searchTypeCount(), int32_t(orderPositions.size()));
  if (searchType < 0 || searchType >= count) return false;
  if (size_t(searchType) >= orderPositions.size()) orderPositions.resize(size_t(count), position[1]);
  orderPositions[size_t(searchType)] = p;
  return true;
}

bool StrategicArea::contains(const tes2::Vec3& p) const {
  const tes2::Pos2 far{2.0f * position[1].x - topLeftCorner.x, 2.0f * position[1].y - topLeftCorner.y};
  return p.x >= std::min(topLeftCorner.x, far.x) && p.x <= std::max(topLeftCorner.x, far.x) &&
         p.z >= std::min(topLeftCorner.y, far.y) && p.z <= std::max(topLeftCorner.y, far.y);
}

float StrategicArea::getWidth(int32_t side) const {
  return validSide(side) ? 2.0f * (position[size_t(side)].x - topLeftCorner.x) : 0.0f;
}

float StrategicArea::getDepth(int32_t side) const {
  return validSide(side) ? 2.0f * (position[size_t(side)].y - topLeftCorner.y) : 0.0f;
}

float StrategicArea::influenceAtDistance(float distance, int32_t side) const {
  if (!validSide(side)) return 0.0f;
  return distance <= 1.0f ? radius[size_t(side)] : radius[size_t(side)] / (distance * distance);
}

float StrategicArea::influenceAt(const tes2::Pos2& p, int32_t side) const {
  if (!validSide(side)) return 0.0f;
  return influenceAtDistance(length2(p, position[size_t(side)]), side);
}

float StrategicArea::influenceAt(const tes2::Vec3& p, int32_t side) const { return influenceAt(tes2::Pos2{p.x, p.z}, side); }

// --- Kinds, neighbours, sides ---

bool StrategicArea::hasObjectType(int32_t type) const { return (objectTypes & bitOf(type)) != 0; }

void StrategicArea::lookUpControlPoint() {
  IAIWorld* world = IAIWorld::instance();
  controlPointIndex = world ? world->findControlPointInRect(topLeftCorner, position[1]) : -1;
}

bool StrategicArea::isNeighbour(const StrategicArea* area) const {
  return std::find(neighbours.begin(), neighbours.end(), area) != neighbours.end();
}

bool StrategicArea::hasNeighbourWithStatus(StatusMap::Status s, int32_t side) const {
  if (!validSide(side)) return false;
  for (const StrategicArea* n : neighbours)
    if (n && n->status[size_t(side)] == s) return true;
  return false;
}

bool StrategicArea::isLinkedFrom(const StrategicArea* area) const {
  return std::find(linkedFrom.begin(), linkedFrom.end(), area) != linkedFrom.end();
}

bool StrategicArea::hasLinkedFromWithStatus(StatusMap::Status s, int32_t side) const {
  if (!validSide(side)) return false;
  for (const StrategicArea* n : linkedFrom)
    if (n && n->status[size_t(side)] == s) return true;
  return false;
}

void StrategicArea::setSide(int32_t side) {
  if (validSide(side)) {
    const int32_t other = 3 - side;
    status[size_t(side)] = basicStatus[size_t(side)] = StatusMap::Owned;
    status[size_t(other)] = basicStatus[size_t(other)] = StatusMap::Hostile;
  } else {
    basicStatus[1] = basicStatus[2] = StatusMap::Neutral;
  }
}

int32_t StrategicArea::getSide() const {
  if (basicStatus[1] == StatusMap::Owned) return 1;
  if (basicStatus[2] == StatusMap::Owned) return 2;
  return 0;
}

void StrategicArea::resetStatus() {
  status[1] = basicStatus[1];
  status[2] = basicStatus[2];
}

void StrategicArea::setStatus(int32_t side, StatusMap::Status s) {
  if (!validSide(side)) return;
  status[size_t(side)] = basicStatus[size_t(side)] = s;
}

int32_t StrategicArea::getNumberOfPresentUnits(int32_t side) const {
  return validSide(side) ? int32_t(presentUnits[size_t(side)].size()) : -1;
}
int32_t StrategicArea::getNumberOfAvailableAttackers(int32_t side) const {
  return validSide(side) ? int32_t(availableAttackers[size_t(side)].size()) : -1;
}
int32_t StrategicArea::getNumberOfAvailableDefenders(int32_t side) const {
  return validSide(side) ? int32_t(availableDefenders[size_t(side)].size()) : -1;
}
int32_t StrategicArea::getNumberOfAssignedUnits(int32_t side) const {
  return validSide(side) ? int32_t(assignedUnits[size_t(side)].size()) : -1;
}

// --- Vehicles ---

bool StrategicArea::addAllowedGroup(int32_t group) {
  if (!bitOf(group)) return false;
  // The first allowed group restricts an area that allowed everything.
  if (allowedGroups == -1) allowedGroups = 0;
  allowedGroups = int32_t(uint32_t(allowedGroups) | bitOf(group));
  return true;
}

bool StrategicArea::addAllowedVehicleType(int32_t vehicleType) {
  IAISettings* settings = IAISettings::instance();
  return settings && vehicleType >= 0 && addAllowedGroup(settings->getVehicleGroup(vehicleType));
}

bool StrategicArea::addAllowedVehicleGroup(const std::string& groupName) {
  IAISettings* settings = IAISettings::instance();
  return settings && addAllowedGroup(settings->getVehicleGroupId(groupName));
}

bool StrategicArea::isGroupAllowed(int32_t group) const { return (uint32_t(allowedGroups) & bitOf(group)) != 0; }

uint32_t StrategicArea::addExpelledVehicleType(int32_t vehicleType) { return expelledTypes |= bitOf(vehicleType); }

bool StrategicArea::isExpelled(int32_t vehicleType) const { return (expelledTypes & bitOf(vehicleType)) != 0; }

uint32_t StrategicArea::addLandingZoneType(int32_t vehicleType) { return landingZoneTypes |= bitOf(vehicleType); }

bool StrategicArea::isLandingZoneType(int32_t vehicleType) const {
  return (landingZoneTypes & bitOf(vehicleType)) != 0;
}

// --- Landing zones ---

std::string StrategicArea::attachLandingZone(const std::string& zoneName) {
  LandingZone* zone = getLandingZoneManager().findZone(zoneName);
  if (!zone) return "No zone by that name found";
  landingZones.push_back(zone);
  return zone->getName();
}

std::string StrategicArea::listLandingZones() const {
  std::string out;
  for (const LandingZone* zone : landingZones)
    if (zone) out += zone->getName() + "\n";
  return out;
}

LandingZone* StrategicArea::nearestLandingZone(const tes2::Pos2& p) const {
  LandingZone* best = nullptr;
  float bestDistance = 1'000'000'000.0f;
  for (LandingZone* zone : landingZones) {
    if (!zone) continue;
    const float d = zone->distanceTo(p);
    if (d < bestDistance) {
      bestDistance = d;
      best = zone;
    }
  }
  return best;
}

void StrategicArea::releaseAreaUnits(int32_t side) {
  if (!validSide(side)) return;
  tes2::world::IAIMain* aiMain = tes2::world::g_aiMain.get();
  if (SAI* sai = aiMain ? aiMain->getSAI(side) : nullptr) sai->releaseAreaUnits(index, side);
}

void StrategicArea::gatherNearbyObjects(std::vector<AIObjectHandle>& collector, int32_t side) const {
  IAIWorld* world = IAIWorld::instance();
  if (!world || !validSide(side)) return;
  const tes2::Pos2& p = position[size_t(side)];
  for (int32_t sideIndex : {0, side})
    world->findInformationInCircle(collector, tes2::Vec3(p.x, 0.0f, p.y), vehicleSearchRadius, sideIndex, true,
                                   nullptr);
}

// --- The manager ---

bool StrategicAreaManager::createArea(const std::string& name, const tes2::Pos2& topLeftCorner,
                                      const tes2::Pos2& position, float basicTemperature,
                                      const std::string& categoryName) {
  if (m_areasByName.count(name)) {
    m_activeArea = nullptr;
    return false;
  }
  auto area = std::make_unique<StrategicArea>(name, topLeftCorner, position, basicTemperature);
  // A category name that names none puts the area in category 0 too.
  area->category = std::max(getCategoryIndex(categoryName), 0);
  StrategicArea* made = area.get();
  addArea(std::move(area));
  m_areasByName[name] = made;
  m_namesByArea[made] = name;
  m_activeArea = made;
  return true;
}

int32_t StrategicAreaManager::addArea(std::unique_ptr<StrategicArea> area) {
  const int32_t index = int32_t(m_areas.size());
  area->index = index;
  for (size_t c = 0; c < m_areasByCategory.size(); ++c)
    m_areasByCategory[c].push_back(area->category == int32_t(c) ? area.get() : nullptr);
  m_areas.push_back(std::move(area));
  return index;
}

void StrategicAreaManager::clearAll() {
  m_activeArea = nullptr;
  m_areasByName.clear();
  m_namesByArea.clear();
  m_areasByCategory.clear();
  m_categoryIndex.clear();
  m_categoryNames.clear();
  m_areas.clear();
  m_objectiveRelations.clear();
  m_debugEnabled = false;
}

bool StrategicAreaManager::restartAll() {
  m_debugEnabled = false;
  for (auto& [name, area] : m_areasByName) {
    area->resetStatus();
    for (int side = 1; side <= 2; ++side) {
      area->availableAttackers[size_t(side)].clear();
      area->availableDefenders[size_t(side)].clear();
    }
    area->releaseAreaUnits(1);
    area->releaseAreaUnits(2);
  }
  return true;
}

bool StrategicAreaManager::setActiveArea(const std::string& name) {
  m_activeArea = getAreaByName(name);
  return m_activeArea != nullptr;
}

bool StrategicAreaManager::addNeighbour(const std::string& name) {
  StrategicArea* neighbour = getAreaByName(name);
  if (!m_activeArea || !neighbour) return false;
  m_activeArea->neighbours.push_back(neighbour);
  neighbour->linkedFrom.push_back(m_activeArea);
  return true;
}

void StrategicAreaManager::removeAllNeighbours() {
  for (auto& area : m_areas) {
    area->neighbours.clear();
    area->landingZones.clear();
  }
}

std::string StrategicAreaManager::getNeighbourNames() const {
  std::string out;
  if (!m_activeArea) return out;
  for (const StrategicArea* n : m_activeArea->neighbours) {
    auto it = m_namesByArea.find(n);
    if (it != m_namesByArea.end()) out += it->second + "\n";
  }
  return out;
}

std::string StrategicAreaManager::listAreaNames() const {
  std::string out;
  for (const auto& [name, area] : m_areasByName) out += name + "\n";
  return out;
}

std::string StrategicAreaManager::getObjectTypeFlagMapping() {
  std::string out;
  for (int i = 1; i <= 20; ++i) {
    std::ostringstream line;
    line << i << ' ' << AIStrategicObject::StrategicObjectType(i) << '\n';
    out += line.str();
  }
  return out;
}

int32_t StrategicAreaManager::addActiveObjectTypeFlag(AIStrategicObject::StrategicObjectType type) {
  if (!m_activeArea || type == AIStrategicObject::StrategicObjectTypeUndefined || !bitOf(type)) return -1;
  m_activeArea->objectTypes |= bitOf(type);
  if (type == AIStrategicObject::ControlPoint) m_activeArea->lookUpControlPoint();
  return int32_t(m_activeArea->objectTypes);
}

int32_t StrategicAreaManager::toggleActiveObjectTypeFlag(AIStrategicObject::StrategicObjectType type) {
  if (!m_activeArea || type == AIStrategicObject::StrategicObjectTypeUndefined || !bitOf(type)) return -1;
  m_activeArea->objectTypes ^= bitOf(type);
  return int32_t(m_activeArea->objectTypes);
}

int32_t StrategicAreaManager::setActiveObjectTypeFlags(int32_t mask) {
  if (!m_activeArea) return -1;
  m_activeArea->objectTypes = uint32_t(mask);
  if (m_activeArea->hasObjectType(AIStrategicObject::ControlPoint)) m_activeArea->lookUpControlPoint();
  return mask;
}

bool StrategicAreaManager::setOrderPosition(const std::string& searchTypeName, const tes2::Pos2& position) {
  IAIPathfinding* pathfinding = areaPathfinding();
  if (!m_activeArea || !pathfinding) return false;
  const int32_t type = pathfinding->findVehicle(searchTypeName);
  if (type < 0) return false;
  if (!pathfinding->isValidPosition(type, worldToMapPos(tes2::Vec3(position.x, 0.0f, position.y)))) return false;
  return m_activeArea->setOrderPositionFor(type, position);
}

std::string StrategicAreaManager::listOrderPositions() const {
  IAIPathfinding* pathfinding = areaPathfinding();
  if (!m_activeArea || !pathfinding) return {};
  std::ostringstream out;
  out.imbue(std::locale::classic());
  for (int32_t i = 0; i < pathfinding->getNumberOfVehicles(); ++i) {
    const tes2::Pos2& p = m_activeArea->getOrderPosition(i, 1);
    out << i << ' ' << pathfinding->getVehicleName(i) << ' ' << p.x << '/' << p.y << '\n';
  }
  return out.str();
}

void StrategicAreaManager::createCategory(const std::string& name) {
  const int32_t index = int32_t(m_categoryNames.size());
  m_categoryNames.push_back(name);
  m_categoryIndex[name] = index;
  m_areasByCategory.emplace_back(m_areas.size(), nullptr);
}

int32_t StrategicAreaManager::getCategoryIndex(const std::string& name) const {
  auto it = m_categoryIndex.find(name);
  return it == m_categoryIndex.end() ? -1 : it->second;
}

std::string StrategicAreaManager::getCategoryName(int64_t index) const {
  return index >= 0 && size_t(index) < m_categoryNames.size() ? m_categoryNames[size_t(index)] : std::string();
}

void StrategicAreaManager::setAreaObjectiveRelation(const std::string& objectName, float value,
                                                    const std::string& areaName) {
  m_objectiveRelations.emplace(objectName, std::make_pair(value, areaName));
}

void StrategicAreaManager::registerObject(const std::string& objectName) {
  auto it = m_objectiveRelations.find(objectName);
  if (it == m_objectiveRelations.end()) return;
  if (StrategicArea* area = getAreaByName(it->second.second)) area->objectiveWeight += it->second.first;
}

void StrategicAreaManager::unregisterObject(const std::string& objectName) {
  auto it = m_objectiveRelations.find(objectName);
  if (it == m_objectiveRelations.end()) return;
  if (StrategicArea* area = getAreaByName(it->second.second)) area->objectiveWeight -= it->second.first;
}

StrategicArea* StrategicAreaManager::findStrongestInfluence(const tes2::Vec3& position, int32_t side) const {
  StrategicArea* best = nullptr;
  float bestValue = -1.0f;
  for (const auto& area : m_areas) {
    const float value = area->influenceAt(position, side);
    if (value > bestValue) {
      bestValue = value;
      best = area.get();
    }
  }
  return best;
}

StrategicArea* StrategicAreaManager::findBestAreaForUnit(const tes2::Vec3& position, int32_t vehicleType,
                                                         int32_t landingType, int32_t side) const {
  IAISettings* settings = IAISettings::instance();
  const int32_t group = settings && vehicleType >= 0 ? settings->getVehicleGroup(vehicleType) : -1;
  StrategicArea* best = nullptr;
  float bestValue = 0.0f;
  for (const auto& area : m_areas) {
    if (!area->isGroupAllowed(group) || area->isExpelled(vehicleType)) continue;
    if (landingType != -1 && area->getKind() == 0 && area->isLandingZoneType(landingType)) continue;
    const float value = area->influenceAt(position, side);
    if (value > bestValue) {
      bestValue = value;
      best = area.get();
    }
  }
  return best;
}

StrategicAreaManager& getStrategicAreaManager() {
  static StrategicAreaManager s_manager;
  return s_manager;
}

// --- The game's face ---

namespace {

// What the game's objectives call; the template name is the relation's key.
class ObjectiveAreas final : public IStrategicAreaManager {
 public:
  void registerObject(const std::string& templateName) override {
    getStrategicAreaManager().registerObject(templateName);
  }
  void unregisterObject(const std::string& templateName) override {
    getStrategicAreaManager().unregisterObject(templateName);
  }
};

ObjectiveAreas s_objectiveAreas;

}  // namespace

void installStrategicAreaManager() { g_strategicAreaManager = &s_objectiveAreas; }

void uninstallStrategicAreaManager() {
  if (g_strategicAreaManager.get() == &s_objectiveAreas) g_strategicAreaManager = nullptr;
}

}  // namespace orka::ks::ai
