#pragma once
// Doubles of what the search map builder reads: a terrain whose height,
// water, slope, material and normal come from functions of the point, triangle meshes
// that answer the ray test, and a scene holding a list of objects.
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "ai/bot/navigation/SearchMapBuilder.h"
#include "engine/core/Mat4.h"
#include "engine/geom/ICollision.h"
#include "engine/geom/NullTerrain.h"

namespace orka::ks::ai::test {

class FakeTerrain final : public tes2::geom::TerrainDefaults {
 public:
  std::function<float(float, float)> height = [](float, float) { return 10.0f; };
  std::function<float(float, float)> slope = [](float, float) { return 0.0f; };
  std::function<int32_t(float, float)> material = [](float, float) { return 0; };
  std::function<tes2::Vec3(float, float)> normal = [](float, float) { return tes2::Vec3(0.0f, 1.0f, 0.0f); };
  float water = 0.0f;

  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  tes2::IBase* queryInterface(tes2::InterfaceId) override { return nullptr; }
  float getHeight(float x, float z) override { return height(x, z); }
  float getSlope(float x, float z) override { return slope(x, z); }
  int32_t getMaterialIndex(float x, float z) override { return material(x, z); }
  void getNormal(float x, float z, tes2::Vec3& out) override { out = normal(x, z); }
  float getWaterLevel(float, float) override { return water; }
};

// A triangle soup with one level of detail; the ray test hits its triangles
// from either side.
class TriangleMesh final : public tes2::geom::ICollisionMesh, public tes2::geom::ICollisionGeometry {
 public:
  std::vector<tes2::geom::CollisionVertex> vertices;
  std::vector<tes2::geom::CollisionMeshFace> faces;

  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    if (iid == tes2::geom::IID_ICollisionGeometry) return static_cast<tes2::geom::ICollisionGeometry*>(this);
    return iid == tes2::geom::IID_ICollisionMesh ? static_cast<tes2::geom::ICollisionMesh*>(this) : nullptr;
  }
  void setLod(int32_t) override {}
  int32_t getLod() override { return 0; }
  int32_t getLodCount() override { return 1; }
  int32_t getVertexCount() override { return int32_t(vertices.size()); }
  const tes2::geom::CollisionVertex* getVertices() override { return vertices.data(); }
  int32_t getFaceCount() override { return int32_t(faces.size()); }
  const tes2::geom::CollisionMeshFace* getFaces() override { return faces.data(); }

  bool intersectLine(bool, const tes2::Mat4& transform, const tes2::Vec3& start, const tes2::Vec3& displacement,
                     tes2::Vec3&, tes2::Vec3&, float&, float&, float&, int32_t*) override {
    for (const auto& f : faces) {
      const tes2::Vec3 a = transform.transformPoint(vertices[f.vertex[0]].position);
      const tes2::Vec3 b = transform.transformPoint(vertices[f.vertex[1]].position);
      const tes2::Vec3 c = transform.transformPoint(vertices[f.vertex[2]].position);
      const tes2::Vec3 e1 = b - a, e2 = c - a;
      const tes2::Vec3 p = cross(displacement, e2);
      const float det = dot(e1, p);
      if (std::fabs(det) < 1e-9f) continue;
      const tes2::Vec3 s = start - a;
      const float u = dot(s, p) / det;
      const tes2::Vec3 q = cross(s, e1);
      const float v = dot(displacement, q) / det;
      const float t = dot(e2, q) / det;
      if (u >= 0 && v >= 0 && u + v <= 1 && t >= 0 && t <= 1) return true;
    }
    return false;
  }

  void addQuad(const tes2::Vec3& a, const tes2::Vec3& b, const tes2::Vec3& c, const tes2::Vec3& d,
               uint16_t material = 0) {
    const auto first = uint16_t(vertices.size());
    for (const tes2::Vec3& v : {a, b, c, d}) vertices.push_back({v, 0});
    faces.push_back({{first, uint16_t(first + 1), uint16_t(first + 2)}, material});
    faces.push_back({{first, uint16_t(first + 2), uint16_t(first + 3)}, material});
  }
  // The closed box min..max, twelve triangles.
  static TriangleMesh box(const tes2::Vec3& lo, const tes2::Vec3& hi, uint16_t material = 0) {
    TriangleMesh m;
    const auto v = [&](int i) { return tes2::Vec3(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z); };
    m.addQuad(v(0), v(1), v(3), v(2), material);  // z = lo
    m.addQuad(v(4), v(5), v(7), v(6), material);  // z = hi
    m.addQuad(v(0), v(4), v(6), v(2), material);  // x = lo
    m.addQuad(v(1), v(5), v(7), v(3), material);  // x = hi
    m.addQuad(v(0), v(1), v(5), v(4), material);  // y = lo
    m.addQuad(v(2), v(3), v(7), v(6), material);  // y = hi
    return m;
  }
};

class FakeScene final : public IPathMapScene {
 public:
  int32_t material = -1;
  std::vector<PathMapObject> list;
  int32_t damagingMaterial() override { return material; }
  std::vector<PathMapObject> objects() override { return list; }
};

// An object at (x, 0, z) with the mesh.
inline PathMapObject placedObject(TriangleMesh& mesh, float x, float z, const std::string& name = "Box") {
  PathMapObject o;
  o.templateName = name;
  o.transform.setRow(3, tes2::Vec3(x, 0.0f, z), 1.0f);
  o.collisionMesh = &mesh;
  o.radius = 8.0f;
  return o;
}

}  // namespace orka::ks::ai::test
