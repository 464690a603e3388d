#pragma once
// Standard and animated mesh files (".sm", versions 8 to 10): the header with
// its box and lightmap flag, collision lods (simple collision meshes), drawn
// lods of materials, shadow lods and the portal mesh.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Vec.h"
#include "tools/content/ByteWriter.h"

namespace orka::content {

// The class ids the engine creates the sub-objects by.
constexpr uint32_t c_simpleCollisionMeshClass = 0xeb97c2fa;
constexpr uint32_t c_portalMeshClass = 0x99c3c2fc;

// Position, normal and one coordinate pair: the 32-byte vertex of most meshes.
constexpr uint32_t c_meshVertexFormat = 0x411;
constexpr uint32_t c_meshVertexStride = 32;
// The same with a second coordinate pair, the object lightmap's: 40 bytes.
constexpr uint32_t c_lightmappedVertexFormat = 0x2411;
constexpr uint32_t c_lightmappedVertexStride = 40;
constexpr uint32_t c_triangleList = 4;

struct SmMaterial {
  std::string name = "m";
  uint32_t vertexCount = 3;
  uint32_t indexCount = 3;
  uint32_t flags = 0;
  uint32_t format = c_meshVertexFormat;
  uint32_t stride = c_meshVertexStride;
  uint32_t primitive = c_triangleList;
  // When set: stride / 4 floats a vertex and the index list; otherwise
  // zero vertices and indexes 0, 1, 2, ... modulo the vertex count.
  std::vector<float> vertices;
  std::vector<uint16_t> indexes;
};
using SmLod = std::vector<SmMaterial>;

// A 32-byte-vertex material of the given positions (normal (0, 1, 0), uv
// (i, 0)) drawing them in order.
SmMaterial smPositions(const std::string& name, const std::vector<std::vector<float>>& points);

// A simple collision mesh: triangles with a material number each. Written
// with a one-leaf split-plane tree listing every face.
struct CollisionTriangle {
  uint16_t vertex[3];
  uint16_t material = 0;
};
struct CollisionMeshDef {
  std::vector<tes2::Vec3> vertices;
  std::vector<CollisionTriangle> triangles;
};
void writeSimpleCollisionMesh(LittleEndianWriter& out, const CollisionMeshDef& mesh);

// Little-endian pieces of a ".sm" file.
class SmWriter {
 public:
  SmWriter& u32(uint32_t v);
  SmWriter& f32(float v);
  SmWriter& text(const std::string& s);
  SmWriter& bytes(const std::string& s) {
    out += s;
    return *this;
  }
  // The box runs from -half to +half on every axis.
  SmWriter& header(uint32_t version, bool lightmap = false, float half = 1.0f);
  SmWriter& header(uint32_t version, const tes2::Vec3& min, const tes2::Vec3& max, bool lightmap);
  // The collision lods: count, then each present mesh with its class id.
  SmWriter& collisions(const std::vector<CollisionMeshDef>& meshes);
  SmWriter& lods(const std::vector<SmLod>& lods);
  SmWriter& lod(const SmLod& materials);
  SmWriter& materialData(const SmMaterial& m);
  // A version-1 portal mesh of one triangle.
  SmWriter& portal();
  // A version-1 portal mesh of these polygons (the engine builds its tree);
  // a portal faces out of its cell.
  SmWriter& portals(const std::vector<std::vector<tes2::Vec3>>& polygons);
  std::string out;
};

// A whole mesh file.
struct StandardMeshFile {
  uint32_t version = 10;
  tes2::Vec3 min{-1, -1, -1}, max{1, 1, 1};
  bool lightmap = false;  // version 10 only: the mesh takes an object lightmap
  std::vector<CollisionMeshDef> collisions;
  std::vector<SmLod> lods;
  std::vector<SmLod> shadows;  // versions above 8
  bool portal = false;         // versions above 8
  // Versions above 8: the doorways; when set, written in place of the one-triangle portal.
  std::vector<std::vector<tes2::Vec3>> portalPolygons;
  std::string bytes() const;
};

// A whole file: no collision lods; versions above 8 get the shadow section
// (flag 0 when there are no shadow lods) and a portal.
std::string smFile(uint32_t version, const std::vector<SmLod>& lods, const std::vector<SmLod>& shadows = {},
                   bool lightmap = false, bool withPortal = true, float half = 1.0f);

}  // namespace orka::content
