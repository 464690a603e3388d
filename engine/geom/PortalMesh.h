#pragma once
// The portal polygons of an indoor mesh: flat convex polygons through which
// portal visibility looks from room to room, indexed by a split-plane tree
// that the mesh builds itself when its file carries none it can use.
#include <vector>

#include "engine/core/RefCounted.h"
#include "engine/geom/ICollision.h"
#include "engine/geom/SplitPlaneTree.h"

namespace orka::tes2::geom {

constexpr ClassId CLSID_PortalMesh = 0x99c3c2fc;

// The split passes of a tree build for a box of extent E: eight fixed passes
// (two more along y for a tall box), then x and z pairs while the box is wider
// than 100, shrinking E by 100 a round.
class PortalSplitSchedule {
 public:
  explicit PortalSplitSchedule(const Vec3& extent);
  // False when the schedule is done.
  bool next(Vec3& step);
  // True at the start of each x/z round (the passes after the fixed ones).
  bool atRoundStart() const { return m_fixedDone && m_queue.empty(); }

 private:
  Vec3 m_extent;
  std::vector<Vec3> m_queue;  // reversed
  bool m_fixedDone = false;
};

class PortalMesh final : public RefCounted<IPortalMesh, IPortalIntersection, ISerializable> {
 public:
  IBase* queryInterface(InterfaceId iid) override;

  int32_t getPolygonCount() override { return static_cast<int32_t>(m_polygons.size()); }
  int32_t getPolygonPointCount(int32_t polygon) override;
  void getPolygon(int32_t polygon, std::vector<Vec3>& out) override;
  const Vec3* getPolygonPoint(int32_t polygon, int32_t point) override;

  bool intersectLine(int32_t& outPolygon, Vec3& outNormal, Vec3& outPoint,
                     float& outPlaneDistance, const Mat4& transform, const Vec3& pointA,
                     const Vec3& pointB, bool fromA) override;

  ClassId getClassId() override { return CLSID_PortalMesh; }
  bool read(io::IBasicStream* stream) override;
  bool write(io::IBasicStream* stream) override;
  bool afterLoad() override { return true; }

  const SplitPlaneTree& tree() const { return m_tree; }
  const Vec3& boxMin() const { return m_min; }
  const Vec3& boxMax() const { return m_max; }

 private:
  ~PortalMesh() override = default;
  void computeBox();
  void buildTree();
  static bool checkTreeFaces(BinaryReader& in, const SplitPlaneTree& tree,
                             const std::vector<std::vector<Vec3>>& polygons);

  std::vector<std::vector<Vec3>> m_polygons;
  SplitPlaneTree m_tree;
  Vec3 m_min;
  Vec3 m_max;
  bool m_boxValid = false;
};

}  // namespace orka::tes2::geom
