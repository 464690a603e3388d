#include "ai/bot/navigation/SearchMap.h"

#include <algorithm>
#include <numbers>
#include <utility>

namespace orka::ks::ai {

namespace {
int32_t clampBits(int32_t bits) { return std::clamp(bits, 0, SearchMap::c_maxGridBits); }
}  // namespace

SearchMap::SearchMap(std::string name, tes2::geom::ITerrain* terrain, bool waterVehicle, float waterDepth,
                     float maxSlopeDegrees, int32_t minLevel, int32_t maxLevel, int32_t xBits, int32_t zBits)
    : m_name(std::move(name)),
      m_xBits(clampBits(xBits)),
      m_zBits(clampBits(zBits)),
      m_waterVehicle(waterVehicle),
      m_waterDepth(waterDepth),
      m_maxSlope(maxSlopeDegrees * float(std::numbers::pi / 180.0)),
      m_minLevel(std::clamp(minLevel, 0, c_maxLevels - 1)),
      m_maxLevel(std::clamp(maxLevel, m_minLevel, c_maxLevels - 1)),
      m_terrain(terrain),
      m_levels(size_t(m_maxLevel) + 1) {
  for (int32_t j = m_minLevel; j <= m_maxLevel; ++j) m_levels[size_t(j)] = makeLevel(levelName(m_name, j), j);
}

SearchMap::~SearchMap() = default;

std::string SearchMap::levelName(const std::string& name, int32_t level) {
  return name + "Level" + std::to_string(level) + "Map";
}

std::unique_ptr<BlockMap> SearchMap::makeLevel(const std::string& name, int32_t level) const {
  // 64 x 64 cells a block.
  return std::make_unique<BlockMap>(name, level, 0, level + 6, m_xBits, m_zBits);
}

BlockMap* SearchMap::getLevel(int32_t level) const {
  return level >= 0 && level <= m_maxLevel ? m_levels[size_t(level)].get() : nullptr;
}

bool SearchMap::read(const std::string& directory) {
  for (int32_t j = m_minLevel; j <= m_maxLevel; ++j)
    if (!m_levels[size_t(j)]->read(directory)) return false;
  return true;
}

bool SearchMap::write(const std::string& directory) {
  for (int32_t j = m_minLevel; j <= m_maxLevel; ++j)
    if (!m_levels[size_t(j)]->write(directory)) return false;
  return true;
}

bool SearchMap::writeImages8(const std::string& directory) {
  for (int32_t j = m_minLevel; j <= m_maxLevel; ++j)
    if (!m_levels[size_t(j)]->writeImage8(directory)) return false;
  return true;
}

void SearchMap::beginBuild(int32_t flags) {
  m_building = true;
  m_buildFlags = flags;
  for (int32_t j = 0; j < m_minLevel; ++j) m_levels[size_t(j)] = makeLevel("Temporary", j);
}

void SearchMap::endBuild() {
  for (int32_t j = 0; j < m_minLevel; ++j) m_levels[size_t(j)].reset();
  m_building = false;
}

}  // namespace orka::ks::ai
