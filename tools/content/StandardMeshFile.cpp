#include "tools/content/StandardMeshFile.h"

#include <cmath>

namespace orka::content {

SmMaterial smPositions(const std::string& name, const std::vector<std::vector<float>>& points) {
  SmMaterial m;
  m.name = name;
  m.vertexCount = uint32_t(points.size());
  m.indexCount = uint32_t(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    m.vertices.insert(m.vertices.end(), {points[i][0], points[i][1], points[i][2], 0.0f, 1.0f, 0.0f, float(i), 0.0f});
    m.indexes.push_back(uint16_t(i));
  }
  return m;
}

namespace {
constexpr int32_t c_simpleMeshVersion = 5;

tes2::Vec3 faceNormal(const tes2::Vec3& a, const tes2::Vec3& b, const tes2::Vec3& c) {
  const tes2::Vec3 u = b - a, v = c - a;
  tes2::Vec3 n(u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x);
  const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  return length > 0 ? tes2::Vec3(n.x / length, n.y / length, n.z / length) : tes2::Vec3(0, 1, 0);
}
}  // namespace

void writeSimpleCollisionMesh(LittleEndianWriter& out, const CollisionMeshDef& mesh) {
  out.i32(c_simpleMeshVersion).i32(int32_t(mesh.vertices.size()));
  for (const tes2::Vec3& v : mesh.vertices) out.vec3(v).i32(0);
  out.i32(int32_t(mesh.triangles.size()));
  for (const CollisionTriangle& t : mesh.triangles) out.u16(t.vertex[0]).u16(t.vertex[1]).u16(t.vertex[2]).u16(t.material);
  // The tree: as many references as faces, no nodes past the root, the faces.
  const auto faces = int32_t(mesh.triangles.size());
  out.i32(faces).i32(0).i32(faces);
  for (const CollisionTriangle& t : mesh.triangles) {
    out.vec3(faceNormal(mesh.vertices[t.vertex[0]], mesh.vertices[t.vertex[1]], mesh.vertices[t.vertex[2]])).i32(0);
    out.i32(t.vertex[0]).i32(t.vertex[1]).i32(t.vertex[2]).i32(t.material);
  }
  // The root leaf: a point and normal it does not use, every face, no children.
  out.vec3({0, 0, 0}).vec3({0, 0, 0}).i32(faces);
  for (int32_t f = 0; f < faces; ++f) out.i32(f);
  out.u8(0).u8(0);
}

SmWriter& SmWriter::u32(uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
  return *this;
}

SmWriter& SmWriter::f32(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  return u32(bits);
}

SmWriter& SmWriter::text(const std::string& s) {
  u32(uint32_t(s.size()));
  out += s;
  return *this;
}

SmWriter& SmWriter::header(uint32_t version, bool lightmap, float half) {
  return header(version, {-half, -half, -half}, {half, half, half}, lightmap);
}

SmWriter& SmWriter::header(uint32_t version, const tes2::Vec3& min, const tes2::Vec3& max, bool lightmap) {
  u32(version).u32(0);
  for (float v : {min.x, min.y, min.z, max.x, max.y, max.z}) f32(v);
  if (version == 10) out.push_back(lightmap ? 1 : 0);
  return *this;
}

SmWriter& SmWriter::collisions(const std::vector<CollisionMeshDef>& meshes) {
  u32(uint32_t(meshes.size()));
  for (const CollisionMeshDef& mesh : meshes) {
    u32(1).u32(c_simpleCollisionMeshClass);
    LittleEndianWriter body;
    writeSimpleCollisionMesh(body, mesh);
    out += body.str();
  }
  return *this;
}

SmWriter& SmWriter::lods(const std::vector<SmLod>& list) {
  u32(uint32_t(list.size()));
  for (const SmLod& l : list) lod(l);
  return *this;
}

SmWriter& SmWriter::lod(const SmLod& materials) {
  u32(uint32_t(materials.size()));
  for (const SmMaterial& m : materials) {
    text(m.name);
    out += std::string(12, '\0');
    u32(m.primitive).u32(m.format).u32(m.stride).u32(m.vertexCount).u32(m.indexCount).u32(m.flags);
  }
  for (const SmMaterial& m : materials) materialData(m);
  return *this;
}

SmWriter& SmWriter::materialData(const SmMaterial& m) {
  if (!m.vertices.empty()) {
    for (float v : m.vertices) f32(v);
    for (uint16_t index : m.indexes) {
      out.push_back(char(index & 0xFF));
      out.push_back(char(index >> 8));
    }
    return *this;
  }
  out += std::string(size_t(m.stride) * m.vertexCount, '\0');
  for (uint32_t i = 0; i < m.indexCount; ++i) {
    const uint16_t index = uint16_t(m.vertexCount ? i % m.vertexCount : 0);
    out.push_back(char(index & 0xFF));
    out.push_back(char(index >> 8));
  }
  return *this;
}

SmWriter& SmWriter::portal() {
  u32(1).u32(c_portalMeshClass);
  u32(1).u32(1).u32(3);
  for (float v : {0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f}) f32(v);
  return *this;
}

SmWriter& SmWriter::portals(const std::vector<std::vector<tes2::Vec3>>& polygons) {
  u32(1).u32(c_portalMeshClass);
  u32(1).u32(uint32_t(polygons.size()));
  for (const auto& polygon : polygons) {
    u32(uint32_t(polygon.size()));
    for (const tes2::Vec3& p : polygon) f32(p.x).f32(p.y).f32(p.z);
  }
  return *this;
}

std::string StandardMeshFile::bytes() const {
  SmWriter w;
  w.header(version, min, max, lightmap).collisions(collisions).lods(lods);
  if (version > 8) {
    if (shadows.empty())
      w.u32(0);
    else
      w.u32(1).lods(shadows);
    if (!portalPolygons.empty())
      w.portals(portalPolygons);
    else if (portal)
      w.portal();
    else
      w.u32(0);
  }
  return w.out;
}

std::string smFile(uint32_t version, const std::vector<SmLod>& lods, const std::vector<SmLod>& shadows, bool lightmap,
                   bool withPortal, float half) {
  StandardMeshFile file;
  file.version = version;
  file.min = {-half, -half, -half};
  file.max = {half, half, half};
  file.lightmap = lightmap;
  file.lods = lods;
  file.shadows = shadows;
  file.portal = withPortal;
  return file.bytes();
}

}  // namespace orka::content
