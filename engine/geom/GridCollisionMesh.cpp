#include "engine/geom/GridCollisionMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mat4.h"
#include "engine/geom/BinaryStream.h"
#include "engine/geom/GeomLog.h"
#include "engine/geom/SegmentTriangle.h"

namespace orka::tes2::geom {

namespace {

constexpr int32_t c_gridMeshVersion = 2;
constexpr float c_shortSegment = 0.0025f;
constexpr uint16_t c_end16 = 0xffff;
constexpr int32_t c_end32 = -1;

int32_t truncCell(float v, int32_t cellsPerSide) {
  // Cells outside 0..side-1 are skipped; clamping just beyond keeps a walk
  // over inconsistent grid data short.
  double d = static_cast<double>(v);
  if (!(d > -1.0)) return -1;
  if (d > cellsPerSide) return cellsPerSide;
  return static_cast<int32_t>(d);
}

// Cohen-Sutherland on x and z; y of a moved end is kept.
bool clipToRect(Vec3& a, Vec3& b, float minX, float minZ, float maxX, float maxZ) {
  auto code = [&](const Vec3& p) {
    int c = 0;
    if (p.z > maxZ) c |= 1;
    if (p.x < minX) c |= 2;
    if (p.x > maxX) c |= 4;
    if (p.z < minZ) c |= 8;
    return c;
  };
  for (int round = 0; round < 8; ++round) {
    if (!std::isfinite(a.x) || !std::isfinite(a.z) || !std::isfinite(b.x) || !std::isfinite(b.z))
      return false;
    int ca = code(a), cb = code(b);
    if (!(ca | cb)) return true;
    if (ca & cb) return false;
    bool moveA = ca != 0;
    int c = moveA ? ca : cb;
    Vec3& p = moveA ? a : b;
    const Vec3& q = moveA ? b : a;
    float x = p.x, z = p.z;
    if (c & 1) {
      x = p.x + (q.x - p.x) * (maxZ - p.z) / (q.z - p.z);
      z = maxZ;
    } else if (c & 8) {
      x = p.x + (q.x - p.x) * (minZ - p.z) / (q.z - p.z);
      z = minZ;
    } else if (c & 4) {
      z = p.z + (q.z - p.z) * (maxX - p.x) / (q.x - p.x);
      x = maxX;
    } else {
      z = p.z + (q.z - p.z) * (minX - p.x) / (q.x - p.x);
      x = minX;
    }
    p.x = x;
    p.z = z;
  }
  return false;
}

// The run of a list from start to its end mark must stay inside the list.
template <class T>
bool runsEnd(const std::vector<T>& list, T endMark) {
  return list.empty() || list.back() == endMark;
}

}  // namespace

void walkGridCells(int32_t x0, int32_t z0, int32_t x1, int32_t z1,
                   std::vector<GridCellCoord>& out) {
  out.push_back({x0, z0});
  int32_t dx = x1 - x0, dz = z1 - z0;
  int32_t xs = dx < 0 ? -1 : 1, zs = dz < 0 ? -1 : 1;
  dx = std::abs(dx);
  dz = std::abs(dz);
  int32_t ddx = 2 * dx, ddz = 2 * dz;
  int32_t x = x0, z = z0;
  if (ddz < ddx) {
    int32_t error = dx, previous = dx;
    for (int32_t i = 0; i < dx; ++i) {
      x += xs;
      error += ddz;
      if (error > ddx) {
        z += zs;
        error -= ddx;
        if (error + previous < ddx) {
          out.push_back({x, z - zs});
        } else if (error + previous > ddx) {
          out.push_back({x - xs, z});
        } else {
          out.push_back({x, z - zs});
          out.push_back({x - xs, z});
        }
      }
      out.push_back({x, z});
      previous = error;
    }
  } else {
    int32_t error = dz, previous = dz;
    for (int32_t i = 0; i < dz; ++i) {
      z += zs;
      error += ddx;
      if (error > ddz) {
        x += xs;
        error -= ddz;
        if (error + previous < ddz) {
          out.push_back({x - xs, z});
        } else if (error + previous > ddz) {
          out.push_back({x, z - zs});
        } else {
          out.push_back({x - xs, z});
          out.push_back({x, z - zs});
        }
      }
      out.push_back({x, z});
      previous = error;
    }
  }
}

IBase* GridCollisionMesh::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_ICollisionGeometry || iid == IID_IGridCollisionGeometry)
    return static_cast<ICollisionGeometry*>(this);
  if (iid == IID_ISerializable) return static_cast<ISerializable*>(this);
  return nullptr;
}

