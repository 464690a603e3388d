#pragma once
// Where a beach landing may happen: named rectangles on the map, each with the
// edge the beach lies on. The level's AI script declares them; landing craft,
// the strategic AI and the behaviours look them up. Main thread only.
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ai/bot/core/AIEnumerations.h"
#include "engine/core/Vec.h"

namespace orka::ks::ai {

// A rectangle on the map plane (world x and z).
class MapRect {
 public:
  MapRect(float xMin, float zMin, float xMax, float zMax) : xMin(xMin), zMin(zMin), xMax(xMax), zMax(zMax) {}

  // World x and z inside the rectangle, its edges included.
  bool contains(const tes2::Vec3& position) const { return contains(tes2::Pos2{position.x, position.z}); }
  bool contains(const tes2::Pos2& p) const { return p.x >= xMin && p.x <= xMax && p.y >= zMin && p.y <= zMax; }
  // Within the margin of the rectangle along x and along z, edges included.
  bool containsWithin(const tes2::Vec3& p, float margin) const {
    return p.x >= xMin - margin && p.x <= xMax + margin && p.z >= zMin - margin && p.z <= zMax + margin;
  }
  // The squared distance from p to the edge along the line to the centre; 0 inside.
  float distanceTo(const tes2::Pos2& p) const;
  float distanceTo(const tes2::Vec3& p) const { return distanceTo(tes2::Pos2{p.x, p.z}); }
  tes2::Pos2 getMinCorner() const { return {xMin, zMin}; }
  tes2::Pos2 getMaxCorner() const { return {xMax, zMax}; }
  // Stored as given, not reordered.
  void setMaxCorner(const tes2::Pos2& corner) {
    xMax = corner.x;
    zMax = corner.y;
  }

  float xMin;
  float zMin;
  float xMax;
  float zMax;
};

class LandingZone : public MapRect {
 public:
  static constexpr int c_seaTries = 20;

  // The corners are ordered so that the minimum is below the maximum.
  LandingZone(const std::string& name, int32_t index, const tes2::Pos2& cornerA, const tes2::Pos2& cornerB,
              LandingZoneDirection beachDirection)
      : MapRect(std::min(cornerA.x, cornerB.x), std::min(cornerA.y, cornerB.y), std::max(cornerA.x, cornerB.x),
                std::max(cornerA.y, cornerB.y)),
        beachDirection(beachDirection),
        name(name),
        index(index) {}
  virtual ~LandingZone() = default;

  const std::string& getName() const { return name; }
  LandingZoneDirection getBeachDirection() const { return beachDirection; }
  // A point at depth inside the edge (0..3), uniform along it; an undefined
  // edge leaves out unchanged.
  void randomPositionAlongEdge(int32_t edge, tes2::Pos2& out, float depth) const;
  // A point on the side opposite the beach that the search type accepts;
  // false (and one more point placed) after 20 refusals.
  bool findSeaPosition(int32_t searchType, tes2::Pos2& out, float depth) const;
  bool pickBeachPosition(int32_t searchType, tes2::Pos2& out) const;
  // Inside the zone, or up to `reach` past its beach edge along that edge's
  // span: a craft driven at a point on the edge runs on up a gentle beach,
  // and out of the rectangle its crew never got out.
  bool atBeach(const tes2::Vec3& position, float reach) const;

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
  // when the zone cannot be allocated; nothing is added and none is active.
  LandingZone* createLandingZone(const std::string& name, const tes2::Pos2& minCorner, const tes2::Pos2& maxCorner,
                                 LandingZoneDirection direction);
  // The zone's name, or the no-zone text with no zone active.
  std::string activateZone(const std::string& name);
  std::string getActiveZoneName() const;
  LandingZone* getActiveZone() const { return m_activeZone; }
  LandingZone* findZone(const std::string& name) const;
  bool isInAnyZone(const tes2::Vec3& position) const;
  // Some zone holds the position or has it up to c_beachReach past its beach.
  bool isAtAnyBeach(const tes2::Vec3& position) const;
  static constexpr float c_beachReach = 10.0f;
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
