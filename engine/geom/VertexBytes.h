#pragma once
// Little-endian floats inside raw vertex data.
#include <bit>
#include <cstdint>

#include "engine/core/ByteOrder.h"
#include "engine/core/Vec.h"

namespace orka::tes2::geom {

inline float readFloatAt(const uint8_t* p) { return std::bit_cast<float>(getLE32(p)); }
inline void writeFloatAt(uint8_t* p, float v) { putLE32(p, std::bit_cast<uint32_t>(v)); }
inline Vec3 readVec3At(const uint8_t* p) { return {readFloatAt(p), readFloatAt(p + 4), readFloatAt(p + 8)}; }
inline void writeVec3At(uint8_t* p, const Vec3& v) {
  writeFloatAt(p, v.x);
  writeFloatAt(p + 4, v.y);
  writeFloatAt(p + 8, v.z);
}

}  // namespace orka::tes2::geom
