#pragma once
// The collision shape most meshes carry: a triangle soup in the mesh's local
// frame, indexed by a split-plane tree loaded with it, answering where a
// segment first hits it.
#include <vector>

#include "engine/core/BoundingBox.h"
#include "engine/core/RefCounted.h"
#include "engine/geom/ICollision.h"
#include "engine/geom/SplitPlaneTree.h"

namespace orka::tes2::geom {

constexpr ClassId CLSID_SimpleCollisionMesh = 0xeb97c2fa;
constexpr InterfaceId IID_ISerializableAlt = 2;

// Set by the standard-mesh geometry around its own calls: queries then work on
// the mesh scaled component by component.
struct CollisionScale {
  bool enabled = false;
  Vec3 scale{1.0f, 1.0f, 1.0f};
};
extern CollisionScale g_collisionScale;

class SimpleCollisionMesh final
    : public RefCounted<ICollisionGeometry, ICollisionMesh, ISerializable> {
 public:
  IBase* queryInterface(InterfaceId iid) override;

  bool intersectLine(bool twoSided, const Mat4& transform, const Vec3& start,
                     const Vec3& displacement, Vec3& outNormal, Vec3& outPoint, float& outSlope,
                     float& outDepth, float& outDistance, int32_t* material) override;

  void setLod(int32_t) override {}
  int32_t getLod() override { return 0; }
  int32_t getLodCount() override { return 0; }
  int32_t getVertexCount() override { return static_cast<int32_t>(m_vertices.size()); }
  const CollisionVertex* getVertices() override { return m_vertices.data(); }
  int32_t getFaceCount() override { return static_cast<int32_t>(m_faces.size()); }
  const CollisionMeshFace* getFaces() override { return m_faces.data(); }

  ClassId getClassId() override { return CLSID_SimpleCollisionMesh; }
  bool read(io::IBasicStream* stream) override;
  bool write(io::IBasicStream* stream) override;
  bool afterLoad() override { return true; }

  const BoundingBox& getBoundingBox() const { return m_box; }
  SplitPlaneTree& tree() { return m_tree; }

 private:
  ~SimpleCollisionMesh() override = default;

  BoundingBox m_box;
  std::vector<CollisionVertex> m_vertices;
  std::vector<CollisionMeshFace> m_faces;
  SplitPlaneTree m_tree;
};

// The box of a and b overlaps the box min..max on every axis (touching counts).
bool segmentBoxOverlaps(const Vec3& a, const Vec3& b, const Vec3& min, const Vec3& max);

}  // namespace orka::tes2::geom
