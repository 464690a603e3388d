#pragma once
// Tree mesh files (".tm", version 3): bounds, the four texture range lists
// (leaves, billboard views, bark, sprites), an optional collision mesh, the
// 44-byte vertices and the index list.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Vec.h"
#include "tools/content/StandardMeshFile.h"

namespace orka::content {

constexpr int32_t c_treeVertexBytes = 44;

struct TreeRange {
  int32_t first, triangles;
  std::string texture;
};

// Position, normal, colour (bytes b, g, r, a), the texture pair and the sway pair.
struct TreeVertex {
  tes2::Vec3 position;
  tes2::Vec3 normal{0, 1, 0};
  uint32_t colour = 0xFFFFFFFF;
  float u = 0, v = 0;
  float swayU = 0, swayV = 0;
};

// The defaults make the smallest valid tree: a leaf, a bark and a sprite range
// over four zeroed vertices.
struct TreeFile {
  int32_t version = 3;
  int32_t views = 2;
  tes2::Vec3 min{-1, 0, -2}, max{2, 4, 1};
  tes2::Vec3 gradientMin{-1, 0, -1}, gradientMax{1, 4, 1};
  std::vector<TreeRange> lists[4] = {{{0, 1, "leaves"}}, {{6, 1, "bark"}}, {{0, 1, "sprite"}}, {}};
  std::optional<CollisionMeshDef> collision;
  // The vertices written when vertexList is empty: zeroed records.
  int32_t vertices = 4;
  std::vector<TreeVertex> vertexList;
  std::vector<uint16_t> indexes = {0, 1, 2, 1, 2, 3, 0, 2, 3};

  std::string bytes() const;
};

}  // namespace orka::content
