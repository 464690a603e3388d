#include "ai/bot/navigation/SearchMapBuilder.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>
#include <utility>

#include "ai/bot/core/AIEnumerations.h"
#include "ai/bot/navigation/AIGridUtils.h"
#include "ai/bot/navigation/BlockMap.h"
#include "ai/bot/navigation/SearchMap.h"
#include "engine/core/Debug.h"
#include "engine/geom/ICollision.h"
#include "engine/geom/ITerrain.h"
#include "engine/io/StreamHolder.h"
#include "engine/iofile/PathSafety.h"

namespace orka::ks::ai {

using tes2::Vec2;
using tes2::Vec3;

namespace {

constexpr uint16_t c_nonBlockingMaterial = 99;
constexpr uint8_t c_outlinePixel = 127;
constexpr uint8_t c_openedPixel = 0;

// A triangle with its plane: unit normal (zero for a degenerate one) and
// offset -normal . a.
struct PlaneTriangle {
  Vec3 a, b, c;
  Vec3 normal;
  float offset = 0.0f;
};

PlaneTriangle planeTriangle(const Vec3& a, const Vec3& b, const Vec3& c) {
  PlaneTriangle t{a, b, c, cross(b - a, c - a), 0.0f};
  t.normal.normalize();
  t.offset = -dot(t.normal, a);
  return t;
}

PlaneTriangle planeTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& normal) {
  return PlaneTriangle{a, b, c, normal, -dot(normal, a)};
}

struct MeshCopy {
  std::vector<Vec3> vertices;
  std::vector<tes2::geom::CollisionMeshFace> faces;
};

// The mesh at its lowest level of detail; the selected level is restored.
MeshCopy lowestDetail(tes2::geom::ICollisionMesh* mesh) {
  MeshCopy out;
  if (!mesh) return out;
  const int32_t previous = mesh->getLod();
  const int32_t count = mesh->getLodCount();
  if (count > 0) mesh->setLod(count - 1);
  const int32_t vertexCount = mesh->getVertexCount();
  const int32_t faceCount = mesh->getFaceCount();
  const tes2::geom::CollisionVertex* vertices = mesh->getVertices();
  const tes2::geom::CollisionMeshFace* faces = mesh->getFaces();
  if (vertices && faces && vertexCount > 0 && faceCount > 0) {
    for (int32_t i = 0; i < vertexCount; ++i) out.vertices.push_back(vertices[i].position);
    for (int32_t i = 0; i < faceCount; ++i) {
      const auto& f = faces[i];
      // A face naming a vertex the mesh does not have is left out.
      if (f.vertex[0] < vertexCount && f.vertex[1] < vertexCount && f.vertex[2] < vertexCount) out.faces.push_back(f);
    }
  }
  mesh->setLod(previous);
  return out;
}

std::vector<PlaneTriangle> planeTriangles(const MeshCopy& mesh) {
  std::vector<PlaneTriangle> out;
  out.reserve(mesh.faces.size());
  for (const auto& f : mesh.faces)
    out.push_back(planeTriangle(mesh.vertices[f.vertex[0]], mesh.vertices[f.vertex[1]], mesh.vertices[f.vertex[2]]));
  return out;
}

using Segment = std::pair<Vec3, Vec3>;

// Where the plane y = height cuts the triangle: from the first crossing edge
// to the next (edges ab, bc, ca; an end on the plane counts as above it).
std::optional<Segment> sliceTriangle(const PlaneTriangle& t, float height) {
  const Vec3* corners[3] = {&t.a, &t.b, &t.c};
  Vec3 crossings[2];
  int found = 0;
  for (int e = 0; e < 3 && found < 2; ++e) {
    const Vec3& p = *corners[e];
    const Vec3& q = *corners[(e + 1) % 3];
    if ((p.y >= height) == (q.y >= height)) continue;
    const float s = (height - p.y) / (q.y - p.y);
    crossings[found++] = p + (q - p) * s;
  }
  if (found < 2) return std::nullopt;
  return Segment{crossings[0], crossings[1]};
}

// The parameter interval of the line point + t * direction inside the triangle.
std::optional<std::pair<float, float>> lineInterval(const PlaneTriangle& t, const Vec3& point, const Vec3& direction) {
  const Vec3* corners[3] = {&t.a, &t.b, &t.c};
  float hits[3];
  int found = 0;
  for (int e = 0; e < 3; ++e) {
    const Vec3& a = *corners[e];
    const Vec3 edge = *corners[(e + 1) % 3] - a;
    const Vec3 edgeNormal = cross(edge, t.normal);
    const float along = dot(direction, edgeNormal);
    if (std::fabs(along) <= 1e-6f) continue;
    const float s = dot(a - point, edgeNormal) / along;
    // Only a crossing on the edge itself lies on the triangle.
    const float edgeLength2 = edge.lengthSquared();
    const float at = edgeLength2 > 0.0f ? dot(point + direction * s - a, edge) / edgeLength2 : -1.0f;
    if (at < -1e-4f || at > 1.0f + 1e-4f) continue;
    hits[found++] = s;
  }
  if (found < 2) return std::nullopt;
  const auto [first, last] = std::minmax_element(hits, hits + found);
  return std::make_pair(*first, *last);
}

// The segment two triangles share, when their planes are not parallel and
// their intervals along the common line overlap.
std::optional<Segment> intersectTriangles(const PlaneTriangle& t1, const PlaneTriangle& t2) {
  Vec3 direction = cross(t1.normal, t2.normal);
  if (direction.lengthSquared() < 0.001f * 0.001f) return std::nullopt;
  direction.normalize();
  // A point of the line: the coordinate of the direction's largest component set to 0.
  const float ax = std::fabs(direction.x), ay = std::fabs(direction.y), az = std::fabs(direction.z);
  const Vec3& n1 = t1.normal;
  const Vec3& n2 = t2.normal;
  const float d1 = -t1.offset, d2 = -t2.offset;  // n . X = d
  Vec3 point;
  if (ax >= ay && ax >= az) {
    const float det = n1.y * n2.z - n1.z * n2.y;
    point = Vec3(0.0f, (d1 * n2.z - d2 * n1.z) / det, (n1.y * d2 - n2.y * d1) / det);
  } else if (ay >= az) {
    const float det = n1.x * n2.z - n1.z * n2.x;
    point = Vec3((d1 * n2.z - d2 * n1.z) / det, 0.0f, (n1.x * d2 - n2.x * d1) / det);
  } else {
    const float det = n1.x * n2.y - n1.y * n2.x;
    point = Vec3((d1 * n2.y - d2 * n1.y) / det, (n1.x * d2 - n2.x * d1) / det, 0.0f);
  }
  const auto i1 = lineInterval(t1, point, direction);
  const auto i2 = lineInterval(t2, point, direction);
  if (!i1 || !i2) return std::nullopt;
  const float from = std::max(i1->first, i2->first);
  const float to = std::min(i1->second, i2->second);
  if (from > to) return std::nullopt;
  return Segment{point + direction * from, point + direction * to};
}

// An object's outline image: side x side bytes, row z = 0 first.
class OutlineImage {
 public:
  OutlineImage(const Vec3& min, const Vec3& max) : m_min(min) {
    auto bits = [](float extent) { return int32_t(std::floor(std::log2(std::max(extent, 1.0f))) + 1.0f); };
    const int32_t k = std::clamp(std::max(bits(max.x - min.x), bits(max.z - min.z)), 0, 12);
    m_side = int32_t(1) << k;
    m_pixels.assign(size_t(m_side) * size_t(m_side), 0);
  }
  void draw(const Segment& s, uint8_t value) {
    walkGridLine(int32_t(s.first.x - m_min.x), int32_t(s.first.z - m_min.z), int32_t(s.second.x - m_min.x),
                 int32_t(s.second.z - m_min.z), [&](int32_t x, int32_t z) {
                   if (x >= 0 && z >= 0 && x < m_side && z < m_side) m_pixels[size_t(z) * size_t(m_side) + size_t(x)] = value;
                   return true;
                 });
  }
  void write(const std::string& templateName) const {
    const bool plain = !templateName.empty() && templateName.find_first_of("/\\") == std::string::npos &&
                       templateName != ".." && tes2::io::isConfinedRelativePath(templateName);
    if (!plain) {
      ORKA_LOG(tes2::DTWarning) << "Object image skipped: template name '" << templateName
                                << "' is not a plain file name";
      return;
    }
    tes2::io::StreamHolder file;
    if (!file.open("ObjectImages/" + templateName + "8BitPow2.raw", 0, 1, 0)) return;
    file.write(m_pixels.data(), uint32_t(m_pixels.size()));
  }

