#pragma once
// A writer of small ".tm" tree mesh files for the tests.
#include <string>
#include <vector>

#include "tests/engine/geom/RecordBytes.h"

namespace orka::tes2::geom::test {

struct Range {
  int32_t first, triangles;
  std::string texture;
};

struct TreeFile {
  int32_t version = 3;
  int32_t views = 2;
  std::vector<Range> lists[4] = {{{0, 1, "leaves"}}, {{6, 1, "bark"}}, {{0, 1, "sprite"}}, {}};
  int32_t vertices = 4;
  std::vector<uint16_t> indexes = {0, 1, 2, 1, 2, 3, 0, 2, 3};

  std::string bytes() const {
    Bytes b;
    b.i32(version).i32(0).i32(views);
    b.vec3({-1, 0, -2}).vec3({2, 4, 1}).vec3({-1, 0, -1}).vec3({1, 4, 1});
    for (const auto& list : lists) {
      b.i32(int32_t(list.size()));
      for (const Range& r : list) {
        b.i32(r.first).i32(r.triangles).i32(int32_t(r.texture.size()));
        b.data += r.texture;
      }
    }
    b.i32(0);  // no collision sub-object
    b.i32(vertices);
    b.data.append(size_t(vertices) * 44, '\0');
    b.i32(int32_t(indexes.size()));
    for (uint16_t i : indexes) b.u16(i);
    return b.data;
  }
};

}  // namespace orka::tes2::geom::test
