#pragma once
// Skin files (versions 1 and 2): each vertex of an animated mesh with the bones
// that move it, their weights and the vertex's offset in each bone's frame.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Vec.h"

namespace orka::content {

struct SkinWeightDef {
  uint16_t bone;  // index into the file's bone names
  float weight;
  tes2::Vec3 offset{0, 0, 0};
};

struct SkinVertexDef {
  tes2::Vec3 point;
  std::vector<SkinWeightDef> weights;
};

std::string writeSkinFile(int32_t version, const std::vector<SkinVertexDef>& vertices,
                          const std::vector<std::string>& bones);

}  // namespace orka::content
