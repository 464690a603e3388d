#pragma once
// Little-endian fields, appended to a byte string: the one way every content
// writer lays out its numbers.
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/core/Vec.h"

namespace orka::content {

class LittleEndianWriter {
 public:
  LittleEndianWriter& u8(uint8_t v) {
    m_bytes.push_back(static_cast<char>(v));
    return *this;
  }
  LittleEndianWriter& u16(uint16_t v) { return u8(v & 0xff).u8(v >> 8); }
  LittleEndianWriter& i32(int32_t v) {
    auto u = static_cast<uint32_t>(v);
    return u16(u & 0xffff).u16(u >> 16);
  }
  LittleEndianWriter& u32(uint32_t v) { return i32(static_cast<int32_t>(v)); }
  LittleEndianWriter& f32(float v) {
    int32_t bits;
    std::memcpy(&bits, &v, 4);
    return i32(bits);
  }
  LittleEndianWriter& vec3(const tes2::Vec3& v) { return f32(v.x).f32(v.y).f32(v.z); }
  LittleEndianWriter& bytes(const std::string& s) {
    m_bytes += s;
    return *this;
  }
  const std::string& str() const { return m_bytes; }
  std::string& str() { return m_bytes; }

 private:
  std::string m_bytes;
};

}  // namespace orka::content
