#pragma once
// The strategic areas of a level, by index, by name and by category; one of
// them can be made "active" by name so that the lines that follow address it.
// Sides are 1 and 2; every per-side array has no entry for any other value,
// and a per-side operation given another side changes nothing.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ai/bot/core/AIEnumerations.h"
#include "ai/bot/core/HandleTable.h"
#include "ai/bot/strategy/StrategicAreaView.h"
#include "engine/core/Vec.h"

namespace orka::ks::ai {

class Bot;
class LandingZone;
class MoveOrder;
class SAI;
class Strategy;
class StrategicArea;

// Running averages of what a side saw in an area, one entry per combat
// strength type (the first two entries also serve attack and defence).
struct StrategicStatistics {
  static constexpr int c_entries = 6;
  std::array<float, c_entries> average{};
  std::array<float, c_entries> count{};
  // Folds one evaluation's sums and counts into the averages.
  void add(const std::array<float, c_entries>& sums, const std::array<float, c_entries>& counts);
};

using AreaRoute = std::vector<StrategicArea*>;
using BotSet = std::set<int32_t>;

// What an evaluation sees of one object in the area (one information, or
// one secondary's information).
struct SeenObject {
  float temperature = 0.0f;
  float certainty = 1.0f;
  int32_t side = 0;
  bool unit = false;
  bool manned = false;
  // A top-level air unit adds its strength but is not counted as a unit.
  bool uncounted = false;
  std::array<float, 6> battleStrengths{};
  float attackStrength = 0.0f;
  float defenceStrength = 0.0f;
  int32_t combatType = 0;
};

// How the bot being ordered moves: no Mobile part is a soldier.
struct OrderedUnit {
  enum Kind { Soldier, Air, GroundVehicle } kind = Soldier;
  int32_t searchType = 0;
  int32_t vehicleType = -1;
  float clearance = 0.0f;
  tes2::Pos2 position;
};

// The strategic object every area is built on; the enumeration lives with
// the other AI enumerations.
class StrategicObject : public AIStrategicObject {
 public:
  static constexpr int c_sides = 3;  // index by side 1 and 2
  static bool validSide(int32_t side) { return side == 1 || side == 2; }

  StrategicObject(const tes2::Pos2& position, float basicTemperature);
  virtual ~StrategicObject() = default;
  StrategicObject(const StrategicObject&) = delete;
  StrategicObject& operator=(const StrategicObject&) = delete;

  virtual int32_t getKind() const { return 3; }
  // Side 1's position for a side outside 1 and 2.
  tes2::Pos2& getPosition(int32_t side) { return position[validSide(side) ? side : 1]; }
  void setPosition(int32_t side, const tes2::Pos2& p) {
    if (validSide(side)) position[side] = p;
  }
  virtual uint32_t getObjectTypes() const { return uint32_t(1) << 27; }
  virtual bool hasObjectType(int32_t) const { return false; }
  virtual bool hasObjectTypes(uint32_t) const { return false; }
  virtual float influenceAt(const tes2::Pos2&, int32_t) const { return 0.0f; }
  virtual float influenceAt(const tes2::Vec3&, int32_t) const { return 0.0f; }
  virtual float getWidth(int32_t side) const { return validSide(side) ? 2.0f * radius[side] : 0.0f; }
  virtual float getDepth(int32_t side) const { return validSide(side) ? 2.0f * radius[side] : 0.0f; }

  int32_t getIndex() const { return index; }
  int32_t getCategory() const { return category; }
  void setCategory(int32_t c) { category = c; }

