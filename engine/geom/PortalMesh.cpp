#include "engine/geom/PortalMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mat4.h"
#include "engine/geom/BinaryStream.h"
#include "engine/geom/GeomLog.h"
#include "engine/geom/SegmentTriangle.h"
#include "engine/geom/SimpleCollisionMesh.h"

namespace orka::tes2::geom {

namespace {

constexpr int32_t c_portalVersion = 4;
constexpr float c_maxFloat = 3.4028235e38f;
// Beyond this a one-unit sweep step no longer changes a float coordinate.
constexpr float c_maxBuildCoordinate = 16777216.0f;

std::vector<const CollisionFace*> s_portalCandidates;

const Vec3 c_stepX(1.0f, 0.0f, 0.0f);
const Vec3 c_stepY(0.0f, 1.0f, 0.0f);
const Vec3 c_stepZ(0.0f, 0.0f, 1.0f);

}  // namespace

PortalSplitSchedule::PortalSplitSchedule(const Vec3& extent) : m_extent(extent) {}

bool PortalSplitSchedule::next(Vec3& step) {
  if (m_queue.empty()) {
    if (!m_fixedDone) {
      m_fixedDone = true;
      m_queue = {c_stepY, c_stepY};
      if (m_extent.y > 100.0f) m_queue.insert(m_queue.end(), {c_stepY, c_stepY});
      m_queue.insert(m_queue.end(), {c_stepZ, c_stepX, c_stepZ, c_stepX, c_stepZ, c_stepX});
    } else {
      if (!(m_extent.z > 100.0f || m_extent.x > 100.0f)) return false;
      if (m_extent.z > 100.0f) m_queue.insert(m_queue.end(), {c_stepZ, c_stepZ});
      if (m_extent.x > 100.0f) m_queue.insert(m_queue.end(), {c_stepX, c_stepX});
      m_extent -= Vec3(100.0f, 100.0f, 100.0f);
    }
    std::reverse(m_queue.begin(), m_queue.end());
  }
  step = m_queue.back();
  m_queue.pop_back();
  return true;
}

IBase* PortalMesh::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_IPortalMesh) return static_cast<IPortalMesh*>(this);
  if (iid == IID_IPortalIntersection) return static_cast<IPortalIntersection*>(this);
  if (iid == IID_ISerializable) return static_cast<ISerializable*>(this);
  return nullptr;
}

int32_t PortalMesh::getPolygonPointCount(int32_t polygon) {
  if (polygon < 0 || polygon >= getPolygonCount()) return 0;
  return static_cast<int32_t>(m_polygons[polygon].size());
}

void PortalMesh::getPolygon(int32_t polygon, std::vector<Vec3>& out) {
  out.clear();
  if (polygon >= 0 && polygon < getPolygonCount()) out = m_polygons[polygon];
}

const Vec3* PortalMesh::getPolygonPoint(int32_t polygon, int32_t point) {
  if (point < 0 || point >= getPolygonPointCount(polygon)) return nullptr;
  return &m_polygons[polygon][point];
}

void PortalMesh::computeBox() {
  m_boxValid = true;
  if (m_polygons.empty()) {
    m_min = m_max = Vec3();
    return;
  }
  m_min = Vec3(c_maxFloat, c_maxFloat, c_maxFloat);
  m_max = -m_min;
  for (const auto& polygon : m_polygons)
    for (const Vec3& p : polygon) {
      m_min = {std::min(m_min.x, p.x), std::min(m_min.y, p.y), std::min(m_min.z, p.z)};
      m_max = {std::max(m_max.x, p.x), std::max(m_max.y, p.y), std::max(m_max.z, p.z)};
    }
}

void PortalMesh::buildTree() {
  std::vector<CollisionVertex> vertices;
  std::vector<CollisionFace> faces;
  for (size_t p = 0; p < m_polygons.size(); ++p) {
    int32_t first = static_cast<int32_t>(vertices.size());
    const auto& polygon = m_polygons[p];
    for (const Vec3& point : polygon) vertices.push_back({point, static_cast<uint32_t>(p)});
    for (size_t i = 2; i < polygon.size(); ++i) {
      CollisionFace face;
      face.vertex[0] = first;
      face.vertex[1] = first + static_cast<int32_t>(i) - 1;
      face.vertex[2] = first + static_cast<int32_t>(i);
      face.material = static_cast<int32_t>(p);
      faces.push_back(face);
    }
  }
  if (m_polygons.empty()) return;
  m_tree.buildRoot(vertices, faces);
  PortalSplitSchedule schedule(m_max - m_min);
  Vec3 step;
  bool splitThisRound = true;
  while (true) {
    // A round of passes that split nothing leaves the tree as it was, and the
    // later rounds repeat its passes: the rest would change nothing.
    if (schedule.atRoundStart()) {
      if (!splitThisRound) break;
      splitThisRound = false;
    }
    if (!schedule.next(step)) break;
    if (m_tree.split(vertices, m_min, m_max, step)) splitThisRound = true;
  }
}

