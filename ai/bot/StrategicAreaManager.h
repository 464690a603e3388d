#pragma once
// The strategic areas of a level, by index and by name; one of them can be
// made "active" by name so that the lines that follow address it.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vec.h"
#include "ai/bot/StrategicAreaView.h"

namespace orka::ks::ai {

class LandingZone;

// One named region the strategic AI reasons about. The masks are 32 bits
// wide: one bit per vehicle group (allowed) or vehicle type (expelled,
// landing-zone units).
class StrategicArea {
 public:
  StrategicArea(int32_t index, const std::string& name) : m_index(index), m_name(name) {}
  int32_t getIndex() const { return m_index; }
  const std::string& getName() const { return m_name; }

  tes2::Pos2 topLeft;
  tes2::Pos2 position;
  float radius = 0.0f;
  float vehicleSearchRadius = 0.0f;
  // An index into the manager's categories; -1 for none.
  int32_t category = -1;
  // -1 allows every group.
  int32_t allowedGroups = -1;
  uint32_t expelledUnits = 0;
  uint32_t landingZoneUnits = 0;
  // Entries may be null (a zone that could not be made).
  std::vector<LandingZone*> landingZones;
  std::vector<StrategicArea*> neighbours;
  // Bits 1 to 20: strategic object types present.
  uint32_t objectTypeFlags = 0;
  // One per search map.
  std::vector<tes2::Pos3> orderPositions;
  int32_t side = 0;
  bool takeable[2] = {true, true};

  bool isLandingZoneUnit(int vehicleType) const {
    return vehicleType >= 0 && vehicleType < 32 && (landingZoneUnits & (uint32_t(1) << vehicleType));
  }
  // Team 1 or 2.
  bool isTakeable(int team) const { return team >= 1 && team <= 2 && takeable[team - 1]; }
  // --- Debug views. ---
  StrategicAreaView& view() { return m_view; }
  const StrategicAreaView& view() const { return m_view; }
  // --- end of debug views ---

 private:
  int32_t m_index;
  std::string m_name;
  StrategicAreaView m_view;  // debug views
};

class StrategicAreaManager {
 public:
  StrategicAreaManager() = default;
  StrategicAreaManager(const StrategicAreaManager&) = delete;
  StrategicAreaManager& operator=(const StrategicAreaManager&) = delete;

  // Appends an area with the next index; null (and nothing added) when an
  // area of that name exists.
  StrategicArea* addArea(const std::string& name);
  // Empties all areas; none is active afterwards.
  void clear();
  bool restart();

  size_t getAreaCount() const { return m_areas.size(); }
  StrategicArea* getArea(size_t index) const { return index < m_areas.size() ? m_areas[index].get() : nullptr; }
  StrategicArea* findArea(const std::string& name) const {
    auto it = m_areasByName.find(name);
    return it == m_areasByName.end() ? nullptr : it->second;
  }
  // By name, byte-wise ascending.
  const std::map<std::string, StrategicArea*>& getAreasByName() const { return m_areasByName; }
  // Makes the named area active, or none, and answers whether it exists.
  bool setActiveArea(const std::string& name);
  StrategicArea* getActiveArea() const { return m_activeArea; }

  size_t getCategoryCount() const { return m_categories.size(); }
  // Empty outside the categories.
  std::string getCategoryName(size_t index) const;
  void addCategory(const std::string& name) { m_categories.push_back(name); }
  // -1 for an unknown name.
  int32_t findCategory(const std::string& name) const {
    for (size_t i = 0; i < m_categories.size(); ++i)
      if (m_categories[i] == name) return int32_t(i);
    return -1;
  }

  // --- Debug views: circles of the areas' radius values. ---
  bool getShowAreaRadius() const { return m_showAreaRadius; }
  void setShowAreaRadius(bool on) { m_showAreaRadius = on; }
  // --- end of debug views ---

 private:
  std::vector<std::unique_ptr<StrategicArea>> m_areas;
  std::map<std::string, StrategicArea*> m_areasByName;
  StrategicArea* m_activeArea = nullptr;
  std::vector<std::string> m_categories;
  bool m_showAreaRadius = false;  // debug views
};

// The program's one manager, made on first use.
StrategicAreaManager& getStrategicAreaManager();

}  // namespace orka::ks::ai