  std::array<StrategicStatistics, c_sides> enemyStatistics{};
  std::array<StrategicStatistics, c_sides> strengthStatistics{};
  std::array<BotSet, c_sides> availableAttackers;
  std::array<BotSet, c_sides> availableDefenders;
  std::array<BotSet, c_sides> assignedUnits;
  std::array<BotSet, c_sides> presentUnits;
  std::array<StatusMap::Status, c_sides> status;
  std::array<StatusMap::Status, c_sides> basicStatus;
  std::array<tes2::Pos2, c_sides> position;
  float basicTemperature;
  std::array<float, c_sides> radius{};
  std::array<float, c_sides> temperature;
  std::array<float, c_sides> objectTemperature;
  std::array<float, c_sides> weight{};
  std::array<float, c_sides> friendRatio{};
  std::array<float, c_sides> friendStrength{};
  std::array<float, c_sides> enemyStrength{};
  std::array<int32_t, c_sides> requiredStrength{};
  std::array<int32_t, c_sides> assignedStrength{};
  std::array<bool, c_sides> attacking;
  int32_t index = -1;
  int32_t allowedGroups = -1;
  uint32_t expelledTypes = 0;
  int32_t category = -1;
};

// One named rectangle the strategic AI reasons about. The masks are 32 bits
// wide: one bit per vehicle group (allowed) or vehicle type (expelled,
// landing-zone types).
class StrategicArea final : public StrategicObject {
 public:
  StrategicArea(const std::string& name, const tes2::Pos2& topLeftCorner, const tes2::Pos2& position,
                float basicTemperature);

  int32_t getKind() const override { return 0; }
  const std::string& getName() const { return name; }

  // --- Geometry. ---
  bool setBothPositions(const tes2::Pos2& p);
  bool setTopLeftCorner(const tes2::Pos2& corner);
  // The order position of the search type, or the side's position outside them.
  const tes2::Pos2& getOrderPosition(int32_t searchType, int32_t side);
  bool setOrderPositionFor(int32_t searchType, const tes2::Pos2& p);
  bool contains(const tes2::Vec3& p) const;
  float getWidth(int32_t side) const override;
  float getDepth(int32_t side) const override;
  float influenceAtDistance(float distance, int32_t side) const;
  float influenceAt(const tes2::Pos2& p, int32_t side) const override;
  float influenceAt(const tes2::Vec3& p, int32_t side) const override;
  // A random point from the top-left corner to factor of the way across.
  void randomPositionInArea(int32_t side, float factor, tes2::Pos2& out) const;

  // --- Kinds of place. ---
  uint32_t getObjectTypes() const override { return objectTypes; }
  bool hasObjectType(int32_t type) const override;
  bool hasObjectTypes(uint32_t mask) const override { return (objectTypes & mask) == mask; }
  // Looks up the control point in the rectangle (side 1's).
  void lookUpControlPoint();

  // --- Neighbours. ---
  bool isNeighbour(const StrategicArea* area) const;
  bool hasNeighbourWithStatus(StatusMap::Status s, int32_t side) const;
  bool isLinkedFrom(const StrategicArea* area) const;
  bool hasLinkedFromWithStatus(StatusMap::Status s, int32_t side) const;

  // --- Sides and status. ---
  void setSide(int32_t side);
  int32_t getSide() const;
  void resetStatus();
  // Sets status and basic status; other sides change nothing.
  void setStatus(int32_t side, StatusMap::Status s);
  // Unknown for another side.
  StatusMap::Status getStatus(int32_t side) const { return validSide(side) ? status[side] : StatusMap::Unknown; }
  void setTakeable(int32_t side, bool on) {
    if (validSide(side)) takeable[side] = on;
  }
  bool isTakeable(int32_t side) const { return validSide(side) && takeable[side]; }
  void setAttacking(int32_t side, bool on) {
    if (validSide(side)) attacking[side] = on;
  }
  bool isAttacking(int32_t side) const { return validSide(side) && attacking[side]; }
  // -1 for another side.
  float getTemperature(int32_t side) const { return validSide(side) ? temperature[side] : -1.0f; }
  int32_t getAreaParameter(int32_t side) const { return validSide(side) ? areaParameter[side] : -1; }
  // The sizes of the four unit sets; -1 for another side.
  int32_t getNumberOfPresentUnits(int32_t side) const;
  int32_t getNumberOfAvailableAttackers(int32_t side) const;
  int32_t getNumberOfAvailableDefenders(int32_t side) const;
  int32_t getNumberOfAssignedUnits(int32_t side) const;