 private:
  Vec3 m_min;
  int32_t m_side = 1;
  std::vector<uint8_t> m_pixels;
};

// The cell of a world coordinate along an axis of the given size.
int32_t cellOf(float v, int32_t size) { return v < float(size - 1) ? int32_t(v + 0.5f) : int32_t(v); }

bool isFiniteVec(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool hasType(const PathMapObject& object, InformationType type) {
  return (object.informationTypes >> uint32_t(type)) & 1u;
}

// The object, then depth first each child chain; the chain under a first
// child of the level-of-detail kind is that child's own chain, whose members
// are left out while their descendants are taken.
void collectFamily(const PathMapObject& object, std::vector<const PathMapObject*>& family);

void collectChain(const PathMapObject& parent, std::vector<const PathMapObject*>& family) {
  if (parent.children.empty()) return;
  const PathMapObject& first = parent.children.front();
  if (first.lodHolder) {
    for (const PathMapObject& member : first.children) collectChain(member, family);
    return;
  }
  for (const PathMapObject& member : parent.children) collectFamily(member, family);
}

void collectFamily(const PathMapObject& object, std::vector<const PathMapObject*>& family) {
  family.push_back(&object);
  collectChain(object, family);
}

}  // namespace

SearchMapBuilder::SearchMapBuilder(SearchMap& map, IPathMapScene& scene) : m_map(map), m_scene(scene) {}

void SearchMapBuilder::build(const BitMatrix& footprint, const std::vector<Vec2>& seeds,
                             const std::vector<float>& sliceHeights, int32_t flags, bool obstacleMode) {
  const int32_t material = m_scene.damagingMaterial();
  m_forbiddenMaterial = material >= 0 && material <= 255 ? material : -1;
  m_flags = flags;
  m_map.beginBuild(flags);
  m_layer = BitMatrix(m_map.sizeX(), m_map.sizeZ());
  clearLevels();
  if (flags & c_buildLandscape) landscapePass(footprint);
  if (flags & (c_buildObjects | c_buildGroundOpening | c_buildObjectImages)) {
    m_objects = m_scene.objects();
    objectPass(footprint, sliceHeights, obstacleMode);
  }
  if (flags & c_buildGroundOpening) groundOpeningPass();
  copyLayerToLevel0();
  if (flags & c_buildFlooding) floodPass(seeds);
  pyramidPass();
  m_drawn.clear();
  m_objects.clear();
  m_layer = BitMatrix();
  m_map.endBuild();
}

void SearchMapBuilder::clearLevels() {
  for (int32_t level = 0; level <= m_map.getMaxLevel(); ++level) {
    BlockMap* map = m_map.getLevel(level);
    if (!map) continue;
    map->makeUnique({}, {});
    const int32_t step = int32_t(1) << level;
    for (int32_t z = 0; z < m_map.sizeZ(); z += step)
      for (int32_t x = 0; x < m_map.sizeX(); x += step) map->setValue({x, 0, z}, 0);
  }
}

bool SearchMapBuilder::pointPasses(float x, float z) const {
  tes2::geom::ITerrain* terrain = m_map.getTerrain();
  const float h = terrain->getHeight(x, z);
  const float w = terrain->getWaterLevel(x, z);
  const bool deep = w - m_map.getWaterDepth() > h;
  if (m_map.isWaterVehicle()) return deep;
  if (deep) return false;
  if (w - h > m_map.getWaterCutOffDepth()) return true;
  if (m_forbiddenMaterial >= 0 && terrain->getMaterialIndex(x, z) == m_forbiddenMaterial) return false;
  if (m_map.getMaxSlope() == 0.0f) return false;
  for (float u : {0.0f, 0.25f, 0.5f, 0.75f})
    for (float v : {0.0f, 0.25f, 0.5f, 0.75f})
      if (terrain->getSlope(x + u, z + v) > m_map.getMaxSlope()) return false;
  return true;
}

void SearchMapBuilder::landscapePass(const BitMatrix& footprint) {
  BlockMap* level0 = m_map.getLevel(0);
  if (!level0 || !m_map.getTerrain()) return;
  const int32_t coarse = int32_t(1) << m_map.getMinLevel();
  for (int32_t z0 = 0; z0 < m_map.sizeZ(); z0 += coarse)
    for (int32_t x0 = 0; x0 < m_map.sizeX(); x0 += coarse) {
      bool blocked = false;
      for (int32_t j = 0; j < coarse && !blocked; ++j)
        for (int32_t i = 0; i < coarse && !blocked; ++i) blocked = !pointPasses(float(x0 + i), float(z0 + j));
      if (blocked) BlockMap::stampMask(*level0, x0, z0, 1, footprint);
    }
}

void SearchMapBuilder::objectPass(const BitMatrix& footprint, const std::vector<float>& sliceHeights,
                                  bool obstacleMode) {
  const BitMatrix halved = footprint.halved();
  std::vector<const PathMapObject*> deferred;
  for (const PathMapObject& object : m_objects) {
    if (!obstacleMode && object.obstacle) continue;
    std::vector<const PathMapObject*> family;
    collectFamily(object, family);
    const BitMatrix* print = &footprint;
    bool deferring = false;
    for (const PathMapObject* member : family) {
      if (hasType(*member, ITNoRender) || member->mobile) break;
      if (hasType(*member, ITScaleRender)) print = &halved;
      if (obstacleMode && hasType(*member, ITStructure)) deferring = true;
      if (deferring)
        deferred.push_back(member);
      else
        rasterizeObject(*member, sliceHeights, print);
      if (hasType(*member, ITNoChildRender)) break;
    }
  }
  for (const PathMapObject* member : deferred) rasterizeObject(*member, sliceHeights, nullptr);
}

void SearchMapBuilder::rasterizeObject(const PathMapObject& object, const std::vector<float>& sliceHeights,
                                       const BitMatrix* footprint) {
  const MeshCopy mesh = lowestDetail(object.collisionMesh);
  if (mesh.faces.empty()) return;
  const Vec3 position = object.position();
  if (!(position.x >= 0.0f && position.z >= 0.0f && position.x < float(m_map.sizeX()) &&
        position.z < float(m_map.sizeZ())))
    return;
  const std::vector<PlaneTriangle> aiTriangles = planeTriangles(lowestDetail(object.aiMesh));
  const bool withAIMesh = !aiTriangles.empty();

  Vec3 min = mesh.vertices.front(), max = min;
  for (const Vec3& v : mesh.vertices) {
    min = Vec3(std::min(min.x, v.x), std::min(min.y, v.y), std::min(min.z, v.z));
    max = Vec3(std::max(max.x, v.x), std::max(max.y, v.y), std::max(max.z, v.z));
  }
  std::optional<OutlineImage> image;
  if (m_flags & c_buildObjectImages) image.emplace(min, max);

  auto emit = [&](const Segment& s, uint8_t pixel, const BitMatrix* print, uint32_t value) {
    if (!isFiniteVec(s.first) || !isFiniteVec(s.second)) return;
    if (image) image->draw(s, pixel);
    if (m_flags & c_buildObjects)
      stampSegment(object.transform.transformPoint(s.first), object.transform.transformPoint(s.second), print, value);
  };
  for (const auto& face : mesh.faces) {
    if (face.material == c_nonBlockingMaterial) continue;
    const PlaneTriangle t =
        planeTriangle(mesh.vertices[face.vertex[0]], mesh.vertices[face.vertex[1]], mesh.vertices[face.vertex[2]]);
    if (withAIMesh) {
      for (const PlaneTriangle& ai : aiTriangles)
        if (auto s = intersectTriangles(t, ai)) emit(*s, c_outlinePixel, footprint, 1);
    } else {
      for (float h : sliceHeights)
        if (auto s = sliceTriangle(t, min.y + h)) emit(*s, c_outlinePixel, footprint, 1);
    }
  }

  // Cover that stands in an outline opens the cells it touches again; only
  // for the members drawn without footprint.
  if (!footprint) {
    for (const CoverPolygon& polygon : object.cover) {
      for (size_t k = 2; k < polygon.vertices.size(); ++k) {
        const PlaneTriangle fan =
            planeTriangle(polygon.vertices[0], polygon.vertices[k - 1], polygon.vertices[k], polygon.normal);
        if (withAIMesh) {
          for (const PlaneTriangle& ai : aiTriangles)
            if (intersectTriangles(fan, ai))
              emit(Segment{polygon.reference - polygon.normal, polygon.reference + polygon.normal}, c_openedPixel,
                   nullptr, 0);
        } else {
          for (float h : sliceHeights)
            if (auto s = sliceTriangle(fan, min.y + h)) emit(*s, c_openedPixel, nullptr, 0);
        }
      }
    }
  }
  if (image) image->write(object.templateName);
  if (m_flags & c_buildGroundOpening) m_drawn.push_back(&object);
}

void SearchMapBuilder::stampSegment(const Vec3& p, const Vec3& q, const BitMatrix* footprint, uint32_t value) {
  const int32_t sizeX = m_layer.width(), sizeZ = m_layer.height();
  // Ends far outside the level are drawn up to where the walk would go anyway.
  auto cell = [](float v, int32_t size) {
    const float limit = float(size) * 4.0f + 4.0f;
    return cellOf(std::clamp(v, -limit, limit), size);
  };
  if (!isFiniteVec(p) || !isFiniteVec(q)) return;
  const bool wide = footprint && (footprint->width() > 1 || footprint->height() > 1);
  walkGridLine(cell(p.x, sizeX), cell(p.z, sizeZ), cell(q.x, sizeX), cell(q.z, sizeZ), [&](int32_t x, int32_t z) {
    if (!wide) {
      value ? m_layer.set(x, z) : m_layer.clear(x, z);
      return true;
    }
    const int32_t x0 = x - footprint->width() / 2, z0 = z - footprint->height() / 2;
    for (int32_t j = 0; j < footprint->height(); ++j)
      for (int32_t i = 0; i < footprint->width(); ++i)
        if (footprint->test(i, j)) value ? m_layer.set(x0 + i, z0 + j) : m_layer.clear(x0 + i, z0 + j);
    return true;
  });
}

void SearchMapBuilder::groundOpeningPass() {
  const int32_t sizeX = m_map.sizeX(), sizeZ = m_map.sizeZ();
  for (const PathMapObject* object : m_drawn) {
    tes2::geom::ICollisionMesh* mesh = object->collisionMesh;
    if (!mesh) continue;
    auto* rays = static_cast<tes2::geom::ICollisionGeometry*>(mesh->queryInterface(tes2::geom::IID_ICollisionGeometry));
    if (!rays) continue;
    const int32_t previous = mesh->getLod();
    if (mesh->getLodCount() > 0) mesh->setLod(mesh->getLodCount() - 1);
    const float r = object->radius;
    const Vec3 p = object->position();
    // x from max(0, floor(px - r)) while x < min(sizeX - 1, ceil(px + r)); z alike.
    auto span = [r](float centre, int32_t size) {
      const float from = std::clamp(std::floor(centre - r), 0.0f, float(size));
      const float to = std::clamp(std::ceil(centre + r), 0.0f, float(size - 1));
      return std::make_pair(int32_t(from), int32_t(to));
    };
    if (!std::isfinite(r) || !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
      mesh->setLod(previous);
      continue;
    }
    const auto [xStart, xEnd] = span(p.x, sizeX);
    const auto [zStart, zEnd] = span(p.z, sizeZ);
    for (int32_t x = xStart; x < xEnd; ++x)
      for (int32_t z = zStart; z < zEnd; ++z) {
        bool covered = true;
        for (float u : {0.25f, 0.75f})
          for (float v : {0.25f, 0.75f}) {
            if (!covered) break;
            Vec3 normal, point;
            float slope = 0.0f, depth = 0.0f, distance = 0.0f;
            covered = rays->intersectLine(true, object->transform, Vec3(float(x) + u, p.y + r, float(z) + v),
                                          Vec3(0.0f, -2.0f * r, 0.0f), normal, point, slope, depth, distance, nullptr);
          }
        if (covered) m_map.setAtLevel0(x, z, 0);
      }
    mesh->setLod(previous);
  }
}

void SearchMapBuilder::copyLayerToLevel0() {
  for (int32_t z = 0; z < m_layer.height(); ++z)
    for (int32_t x = 0; x < m_layer.width(); ++x)
      if (m_layer.test(x, z)) m_map.setAtLevel0(x, z, 1);
}

void SearchMapBuilder::floodPass(const std::vector<Vec2>& seeds) {
  if (seeds.empty()) return;
  const int32_t sizeX = m_map.sizeX(), sizeZ = m_map.sizeZ();
  BitMatrix visited(sizeX, sizeZ);
  std::deque<std::pair<int32_t, int32_t>> queue;
  for (const Vec2& seed : seeds) {
    if (!(seed.x >= 0.0f && seed.y >= 0.0f && seed.x < float(sizeX) && seed.y < float(sizeZ))) continue;
    const int32_t sx = int32_t(seed.x), sz = int32_t(seed.y);
    if (!m_map.isBlockedAtLevel0(sx, sz)) queue.emplace_back(sx, sz);
    while (!queue.empty()) {
      const auto [x, z] = queue.front();
      queue.pop_front();
      if (visited.test(x, z)) continue;
      visited.set(x, z);
      const std::pair<int32_t, int32_t> next[4] = {{x - 1, z}, {x + 1, z}, {x, z - 1}, {x, z + 1}};
      for (const auto& [nx, nz] : next)
        if (visited.inside(nx, nz) && !visited.test(nx, nz) && !m_map.isBlockedAtLevel0(nx, nz))
          queue.emplace_back(nx, nz);
    }
  }
  for (int32_t z = 0; z < sizeZ; ++z)
    for (int32_t x = 0; x < sizeX; ++x)
      if (!visited.test(x, z)) m_map.setAtLevel0(x, z, 1);
}

void SearchMapBuilder::pyramidPass() {
  for (int32_t level = 1; level <= m_map.getMaxLevel(); ++level) {
    BlockMap* coarse = m_map.getLevel(level);
    const BlockMap* fine = m_map.getLevel(level - 1);
    if (!coarse || !fine) continue;
    const int32_t step = int32_t(1) << level, half = step / 2;
    for (int32_t z = 0; z < m_map.sizeZ(); z += step)
      for (int32_t x = 0; x < m_map.sizeX(); x += step) {
        const bool blocked = fine->getValue({x, 0, z}) || fine->getValue({x + half, 0, z}) ||
                             fine->getValue({x, 0, z + half}) || fine->getValue({x + half, 0, z + half});
        coarse->setValue({x, 0, z}, blocked ? 1 : 0);
      }
  }
}

}  // namespace orka::ks::ai
