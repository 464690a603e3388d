#pragma once
// Writes vertex fields little-endian into a locked block, advancing the cursor.
#include <cstdint>
#include <cstring>

#include "engine/core/ByteOrder.h"
#include "engine/core/Vec.h"

namespace orka::tes2 {

inline void putVertexWord(uint8_t*& out, uint32_t value) {
  putLE32(out, value);
  out += 4;
}

inline void putVertexFloat(uint8_t*& out, float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, 4);
  putVertexWord(out, bits);
}

inline void putVertexVec3(uint8_t*& out, const Vec3& v) {
  putVertexFloat(out, v.x);
  putVertexFloat(out, v.y);
  putVertexFloat(out, v.z);
}

// Screen-space vertex: x, y, z, rhw, colour (20 bytes).
struct ScreenVertex {
  float x = 0.0f, y = 0.0f, z = 0.0f, rhw = 1.0f;
  uint32_t colour = 0;
};
constexpr uint32_t c_screenVertexBytes = 20;

inline void putScreenVertex(uint8_t*& out, const ScreenVertex& v) {
  putVertexFloat(out, v.x);
  putVertexFloat(out, v.y);
  putVertexFloat(out, v.z);
  putVertexFloat(out, v.rhw);
  putVertexWord(out, v.colour);
}

}  // namespace orka::tes2