bool PortalMesh::checkTreeFaces(BinaryReader& in, const SplitPlaneTree& tree,
                                const std::vector<std::vector<Vec3>>& polygons) {
  for (const CollisionFace& face : tree.faces()) {
    if (face.material < 0 || face.material >= static_cast<int32_t>(polygons.size())) {
      in.fail("portal face names no polygon");
      return false;
    }
    int64_t points = static_cast<int64_t>(polygons[face.material].size());
    for (int corner = 1; corner < 3; ++corner) {
      int64_t offset = static_cast<int64_t>(face.vertex[corner]) - face.vertex[0];
      if (offset < 0 || offset >= points) {
        in.fail("portal face point outside its polygon");
        return false;
      }
    }
  }
  return true;
}

bool PortalMesh::read(io::IBasicStream* stream) {
  BinaryReader in(stream);
  int32_t version = in.i32();
  std::vector<std::vector<Vec3>> polygons(static_cast<size_t>(in.count(4, "polygon")));
  for (auto& polygon : polygons) {
    polygon.resize(static_cast<size_t>(in.count(12, "polygon point")));
    for (Vec3& p : polygon) p = in.vec3();
  }
  if (in.ok() && version <= 3) {
    for (const auto& polygon : polygons)
      for (const Vec3& p : polygon)
        if (in.ok() && !(std::fabs(p.x) <= c_maxBuildCoordinate &&
                         std::fabs(p.y) <= c_maxBuildCoordinate &&
                         std::fabs(p.z) <= c_maxBuildCoordinate))
          in.fail("point too far out to build a tree over");
  }
  SplitPlaneTree tree;
  if (in.ok() && version >= 2 && tree.read(in) && version > 3) checkTreeFaces(in, tree, polygons);
  if (!in.ok()) {
    ORKA_GEOM_ERROR << "PortalMesh: " << in.error();
    return false;
  }
  m_polygons = std::move(polygons);
  computeBox();
  m_tree.clear();
  if (version > 3) {
    m_tree = std::move(tree);
    return true;
  }
  // Older files carry no tree, or one built by rules of their own: build it anew.
  buildTree();
  return true;
}

bool PortalMesh::write(io::IBasicStream* stream) {
  BinaryWriter out(stream);
  out.i32(c_portalVersion);
  out.i32(countOf(m_polygons.size()));
  for (const auto& polygon : m_polygons) {
    out.i32(countOf(polygon.size()));
    for (const Vec3& p : polygon) out.vec3(p);
  }
  m_tree.write(out);
  return out.ok();
}

bool PortalMesh::intersectLine(int32_t& outPolygon, Vec3& outNormal, Vec3& outPoint,
                               float& outPlaneDistance, const Mat4& transform,
                               const Vec3& pointA, const Vec3& pointB, bool fromA) {
  Mat4 inverse;
  inverse.setInverseOrthonormal(transform);
  Vec3 start = inverse.transformPoint(fromA ? pointA : pointB);
  Vec3 end = inverse.transformPoint(fromA ? pointB : pointA);
  if (!m_boxValid || !segmentBoxOverlaps(start, end, m_min, m_max)) return false;
  outPlaneDistance = fromA ? c_maxFloat : -c_maxFloat;
  s_portalCandidates.clear();
  m_tree.collect(s_portalCandidates, start, end);
  const CollisionFace* kept = nullptr;
  Vec3 keptPoint;
  for (const CollisionFace* face : s_portalCandidates) {
    const auto& polygon = m_polygons[face->material];
    Vec3 hit;
    float depth = 0.0f;
    float distance = 0.0f;
    if (!intersectSegmentTriangle(polygon[0], polygon[face->vertex[1] - face->vertex[0]],
                                  polygon[face->vertex[2] - face->vertex[0]], face->normal, start,
                                  end, hit, depth, distance, false))
      continue;
    if (fromA ? depth < outPlaneDistance : depth > outPlaneDistance) {
      outPlaneDistance = depth;
      keptPoint = hit;
      kept = face;
    }
  }
  if (!kept) return false;
  outNormal = transform.rotateVector(kept->normal);
  outPoint = transform.transformPoint(keptPoint);
  outPolygon = kept->material;
  return true;
}

}  // namespace orka::tes2::geom
