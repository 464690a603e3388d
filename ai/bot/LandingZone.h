#pragma once
// Where a beach landing may happen: named rectangles on the map, each with the
// edge the beach lies on. The level's AI script declares them; landing craft,
// the strategic AI and the behaviours look them up. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ai/bot/AIEnumerations.h"
#include "engine/core/Vec.h"

namespace orka::ks::ai {

class LandingZone {
 public:
  LandingZone(const std::string& name, int32_t index, const tes2::Pos2& minCorner, const tes2::Pos2& maxCorner,
              LandingZoneDirection beachDirection)
      : xMin(minCorner.x),
        zMin(minCorner.y),
        xMax(maxCorner.x),
        zMax(maxCorner.y),
        beachDirection(beachDirection),
        name(name),
        index(index) {}
  virtual ~LandingZone() = default;

  // World x and z inside the rectangle, its edges included.
  bool contains(const tes2::Vec3& position) const {
    return position.x >= xMin && position.x <= xMax && position.z >= zMin && position.z <= zMax;
  }

  float xMin;
  float zMin;
  float xMax;
  float zMax;
  LandingZoneDirection beachDirection;
  std::string name;
  int32_t index;
};

class LandingZoneManager {
 public:
  LandingZoneManager() = default;
  virtual ~LandingZoneManager() = default;
  LandingZoneManager(const LandingZoneManager&) = delete;
  LandingZoneManager& operator=(const LandingZoneManager&) = delete;

  // Destroys every zone; none is active afterwards.
  virtual void clear();

  // Appends a zone and makes it active. A name already used keeps finding the
  // earlier zone; the new one is reached only through the list. Null (logged)
  // when the zone cannot be allocated; the list then holds a null entry.
  LandingZone* createLandingZone(const std::string& name, const tes2::Pos2& minCorner, const tes2::Pos2& maxCorner,
                                 LandingZoneDirection direction);
  // The zone's name, or the no-zone text with no zone active.
  std::string activateZone(const std::string& name);
  std::string getActiveZoneName() const;
  LandingZone* getActiveZone() const { return m_activeZone; }
  LandingZone* findZone(const std::string& name) const;
  bool isInAnyZone(const tes2::Vec3& position) const;
  // "name xMin/zMin xMax/zMax direction\n" per zone in list order.
  std::string listZones() const;

  size_t getZoneCount() const { return m_zones.size(); }
  LandingZone* getZone(size_t index) const { return index < m_zones.size() ? m_zones[index].get() : nullptr; }

 private:
  std::map<std::string, LandingZone*> m_zonesByName;
  std::vector<std::unique_ptr<LandingZone>> m_zones;
  LandingZone* m_activeZone = nullptr;
  std::string m_noZoneText = "No valid zone is active";
};

// The program's one manager; it lives for the whole run.
LandingZoneManager& getLandingZoneManager();

}  // namespace orka::ks::ai
