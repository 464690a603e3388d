#pragma once
// Reads little-endian fields off a byte buffer. A read past the end yields
// zero and clears ok() for good, so a parser checks once per record.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/ByteOrder.h"

namespace orka::tes2::io {
class IStream;
}

namespace orka::tes2::geom {

class ByteCursor {
 public:
  ByteCursor(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

  bool ok() const { return m_ok; }
  size_t left() const { return m_size - m_at; }

  uint8_t u8() { return take(1) ? m_data[m_at - 1] : 0; }
  uint16_t u16() { return take(2) ? getLE16(m_data + m_at - 2) : 0; }
  uint32_t u32() { return take(4) ? getLE32(m_data + m_at - 4) : 0; }
  int32_t i32() { return static_cast<int32_t>(u32()); }
  float f32() {
    uint32_t bits = u32();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  // n bytes in place, or null when fewer are left.
  const uint8_t* bytes(size_t n) { return take(n) ? m_data + m_at - n : nullptr; }

 private:
  bool take(size_t n) {
    if (!m_ok || n > m_size - m_at) {
      m_ok = false;
      return false;
    }
    m_at += n;
    return true;
  }

  const uint8_t* m_data;
  size_t m_size;
  size_t m_at = 0;
  bool m_ok = true;
};

// Reads what is left of a stream into out, at most maxBytes; false when the
// stream holds more than that.
bool readRemaining(io::IStream* stream, std::vector<uint8_t>& out, size_t maxBytes);

// A bone name field: the text up to its NUL, trailing spaces removed, lower
// case. False when the field is over 256 bytes or has no NUL.
bool readBoneName(const uint8_t* bytes, size_t length, std::string& name);

}  // namespace orka::tes2::geom
