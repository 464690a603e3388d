#pragma once
// The passability map of one kind of vehicle: a pyramid of 1-bit block maps,
// level j with cells of 2^j x 2^j world units, 1 meaning blocked. A cell of
// level j is free only when every level-0 cell inside it is. Level j of the
// map "Tank" is stored as "TankLevel<j>Map.raw" (image "TankLevel<j>Map8Bit.raw").
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ai/bot/navigation/BlockMap.h"

namespace orka::tes2::geom {
class ITerrain;
}

namespace orka::ks::ai {

class SearchMap {
 public:
  static constexpr int32_t c_maxLevels = 16;
  static constexpr float c_noWaterCutOff = 1.0e9f;
  static constexpr int32_t c_defaultBuildFlags = 7;
  // Levels are a few thousand units wide; a width past 2^16 units (a broken
  // world size) is cut there rather than building maps of billions of cells.
  static constexpr int32_t c_maxGridBits = 16;

  // maxSlope in degrees (kept in radians); the levels minLevel .. maxLevel
  // are made free.
  SearchMap(std::string name, tes2::geom::ITerrain* terrain, bool waterVehicle, float waterDepth,
            float maxSlopeDegrees, int32_t minLevel, int32_t maxLevel, int32_t xBits, int32_t zBits);
  ~SearchMap();
  SearchMap(const SearchMap&) = delete;
  SearchMap& operator=(const SearchMap&) = delete;

  // Each kept level in increasing order, stopping at the first that fails;
  // true when every one succeeded.
  bool read(const std::string& directory);
  bool write(const std::string& directory);
  bool writeImages8(const std::string& directory);

  // Null outside minLevel .. maxLevel (below it during a build: the temporary levels).
  BlockMap* getLevel(int32_t level) const;
  // Level 0 during a build (blocked, and ignored, while it is not there).
  bool isBlockedAtLevel0(int32_t x, int32_t z) const {
    return !m_levels[0] || m_levels[0]->getValue(MapPos{x, 0, z}) != 0;
  }
  void setAtLevel0(int32_t x, int32_t z, uint32_t value) {
    if (m_levels[0]) m_levels[0]->setValue(MapPos{x, 0, z}, value);
  }

  // "<name>Level<j>Map".
  static std::string levelName(const std::string& name, int32_t level);

  const std::string& getName() const { return m_name; }
  tes2::geom::ITerrain* getTerrain() const { return m_terrain; }
  // A level load replaces the ground the map was described on.
  void setTerrain(tes2::geom::ITerrain* terrain) { m_terrain = terrain; }
  bool isWaterVehicle() const { return m_waterVehicle; }
  float getWaterDepth() const { return m_waterDepth; }
  void setWaterDepth(float depth) { m_waterDepth = depth; }
  // Radians.
  float getMaxSlope() const { return m_maxSlope; }
  void setMaxSlope(float radians) { m_maxSlope = radians; }
  float getWaterCutOffDepth() const { return m_waterCutOffDepth; }
  void setWaterCutOffDepth(float depth) { m_waterCutOffDepth = depth; }
  int32_t getMinLevel() const { return m_minLevel; }
  int32_t getMaxLevel() const { return m_maxLevel; }
  int32_t getXBits() const { return m_xBits; }
  int32_t getZBits() const { return m_zBits; }
  // The level's extent along x and z in world units.
  int32_t sizeX() const { return int32_t(1) << m_xBits; }
  int32_t sizeZ() const { return int32_t(1) << m_zBits; }
  bool isBuilding() const { return m_building; }
  int32_t getBuildFlags() const { return m_buildFlags; }

  // For the builder: the build state and the temporary levels below minLevel.
  void beginBuild(int32_t flags);
  void endBuild();

 private:
  std::unique_ptr<BlockMap> makeLevel(const std::string& name, int32_t level) const;

  bool m_building = false;
  int32_t m_buildFlags = c_defaultBuildFlags;
  std::string m_name;
  int32_t m_xBits;
  int32_t m_zBits;
  bool m_waterVehicle;
  float m_waterCutOffDepth = c_noWaterCutOff;
  float m_waterDepth;
  float m_maxSlope;
  int32_t m_minLevel;
  int32_t m_maxLevel;
  tes2::geom::ITerrain* m_terrain;
  std::vector<std::unique_ptr<BlockMap>> m_levels;
};

}  // namespace orka::ks::ai
