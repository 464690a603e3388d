#include "engine/terrain/PatchCellGeometry.h"

#include <cstdio>
#include <string>

#include "engine/core/MemoryAccounting.h"
#include "platform/tristrip/VertexCacheOrder.h"

namespace orka::tes2::geom {

namespace {

struct Point {
  int x, z;
};

std::string describe(uint16_t code, uint32_t vertices, size_t indexes) {
  char text[96];
  std::snprintf(text, sizeof text, "Code: %i  Vertices: %i  Indices: %i", int(code), int(vertices), int(indexes));
  return text;
}

int32_t accountedBytes(uint32_t vertices, size_t indexes) { return int32_t((indexes + vertices) * 2); }

}  // namespace

const std::vector<uint16_t>& PatchCellGeometry::allCodes() {
  static const std::vector<uint16_t> codes = {256,  257,  258,  259,  512,  513,  514,  515,  516,
                                              518,  520,  521,  524,  1024, 1025, 1026, 1027, 1028,
                                              1030, 1032, 1033, 1036, 2048, 2052, 2056, 2060};
  return codes;
}

int PatchCellGeometry::levelOf(uint16_t code) {
  int level = 0;
  while (level < 3 && !((code >> 8) & (1 << level))) ++level;
  return level;
}

PatchCellGeometry::PatchCellGeometry(uint16_t code) : m_code(code) {
  const int s = 1 << levelOf(code);
  const int h = s / 2;
  const bool xEdge = code & 5, zEdge = code & 10;
  std::vector<Point> list;
  auto tri = [&](Point a, Point b, Point c) {
    list.push_back(a);
    list.push_back(b);
    list.push_back(c);
  };

  // Regular quads with the chessboard split at the cell's own step.
  const int lastX = xEdge ? 16 - s : 16, lastZ = zEdge ? 16 - s : 16;
  for (int Z = 0; Z < lastZ; Z += s) {
    for (int X = 0; X < lastX; X += s) {
      if (((X / s) + (Z / s)) % 2 == 0) {
        tri({X, Z}, {X, Z + s}, {X + s, Z + s});
        tri({X + s, Z + s}, {X + s, Z}, {X, Z});
      } else {
        tri({X, Z}, {X, Z + s}, {X + s, Z});
        tri({X, Z + s}, {X + s, Z + s}, {X + s, Z});
      }
    }
  }

  // Stitched +x edge.
  size_t lastOfX = 0;
  if (xEdge) {
    const int X0 = 16 - s;
    for (int Z = 0; Z <= 16 - 2 * s; Z += 2 * s) {
      tri({X0, Z}, {X0, Z + s}, {16, Z});
      if (code & 1) {
        tri({16, Z}, {X0, Z + s}, {16, Z + 2 * s});
      } else {
        for (int k = 0; k < 4; ++k) tri({16, Z + k * h}, {X0, Z + s}, {16, Z + (k + 1) * h});
      }
      lastOfX = list.size();
      tri({X0, Z + s}, {X0, Z + 2 * s}, {16, Z + 2 * s});
    }
  }
  // Stitched +z edge.
  size_t lastOfZ = 0;
  if (zEdge) {
    const int Z0 = 16 - s;
    for (int X = 0; X <= 16 - 2 * s; X += 2 * s) {
      tri({X, Z0}, {X, 16}, {X + s, Z0});
      if (code & 2) {
        tri({X + 2 * s, 16}, {X + s, Z0}, {X, 16});
      } else {
        for (int k = 0; k < 4; ++k) tri({X + s, Z0}, {X + k * h, 16}, {X + (k + 1) * h, 16});
      }
      lastOfZ = list.size();
      tri({X + s, Z0}, {X + 2 * s, 16}, {X + 2 * s, Z0});
    }
  }
  // Both edges stitched: their last triangles would overlap in the corner quad.
  if (xEdge && zEdge) {
    list.erase(list.begin() + long(lastOfZ), list.begin() + long(lastOfZ) + 3);
    list.erase(list.begin() + long(lastOfX), list.begin() + long(lastOfX) + 3);
  }

  // Vertices numbered in order of first use.
  int number[17 * 17];
  for (int& n : number) n = -1;
  std::vector<uint16_t> indexes;
  indexes.reserve(list.size());
  for (const Point& p : list) {
    int& n = number[p.x + 17 * p.z];
    if (n < 0) {
      n = int(m_vertices.size() / 2);
      m_vertices.push_back(uint8_t(p.z));
      m_vertices.push_back(uint8_t(p.x));
    }
    indexes.push_back(uint16_t(n));
  }
  m_indexes = tristrip::reorderForVertexCache(indexes);
  memoryAccounting().add("PatchTerrain", "PatchCellGeometry", describe(code, getVertexCount(), m_indexes.size()),
                         accountedBytes(getVertexCount(), m_indexes.size()));
}

PatchCellGeometry::~PatchCellGeometry() {
  memoryAccounting().remove("PatchTerrain", "PatchCellGeometry",
                            describe(m_code, getVertexCount(), m_indexes.size()),
                            accountedBytes(getVertexCount(), m_indexes.size()));
}

}  // namespace orka::tes2::geom
