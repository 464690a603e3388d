#pragma once
// The collision shape of large, flat-spread, unrotated meshes: triangles
// indexed by a two-level grid over x and z. A segment is walked cell by cell
// from its start and the first triangle found answers.
#include <vector>

#include "engine/core/RefCounted.h"
#include "engine/geom/ICollision.h"

namespace orka::tes2::geom {

constexpr ClassId CLSID_GridCollisionMesh = 0x62fcc2fe;
constexpr InterfaceId IID_IGridCollisionGeometry = 0x852dc2fd;

struct GridCellCoord {
  int32_t x;
  int32_t z;
  bool operator==(const GridCellCoord& o) const { return x == o.x && z == o.z; }
};

// Every cell the line between the two cells passes through, corners
// included, in order from the start (appended to out).
void walkGridCells(int32_t x0, int32_t z0, int32_t x1, int32_t z1,
                   std::vector<GridCellCoord>& out);

class GridCollisionMesh final : public RefCounted<ICollisionGeometry, ISerializable> {
 public:
  struct SubGrid {
    float minX = 0.0f, minZ = 0.0f, maxX = 0.0f, maxZ = 0.0f;
    float cellsPerUnit = 0.0f;
    int32_t cellsPerSide = 0;
    uint8_t narrow = 0;  // 1: the 16-bit face lists are used
    std::vector<int32_t> cells;
    std::vector<uint16_t> faces16;
    std::vector<int32_t> faces32;
  };

  IBase* queryInterface(InterfaceId iid) override;

  bool intersectLine(bool twoSided, const Mat4& transform, const Vec3& start,
                     const Vec3& displacement, Vec3& outNormal, Vec3& outPoint, float& outSlope,
                     float& outDepth, float& outDistance, int32_t* material) override;
  void setSmoothNormals(bool on) { m_smoothNormals = on ? 1 : 0; }
  bool getSmoothNormals() const { return m_smoothNormals != 0; }

  ClassId getClassId() override { return CLSID_GridCollisionMesh; }
  bool read(io::IBasicStream* stream) override;
  bool write(io::IBasicStream* stream) override;
  bool afterLoad() override { return true; }

 private:
  ~GridCollisionMesh() override = default;
  bool testSubGrid(const SubGrid& grid, const Vec3& s, const Vec3& displacement,
                   Vec3& outNormal, Vec3& outPoint, float& outSlope, float& outDepth,
                   float& outDistance, int32_t* material);
  bool hitFace(int32_t face, const Vec3& s, const Vec3& displacement, Vec3& outNormal,
               Vec3& outPoint, float& outSlope, float& outDepth, float& outDistance,
               int32_t* material);

  float m_minX = 0.0f, m_minZ = 0.0f, m_maxX = 0.0f, m_maxZ = 0.0f;
  int32_t m_cellsPerSide = 0;
  std::vector<int32_t> m_topCells;
  std::vector<uint16_t> m_subGridLists;
  std::vector<Vec3> m_vertices;
  std::vector<int32_t> m_faceVertices;
  std::vector<Vec3> m_vertexNormals;
  std::vector<int32_t> m_faceNormalIndexes;
  std::vector<uint8_t> m_faceMaterials;
  std::vector<Vec3> m_faceNormals;
  std::vector<SubGrid> m_subGrids;
  uint8_t m_smoothNormals = 0;
};

}  // namespace orka::tes2::geom
