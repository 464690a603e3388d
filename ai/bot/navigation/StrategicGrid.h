#pragma once
// The coarse graph of one search type over which long routes are planned: the
// level in squares of 64 x 64 units, each holding up to four connected areas
// of the base level's free space with a representative point, and links
// between areas of neighbouring squares that a local search can join. A
// 2-bit area map tells which area a position belongs to.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ai/bot/navigation/BlockMap.h"
#include "ai/bot/world/MapPos.h"

namespace orka::ks::ai {

class AStarEngine;
class SearchTypeContext;

// 16 bytes, also the file's record: links (little-endian, bit 4a + b towards
// z + 64, bit 16 + 4a + b towards x + 64), four representative points as
// 6-bit offsets (byte 4 bit 6: more than four areas), presence and visit flags.
struct StrategicCell {
  std::array<uint8_t, 16> bytes{};

  uint32_t links() const;
  void setLink(int32_t bit);
  bool hasLink(int32_t bit) const { return (links() >> bit) & 1u; }
  bool overflow() const { return (bytes[4] & 0x40u) != 0; }
  bool hasArea(int32_t area) const { return (bytes[12] >> (4 + area)) & 1u; }
  bool visited(int32_t area) const { return (bytes[12] >> area) & 1u; }
  void setVisited(int32_t area) { bytes[12] = uint8_t(bytes[12] | (1u << area)); }
  void clearVisited(int32_t area) { bytes[12] = uint8_t(bytes[12] & ~(1u << area)); }
  int32_t offsetX(int32_t area) const { return bytes[size_t(4 + 2 * area)] & 63; }
  int32_t offsetZ(int32_t area) const { return bytes[size_t(5 + 2 * area)] & 63; }
};

class StrategicGrid {
 public:
  static constexpr int32_t c_cellShift = 6;
  static constexpr int32_t c_cellSize = 1 << c_cellShift;
  static constexpr int32_t c_maxAreas = 4;
  static constexpr int32_t c_linkTowardsX = 16;

  // Widths past the search maps' largest are cut to it.
  StrategicGrid(std::string name, SearchTypeContext& context, int32_t xBits, int32_t zBits);
  ~StrategicGrid();
  StrategicGrid(const StrategicGrid&) = delete;
  StrategicGrid& operator=(const StrategicGrid&) = delete;

  // Areas, area map and links of every cell.
  void buildAll();
  void buildCell(int32_t cx, int32_t cz);
  // Whether a local search inside the two cells joins area a of the cell at
  // (cx, cz) to area b of its neighbour towards +x (towardsX) or +z.
  bool linkAreas(int32_t cx, int32_t cz, bool towardsX, int32_t a, int32_t b);

  // The area of a position, -1 on a blocked point or one of no kept area.
  int32_t areaAt(const MapPos& pos) const;
  // (x, area, z) of the area's point in the cell of pos.
  MapPos representativePoint(const MapPos& pos, int32_t area) const;
  int32_t areaCount(const MapPos& pos, bool& overflow) const;
  // The representative points of the areas linked to pos's area within radius.
  void reachableAreas(const MapPos& pos, int32_t radius, std::vector<MapPos>& out);

  StrategicCell& cellAt(const MapPos& pos) { return m_cells[size_t(cellIndex(pos.x, pos.z))]; }
  const StrategicCell& cellAt(const MapPos& pos) const { return m_cells[size_t(cellIndex(pos.x, pos.z))]; }
  bool insideLevel(int32_t x, int32_t z) const { return x >= 0 && z >= 0 && x < levelX() && z < levelZ(); }

  // "<directory><name>.raw" and the area map's "<directory><name>Info.raw".
  bool write(const std::string& directory);
  // A file of other counts or of the wrong length, or an area map that
  // cannot be read, answers false and leaves the grid as it was.
  bool read(const std::string& directory);

  const std::string& getName() const { return m_name; }
  int32_t getCellsX() const { return m_cellsX; }
  int32_t getCellsZ() const { return m_cellsZ; }
  BlockMap& getAreaMap() { return *m_areaMap; }
  SearchTypeContext& getContext() const { return *m_context; }

  // The engine of the grid's own link searches.
  static AStarEngine& linkEngine();

 private:
  int32_t levelX() const { return m_cellsX << c_cellShift; }
  int32_t levelZ() const { return m_cellsZ << c_cellShift; }
  int32_t cellIndex(int32_t x, int32_t z) const { return (z >> c_cellShift) * m_cellsX + (x >> c_cellShift); }

  std::string m_name;
  SearchTypeContext* m_context;
  int32_t m_cellsX = 1;
  int32_t m_cellsZ = 1;
  std::vector<StrategicCell> m_cells;
  std::unique_ptr<BlockMap> m_areaMap;
};

}  // namespace orka::ks::ai
