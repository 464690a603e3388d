#include "tools/content/TreeMeshFile.h"

namespace orka::content {

std::string TreeFile::bytes() const {
  LittleEndianWriter b;
  b.i32(version).i32(0).i32(views);
  b.vec3(min).vec3(max).vec3(gradientMin).vec3(gradientMax);
  for (const auto& list : lists) {
    b.i32(int32_t(list.size()));
    for (const TreeRange& r : list) b.i32(r.first).i32(r.triangles).i32(int32_t(r.texture.size())).bytes(r.texture);
  }
  if (collision) {
    b.u32(c_simpleCollisionMeshClass);
    writeSimpleCollisionMesh(b, *collision);
  } else {
    b.i32(0);
  }
  if (vertexList.empty()) {
    b.i32(vertices);
    b.bytes(std::string(size_t(vertices) * c_treeVertexBytes, '\0'));
  } else {
    b.i32(int32_t(vertexList.size()));
    for (const TreeVertex& v : vertexList)
      b.vec3(v.position).vec3(v.normal).u32(v.colour).f32(v.u).f32(v.v).f32(v.swayU).f32(v.swayV);
  }
  b.i32(int32_t(indexes.size()));
  for (uint16_t i : indexes) b.u16(i);
  return b.str();
}

}  // namespace orka::content
