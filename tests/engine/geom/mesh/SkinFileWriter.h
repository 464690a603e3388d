#pragma once
// A writer of skin files (versions 1 and 2) for the skin and animated mesh tests.
#include <string>
#include <vector>

#include "engine/core/Vec.h"
#include "tests/engine/geom/AnimationFileWriter.h"

namespace orka::tes2::geom::test {

struct SkinWeightDef {
  uint16_t bone;
  float weight;
  Vec3 offset{0, 0, 0};
};

struct SkinVertexDef {
  Vec3 point;
  std::vector<SkinWeightDef> weights;
};

inline std::string writeSkinFile(int32_t version, const std::vector<SkinVertexDef>& vertices,
                                 const std::vector<std::string>& bones) {
  orka::test::LittleEndianWriter w;
  w.i32(version).i32(int32_t(vertices.size()));
  for (const SkinVertexDef& v : vertices) {
    w.f32(v.point.x).f32(v.point.y).f32(v.point.z).u8(uint8_t(v.weights.size()));
    for (const SkinWeightDef& x : v.weights)
      w.u16(x.bone).f32(x.weight).f32(x.offset.x).f32(x.offset.y).f32(x.offset.z);
  }
  w.u16(uint16_t(bones.size()));
  for (const std::string& b : bones) orka::test::writeBoneName(w, b);
  return w.str();
}

}  // namespace orka::tes2::geom::test
