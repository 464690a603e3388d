#pragma once
// Helpers of the geometry tests: a little-endian record builder, streams over
// bytes, and a log recorder for the Error level.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Vec.h"
#include "engine/io/MemoryStream.h"

namespace orka::tes2::geom::test {

class Bytes {
 public:
  Bytes& i32(int32_t v) {
    for (int i = 0; i < 4; ++i) data.push_back(static_cast<char>(static_cast<uint32_t>(v) >> (8 * i)));
    return *this;
  }
  Bytes& u16(uint16_t v) {
    data.push_back(static_cast<char>(v));
    data.push_back(static_cast<char>(v >> 8));
    return *this;
  }
  Bytes& u8(uint8_t v) {
    data.push_back(static_cast<char>(v));
    return *this;
  }
  Bytes& f32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return i32(static_cast<int32_t>(bits));
  }
  Bytes& vec3(const Vec3& v) { return f32(v.x).f32(v.y).f32(v.z); }
  std::string data;
};

// A memory stream holding the bytes, positioned at the start (caller releases).
inline io::MemoryStream* streamOf(const std::string& bytes) {
  auto* stream = new io::MemoryStream();
  stream->write(bytes.data(), static_cast<uint32_t>(bytes.size()));
  stream->seek(0, 0);
  return stream;
}

// bytes with the 32-bit value at offset replaced.
inline std::string patchedInt(std::string bytes, size_t offset, int32_t value) {
  Bytes v;
  v.i32(value);
  bytes.replace(offset, 4, v.data);
  return bytes;
}

inline std::string contentOf(io::MemoryStream* stream) {
  return std::string(reinterpret_cast<const char*>(stream->getBuffer()), stream->getSize());
}

// Collects Error-level messages while it lives.
class ErrorLog {
 public:
  ErrorLog() {
    messages().clear();
    setDebugHandler(DTError, record);
  }
  ~ErrorLog() { setDebugHandler(DTError, nullptr); }
  bool contains(const std::string& part) const {
    for (const std::string& m : messages())
      if (m.find(part) != std::string::npos) return true;
    return false;
  }
  static std::vector<std::string>& messages() {
    static std::vector<std::string> list;
    return list;
  }

 private:
  static void record(int, const std::string&, const std::string&, int, const std::string&,
                     const std::string& message, const std::string&) {
    messages().push_back(message);
  }
};

}  // namespace orka::tes2::geom::test
