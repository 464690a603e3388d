#pragma once
// A writer of ".sm" mesh files, field by field, little-endian: the tests and
// the fuzz seeds make their fixtures with it.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace orka::tes2::geom::test {

struct SmMaterial {
  std::string name = "m";
  uint32_t vertexCount = 3;
  uint32_t indexCount = 3;
  uint32_t flags = 0;
  uint32_t format = 0x411;  // position, normal, one coordinate pair: 32 bytes
  uint32_t stride = 32;
  uint32_t primitive = 4;
  // When set: eight floats a vertex (position, normal, uv) and the index list;
  // otherwise zero vertices and indexes 0, 1, 2, ...
  std::vector<float> vertices;
  std::vector<uint16_t> indexes;
};

// A 32-byte-vertex material of the given positions (normal (0, 1, 0), uv
// (i, 0)) drawing them in order.
inline SmMaterial smPositions(const std::string& name, const std::vector<std::vector<float>>& points) {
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
using SmLod = std::vector<SmMaterial>;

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
  SmWriter& lods(const std::vector<SmLod>& lods);
  SmWriter& lod(const SmLod& materials);
  // Indexes run 0, 1, 2, ... modulo the vertex count.
  SmWriter& materialData(const SmMaterial& m);
  // A version-1 portal mesh of one triangle.
  SmWriter& portal();
  std::string out;
};

// A whole file: no collision lods; versions above 8 get the shadow section
// (flag 0 when there are no shadow lods) and a portal.
inline std::string smFile(uint32_t version, const std::vector<SmLod>& lods, const std::vector<SmLod>& shadows = {},
                   bool lightmap = false, bool withPortal = true, float half = 1.0f);

inline SmWriter& SmWriter::u32(uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
  return *this;
}
inline SmWriter& SmWriter::f32(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  return u32(bits);
}
inline SmWriter& SmWriter::text(const std::string& s) {
  u32(uint32_t(s.size()));
  out += s;
  return *this;
}
inline SmWriter& SmWriter::header(uint32_t version, bool lightmap, float half) {
  u32(version).u32(0);
  for (float v : {-half, -half, -half, half, half, half}) f32(v);
  if (version == 10) out.push_back(lightmap ? 1 : 0);
  return *this;
}
inline SmWriter& SmWriter::lods(const std::vector<SmLod>& list) {
  u32(uint32_t(list.size()));
  for (const SmLod& l : list) lod(l);
  return *this;
}
inline SmWriter& SmWriter::lod(const SmLod& materials) {
  u32(uint32_t(materials.size()));
  for (const SmMaterial& m : materials) {
    text(m.name);
    out += std::string(12, '\0');
    u32(m.primitive).u32(m.format).u32(m.stride).u32(m.vertexCount).u32(m.indexCount).u32(m.flags);
  }
  for (const SmMaterial& m : materials) materialData(m);
  return *this;
}
inline SmWriter& SmWriter::materialData(const SmMaterial& m) {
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
inline SmWriter& SmWriter::portal() {
  u32(1).u32(0x99c3c2fc);
  u32(1).u32(1).u32(3);
  for (float v : {0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f}) f32(v);
  return *this;
}

inline std::string smFile(uint32_t version, const std::vector<SmLod>& lods, const std::vector<SmLod>& shadows,
                          bool lightmap, bool withPortal, float half) {
  SmWriter w;
  w.header(version, lightmap, half).u32(0).lods(lods);
  if (version > 8) {
    if (shadows.empty()) {
      w.u32(0);
    } else {
      w.u32(1).lods(shadows);
    }
    if (withPortal)
      w.portal();
    else
      w.u32(0);
  }
  return w.out;
}

}  // namespace orka::tes2::geom::test
