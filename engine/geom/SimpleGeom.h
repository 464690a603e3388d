#pragma once
// Plain shapes without a mesh file: a unit sphere, box or plane, scaled,
// coloured and drawn with a named shader. The template holds the defaults; each
// object's SimpleGeom may differ and writes back only what differs.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/BoundingBox.h"
#include "engine/core/Mat4.h"
#include "engine/core/RefCounted.h"
#include "engine/geom/IGeometryTemplate.h"
#include "engine/geom/IScriptWriter.h"

namespace orka::tes2 {
class IIndexBlock;
class IShader;
class IVertexBlock;
}  // namespace orka::tes2

namespace orka::tes2::geom {

constexpr InterfaceId IID_ISimpleGeomTemplate = 0x6a48b0fe;
constexpr InterfaceId IID_ISimpleGeom = 0x6c543cfd;
constexpr ClassId CLSID_SimpleGeomTemplate = 0x6b6b8ffd;
constexpr ClassId CLSID_SimpleGeom = 0x53ea10fe;

enum SimpleGeomType : int32_t { Sphere = 0, Box = 1, Plane = 2 };
// "Box" and "Plane" in any case; any other word is a sphere.
SimpleGeomType parseSimpleGeomType(const std::string& text);
// Empty for a value outside the three.
std::string simpleGeomTypeName(SimpleGeomType type);

struct Tesselation {
  uint32_t segments = 40, rings = 40;
  bool operator==(const Tesselation&) const = default;
};
// "40/40"; reading takes any one character between the numbers.
std::string tesselationText(const Tesselation& t);
bool parseTesselation(const std::string& text, Tesselation& out);

// Position, normal and texture coordinates: vertex format 0x411.
struct SimpleVertex {
  float x, y, z, nx, ny, nz, u, v;
};
constexpr uint32_t c_simpleVertexFormat = 0x411;

// Per-triangle sphere vertices; none below 2 in either direction.
std::vector<SimpleVertex> buildSphere(const Tesselation& t);
void buildPlane(const Tesselation& t, std::vector<SimpleVertex>& vertices, std::vector<uint16_t>& indexes);
// The unit box, 12 triangles.
const std::vector<SimpleVertex>& boxVertices();

class SimpleGeom;

class SimpleGeomTemplate final : public RefCounted<IGeometryTemplate, IScalable, IScriptWriter> {
 public:
  IBase* queryInterface(InterfaceId iid) override;
  ClassId getClassId() override { return CLSID_SimpleGeomTemplate; }
  void setName(const std::string& name) override { m_name = name; }
  const std::string& getName() override { return m_name; }
  IGeometry* createGeometry() override;
  void setUsed(bool used) override { m_used = used; }
  bool isUsed() override { return m_used; }
  void setScale(const Vec3& scale) override { m_scale = scale; }
  Vec3 getScale() override { return m_scale; }
  bool writeScript(io::IBasicStream* out) override;

  void setType(SimpleGeomType type) { m_type = type; }
  SimpleGeomType getType() const { return m_type; }
  void setShader(const std::string& name) { m_shader = name; }
  const std::string& getShader() const { return m_shader; }
  void setColor(const Vec3& c) { m_color = c; }
  const Vec3& getColor() const { return m_color; }
  // Every instance takes the new value too.
  void setTesselation(const Tesselation& t);
  const Tesselation& getTesselation() const { return m_tesselation; }
  void reloadShader();
  void addInstance(SimpleGeom* instance) { m_instances.push_back(instance); }
  void removeInstance(SimpleGeom* instance);

 private:
  std::string m_name;
  bool m_used = true;
  SimpleGeomType m_type = Sphere;
  Vec3 m_scale{1.0f, 1.0f, 1.0f};
  Vec3 m_color{1.0f, 1.0f, 1.0f};
  std::string m_shader;
  Tesselation m_tesselation;
  std::vector<SimpleGeom*> m_instances;
};

class SimpleGeom final : public RefCounted<IGeometry, IScalable, IScriptWriter> {
 public:
  explicit SimpleGeom(SimpleGeomTemplate* geomTemplate);
  // Made by class id: a shape of its own unnamed template's defaults, which
  // its own values are then compared with.
  SimpleGeom();

  IBase* queryInterface(InterfaceId iid) override;
  void render();
  int32_t getTransparencyClass() const { return 2; }
  // The object drawer's calls: drawn only without a render context.
  void drawGeometry(IRenderView* view, IBase* parameter) override;
  int32_t getSortKind() override { return getTransparencyClass(); }
  IGeometryTemplate* getTemplate() override { return m_template; }
  const BoundingBox& getBoundingBox() const override { return m_bounds; }
  float getRadius() const override;
  void setTransform(const Mat4* transform) override;
  void updateBrightness(float, float) override {}
  void setScale(const Vec3& scale) override;
  Vec3 getScale() override { return m_scale; }
  bool writeScript(io::IBasicStream* out) override;

  void setType(SimpleGeomType type) { m_type = type; }
  SimpleGeomType getType() const { return m_type; }
  void setShader(const std::string& name);
  const std::string& getShader() const { return m_shaderName; }
  void setColor(const Vec3& c) { m_color = c; }
  const Vec3& getColor() const { return m_color; }
  // Rebuilds the sphere and the plane.
  void setTesselation(const Tesselation& t);
  const Tesselation& getTesselation() const { return m_tesselation; }
  void reloadShader();

  uint32_t getSphereVertexCount() const { return uint32_t(m_sphere.size()); }
  uint32_t getPlaneIndexCount() const { return uint32_t(m_planeIndexes.size()); }
  const Mat4& getTransform() const { return m_transform; }

 protected:
  ~SimpleGeom() override;

 private:
  void build();
  void releaseBlocks();

  SimpleGeomTemplate* m_template;
  SimpleGeomType m_type;
  Vec3 m_scale;
  Vec3 m_color;
  Tesselation m_tesselation;
  std::string m_shaderName;
  IShader* m_shader = nullptr;
  Mat4 m_transform;
  BoundingBox m_bounds;
  std::vector<SimpleVertex> m_sphere;
  std::vector<SimpleVertex> m_plane;
  std::vector<uint16_t> m_planeIndexes;
  IVertexBlock* m_sphereBlock = nullptr;
  IVertexBlock* m_planeBlock = nullptr;
  IIndexBlock* m_planeIndexBlock = nullptr;
  IVertexBlock* m_boxBlock = nullptr;
};

}  // namespace orka::tes2::geom
