#pragma once
// The collision shape of skinned characters: capsules around the collision
// bones of a skeleton given to each geometry, and a fixed cloud of 17 points
// that follows the owner's position as the vertices of its collision mesh.
#include <string>

#include "engine/core/BoundingBox.h"
#include "engine/core/RefCounted.h"
#include "engine/geom/ICollision.h"
#include "engine/geom/IGeometryTemplate.h"

namespace orka::tes2::geom {

class Skeleton;

constexpr ClassId CLSID_SkeletonCollisionMeshTemplate = 0x9ea71d5e;
constexpr InterfaceId IID_ISkeletonCollisionGeometry = 0x281f41ff;
constexpr int c_skeletonCollisionPoints = 17;

class SkeletonCollisionMeshTemplate final : public RefCounted<IGeometryTemplate> {
 public:
  SkeletonCollisionMeshTemplate();
  IBase* queryInterface(InterfaceId iid) override;
  ClassId getClassId() override { return CLSID_SkeletonCollisionMeshTemplate; }
  void setName(const std::string& name) override { m_name = name; }
  const std::string& getName() override { return m_name; }
  // Null without the geometry pool.
  IGeometry* createGeometry() override;
  void setUsed(bool used) override { m_used = used; }
  bool isUsed() override { return m_used; }

  const BoundingBox& getBoundingBox() const { return m_box; }
  float getRadius() const { return m_radius; }
  const CollisionVertex* getPoints() const { return m_points; }

 private:
  std::string m_name;
  bool m_used = true;
  BoundingBox m_box;
  float m_radius = 0.0f;
  CollisionVertex m_points[c_skeletonCollisionPoints];
};

class SkeletonCollisionGeometry final : public RefCounted<IGeometry, ICollisionGeometry, ICollisionMesh> {
 public:
  explicit SkeletonCollisionGeometry(SkeletonCollisionMeshTemplate* meshTemplate);
  static void* operator new(size_t size);
  static void operator delete(void* block);

  IBase* queryInterface(InterfaceId iid) override;
  IGeometryTemplate* getTemplate() override { return m_template; }
  const BoundingBox& getBoundingBox() const override { return m_template->getBoundingBox(); }
  float getRadius() const override { return m_template->getRadius(); }
  // Collision only: nothing drawn, nothing lit.
  void setTransform(const Mat4*) override {}
  void updateBrightness(float, float) override {}
  // Not owned; must outlive the geometry's queries.
  void setSkeleton(const Skeleton* skeleton) { m_skeleton = skeleton; }
  Vec3 getLastHit(int32_t& bone) const {
    bone = m_lastBone;
    return m_lastDisplacement;
  }
  void setPosition(const Vec3& position);

  bool intersectLine(bool twoSided, const Mat4& transform, const Vec3& start, const Vec3& displacement,
                     Vec3& outNormal, Vec3& outPoint, float& outSlope, float& outDepth, float& outDistance,
                     int32_t* material) override;

  void setLod(int32_t) override {}
  int32_t getLod() override { return 0; }
  int32_t getLodCount() override { return 0; }
  int32_t getVertexCount() override { return c_skeletonCollisionPoints; }
  const CollisionVertex* getVertices() override { return m_points; }
  int32_t getFaceCount() override { return 0; }
  const CollisionMeshFace* getFaces() override { return nullptr; }

 private:
  ~SkeletonCollisionGeometry() override;
  SkeletonCollisionMeshTemplate* m_template;
  const Skeleton* m_skeleton = nullptr;
  Vec3 m_position;
  Vec3 m_lastDisplacement;
  int32_t m_lastBone = -1;
  CollisionVertex m_points[c_skeletonCollisionPoints];
};

// Squared distance between the segments p0-p1 and q0-q1 (closest points).
float segmentSegmentDistanceSquared(const Vec3& p0, const Vec3& p1, const Vec3& q0, const Vec3& q1);

}  // namespace orka::tes2::geom