  // --- Vehicles. ---
  // False for a type without a group or a group outside the mask.
  bool addAllowedVehicleType(int32_t vehicleType);
  bool addAllowedVehicleGroup(const std::string& groupName);
  bool addAllowedGroup(int32_t group);
  int32_t getAllowedGroups() const { return allowedGroups; }
  bool isGroupAllowed(int32_t group) const;
  bool allowsAnyGroup(uint32_t mask) const { return (mask & uint32_t(allowedGroups)) != 0; }
  uint32_t addExpelledVehicleType(int32_t vehicleType);
  uint32_t getExpelledTypes() const { return expelledTypes; }
  bool isExpelled(int32_t vehicleType) const;
  uint32_t addLandingZoneType(int32_t vehicleType);
  bool isLandingZoneType(int32_t vehicleType) const;

  // --- Landing zones. ---
  // The zone's name, or the not-found text (nothing changes).
  std::string attachLandingZone(const std::string& zoneName);
  std::string listLandingZones() const;
  const std::vector<LandingZone*>& getLandingZones() const { return landingZones; }
  LandingZone* nearestLandingZone(const tes2::Pos2& p) const;

  // --- Evaluation. ---
  // Recomputes the side's view from the world's information grids.
  void evaluate(int32_t side, void* reserved, SAI* sai, bool& changed);
  // The same from objects already gathered (the world's walk hands them here).
  void evaluateSeen(int32_t side, SAI* sai, const std::vector<SeenObject>& seen, bool& changed);
  float modifyTemperature(const Strategy& strategy, int32_t side);
  float getDefenceValue(int32_t side) const;
  float getAttackValue(int32_t side) const;
  float getAttackCost(int32_t side) const;
  float getAssignedRatio(int32_t side) const;
  // Asks the side's strategic AI to release the bots assigned here.
  void releaseAreaUnits(int32_t side);
  // Appends the units of side index 0 and of the side within the vehicle
  // search radius of the side's position.
  void gatherNearbyObjects(std::vector<AIObjectHandle>& collector, int32_t side) const;
  // Null for another side.
  const StrategicStatistics* getEnemyStatistics(int32_t side) const {
    return validSide(side) ? &enemyStatistics[size_t(side)] : nullptr;
  }

  // --- Orders. ---
  // Builds the bot's move order through the route and hands it to the bot.
  void orderUnitToArea(int32_t side, const AreaRoute& route, Bot* bot);
  // The order for a unit of the given kind; null when it could not be made.
  std::unique_ptr<MoveOrder> buildOrderToArea(int32_t side, const AreaRoute& route, const OrderedUnit& unit);

  // --- Unit supply: where the area finds the bots it asks for. ---
  // What the supply needs of one bot's unit.
  struct SupplyUnit {
    bool exists = false;
    bool unit = false;
    bool mobile = false;
    int32_t group = -1;
    float attack = 0.0f;
    float defence = 0.0f;
  };
  using UnitLookup = std::function<SupplyUnit(int32_t botIndex)>;
  // The program's: through the bot manager, the bot's object and its unit.
  static SupplyUnit lookUpUnit(int32_t botIndex);
  struct CandidateNode {
    uint32_t groupMask = 0;
    StrategicArea* area = nullptr;
    float cost = 0.0f;
  };
  struct GroupRoutes {
    bool dirty = true;
    std::vector<std::pair<float, StrategicArea*>> candidates;
    std::map<StrategicArea*, AreaRoute> routes;
    std::map<StrategicArea*, float> costs;
  };
  void invalidateCandidates(int32_t side);
  // The areas reached for the group, cheapest first, with their routes here.
  const GroupRoutes& searchRoutes(int32_t side, int32_t group);
  // One node per area and cost over all groups, cheapest first.
  const std::vector<CandidateNode>& mergeCandidates(int32_t side);
  bool assignUnitsForStrength(int32_t side, int32_t& count, const UnitLookup& lookup = lookUpUnit);
  int32_t assignUnits(int32_t limit, int32_t side, const UnitLookup& lookup = lookUpUnit);
  // False only while the required strength is not met.
  bool releaseSurplusUnit(int32_t side, const UnitLookup& lookup = lookUpUnit);
  bool sendUnitHere(int32_t side, int32_t botIndex, const UnitLookup& lookup = lookUpUnit);
  std::array<std::vector<GroupRoutes>, c_sides> groupRoutes;
  std::array<std::vector<CandidateNode>, c_sides> mergedCandidates;
  // --- end of unit supply ---

