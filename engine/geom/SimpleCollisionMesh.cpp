#include "engine/geom/SimpleCollisionMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mat4.h"
#include "engine/geom/BinaryStream.h"
#include "engine/geom/GeomLog.h"
#include "engine/geom/SegmentTriangle.h"

namespace orka::tes2::geom {

CollisionScale g_collisionScale;

namespace {

constexpr int32_t c_simpleMeshVersion = 5;
constexpr int32_t c_skippedMaterial = 90;

// Kept between queries so that a query does not allocate once it has grown.
std::vector<const CollisionFace*> s_candidates;

Vec3 divideBy(const Vec3& v, const Vec3& s) { return {v.x / s.x, v.y / s.y, v.z / s.z}; }
Vec3 multiplyBy(const Vec3& v, const Vec3& s) { return {v.x * s.x, v.y * s.y, v.z * s.z}; }

}  // namespace

bool segmentBoxOverlaps(const Vec3& a, const Vec3& b, const Vec3& min, const Vec3& max) {
  return std::min(a.x, b.x) <= max.x && std::max(a.x, b.x) >= min.x &&
         std::min(a.y, b.y) <= max.y && std::max(a.y, b.y) >= min.y &&
         std::min(a.z, b.z) <= max.z && std::max(a.z, b.z) >= min.z;
}

IBase* SimpleCollisionMesh::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_ICollisionGeometry) return static_cast<ICollisionGeometry*>(this);
  if (iid == IID_ICollisionMesh) return static_cast<ICollisionMesh*>(this);
  if (iid == IID_ISerializable || iid == IID_ISerializableAlt) return static_cast<ISerializable*>(this);
  return nullptr;
}

bool SimpleCollisionMesh::intersectLine(bool twoSided, const Mat4& transform, const Vec3& start,
                                        const Vec3& displacement, Vec3& outNormal,
                                        Vec3& outPoint, float&, float& outDepth,
                                        float& outDistance, int32_t* material) {
  Mat4 inverse;
  inverse.setInverseOrthonormal(transform);
  Vec3 localStart = inverse.transformPoint(start);
  Vec3 localDisplacement = inverse.rotateVector(displacement);
  if (g_collisionScale.enabled) {
    localStart = divideBy(localStart, g_collisionScale.scale);
    localDisplacement = divideBy(localDisplacement, g_collisionScale.scale);
  }
  Vec3 localEnd = localStart + localDisplacement;
  if (!segmentBoxOverlaps(localStart, localEnd, m_box.min, m_box.max)) return false;

  outDistance = 1000000000.0f;
  s_candidates.clear();
  m_tree.collect(s_candidates, localStart, localEnd);
  bool skip90 = material && *material == 0;
  const CollisionFace* taken = nullptr;
  Vec3 keptPoint;
  for (const CollisionFace* face : s_candidates) {
    if (skip90 && face->material == c_skippedMaterial) continue;
    Vec3 hit;
    float depth = 0.0f;
    float distance = 0.0f;
    if (!intersectSegmentTriangle(m_vertices[face->vertex[0]].position,
                                  m_vertices[face->vertex[1]].position,
                                  m_vertices[face->vertex[2]].position, face->normal, localStart,
                                  localEnd, hit, depth, distance, twoSided))
      continue;
    if (distance < outDistance) {
      outDistance = distance;
      outDepth = depth;
      keptPoint = hit;
      taken = face;
    }
  }
  if (!taken) return false;
  Vec3 normal = taken->normal;
  if (g_collisionScale.enabled) {
    keptPoint = multiplyBy(keptPoint, g_collisionScale.scale);
    normal = multiplyBy(normal, g_collisionScale.scale);
  }
  outNormal = transform.rotateVector(normal);
  outPoint = transform.transformPoint(keptPoint);
  if (material) *material = taken->material;
  return true;
}

bool SimpleCollisionMesh::read(io::IBasicStream* stream) {
  BinaryReader in(stream);
  int32_t version = in.i32();
  if (in.ok() && version != c_simpleMeshVersion) {
    ORKA_GEOM_ERROR << "SimpleCollisionMesh: version " << version << " is not supported";
    return false;
  }
  std::vector<CollisionVertex> vertices(static_cast<size_t>(in.count(16, "vertex")));
  for (CollisionVertex& v : vertices) {
    v.position = in.vec3();
    v.word = static_cast<uint32_t>(in.i32());
  }
  std::vector<CollisionMeshFace> faces(static_cast<size_t>(in.count(8, "face")));
  for (CollisionMeshFace& f : faces) {
    for (uint16_t& v : f.vertex) {
      v = in.u16();
      if (in.ok() && v >= vertices.size()) in.fail("face vertex index outside the vertex list");
    }
    f.material = in.u16();
  }
  SplitPlaneTree tree;
  if (in.ok() && tree.read(in)) {
    for (const CollisionFace& face : tree.faces())
      for (int32_t v : face.vertex)
        if (in.ok() && (v < 0 || static_cast<size_t>(v) >= vertices.size()))
          in.fail("tree face vertex index outside the vertex list");
  }
  if (!in.ok()) {
    ORKA_GEOM_ERROR << "SimpleCollisionMesh: " << in.error();
    return false;
  }
  m_vertices = std::move(vertices);
  m_faces = std::move(faces);
  m_tree = std::move(tree);
  m_box = BoundingBox();
  m_box.min = m_box.max = Vec3();
  for (const CollisionVertex& v : m_vertices) {
    const Vec3& p = v.position;
    m_box.min = {std::min(m_box.min.x, p.x), std::min(m_box.min.y, p.y), std::min(m_box.min.z, p.z)};
    m_box.max = {std::max(m_box.max.x, p.x), std::max(m_box.max.y, p.y), std::max(m_box.max.z, p.z)};
  }
  return true;
}

bool SimpleCollisionMesh::write(io::IBasicStream* stream) {
  BinaryWriter out(stream);
  out.i32(c_simpleMeshVersion);
  out.i32(countOf(m_vertices.size()));
  for (const CollisionVertex& v : m_vertices) {
    out.vec3(v.position);
    out.i32(static_cast<int32_t>(v.word));
  }
  out.i32(countOf(m_faces.size()));
  for (const CollisionMeshFace& f : m_faces) {
    for (uint16_t v : f.vertex) out.u16(v);
    out.u16(f.material);
  }
  m_tree.write(out);
  return out.ok();
}

}  // namespace orka::tes2::geom
