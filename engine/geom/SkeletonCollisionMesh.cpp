#include "engine/geom/SkeletonCollisionMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mat4.h"
#include "engine/geom/GeomLog.h"
#include "engine/geom/MeshModule.h"
#include "engine/geom/Skeleton.h"
#include "engine/geom/StandardMeshInterfaces.h"

namespace orka::tes2::geom {

namespace {

constexpr float c_defaultPoints[c_skeletonCollisionPoints][3] = {
    {0, -1, 0},       {-0.2f, -0.6f, -0.2f}, {-0.2f, -0.6f, 0.2f}, {0.2f, -0.6f, 0.2f}, {0.2f, -0.6f, -0.2f},
    {-0.2f, 0, -0.4f}, {-0.4f, 0, -0.2f},     {-0.4f, 0, 0.2f},     {-0.2f, 0, 0.4f},    {0.2f, 0, 0.4f},
    {0.4f, 0, 0.2f},   {0.4f, 0, -0.2f},      {0.2f, 0, -0.4f},     {0, 0.8f, -0.4f},    {0, 0.8f, 0.4f},
    {0.4f, 0.8f, 0},   {-0.4f, 0.8f, 0},
};
constexpr uint32_t c_defaultMaterial = 41;

}  // namespace

namespace {

// The squared distance of the segments' closest points, p0 + (p1 - p0) s and
// q0 + (q1 - q0) t.
float closestPoints(const Vec3& p0, const Vec3& p1, const Vec3& q0, const Vec3& q1, float& s, float& t) {
  const Vec3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
  const float a = dot(d1, d1), e = dot(d2, d2), f = dot(d2, r);
  s = 0.0f;
  t = 0.0f;
  if (a <= 1e-12f && e <= 1e-12f) return r.lengthSquared();
  if (a <= 1e-12f) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    const float c = dot(d1, r);
    if (e <= 1e-12f) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      const float b = dot(d1, d2);
      const float denominator = a * e - b * b;
      // Parallel segments: any point of the first will do.
      s = denominator < 0.00001f ? 0.0f : std::clamp((b * f - c * e) / denominator, 0.0f, 1.0f);
      t = (b * s + f) / e;
      if (t < 0.0f) {
        t = 0.0f;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  const Vec3 closest1 = p0 + d1 * s, closest2 = q0 + d2 * t;
  return (closest1 - closest2).lengthSquared();
}

}  // namespace

float segmentSegmentDistanceSquared(const Vec3& p0, const Vec3& p1, const Vec3& q0, const Vec3& q1) {
  float s = 0.0f, t = 0.0f;
  return closestPoints(p0, p1, q0, q1, s, t);
}

SkeletonCollisionMeshTemplate::SkeletonCollisionMeshTemplate() {
  float radius = 0.0f;
  for (int i = 0; i < c_skeletonCollisionPoints; ++i) {
    const Vec3 p(c_defaultPoints[i][0], c_defaultPoints[i][1], c_defaultPoints[i][2]);
    m_points[i].position = p;
    m_points[i].word = c_defaultMaterial;
    if (i == 0) m_box.min = m_box.max = p;
    m_box.min = Vec3(std::min(m_box.min.x, p.x), std::min(m_box.min.y, p.y), std::min(m_box.min.z, p.z));
    m_box.max = Vec3(std::max(m_box.max.x, p.x), std::max(m_box.max.y, p.y), std::max(m_box.max.z, p.z));
    radius = std::max(radius, std::sqrt(p.lengthSquared()));
  }
  m_box.updateRadii();
  m_radius = radius;
}

IBase* SkeletonCollisionMeshTemplate::queryInterface(InterfaceId iid) {
  return iid == IID_IBase || iid == 2 || iid == IID_IGeometryTemplate ? this : nullptr;
}

IGeometry* SkeletonCollisionMeshTemplate::createGeometry() {
  if (!g_skeletonCollisionGeometryPool) {
    ORKA_GEOM_ERROR << "mem err";
    return nullptr;
  }
  return new SkeletonCollisionGeometry(this);
}

static_assert(sizeof(SkeletonCollisionGeometry) <= c_skeletonCollisionGeometryBlock);

void* SkeletonCollisionGeometry::operator new(size_t size) { return g_skeletonCollisionGeometryPool->allocate(size); }

void SkeletonCollisionGeometry::operator delete(void* block) {
  if (g_skeletonCollisionGeometryPool)
    g_skeletonCollisionGeometryPool->free(block);
  else
    ORKA_GEOM_ERROR << "mem err";
}

SkeletonCollisionGeometry::SkeletonCollisionGeometry(SkeletonCollisionMeshTemplate* meshTemplate)
    : m_template(meshTemplate) {
  m_template->addRef();
  std::copy(m_template->getPoints(), m_template->getPoints() + c_skeletonCollisionPoints, m_points);
}

SkeletonCollisionGeometry::~SkeletonCollisionGeometry() { m_template->release(); }

IBase* SkeletonCollisionGeometry::queryInterface(InterfaceId iid) {
  switch (iid) {
    case IID_IBase:
    case IID_ISkeletonCollisionGeometry:
    case IID_IGeometry:
    case IID_IGeometryDraw: return static_cast<IGeometry*>(this);
    case IID_ICollisionGeometry: return static_cast<ICollisionGeometry*>(this);
    case IID_ICollisionMesh: return static_cast<ICollisionMesh*>(this);
    default: return nullptr;
  }
}

void SkeletonCollisionGeometry::setPosition(const Vec3& position) {
  if ((position - m_position).lengthSquared() < 0.1f) return;
  m_position = position;
  const CollisionVertex* points = m_template->getPoints();
  for (int i = 0; i < c_skeletonCollisionPoints; ++i) m_points[i].position = points[i].position + position;
}

bool SkeletonCollisionGeometry::intersectLine(bool, const Mat4& transform, const Vec3& start,
                                              const Vec3& displacement, Vec3& outNormal, Vec3& outPoint, float&,
                                              float& outDepth, float& outDistance, int32_t* material) {
  if (!m_skeleton) return false;
  Mat4 inverse;
  inverse.setInverseOrthonormal(transform);
  const Vec3 s = inverse.transformPoint(start);
  const Vec3 e = s + inverse.rotateVector(displacement);
  for (int32_t index : m_skeleton->getCollisionBones()) {
    if (index < 0 || index >= m_skeleton->getBoneCount()) continue;
    const Bone& bone = m_skeleton->bone(index);
    const Vec3 pb = bone.worldMatrix.row(3);
    Vec3 pp = bone.parent ? bone.parent->worldMatrix.row(3) : pb;
    Vec3 a = pb, b = pp;
    if (bone.collisionOffset != 0.0f) {
      const Vec3 shift = (pb - pp) * bone.collisionOffset;
      a = pb + shift;
      b = pp + shift;
    }
    float along = 0.0f, at = 0.0f;
    const float d = closestPoints(a, b, s, e, along, at);
    if (!(d < bone.collisionRadius)) continue;
    // Where the segment enters the capsule, not the bone's joint: the impact
    // effect stands there. Back from its nearest point to the axis by half
    // the chord, never behind its start.
    const Vec3 segment = e - s;
    const float length = std::sqrt(segment.lengthSquared());
    Vec3 entry = s + segment * at;
    if (length > 0.0f)
      entry = entry - segment * (std::min(std::sqrt(std::max(0.0f, bone.collisionRadius - d)), at * length) / length);
    outPoint = transform.transformPoint(entry);
    outNormal = bone.worldMatrix.row(0);
    if (material) *material = bone.collisionMaterial;
    outDepth = outDistance = -0.1f;
    m_lastDisplacement = displacement;
    m_lastBone = index;
    return true;
  }
  return false;
}

}  // namespace orka::tes2::geom
