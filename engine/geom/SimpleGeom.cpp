#include "engine/geom/SimpleGeom.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ConsoleCommand.h"
#include "engine/core/StringUtil.h"
#include "engine/geom/ConsoleVectorTypes.h"
#include "engine/geom/GeomLog.h"
#include "engine/geom/GeomUtil.h"
#include "engine/geom/StandardMeshInterfaces.h"
#include "engine/io/IStream.h"
#include "engine/rend/IBlocks.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/IShaderManager.h"
#include "engine/rend/RenderStateCache.h"

namespace orka::tes2::geom {

namespace {

constexpr float c_pi = 3.14159265f;

float clampAngle(float a) { return std::clamp(a, -1000.0f, 1000.0f); }

bool writeText(io::IBasicStream* out, const std::string& text) {
  return text.empty() || (out && out->write(text.data(), uint32_t(text.size())) == text.size());
}

IVertexBlock* vertexBlockOf(const std::vector<SimpleVertex>& vertices) {
  if (!gRenderer || vertices.empty()) return nullptr;
  IVertexBlock* block = gRenderer->createVertexBlock(1, c_simpleVertexFormat, uint32_t(vertices.size()));
  if (block) block->write(vertices.data(), 0, uint32_t(vertices.size() * sizeof(SimpleVertex)));
  return block;
}

}  // namespace

SimpleGeomType parseSimpleGeomType(const std::string& text) {
  if (equalsNoCase(text, "Box")) return Box;
  if (equalsNoCase(text, "Plane")) return Plane;
  return Sphere;
}

std::string simpleGeomTypeName(SimpleGeomType type) {
  switch (type) {
    case Sphere: return "Sphere";
    case Box: return "Box";
    case Plane: return "Plane";
  }
  return {};
}

std::string tesselationText(const Tesselation& t) {
  const uint32_t values[2] = {t.segments, t.rings};
  return formatUIntVector(values, 2);
}

bool parseTesselation(const std::string& text, Tesselation& out) {
  uint32_t values[2];
  if (!parseUIntVector(text, values, 2)) return false;
  out = {values[0], values[1]};
  return true;
}

std::vector<SimpleVertex> buildSphere(const Tesselation& t) {
  std::vector<SimpleVertex> out;
  const uint32_t n = t.segments, m = t.rings;
  // Below 2 a direction has no cells (and 1 would divide 0 by 0).
  if (n < 2 || m < 2) return out;
  auto vertex = [&](uint32_t i, uint32_t j) {
    const float a = float(j) / float(n - 1), b = float(i) / float(m - 1);
    const float latitude = clampAngle(a * c_pi - c_pi / 2), longitude = clampAngle(b * 2 * c_pi - c_pi);
    Vec3 p{0.5f * std::cos(longitude) * std::cos(latitude), -0.5f * std::sin(latitude),
           0.5f * std::sin(longitude) * std::cos(latitude)};
    Vec3 normal = p;
    normal.normalize();
    return SimpleVertex{p.x, p.y, p.z, normal.x, normal.y, normal.z, b, a};
  };
  out.reserve(size_t(m - 1) * (n - 1) * 6);
  for (uint32_t i = 0; i + 1 < m; ++i)
    for (uint32_t j = 0; j + 1 < n; ++j) {
      for (auto [vi, vj] : {std::pair{i, j}, {i + 1, j}, {i, j + 1}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}})
        out.push_back(vertex(vi, vj));
    }
  return out;
}

void buildPlane(const Tesselation& t, std::vector<SimpleVertex>& vertices, std::vector<uint16_t>& indexes) {
  vertices.clear();
  indexes.clear();
  const uint32_t n = t.segments, m = t.rings;
  if (n < 2 || m < 2) return;
  // 16-bit index values reach 65536 vertices.
  if (uint64_t(n) * m > 65536) {
    ORKA_GEOM_ERROR << "SimpleGeom: a plane of " << n << "x" << m << " vertices is too large";
    return;
  }
  for (uint32_t i = 0; i < m; ++i)
    for (uint32_t j = 0; j < n; ++j) {
      const float a = float(j) / float(n - 1), b = float(i) / float(m - 1);
      vertices.push_back({2 * a - 1, 0.0f, 2 * b - 1, 0.0f, 1.0f, 0.0f, a, b});
    }
  for (uint32_t i = 0; i + 1 < m; ++i)
    for (uint32_t j = 0; j + 1 < n; ++j) {
      const uint32_t k = i * n + j;
      for (uint32_t index : {k, k + n, k + 1, k + n, k + n + 1, k + 1}) indexes.push_back(uint16_t(index));
    }
}

