#include "tools/content/SkinFile.h"

#include "tools/content/ByteWriter.h"
#include "tools/content/SkeletonFile.h"

namespace orka::content {

std::string writeSkinFile(int32_t version, const std::vector<SkinVertexDef>& vertices,
                          const std::vector<std::string>& bones) {
  LittleEndianWriter w;
  w.i32(version).i32(int32_t(vertices.size()));
  for (const SkinVertexDef& v : vertices) {
    w.vec3(v.point).u8(uint8_t(v.weights.size()));
    for (const SkinWeightDef& x : v.weights) w.u16(x.bone).f32(x.weight).vec3(x.offset);
  }
  w.u16(uint16_t(bones.size()));
  for (const std::string& b : bones) writeBoneName(w, b);
  return w.str();
}

}  // namespace orka::content