  // --- Debug views. ---
  StrategicAreaView& view() { return m_view; }
  const StrategicAreaView& view() const { return m_view; }
  // --- end of debug views ---

  tes2::Pos2 topLeftCorner;
  std::vector<tes2::Pos2> orderPositions;
  std::vector<StrategicArea*> neighbours;
  std::vector<StrategicArea*> linkedFrom;
  std::string name;
  uint32_t objectTypes = 0;
  int32_t controlPointIndex = -1;
  std::array<int32_t, c_sides> areaParameter{};
  std::vector<LandingZone*> landingZones;
  uint32_t landingZoneTypes = 0;
  std::array<bool, c_sides> takeable{};
  bool showNeighbours = false;
  float vehicleSearchRadius = 0.0f;
  float objectiveWeight = 0.0f;

 private:
  // A point of route area r that the vehicle's search type accepts, else
  // r's order position.
  tes2::Pos2 vehiclePoint(StrategicArea& r, int32_t side, const OrderedUnit& unit) const;

  StrategicAreaView m_view;  // debug views
};

class StrategicAreaManager {
 public:
  StrategicAreaManager() = default;
  StrategicAreaManager(const StrategicAreaManager&) = delete;
  StrategicAreaManager& operator=(const StrategicAreaManager&) = delete;

  // False, leaving no active area, when the name exists. The category is
  // looked up when categories exist, else 0.
  bool createArea(const std::string& name, const tes2::Pos2& topLeftCorner, const tes2::Pos2& position,
                  float basicTemperature, const std::string& categoryName = {});
  // Takes the area, stores its index and enters it in the categories.
  int32_t addArea(std::unique_ptr<StrategicArea> area);
  // Destroys every area and forgets the objective relations.
  void clearAll();
  // Back to the level script's statuses; the sides' strategic AIs release
  // the bots assigned to each area.
  bool restartAll();

  size_t getAreaCount() const { return m_areas.size(); }
  StrategicArea* getArea(int64_t index) const {
    return index >= 0 && size_t(index) < m_areas.size() ? m_areas[size_t(index)].get() : nullptr;
  }
  StrategicArea* getValidArea(int64_t index) const {
    StrategicArea* area = getArea(index);
    return area && area->getKind() == 0 ? area : nullptr;
  }
  const std::vector<std::unique_ptr<StrategicArea>>& getAreas() const { return m_areas; }
  StrategicArea* getAreaByName(const std::string& name) const {
    auto it = m_areasByName.find(name);
    return it == m_areasByName.end() ? nullptr : it->second;
  }
  // By name, byte-wise ascending.
  const std::map<std::string, StrategicArea*>& getAreasByName() const { return m_areasByName; }
  // Objective name -> (weight, area name), as the level's script stated them.
  const std::map<std::string, std::pair<float, std::string>>& getObjectiveRelations() const {
    return m_objectiveRelations;
  }
  const std::map<const StrategicArea*, std::string>& getNamesByArea() const { return m_namesByArea; }
  bool setActiveArea(const std::string& name);
  StrategicArea* getActiveArea() const { return m_activeArea; }
  std::string getActiveAreaName() const { return m_activeArea ? m_activeArea->getName() : std::string(); }

