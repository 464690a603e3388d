#pragma once
// The collision faces of geometry: the segment test every collidable geometry
// (and the terrain) answers, the raw collision data of a mesh, the portal
// polygons of indoor meshes, and the stream form of mesh sub-objects.
#include <cstdint>
#include <vector>

#include "engine/core/IBase.h"
#include "engine/core/Vec.h"

namespace orka::tes2 {
class Mat4;
}
namespace orka::tes2::io {
class IBasicStream;
}

namespace orka::tes2::geom {

constexpr InterfaceId IID_ICollisionGeometry = 0xb54616fc;
constexpr InterfaceId IID_ICollisionMesh = 0xd0867dfb;
constexpr InterfaceId IID_ISerializable = 0x53ce75fe;
constexpr InterfaceId IID_IPortalMesh = 0xd10dc2fb;
constexpr InterfaceId IID_IPortalIntersection = 0x8048a8fd;

class ICollisionGeometry : public IBase {
 public:
  // The segment start .. start + displacement (world space) against the
  // geometry placed by transform. On a hit writes the world normal and point;
  // depth is the end's signed distance below the hit plane. material, when
  // given, holds 0 on input to skip faces of material 90 and receives the hit's.
  virtual bool intersectLine(bool twoSided, const Mat4& transform, const Vec3& start,
                             const Vec3& displacement, Vec3& outNormal, Vec3& outPoint,
                             float& outSlope, float& outDepth, float& outDistance,
                             int32_t* material) = 0;
};

// 16 bytes in files: a position and a word the mesh keeps but never reads.
struct CollisionVertex {
  Vec3 position;
  uint32_t word = 0;
};

// 8 bytes in files: three vertex indexes and a material code.
struct CollisionMeshFace {
  uint16_t vertex[3] = {0, 0, 0};
  uint16_t material = 0;
};

class ICollisionMesh : public IBase {
 public:
  virtual void setLod(int32_t index) = 0;
  virtual int32_t getLod() = 0;
  virtual int32_t getLodCount() = 0;
  virtual int32_t getVertexCount() = 0;
  virtual const CollisionVertex* getVertices() = 0;
  virtual int32_t getFaceCount() = 0;
  virtual const CollisionMeshFace* getFaces() = 0;
};

// Sub-objects stored in mesh files as {class id, data}.
class ISerializable : public IBase {
 public:
  virtual ClassId getClassId() = 0;
  // False, with a log message, when the data is not a whole valid record.
  virtual bool read(io::IBasicStream* stream) = 0;
  virtual bool write(io::IBasicStream* stream) = 0;
  virtual bool afterLoad() = 0;
};

class IPortalMesh : public IBase {
 public:
  virtual int32_t getPolygonCount() = 0;
  virtual int32_t getPolygonPointCount(int32_t polygon) = 0;
  // Replaces out with a copy of the polygon's points (empty for a bad index).
  virtual void getPolygon(int32_t polygon, std::vector<Vec3>& out) = 0;
  // Null for a bad index.
  virtual const Vec3* getPolygonPoint(int32_t polygon, int32_t point) = 0;
};

class IPortalIntersection : public IBase {
 public:
  // The portal nearest pointA that the segment passes through, facing its start.
  virtual bool intersectLine(int32_t& outPolygon, Vec3& outNormal, Vec3& outPoint,
                             float& outPlaneDistance, const Mat4& transform, const Vec3& pointA,
                             const Vec3& pointB, bool fromA) = 0;
};

}  // namespace orka::tes2::geom
