#pragma once
// Little-endian field-by-field reading and writing of the geometry sub-objects.
// The reader checks every count against the bytes the stream still holds, so a
// damaged record fails cleanly instead of allocating or reading past its end;
// the first failure sticks and carries a message for the log.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Vec.h"

namespace orka::tes2::io {
class IBasicStream;
}

namespace orka::tes2::geom {

class BinaryReader {
 public:
  explicit BinaryReader(io::IBasicStream* stream) : m_stream(stream) {}

  bool ok() const { return m_error.empty(); }
  const std::string& error() const { return m_error; }
  // Records the first failure; later ones are dropped.
  void fail(const std::string& message);

  int32_t i32();
  uint16_t u16();
  uint8_t u8();
  float f32();
  Vec3 vec3();
  // n raw bytes; false (and a failure) when they are not all there.
  bool bytes(void* out, uint32_t n);
  // A count field: it must be 0 or more and its elements (elementSize bytes
  // each) must fit in what the stream still holds.
  int32_t count(uint32_t elementSize, const char* what);
  uint32_t bytesLeft();

 private:
  io::IBasicStream* m_stream;
  std::string m_error;
};

class BinaryWriter {
 public:
  explicit BinaryWriter(io::IBasicStream* stream) : m_stream(stream) {}
  bool ok() const { return m_ok; }
  void i32(int32_t value);
  void u16(uint16_t value);
  void u8(uint8_t value);
  void f32(float value);
  void vec3(const Vec3& v);
  void bytes(const void* data, uint32_t n);

 private:
  io::IBasicStream* m_stream;
  bool m_ok = true;
};

// A count that a writer stores as int32 (containers here never reach 2^31).
inline int32_t countOf(size_t n) { return static_cast<int32_t>(n); }

}  // namespace orka::tes2::geom
