#include "ai/bot/world/InformationGrid.h"

#include <algorithm>
#include <new>

#include "ai/bot/world/AIObjectInformation.h"
#include "ai/bot/core/CheckAllocation.h"

namespace orka::ks::ai {

InformationGrid::InformationGrid(int32_t sideIndex, int32_t cellsX, int32_t cellsZ, float originX, float originZ,
                                 float extentX, float extentZ)
    : m_sideIndex(sideIndex),
      m_cellsX(std::max(cellsX, 1)),
      m_cellsZ(std::max(cellsZ, 1)),
      m_originX(originX),
      m_originZ(originZ),
      m_extentX(extentX),
      m_extentZ(extentZ),
      // One cell more than the index rule reaches, as the grid's layout has it.
      m_cells(size_t(m_cellsX) * size_t(m_cellsZ) + 1) {}

InformationGrid::~InformationGrid() {
  for (auto& [handle, circle] : m_entries) delete circle;
}

int32_t InformationGrid::column(float x) const {
  const float cell = (x - m_originX) * float(m_cellsX) / m_extentX;
  // Clamped before the conversion: far or non-finite positions land on the border.
  if (!(cell >= 0.0f)) return 0;
  if (cell >= float(m_cellsX - 1)) return m_cellsX - 1;
  return int32_t(cell);
}

int32_t InformationGrid::row(float z) const {
  const float cell = (z - m_originZ) * float(m_cellsZ) / m_extentZ;
  if (!(cell >= 0.0f)) return 0;
  if (cell >= float(m_cellsZ - 1)) return m_cellsZ - 1;
  return int32_t(cell);
}

InformationGrid::Range InformationGrid::rangeOf(float xMin, float zMin, float xMax, float zMax) const {
  return {column(xMin), row(zMin), column(xMax), row(zMax)};
}

InformationGrid::Range InformationGrid::rangeOf(const GridCircle& c) const {
  return rangeOf(c.x - c.radius, c.z - c.radius, c.x + c.radius, c.z + c.radius);
}

void InformationGrid::link(AIObjectHandle handle, GridCircle* circle, const Range& range) {
  for (int32_t r = range.row0; r <= range.row1; ++r)
    for (int32_t c = range.column0; c <= range.column1; ++c)
      m_cells[size_t(c + r * m_cellsX)].push_back({handle, circle});
}

void InformationGrid::unlink(AIObjectHandle handle, const Range& range) {
  for (int32_t r = range.row0; r <= range.row1; ++r) {
    for (int32_t c = range.column0; c <= range.column1; ++c) {
      Cell& cell = m_cells[size_t(c + r * m_cellsX)];
      // The first node of the list, which is the last of the vector.
      auto it = std::find_if(cell.rbegin(), cell.rend(), [&](const Node& n) { return n.handle == handle; });
      if (it != cell.rend()) cell.erase(std::next(it).base());
    }
  }
}

void InformationGrid::move(AIObjectHandle handle, GridCircle& circle, AIObjectInformation& information) {
  const Range old = rangeOf(circle);
  const tes2::Vec3 position = information.getPosition();
  circle.x = position.x;
  circle.z = position.z;
  const Range now = rangeOf(circle);
  if (now == old) return;
  unlink(handle, old);
  link(handle, &circle, now);
}

void InformationGrid::add(AIObjectHandle handle) {
  AIObjectInformation* information = resolveAIObject(handle);
  if (!information) return;
  if (auto it = m_entries.find(handle); it != m_entries.end()) {
    move(handle, *it->second, *information);
    return;
  }
  GridCircle* circle = checkAllocation(new (std::nothrow) GridCircle());
  if (!circle) return;
  const tes2::Vec3 position = information->getPosition();
  circle->x = position.x;
  circle->z = position.z;
  circle->radius = information->getCircleRadius();
  m_entries.emplace(handle, circle);
  link(handle, circle, rangeOf(*circle));
}

void InformationGrid::remove(AIObjectHandle handle) {
  auto it = m_entries.find(handle);
  if (it == m_entries.end()) return;
  GridCircle* circle = it->second;
  unlink(handle, rangeOf(*circle));
  m_entries.erase(it);
  delete circle;
}

bool InformationGrid::removeUnless(AIObjectHandle handle, const IInformationPredicate* predicate) {
  if (!m_entries.count(handle)) return true;
  AIObjectInformation* information = resolveAIObject(handle);
  if (information && predicate && !predicate->accept(*information)) return false;
  remove(handle);
  return true;
}

void InformationGrid::update(AIObjectHandle handle) {
  auto it = m_entries.find(handle);
  if (it == m_entries.end()) return;
  if (AIObjectInformation* information = resolveAIObject(handle)) move(handle, *it->second, *information);
}

void InformationGrid::refresh(AIObjectHandle handle) {
  if (!resolveAIObject(handle)) return;
  if (m_entries.count(handle))
    update(handle);
  else
    add(handle);
}

template <class Test>
void InformationGrid::visit(const Range& range, HandleList& out, const IInformationPredicate* predicate, Test test) {
  for (int32_t r = range.row0; r <= range.row1; ++r) {
    for (int32_t c = range.column0; c <= range.column1; ++c) {
      const Cell& cell = m_cells[size_t(c + r * m_cellsX)];
      for (auto it = cell.rbegin(); it != cell.rend(); ++it) {
        GridCircle* circle = it->circle;
        if (circle->visited) continue;
        circle->visited = true;
        m_visited.push_back(circle);
        if (!test(*circle)) continue;
        AIObjectInformation* information = resolveAIObject(it->handle);
        if (!information) continue;
        if (predicate && !predicate->accept(*information)) continue;
        out.push_back(it->handle);
      }
    }
  }
  for (GridCircle* circle : m_visited) circle->visited = false;
  m_visited.clear();
}

void InformationGrid::queryCircle(const tes2::Vec3& centre, float radius, HandleList& out,
                                  const IInformationPredicate* predicate) {
  const Range range = rangeOf(centre.x - radius, centre.z - radius, centre.x + radius, centre.z + radius);
  visit(range, out, predicate, [&](const GridCircle& c) {
    const float dx = c.x - centre.x;
    const float dz = c.z - centre.z;
    const float reach = radius + c.radius;
    return dx * dx + dz * dz < reach * reach;
  });
}

void InformationGrid::queryVolume(const ViewVolume& volume, HandleList& out, const IInformationPredicate* predicate) {
  float xMin = volume.corners[0].x, xMax = xMin, zMin = volume.corners[0].z, zMax = zMin;
  for (const tes2::Vec3& corner : volume.corners) {
    xMin = std::min(xMin, corner.x);
    xMax = std::max(xMax, corner.x);
    zMin = std::min(zMin, corner.z);
    zMax = std::max(zMax, corner.z);
  }
  // The position's height is the information's own, so the test runs after it resolves.
  const Range range = rangeOf(xMin, zMin, xMax, zMax);
  HandleList candidates;
  visit(range, candidates, predicate, [](const GridCircle&) { return true; });
  for (AIObjectHandle handle : candidates) {
    AIObjectInformation* information = resolveAIObject(handle);
    const GridCircle* circle = findCircle(handle);
    if (!information || !circle) continue;
    const tes2::Vec3 position = information->getPosition();
    bool inside = true;
    for (const tes2::Plane& plane : volume.planes)
      if (plane.distance(position) > circle->radius) inside = false;
    if (inside) out.push_back(handle);
  }
}

void InformationGrid::queryRect(const tes2::Vec2& minimum, const tes2::Vec2& maximum, HandleList& out,
                                const IInformationPredicate* predicate) {
  const Range range = rangeOf(minimum.x, minimum.y, maximum.x, maximum.y);
  visit(range, out, predicate, [&](const GridCircle& c) {
    return c.x - c.radius <= maximum.x && c.x + c.radius >= minimum.x && c.z - c.radius <= maximum.y &&
           c.z + c.radius >= minimum.y;
  });
}

void InformationGrid::collectAll(HandleList& out, const IInformationPredicate* keep,
                                 const IInformationPredicate* drop) {
  if (!keep && !drop) {
    for (const auto& [handle, circle] : m_entries) out.push_back(handle);
    return;
  }
  for (auto it = m_entries.begin(); it != m_entries.end();) {
    const AIObjectHandle handle = it->first;
    ++it;  // the entry may go below
    AIObjectInformation* information = resolveAIObject(handle);
    if (!information || (drop && drop->accept(*information))) {
      remove(handle);
      continue;
    }
    if (!keep || keep->accept(*information)) out.push_back(handle);
  }
}

const GridCircle* InformationGrid::findCircle(AIObjectHandle handle) const {
  auto it = m_entries.find(handle);
  return it == m_entries.end() ? nullptr : it->second;
}

size_t InformationGrid::cellCount(int32_t c, int32_t r) const {
  if (c < 0 || c >= m_cellsX || r < 0 || r >= m_cellsZ) return 0;
  return m_cells[size_t(c + r * m_cellsX)].size();
}

}  // namespace orka::ks::ai