const std::vector<SimpleVertex>& boxVertices() {
  static const std::vector<SimpleVertex> s_box = [] {
    std::vector<SimpleVertex> out;
    // Per face: the normal axis and its sign; two triangles facing outward.
    for (int axis = 0; axis < 3; ++axis)
      for (float sign : {-1.0f, 1.0f}) {
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        auto corner = [&](float cu, float cv) {
          float p[3], nrm[3] = {0, 0, 0};
          p[axis] = 0.5f * sign;
          p[u] = 0.5f * cu;
          p[v] = 0.5f * cv * sign;
          nrm[axis] = sign;
          return SimpleVertex{p[0], p[1], p[2], nrm[0], nrm[1], nrm[2], (cu + 1) / 2, (cv + 1) / 2};
        };
        for (auto [cu, cv] : {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, -1.0f}, {1.0f, 1.0f},
                              {-1.0f, 1.0f}})
          out.push_back(corner(cu, cv));
      }
    return out;
  }();
  return s_box;
}

// Template.

IBase* SimpleGeomTemplate::queryInterface(InterfaceId iid) {
  switch (iid) {
    case IID_IBase:
    case 2:
    case IID_IGeometryTemplate:
    case IID_ISimpleGeomTemplate:
      return static_cast<IGeometryTemplate*>(this);
    case IID_IScriptWriter:
      return static_cast<IScriptWriter*>(this);
    case IID_IScalable:
      return static_cast<IScalable*>(this);
    default:
      return nullptr;
  }
}

IGeometry* SimpleGeomTemplate::createGeometry() {
  auto* geometry = new SimpleGeom(this);
  addInstance(geometry);
  return geometry;
}

void SimpleGeomTemplate::removeInstance(SimpleGeom* instance) {
  m_instances.erase(std::remove(m_instances.begin(), m_instances.end(), instance), m_instances.end());
}

void SimpleGeomTemplate::setTesselation(const Tesselation& t) {
  m_tesselation = t;
  for (SimpleGeom* instance : m_instances) instance->setTesselation(t);
}

void SimpleGeomTemplate::reloadShader() {
  for (SimpleGeom* instance : m_instances) instance->reloadShader();
}

bool SimpleGeomTemplate::writeScript(io::IBasicStream* out) {
  const std::string text = "GeometryTemplate.create SimpleGeom " + m_name + "\n" + "GeometryTemplate.type " +
                           simpleGeomTypeName(m_type) + "\n" + "GeometryTemplate.shader " + m_shader + "\n" +
                           "GeometryTemplate.color " + vectorText(m_color) + "\n" + "GeometryTemplate.scale " +
                           vectorText(m_scale) + "\n";
  return writeText(out, text);
}

// Instance.

SimpleGeom::SimpleGeom(SimpleGeomTemplate* geomTemplate)
    : m_template(geomTemplate),
      m_type(geomTemplate->getType()),
      m_scale(geomTemplate->getScale()),
      m_color(geomTemplate->getColor()),
      m_tesselation(geomTemplate->getTesselation()) {
  m_template->addRef();
  setShader(geomTemplate->getShader());
  setScale(m_scale);
  build();
}

SimpleGeom::SimpleGeom() : SimpleGeom(new SimpleGeomTemplate()) {
  // The constructor took its own reference: the new template's first one goes.
  m_template->release();
  m_template->addInstance(this);
}

SimpleGeom::~SimpleGeom() {
  m_template->removeInstance(this);
  releaseBlocks();
  releaseAndClear(m_boxBlock);
  releaseAndClear(m_shader);
  m_template->release();
}

IBase* SimpleGeom::queryInterface(InterfaceId iid) {
  switch (iid) {
    case IID_IBase:
    case IID_IGeometry:
    case IID_ISimpleGeom:
    case IID_IGeometryDraw:
      return static_cast<IGeometry*>(this);
    case IID_IScriptWriter:
      return static_cast<IScriptWriter*>(this);
    case IID_IScalable:
      return static_cast<IScalable*>(this);
    default:
      return nullptr;
  }
}

float SimpleGeom::getRadius() const { return std::max({m_scale.x, m_scale.y, m_scale.z}) * 0.5f; }