  bool addNeighbour(const std::string& name);
  void removeAllNeighbours();
  std::string getNeighbourNames() const;
  std::string listAreaNames() const;
  static std::string getObjectTypeFlagMapping();

  // -1 without an active area or for the undefined type.
  int32_t addActiveObjectTypeFlag(AIStrategicObject::StrategicObjectType type);
  int32_t toggleActiveObjectTypeFlag(AIStrategicObject::StrategicObjectType type);
  int32_t setActiveObjectTypeFlags(int32_t mask);
  int32_t getActiveObjectTypeFlags() const { return m_activeArea ? int32_t(m_activeArea->objectTypes) : -1; }
  void clearActiveObjectTypeFlags() {
    if (m_activeArea) m_activeArea->objectTypes = 0;
  }
  bool setOrderPosition(const std::string& searchTypeName, const tes2::Pos2& position);
  std::string listOrderPositions() const;
  tes2::Pos2 getActivePosition() const { return m_activeArea ? m_activeArea->position[1] : tes2::Pos2{}; }

  void createCategory(const std::string& name);
  // -1 for a name that is no category.
  int32_t getCategoryIndex(const std::string& name) const;
  // Empty outside the categories.
  std::string getCategoryName(int64_t index) const;
  size_t getCategoryCount() const { return m_categoryNames.size(); }
  const std::vector<StrategicArea*>& getAreasOfCategory(size_t c) const { return m_areasByCategory.at(c); }

  // The first relation of an object name stays in force.
  void setAreaObjectiveRelation(const std::string& objectName, float value, const std::string& areaName);
  void registerObject(const std::string& objectName);
  void unregisterObject(const std::string& objectName);

  StrategicArea* findStrongestInfluence(const tes2::Vec3& position, int32_t side) const;
  StrategicArea* findBestAreaForUnit(const tes2::Vec3& position, int32_t vehicleType, int32_t landingType,
                                     int32_t side) const;

  bool isDebugEnabled() const { return m_debugEnabled; }
  void setDebugEnabled(bool on) { m_debugEnabled = on; }
  bool getDrawVehicleSearchRadius() const { return m_drawVehicleSearchRadius; }
  void setDrawVehicleSearchRadius(bool on) { m_drawVehicleSearchRadius = on; }

  // --- Debug views: circles of the areas' radius values. ---
  bool getShowAreaRadius() const { return m_showAreaRadius; }
  void setShowAreaRadius(bool on) { m_showAreaRadius = on; }
  // --- end of debug views ---

 private:
  std::vector<std::unique_ptr<StrategicArea>> m_areas;
  std::vector<std::vector<StrategicArea*>> m_areasByCategory;
  std::map<std::string, StrategicArea*> m_areasByName;
  std::map<const StrategicArea*, std::string> m_namesByArea;
  StrategicArea* m_activeArea = nullptr;
  std::map<std::string, int32_t> m_categoryIndex;
  std::vector<std::string> m_categoryNames;
  std::map<std::string, std::pair<float, std::string>> m_objectiveRelations;
  bool m_debugEnabled = false;
  bool m_drawVehicleSearchRadius = false;
  bool m_showAreaRadius = false;  // debug views
};

// The program's one manager; it lives for the whole run.
StrategicAreaManager& getStrategicAreaManager();

// The pathfinding the areas and zones test positions with: the AI's, or the
// one set here (null returns to the AI's).
class IAIPathfinding;
IAIPathfinding* areaPathfinding();
void setAreaPathfinding(IAIPathfinding* pathfinding);
// Whether the search type may stand at the map-plane point (world x, z).
bool acceptsPosition(int32_t searchType, const tes2::Pos2& p);
// One draw of the shared generator as a fraction in (0, 1].
float areaRandomUnit();

// Makes the manager answer the game's objectives while the AI lives.
void installStrategicAreaManager();
void uninstallStrategicAreaManager();

}  // namespace orka::ks::ai
