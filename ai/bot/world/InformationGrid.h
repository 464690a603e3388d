#pragma once
// A bucket grid over the map plane (world x and z) of information handles,
// each with a circle, in which bots and the strategic AI find what one side
// knows of by place. A circle is listed in every cell under its square;
// queries visit the cells under their area row by row and report each circle
// once, in visiting order. Main thread only; queries must not nest.
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "ai/bot/core/HandleTable.h"
#include "ai/utils/MemoryPool.h"
#include "engine/rend/Frustum.h"

namespace orka::ks::ai {

class AIObjectInformation;

// A filter of the grid's queries: true accepts the information.
class IInformationPredicate {
 public:
  virtual bool accept(AIObjectInformation& information) const = 0;

 protected:
  ~IInformationPredicate() = default;
};

// The caller's view volume: six planes (a point inside gives n.p + d <= 0)
// and the eight corners that bound it.
struct ViewVolume {
  std::array<tes2::Plane, 6> planes;
  std::array<tes2::Vec3, 8> corners;

  static ViewVolume fromFrustum(const tes2::Frustum& frustum) {
    ViewVolume volume;
    for (int i = 0; i < 6; ++i) volume.planes[size_t(i)] = frustum.worldPlane(i);
    for (int i = 0; i < 8; ++i) volume.corners[size_t(i)] = frustum.worldCorners()[i];
    return volume;
  }
};

struct GridCircle : PooledObject<GridCircle, 64> {
  float x = 0.0f;
  float z = 0.0f;
  float radius = 0.0f;
  bool visited = false;
};

class InformationGrid {
 public:
  using HandleList = std::vector<AIObjectHandle>;

  // cellsX x cellsZ cells (at least one each) over the rectangle from the
  // origin with the extent.
  InformationGrid(int32_t sideIndex, int32_t cellsX, int32_t cellsZ, float originX, float originZ, float extentX,
                  float extentZ);
  ~InformationGrid();
  InformationGrid(const InformationGrid&) = delete;
  InformationGrid& operator=(const InformationGrid&) = delete;

  // Enters a handle that resolves (a present one only moves); others are ignored.
  void add(AIObjectHandle handle);
  void remove(AIObjectHandle handle);
  // True when the entry is gone (or was never there); false when the
  // predicate rejected a resolving information and the entry stays.
  bool removeUnless(AIObjectHandle handle, const IInformationPredicate* predicate);
  // Moves a present, resolving entry to the information's position.
  void update(AIObjectHandle handle);
  // update when present, add when absent; nothing for a handle that does not resolve.
  void refresh(AIObjectHandle handle);

  // Append; circles that only touch the query are not returned.
  void queryCircle(const tes2::Vec3& centre, float radius, HandleList& out,
                   const IInformationPredicate* predicate = nullptr);
  void queryVolume(const ViewVolume& volume, HandleList& out, const IInformationPredicate* predicate = nullptr);
  void queryRect(const tes2::Vec2& minimum, const tes2::Vec2& maximum, HandleList& out,
                 const IInformationPredicate* predicate = nullptr);
  // Every handle in handle order. With a filter, stale entries and those the
  // drop filter accepts are removed, and the keep filter (when given) decides.
  void collectAll(HandleList& out, const IInformationPredicate* keep, const IInformationPredicate* drop);

  int32_t getSideIndex() const { return m_sideIndex; }
  size_t size() const { return m_entries.size(); }
  bool contains(AIObjectHandle handle) const { return m_entries.count(handle) != 0; }
  // The circle of a present handle, or null.
  const GridCircle* findCircle(AIObjectHandle handle) const;
  // The number of entries listed in a cell.
  size_t cellCount(int32_t column, int32_t row) const;

 private:
  struct Node {
    AIObjectHandle handle;
    GridCircle* circle;
  };
  // A cell's nodes, the most recently entered last (visited from the back).
  using Cell = std::vector<Node>;
  struct Range {
    int32_t column0, row0, column1, row1;
    bool operator==(const Range& o) const = default;
  };

  int32_t column(float x) const;
  int32_t row(float z) const;
  Range rangeOf(float xMin, float zMin, float xMax, float zMax) const;
  Range rangeOf(const GridCircle& circle) const;
  void link(AIObjectHandle handle, GridCircle* circle, const Range& range);
  void unlink(AIObjectHandle handle, const Range& range);
  void move(AIObjectHandle handle, GridCircle& circle, AIObjectInformation& information);
  // Visits each circle under the range once, in query order.
  template <class Test>
  void visit(const Range& range, HandleList& out, const IInformationPredicate* predicate, Test test);

  int32_t m_sideIndex;
  int32_t m_cellsX;
  int32_t m_cellsZ;
  float m_originX;
  float m_originZ;
  float m_extentX;
  float m_extentZ;
  std::vector<Cell> m_cells;
  std::map<AIObjectHandle, GridCircle*> m_entries;
  std::vector<GridCircle*> m_visited;
};

}  // namespace orka::ks::ai
