#pragma once
// What the searches of one search type share: its search map, the level its
// searches start at, its strategic grid and the per-level cost table.
#include <cstdint>
#include <vector>

#include "ai/bot/navigation/SearchMap.h"

namespace orka::ks::ai {

class StrategicGrid;

class SearchTypeContext {
 public:
  // levelCost starts as H, H - 1, ..., 0 for the map's highest level H.
  SearchTypeContext(SearchMap& searchMap, int32_t id, int32_t baseLevel);

  // Copies values over the table as far as both reach; the table keeps its length.
  void setLevelCost(const std::vector<int32_t>& values);
  const std::vector<int32_t>& getLevelCost() const { return m_levelCost; }

  // The search map's level at the base level.
  BlockMap* baseMap() const { return m_searchMap->getLevel(m_baseLevel); }
  SearchMap& getSearchMap() const { return *m_searchMap; }
  // Set by the owner of the grid right after construction; not owned.
  void setGrid(StrategicGrid* grid) { m_grid = grid; }
  StrategicGrid* getGrid() const { return m_grid; }
  int32_t getId() const { return m_id; }
  int32_t getBaseLevel() const { return m_baseLevel; }
  int32_t getHighestLevel() const { return m_highestLevel; }

 private:
  int32_t m_id;
  SearchMap* m_searchMap;
  StrategicGrid* m_grid = nullptr;
  std::vector<int32_t> m_levelCost;
  int32_t m_baseLevel;
  int32_t m_highestLevel;
};

}  // namespace orka::ks::ai