bool GridCollisionMesh::intersectLine(bool, const Mat4& transform, const Vec3& start,
                                      const Vec3& displacement, Vec3& outNormal, Vec3& outPoint,
                                      float& outSlope, float& outDepth, float& outDistance,
                                      int32_t* material) {
  if (m_cellsPerSide <= 0) return false;
  Vec3 translation = transform.row(3);
  Vec3 s = start - translation;
  float scale = static_cast<float>(m_cellsPerSide) / (m_maxX - m_minX);
  int32_t x0, z0, x1, z1;
  if (displacement.x * displacement.x + displacement.z * displacement.z > c_shortSegment) {
    Vec3 a = s, b = s + displacement;
    if (!clipToRect(a, b, m_minX, m_minZ, m_maxX, m_maxZ)) return false;
    x0 = truncCell((a.x - m_minX) * scale, m_cellsPerSide);
    z0 = truncCell((a.z - m_minZ) * scale, m_cellsPerSide);
    x1 = truncCell((b.x - m_minX) * scale, m_cellsPerSide);
    z1 = truncCell((b.z - m_minZ) * scale, m_cellsPerSide);
  } else {
    x0 = x1 = truncCell((s.x - m_minX) * scale, m_cellsPerSide);
    z0 = z1 = truncCell((s.z - m_minZ) * scale, m_cellsPerSide);
  }
  std::vector<GridCellCoord> cells;
  walkGridCells(x0, z0, x1, z1, cells);
  for (const GridCellCoord& cell : cells) {
    if (cell.x < 0 || cell.z < 0 || cell.x >= m_cellsPerSide || cell.z >= m_cellsPerSide) continue;
    size_t run = static_cast<size_t>(m_topCells[cell.z + static_cast<size_t>(cell.x) * m_cellsPerSide]);
    for (; m_subGridLists[run] != c_end16; ++run) {
      if (testSubGrid(m_subGrids[m_subGridLists[run]], s, displacement, outNormal, outPoint,
                      outSlope, outDepth, outDistance, material)) {
        outPoint += translation;
        return true;
      }
    }
  }
  return false;
}

bool GridCollisionMesh::testSubGrid(const SubGrid& grid, const Vec3& s, const Vec3& displacement,
                                    Vec3& outNormal, Vec3& outPoint, float& outSlope,
                                    float& outDepth, float& outDistance, int32_t* material) {
  int32_t side = grid.cellsPerSide;
  int32_t x0, z0, x1, z1;
  if (displacement.x * displacement.x + displacement.z * displacement.z > c_shortSegment) {
    Vec3 a = s, b = s + displacement;
    if (!clipToRect(a, b, grid.minX, grid.minZ, grid.maxX, grid.maxZ)) return false;
    x0 = truncCell((a.x - grid.minX) * grid.cellsPerUnit, side);
    z0 = truncCell((a.z - grid.minZ) * grid.cellsPerUnit, side);
    x1 = truncCell((b.x - grid.minX) * grid.cellsPerUnit, side);
    z1 = truncCell((b.z - grid.minZ) * grid.cellsPerUnit, side);
  } else {
    if (!(s.x >= grid.minX && s.x < grid.maxX && s.z >= grid.minZ && s.z < grid.maxZ))
      return false;
    x0 = x1 = truncCell((s.x - grid.minX) * grid.cellsPerUnit, side);
    z0 = z1 = truncCell((s.z - grid.minZ) * grid.cellsPerUnit, side);
  }
  std::vector<GridCellCoord> cells;
  walkGridCells(x0, z0, x1, z1, cells);
  for (const GridCellCoord& cell : cells) {
    if (cell.x < 0 || cell.z < 0 || cell.x >= side || cell.z >= side) continue;
    size_t run = static_cast<size_t>(grid.cells[cell.z + static_cast<size_t>(cell.x) * side]);
    if (grid.narrow) {
      for (; grid.faces16[run] != c_end16; ++run)
        if (hitFace(grid.faces16[run], s, displacement, outNormal, outPoint, outSlope, outDepth,
                    outDistance, material))
          return true;
    } else {
      for (; grid.faces32[run] != c_end32; ++run)
        if (hitFace(grid.faces32[run], s, displacement, outNormal, outPoint, outSlope, outDepth,
                    outDistance, material))
          return true;
    }
  }
  return false;
}

