#include "ai/bot/navigation/StrategicGrid.h"

#include <algorithm>
#include <deque>
#include <utility>

#include "ai/bot/navigation/AIGridUtils.h"
#include "ai/bot/navigation/AStarEngine.h"
#include "ai/bot/navigation/AStarLocalSearch.h"
#include "ai/bot/navigation/SearchMap.h"
#include "ai/bot/navigation/SearchTypeContext.h"
#include "engine/io/StreamHolder.h"

namespace orka::ks::ai {

namespace {

constexpr int32_t c_cellSize = StrategicGrid::c_cellSize;
constexpr int32_t c_noArea = -1;
constexpr int32_t c_unkeptArea = 3;
constexpr uint32_t c_recordBytes = 16;

// Built before the program's entry, released at exit.
AStarEngine s_linkEngine;

struct FoundArea {
  int32_t id = 0;
  int32_t x = 0;
  int32_t z = 0;
  int32_t count = 0;
};

}  // namespace

uint32_t StrategicCell::links() const {
  return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

void StrategicCell::setLink(int32_t bit) {
  uint8_t& byte = bytes[size_t(bit >> 3)];
  byte = uint8_t(byte | (1u << (bit & 7)));
}

AStarEngine& StrategicGrid::linkEngine() { return s_linkEngine; }

StrategicGrid::StrategicGrid(std::string name, SearchTypeContext& context, int32_t xBits, int32_t zBits)
    : m_name(std::move(name)), m_context(&context) {
  // A broken world size stops where the search maps stop.
  xBits = std::clamp(xBits, 0, SearchMap::c_maxGridBits);
  zBits = std::clamp(zBits, 0, SearchMap::c_maxGridBits);
  m_cellsX = int32_t(1) << std::max(0, xBits - c_cellShift);
  m_cellsZ = int32_t(1) << std::max(0, zBits - c_cellShift);
  m_cells.resize(size_t(m_cellsX) * size_t(m_cellsZ));
  m_areaMap = std::make_unique<BlockMap>(m_name + "Info", context.getBaseLevel() + 1, 1, c_cellShift, xBits, zBits);
}

StrategicGrid::~StrategicGrid() = default;

void StrategicGrid::buildCell(int32_t cx, int32_t cz) {
  const SearchMap& searchMap = m_context->getSearchMap();
  const BlockMap* base = m_context->baseMap();
  const int32_t baseLevel = m_context->getBaseLevel();
  const int32_t highest = m_context->getHighestLevel();
  const int32_t step = int32_t(1) << baseLevel;
  const int32_t width = std::min(c_cellSize, searchMap.sizeX() - cx);
  const int32_t height = std::min(c_cellSize, searchMap.sizeZ() - cz);
  auto free = [&](int32_t x, int32_t z) { return base->getValue(MapPos{cx + x, 0, cz + z}) == 0; };

  std::vector<int32_t> ids(size_t(c_cellSize * c_cellSize), c_noArea);
  std::vector<FoundArea> areas;
  std::deque<std::pair<int32_t, int32_t>> queue;
  for (int32_t sz = 0; sz < height; sz += step) {
    for (int32_t sx = 0; sx < width; sx += step) {
      if (ids[size_t(sz * c_cellSize + sx)] != c_noArea || !free(sx, sz)) continue;
      FoundArea area{int32_t(areas.size()), sx, sz, 0};
      int32_t bestLevel = 0;
      int32_t bestDistance = c_cellSize;
      queue.assign(1, {sx, sz});
      while (!queue.empty()) {
        const auto [x, z] = queue.front();
        queue.pop_front();
        int32_t& id = ids[size_t(z * c_cellSize + x)];
        if (id != c_noArea) continue;
        id = area.id;
        ++area.count;
        // The point on the coarsest free level, nearest the cell's centre.
        int32_t level = highest;
        while (level > baseLevel && searchMap.getLevel(level)->getValue(MapPos{cx + x, 0, cz + z}) != 0) --level;
        const int32_t distance = std::abs(32 - x) + std::abs(32 - z);
        if (level > bestLevel || (level == bestLevel && distance < bestDistance)) {
          const int32_t half = level > 0 ? int32_t(1) << (level - 1) : 0;
          area.x = (x & -(int32_t(1) << level)) + half;
          area.z = (z & -(int32_t(1) << level)) + half;
          bestLevel = level;
          bestDistance = distance;
        }
        const std::pair<int32_t, int32_t> next[4] = {{x - 1, z}, {x + 1, z}, {x, z - 1}, {x, z + 1}};
        for (const auto& [nx, nz] : next)
          if (nx >= 0 && nz >= 0 && nx < width && nz < height && ids[size_t(nz * c_cellSize + nx)] == c_noArea &&
              free(nx, nz))
            queue.emplace_back(nx, nz);
      }
      areas.push_back(area);
    }
  }
  // Largest first; equal sizes keep the order found.
  std::stable_sort(areas.begin(), areas.end(),
                   [](const FoundArea& a, const FoundArea& b) { return a.count > b.count; });

  StrategicCell& cell = m_cells[size_t(cellIndex(cx, cz))];
  std::fill_n(cell.bytes.begin(), 13, uint8_t(0));
  if (areas.size() > size_t(c_maxAreas)) cell.bytes[4] = 0x40;
  std::array<int32_t, c_maxAreas> kept{c_noArea, c_noArea, c_noArea, c_noArea};
  for (int32_t a = 0; a < c_maxAreas && size_t(a) < areas.size(); ++a) {
    uint8_t& bx = cell.bytes[size_t(4 + 2 * a)];
    uint8_t& bz = cell.bytes[size_t(5 + 2 * a)];
    bx = uint8_t((bx & 0xC0u) | uint32_t(areas[size_t(a)].x & 63));
    bz = uint8_t((bz & 0xC0u) | uint32_t(areas[size_t(a)].z & 63));
    cell.bytes[12] = uint8_t(cell.bytes[12] | (0x10u << a));
    kept[size_t(a)] = areas[size_t(a)].id;
  }
  for (int32_t z = 0; z < height; z += step) {
    for (int32_t x = 0; x < width; x += step) {
      const int32_t id = ids[size_t(z * c_cellSize + x)];
      if (id == c_noArea) continue;
      const auto found = std::find(kept.begin(), kept.end(), id);
      if (found != kept.end()) m_areaMap->setValue(MapPos{cx + x, 0, cz + z}, uint32_t(found - kept.begin()));
    }
  }
}

bool StrategicGrid::linkAreas(int32_t cx, int32_t cz, bool towardsX, int32_t a, int32_t b) {
  const MapPos from = representativePoint(MapPos{cx, 0, cz}, a);
  const MapPos neighbour{towardsX ? cx + c_cellSize : cx, 0, towardsX ? cz : cz + c_cellSize};
  const MapPos to = representativePoint(neighbour, b);
  const MapPos rectMax{towardsX ? cx + 2 * c_cellSize : cx + c_cellSize, 0,
                       towardsX ? cz + c_cellSize : cz + 2 * c_cellSize};
  AStarLocalSearch search;
  search.setupCellLink(*m_context, from, to, MapPos{cx, 0, cz}, rectMax);
  const bool found = s_linkEngine.searchToEnd(search);
  s_linkEngine.reset();
  return found;
}

void StrategicGrid::buildAll() {
  m_areaMap->makeUnique({}, {});
  const int32_t step = int32_t(1) << m_areaMap->cellShift();
  for (int32_t z = 0; z < m_areaMap->levelZ(); z += step)
    for (int32_t x = 0; x < m_areaMap->levelX(); x += step) m_areaMap->setValue(MapPos{x, 0, z}, c_unkeptArea);
  for (int32_t cz = 0; cz < levelZ(); cz += c_cellSize)
    for (int32_t cx = 0; cx < levelX(); cx += c_cellSize) buildCell(cx, cz);
  for (int32_t cz = 0; cz < levelZ(); cz += c_cellSize) {
    for (int32_t cx = 0; cx < levelX(); cx += c_cellSize) {
      StrategicCell& cell = m_cells[size_t(cellIndex(cx, cz))];
      for (const bool towardsX : {false, true}) {
        const int32_t nx = towardsX ? cx + c_cellSize : cx;
        const int32_t nz = towardsX ? cz : cz + c_cellSize;
        if (!insideLevel(nx, nz)) continue;
        const StrategicCell& other = m_cells[size_t(cellIndex(nx, nz))];
        for (int32_t a = 0; a < c_maxAreas; ++a)
          for (int32_t b = 0; b < c_maxAreas; ++b)
            if (cell.hasArea(a) && other.hasArea(b) && linkAreas(cx, cz, towardsX, a, b))
              cell.setLink((towardsX ? c_linkTowardsX : 0) + 4 * a + b);
      }
    }
  }
}

int32_t StrategicGrid::areaAt(const MapPos& pos) const {
  const BlockMap* base = m_context->baseMap();
  if (base->getValue(MapPos{pos.x, 0, pos.z}) != 0) return -1;
  const auto v = int32_t(m_areaMap->getValue(MapPos{pos.x, 0, pos.z}));
  if (v < c_unkeptArea) return v;
  const StrategicCell& cell = cellAt(pos);
  // A value 3 also marks points of areas that were not kept.
  if (!cell.hasArea(c_unkeptArea)) return -1;
  if (!cell.overflow()) return c_unkeptArea;
  BlockFillRequest request;
  request.originX = pos.x & ~(c_cellSize - 1);
  request.originZ = pos.z & ~(c_cellSize - 1);
  request.targetX = cell.offsetX(c_unkeptArea);
  request.targetZ = cell.offsetZ(c_unkeptArea);
  request.map = base;
  const int32_t width = std::min(c_cellSize, m_context->getSearchMap().sizeX() - request.originX);
  const int32_t height = std::min(c_cellSize, m_context->getSearchMap().sizeZ() - request.originZ);
  floodFillBlock(pos.x & (c_cellSize - 1), pos.z & (c_cellSize - 1), request, width, height);
  return request.reached ? c_unkeptArea : -1;
}

MapPos StrategicGrid::representativePoint(const MapPos& pos, int32_t area) const {
  const StrategicCell& cell = cellAt(pos);
  return MapPos{(pos.x & ~(c_cellSize - 1)) | cell.offsetX(area), area,
                (pos.z & ~(c_cellSize - 1)) | cell.offsetZ(area)};
}

int32_t StrategicGrid::areaCount(const MapPos& pos, bool& overflow) const {
  const StrategicCell& cell = cellAt(pos);
  overflow = cell.overflow();
  int32_t count = 0;
  for (int32_t a = 0; a < c_maxAreas; ++a) count += cell.hasArea(a) ? 1 : 0;
  return count;
}

void StrategicGrid::reachableAreas(const MapPos& pos, int32_t radius, std::vector<MapPos>& out) {
  if (radius <= 0) return;
  const int32_t startArea = areaAt(pos);
  if (startArea < 0) return;
  const size_t firstOut = out.size();
  const int64_t limit = int64_t(radius) * radius;
  // Depth first, one frame per entered area: its cell and the next (area, direction) to try.
  struct Frame {
    int32_t cx, cz, area, next;
  };
  std::vector<Frame> stack;
  auto enter = [&](int32_t cx, int32_t cz, int32_t area) {
    cellAt(MapPos{cx, 0, cz}).setVisited(area);
    const MapPos point = representativePoint(MapPos{cx, 0, cz}, area);
    out.push_back(point);
    const int64_t dx = point.x - pos.x;
    const int64_t dz = point.z - pos.z;
    if (dz * dz + dx * dx <= limit) stack.push_back({cx, cz, area, 0});
  };
  enter(pos.x & ~(c_cellSize - 1), pos.z & ~(c_cellSize - 1), startArea);
  static constexpr int32_t c_offsets[4][2] = {{0, c_cellSize}, {c_cellSize, 0}, {0, -c_cellSize}, {-c_cellSize, 0}};
  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (frame.next >= c_maxAreas * 4) {
      stack.pop_back();
      continue;
    }
    const int32_t i = frame.next / 4;
    const int32_t d = frame.next % 4;
    ++frame.next;
    const int32_t nx = frame.cx + c_offsets[d][0];
    const int32_t nz = frame.cz + c_offsets[d][1];
    if (!insideLevel(nx, nz)) continue;
    const StrategicCell& here = cellAt(MapPos{frame.cx, 0, frame.cz});
    const StrategicCell& there = cellAt(MapPos{nx, 0, nz});
    if (there.visited(i)) continue;
    const int32_t f = frame.area;
    bool linked = false;
    switch (d) {
      case 0: linked = here.hasLink(4 * f + i); break;
      case 1: linked = here.hasLink(c_linkTowardsX + 4 * f + i); break;
      case 2: linked = there.hasArea(i) && there.hasLink(4 * i + f); break;
      default: linked = there.hasArea(i) && there.hasLink(c_linkTowardsX + 4 * i + f); break;
    }
    if (linked) enter(nx, nz, i);  // may grow the stack: frame is not used after this
  }
  for (size_t k = firstOut; k < out.size(); ++k) cellAt(out[k]).clearVisited(out[k].y);
}

bool StrategicGrid::write(const std::string& directory) {
  tes2::io::StreamHolder file;
  if (!file.open(directory + m_name + ".raw", 0, 1, 0)) return false;
  bool ok = file.writeInt32(m_cellsX) && file.writeInt32(m_cellsZ);
  for (const StrategicCell& cell : m_cells) ok = ok && file.write(cell.bytes.data(), c_recordBytes) == c_recordBytes;
  file.reset();
  m_areaMap->write(directory);
  return ok;
}

bool StrategicGrid::read(const std::string& directory) {
  tes2::io::StreamHolder file;
  if (!file.open(directory + m_name + ".raw", 2, 0, 0)) return false;
  int32_t cellsX = 0;
  int32_t cellsZ = 0;
  if (!file.readInt32(cellsX) || !file.readInt32(cellsZ) || cellsX != m_cellsX || cellsZ != m_cellsZ) return false;
  const size_t count = m_cells.size();
  if (file.bytesLeft() < count * c_recordBytes) return false;
  std::vector<StrategicCell> cells(count);
  for (StrategicCell& cell : cells) {
    if (file.read(cell.bytes.data(), c_recordBytes) != c_recordBytes) return false;
    // The spare bytes and the query flags carry nothing over.
    cell.bytes[12] &= 0xF0u;
    cell.bytes[13] = cell.bytes[14] = cell.bytes[15] = 0;
  }
  file.reset();
  if (!m_areaMap->read(directory)) return false;
  m_cells = std::move(cells);
  return true;
}

}  // namespace orka::ks::ai
