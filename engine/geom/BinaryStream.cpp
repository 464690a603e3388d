#include "engine/geom/BinaryStream.h"

#include <cstring>

#include "engine/core/ByteOrder.h"
#include "engine/io/IStream.h"

namespace orka::tes2::geom {

void BinaryReader::fail(const std::string& message) {
  if (m_error.empty()) m_error = message;
}

bool BinaryReader::bytes(void* out, uint32_t n) {
  if (!ok()) return false;
  if (n == 0) return true;
  if (!m_stream || m_stream->read(out, n) != n) {
    fail("truncated record");
    return false;
  }
  return true;
}

int32_t BinaryReader::i32() {
  uint8_t b[4] = {0, 0, 0, 0};
  if (!bytes(b, 4)) return 0;
  return static_cast<int32_t>(getLE32(b));
}

uint16_t BinaryReader::u16() {
  uint8_t b[2] = {0, 0};
  if (!bytes(b, 2)) return 0;
  return getLE16(b);
}

uint8_t BinaryReader::u8() {
  uint8_t b = 0;
  bytes(&b, 1);
  return b;
}

float BinaryReader::f32() {
  uint32_t bits = static_cast<uint32_t>(i32());
  float value;
  std::memcpy(&value, &bits, 4);
  return value;
}

Vec3 BinaryReader::vec3() {
  float x = f32();
  float y = f32();
  float z = f32();
  return {x, y, z};
}

uint32_t BinaryReader::bytesLeft() { return m_stream ? m_stream->bytesLeft() : 0; }

int32_t BinaryReader::count(uint32_t elementSize, const char* what) {
  int32_t n = i32();
  if (!ok()) return 0;
  if (n < 0 || static_cast<uint64_t>(n) * elementSize > bytesLeft()) {
    fail(std::string("bad ") + what + " count " + std::to_string(n));
    return 0;
  }
  return n;
}

void BinaryWriter::bytes(const void* data, uint32_t n) {
  if (n == 0) return;
  if (!m_stream || m_stream->write(data, n) != n) m_ok = false;
}

void BinaryWriter::i32(int32_t value) {
  uint8_t b[4];
  putLE32(b, static_cast<uint32_t>(value));
  bytes(b, 4);
}

void BinaryWriter::u16(uint16_t value) {
  uint8_t b[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
  bytes(b, 2);
}

void BinaryWriter::u8(uint8_t value) { bytes(&value, 1); }

void BinaryWriter::f32(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, 4);
  i32(static_cast<int32_t>(bits));
}

void BinaryWriter::vec3(const Vec3& v) {
  f32(v.x);
  f32(v.y);
  f32(v.z);
}

}  // namespace orka::tes2::geom