bool GridCollisionMesh::hitFace(int32_t face, const Vec3& s, const Vec3& displacement,
                                Vec3& outNormal, Vec3& outPoint, float& outSlope,
                                float& outDepth, float& outDistance, int32_t* material) {
  const int32_t* v = &m_faceVertices[3 * static_cast<size_t>(face)];
  const Vec3& a = m_vertices[v[0]];
  const Vec3& b = m_vertices[v[1]];
  const Vec3& c = m_vertices[v[2]];
  outNormal = m_faceNormals[face];
  if (!intersectSegmentTriangle(a, b, c, outNormal, s, s + displacement, outPoint, outDepth,
                                outDistance, false))
    return false;
  if (m_smoothNormals) {
    // Barycentric coordinates of the hit along the segment's direction.
    Vec3 dir = displacement;
    dir.normalize();
    Vec3 e1 = b - a, e2 = c - a;
    Vec3 p = cross(dir, e2);
    float det = dot(e1, p);
    if (std::fabs(det) >= 0.00001f) {
      float inv = 1.0f / det;
      Vec3 t = s - a;
      float u = dot(t, p) * inv;
      Vec3 q = cross(t, e1);
      float w = dot(dir, q) * inv;
      if (u >= 0.0f && u <= 1.0f && w >= 0.0f && u + w <= 1.0f) {
        const int32_t* n = &m_faceNormalIndexes[3 * static_cast<size_t>(face)];
        Vec3 smooth = m_vertexNormals[n[0]] * (1.0f - u - w) + m_vertexNormals[n[1]] * u +
                      m_vertexNormals[n[2]] * w;
        smooth.normalize();
        outNormal = smooth;
      }
    }
  }
  if (material) *material = m_faceMaterials[face];
  outSlope = dot(outNormal, displacement);
  return true;
}

namespace {

template <class T>
void readList(BinaryReader& in, std::vector<T>& out, const char* what) {
  out.resize(static_cast<size_t>(in.count(sizeof(T) == 12 ? 12 : sizeof(T), what)));
  for (T& value : out) {
    if constexpr (sizeof(T) == 12)
      value = in.vec3();
    else if constexpr (sizeof(T) == 4)
      value = in.i32();
    else if constexpr (sizeof(T) == 2)
      value = in.u16();
    else
      value = in.u8();
  }
}

template <class T>
void writeList(BinaryWriter& out, const std::vector<T>& list) {
  out.i32(countOf(list.size()));
  for (const T& value : list) {
    if constexpr (sizeof(T) == 12)
      out.vec3(value);
    else if constexpr (sizeof(T) == 4)
      out.i32(value);
    else if constexpr (sizeof(T) == 2)
      out.u16(value);
    else
      out.u8(value);
  }
}

// Every start lies inside the list and every run ends inside it.
template <class T>
void checkRuns(BinaryReader& in, const std::vector<int32_t>& starts, const std::vector<T>& list,
               T endMark, int64_t itemLimit, const char* what) {
  if (!in.ok()) return;
  for (int32_t start : starts)
    if (start < 0 || static_cast<size_t>(start) >= list.size()) return in.fail(std::string(what) + " start outside its list");
  if (!starts.empty() && !runsEnd(list, endMark)) return in.fail(std::string(what) + " run without end mark");
  for (T item : list)
    if (item != endMark && (static_cast<int64_t>(item) < 0 || static_cast<int64_t>(item) >= itemLimit))
      return in.fail(std::string(what) + " entry out of range");
}

}  // namespace