void SimpleGeom::setScale(const Vec3& scale) {
  m_scale = scale;
  m_bounds.min = scale * -0.5f;
  m_bounds.max = scale * 0.5f;
  m_bounds.updateRadii();
}

void SimpleGeom::setTransform(const Mat4* transform) {
  m_transform = transform ? *transform : Mat4::identity();
  // A scale only for a transform without rotation, as the shapes are placed.
  if (m_scale.x != 1.0f || m_scale.y != 1.0f || m_scale.z != 1.0f) {
    m_transform.at(0, 0) *= m_scale.x;
    m_transform.at(1, 1) *= m_scale.y;
    m_transform.at(2, 2) *= m_scale.z;
  }
}

void SimpleGeom::setShader(const std::string& name) {
  m_shaderName = name;
  releaseAndClear(m_shader);
  if (!name.empty() && gShaderManager) m_shader = gShaderManager->getShader(name);
}

void SimpleGeom::reloadShader() {
  if (gShaderManager && !m_shaderName.empty()) gShaderManager->refreshShader(m_shaderName);
  setShader(m_shaderName);
}

void SimpleGeom::setTesselation(const Tesselation& t) {
  m_tesselation = t;
  build();
}

void SimpleGeom::releaseBlocks() {
  releaseAndClear(m_sphereBlock);
  releaseAndClear(m_planeBlock);
  releaseAndClear(m_planeIndexBlock);
}

void SimpleGeom::build() {
  releaseBlocks();
  m_sphere = buildSphere(m_tesselation);
  buildPlane(m_tesselation, m_plane, m_planeIndexes);
  if (!gRenderer) return;
  gRenderer->beginBlockCluster("", 0, 0, "");
  m_sphereBlock = vertexBlockOf(m_sphere);
  m_planeBlock = vertexBlockOf(m_plane);
  if (!m_boxBlock) m_boxBlock = vertexBlockOf(boxVertices());
  if (!m_planeIndexes.empty()) {
    m_planeIndexBlock = gRenderer->createIndexBlock(1, false, uint32_t(m_planeIndexes.size()));
    fillIndexBlock(m_planeIndexBlock, m_planeIndexes);
  }
  gRenderer->endBlockCluster();
}

void SimpleGeom::drawGeometry(IRenderView*, IBase* parameter) {
  // Only the plain draw: shadow and visibility passes leave the shape out.
  if (!renderContextOf(parameter)) render();
}

void SimpleGeom::render() {
  IRenderer* renderer = gRenderer;
  if (!renderer) return;
  IVertexBlock* block = m_type == Plane ? m_planeBlock : m_type == Box ? m_boxBlock : m_sphereBlock;
  if (!block) return;
  RenderStateCache::setWorldMatrix(m_transform);
  renderer->setVertexBlock(block, 0);
  const uint32_t triangles = m_type == Plane ? uint32_t(m_planeIndexes.size() / 3)
                             : m_type == Box ? uint32_t(boxVertices().size() / 3)
                                             : uint32_t(m_sphere.size() / 3);
  if (m_type == Plane) renderer->setIndexBlock(m_planeIndexBlock, 0);
  auto drawOnce = [&] {
    if (m_type == Plane)
      renderer->drawIndexedPrimitive(4, 0, triangles);
    else
      renderer->drawPrimitive(4, 0, triangles);
  };
  if (!m_shader) {
    drawOnce();
    return;
  }
  for (int pass = 0; pass < m_shader->getPassCount(); ++pass) {
    m_shader->beginPass(pass);
    drawOnce();
    m_shader->endPass(pass);
  }
}

bool SimpleGeom::writeScript(io::IBasicStream* out) {
  std::string text;
  if (m_type != m_template->getType()) text += "Object.geometry.type " + simpleGeomTypeName(m_type) + "\n";
  const Vec3 ts = m_template->getScale(), tc = m_template->getColor();
  if (m_scale.x != ts.x || m_scale.y != ts.y || m_scale.z != ts.z)
    text += "Object.geometry.scale " + vectorText(m_scale) + "\n";
  if (m_color.x != tc.x || m_color.y != tc.y || m_color.z != tc.z)
    text += "Object.geometry.color " + vectorText(m_color) + "\n";
  if (m_shaderName != m_template->getShader()) text += "Object.geometry.shader " + m_shaderName + "\n";
  return writeText(out, text);
}

}  // namespace orka::tes2::geom