bool GridCollisionMesh::read(io::IBasicStream* stream) {
  BinaryReader in(stream);
  int32_t version = in.i32();
  if (in.ok() && version != c_gridMeshVersion) {
    ORKA_GEOM_ERROR << "GridCollisionMesh: version " << version << " is not supported";
    return false;
  }
  GridCollisionMesh* m = new GridCollisionMesh();  // filled, then swapped in when whole
  m->m_minX = in.f32();
  m->m_minZ = in.f32();
  m->m_maxX = in.f32();
  m->m_maxZ = in.f32();
  m->m_cellsPerSide = in.i32();
  readList(in, m->m_topCells, "top cell");
  if (in.ok() && (m->m_cellsPerSide < 0 ||
                  static_cast<int64_t>(m->m_cellsPerSide) * m->m_cellsPerSide !=
                      static_cast<int64_t>(m->m_topCells.size())))
    in.fail("top cell table does not hold N x N cells");
  readList(in, m->m_subGridLists, "sub-grid list");
  readList(in, m->m_vertices, "vertex");
  readList(in, m->m_faceVertices, "face vertex index");
  readList(in, m->m_vertexNormals, "vertex normal");
  readList(in, m->m_faceNormalIndexes, "face normal index");
  readList(in, m->m_faceMaterials, "face material");
  readList(in, m->m_faceNormals, "face normal");
  size_t faces = m->m_faceNormals.size();
  if (in.ok() && (m->m_faceVertices.size() != 3 * faces ||
                  m->m_faceNormalIndexes.size() != 3 * faces || m->m_faceMaterials.size() != faces))
    in.fail("face lists disagree on the face count");
  for (int32_t v : m->m_faceVertices)
    if (in.ok() && (v < 0 || static_cast<size_t>(v) >= m->m_vertices.size()))
      in.fail("face vertex index outside the vertex list");
  for (int32_t n : m->m_faceNormalIndexes)
    if (in.ok() && (n < 0 || static_cast<size_t>(n) >= m->m_vertexNormals.size()))
      in.fail("face normal index outside the normal list");
  // Each sub-grid record takes at least 37 bytes.
  int32_t subGrids = in.count(37, "sub-grid");
  m->m_subGrids.resize(static_cast<size_t>(subGrids));
  for (SubGrid& grid : m->m_subGrids) {
    grid.minX = in.f32();
    grid.minZ = in.f32();
    grid.maxX = in.f32();
    grid.maxZ = in.f32();
    grid.cellsPerUnit = in.f32();
    grid.cellsPerSide = in.i32();
    grid.narrow = in.u8();
    readList(in, grid.cells, "sub-grid cell");
    readList(in, grid.faces16, "16-bit face list");
    readList(in, grid.faces32, "32-bit face list");
    if (in.ok() && (grid.cellsPerSide < 0 || static_cast<int64_t>(grid.cellsPerSide) *
                                                     grid.cellsPerSide !=
                                                 static_cast<int64_t>(grid.cells.size())))
      in.fail("sub-grid cell table does not hold M x M cells");
    if (grid.narrow)
      checkRuns(in, grid.cells, grid.faces16, c_end16, static_cast<int64_t>(faces), "face list");
    else
      checkRuns(in, grid.cells, grid.faces32, c_end32, static_cast<int64_t>(faces), "face list");
  }
  checkRuns(in, m->m_topCells, m->m_subGridLists, c_end16, subGrids, "sub-grid list");
  if (!in.ok()) {
    ORKA_GEOM_ERROR << "GridCollisionMesh: " << in.error();
    m->release();
    return false;
  }
  m->m_smoothNormals = m_smoothNormals;
  std::swap(m_minX, m->m_minX);
  std::swap(m_minZ, m->m_minZ);
  std::swap(m_maxX, m->m_maxX);
  std::swap(m_maxZ, m->m_maxZ);
  std::swap(m_cellsPerSide, m->m_cellsPerSide);
  m_topCells.swap(m->m_topCells);
  m_subGridLists.swap(m->m_subGridLists);
  m_vertices.swap(m->m_vertices);
  m_faceVertices.swap(m->m_faceVertices);
  m_vertexNormals.swap(m->m_vertexNormals);
  m_faceNormalIndexes.swap(m->m_faceNormalIndexes);
  m_faceMaterials.swap(m->m_faceMaterials);
  m_faceNormals.swap(m->m_faceNormals);
  m_subGrids.swap(m->m_subGrids);
  m->release();
  return true;
}

bool GridCollisionMesh::write(io::IBasicStream* stream) {
  BinaryWriter out(stream);
  out.i32(c_gridMeshVersion);
  out.f32(m_minX);
  out.f32(m_minZ);
  out.f32(m_maxX);
  out.f32(m_maxZ);
  out.i32(m_cellsPerSide);
  writeList(out, m_topCells);
  writeList(out, m_subGridLists);
  writeList(out, m_vertices);
  writeList(out, m_faceVertices);
  writeList(out, m_vertexNormals);
  writeList(out, m_faceNormalIndexes);
  writeList(out, m_faceMaterials);
  writeList(out, m_faceNormals);
  out.i32(countOf(m_subGrids.size()));
  for (const SubGrid& grid : m_subGrids) {
    out.f32(grid.minX);
    out.f32(grid.minZ);
    out.f32(grid.maxX);
    out.f32(grid.maxZ);
    out.f32(grid.cellsPerUnit);
    out.i32(grid.cellsPerSide);
    out.u8(grid.narrow);
    writeList(out, grid.cells);
    writeList(out, grid.faces16);
    writeList(out, grid.faces32);
  }
  return out.ok();
}

}  // namespace orka::tes2::geom
