#include "engine/net/BitStream.h"

#include <cmath>
#include <cstring>
#include <new>

#include "engine/core/ByteOrder.h"
#include "engine/core/Debug.h"
#include "engine/iofile/BitStreamSettings.h"

namespace orka::tes2::net {

namespace {

// Bits per component of classes 1..3 (index 0 unused: class 0 is raw floats).
constexpr uint32_t c_positionWidths[4] = {0, 20, 16, 12};
constexpr uint32_t c_smallWidths[4] = {0, 12, 10, 8};

uint32_t floatBits(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

float bitsFloat(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

}  // namespace

BitStream::BitStream(uint32_t capacityBytes) {
  m_data = new (std::nothrow) uint8_t[capacityBytes ? capacityBytes : 1]();
  if (m_data) {
    m_capacity = capacityBytes;
    m_ownsBuffer = true;
  }
}

BitStream::~BitStream() {
  if (m_ownsBuffer) delete[] m_data;
}

void BitStream::reset() {
  m_mode = 0;
  m_errorFlag = false;
  m_errorCode = NoError;
  m_rollbackArmed = false;
  m_positionMarkSet = false;
  clearReference();
  m_size = 0;
  m_readPosition = 0;
  m_writePosition = 0;
  m_positionMark = {};
  if (m_data) std::memset(m_data, 0, m_capacity);
}

void BitStream::setLimit(uint32_t bytes) {
  m_mode = 0;
  if (bytes != m_byteLimit) {
    m_byteLimit = bytes;
    m_bitLimit = bytes * 8;
  }
}

void BitStream::setSize(uint32_t bytes) {
  if (bytes <= m_capacity) {
    m_size = bytes * 8;
  } else {
    ORKA_LOG(DTError) << "Invalid size set";
  }
}

int32_t BitStream::clearError() {
  int32_t code = m_errorCode;
  m_errorCode = NoError;
  m_errorFlag = false;
  return code;
}

void BitStream::clearReference() {
  m_reference = Vec3();
  m_referenceValid = false;
}

void BitStream::setReference(const Vec3& reference) {
  m_reference = reference;
  m_referenceValid = true;
}

bool BitStream::savePosition(BitStreamMark& mark) const {
  mark.position = getPosition();
  mark.mode = m_mode;
  return true;
}

bool BitStream::restorePosition(const BitStreamMark& mark) {
  if (mark.position > m_size) return false;
  (m_mode == ReadMode ? m_readPosition : m_writePosition) = mark.position;
  m_mode = mark.mode;
  return true;
}

bool BitStream::setPosition(const BitStreamMark& mark) {
  savePosition(m_positionMark);
  m_positionMarkSet = true;
  return restorePosition(mark);
}

void BitStream::resetWritePosition() {
  if (!m_positionMarkSet) {
    ORKA_LOG(DTError) << "Call to resetWritePosition without prior call to setPosition";
    return;
  }
  m_positionMarkSet = false;
  restorePosition(m_positionMark);
}

void BitStream::armRollback() {
  m_rollbackArmed = true;
  savePosition(m_rollbackMark);
  m_rollbackSize = m_size;
}

bool BitStream::rollback() {
  restorePosition(m_rollbackMark);
  m_size = m_rollbackSize;
  m_rollbackArmed = false;
  m_errorCode = NoError;
  m_errorFlag = false;
  return true;
}

void BitStream::fail(int32_t code) {
  m_errorFlag = true;
  m_errorCode = code;
}

bool BitStream::writeBits(const void* source, uint32_t n) {
  if (n == 0 || m_errorFlag) return false;
  uint64_t end = uint64_t{m_writePosition} + n;
  if (end > uint64_t{m_capacity} * 8 || (m_bitLimit != 0 && end > m_bitLimit)) {
    fail(WriteOverflow);
    return false;
  }
  const auto* src = static_cast<const uint8_t*>(source);
  uint32_t pos = m_writePosition;
  for (uint32_t done = 0; done < n; done += 8) {
    uint32_t count = n - done < 8 ? n - done : 8;
    uint32_t value = src[done >> 3] & ((1u << count) - 1);
    uint32_t shift = pos & 7;
    uint32_t mask = ((1u << count) - 1) << shift;
    uint8_t* out = m_data + (pos >> 3);
    out[0] = static_cast<uint8_t>((out[0] & ~mask) | ((value << shift) & 0xff));
    if (shift + count > 8)
      out[1] = static_cast<uint8_t>((out[1] & ~(mask >> 8)) | (value >> (8 - shift)));
    pos += count;
  }
  m_writePosition = static_cast<uint32_t>(end);
  if (m_writePosition > m_size) m_size = m_writePosition;
  return true;
}

bool BitStream::readBits(void* destination, uint32_t n) {
  if (n == 0) return false;
  if (uint64_t{m_readPosition} + n > m_size) {
    fail(ReadPastEnd);
    return false;
  }
  auto* dst = static_cast<uint8_t*>(destination);
  uint32_t pos = m_readPosition;
  for (uint32_t done = 0; done < n; done += 8) {
    uint32_t count = n - done < 8 ? n - done : 8;
    uint32_t shift = pos & 7;
    const uint8_t* in = m_data + (pos >> 3);
    uint32_t value = in[0] >> shift;
    if (shift + count > 8) value |= uint32_t{in[1]} << (8 - shift);
    dst[done >> 3] = static_cast<uint8_t>(value & ((1u << count) - 1));
    pos += count;
  }
  m_readPosition = pos;
  return true;
}

bool BitStream::writeBool(bool value) {
  uint8_t bit = value ? 1 : 0;
  return writeBits(&bit, 1);
}

bool BitStream::readBool() {
  uint8_t bit = 0;
  return readBits(&bit, 1) && bit != 0;
}

uint32_t BitStream::bitsFor(uint32_t n) {
  uint32_t b = 0;
  while (b < 32 && ((uint64_t{1} << b) - 1) < n) ++b;
  return b;
}

bool BitStream::writeUInt(uint32_t value, uint32_t bits) {
  uint8_t bytes[4];
  putLE32(bytes, value);
  return writeBits(bytes, bits);
}

uint32_t BitStream::readUInt(uint32_t bits) {
  uint8_t bytes[4] = {};
  if (!readBits(bytes, bits)) return 0;
  return getLE32(bytes);
}

bool BitStream::writeRanged(uint32_t value, uint32_t min, uint32_t max) {
  if (value < min || value > max) {
    fail(OutOfRange);
    return false;
  }
  uint32_t width = bitsFor(max - min + 1);
  if (width == 0) return true;
  uint8_t bytes[4];
  putLE32(bytes, value - min);
  return writeBits(bytes, width);
}

uint32_t BitStream::readRanged(uint32_t min, uint32_t max) {
  uint32_t width = bitsFor(max - min + 1);
  if (width == 0) return min;
  uint8_t bytes[4] = {};
  if (!readBits(bytes, width)) return min;
  return min + getLE32(bytes);
}

bool BitStream::writeSigned(int32_t value, uint32_t n) {
  if (!writeBool(value < 0)) return false;
  if (n <= 1) return true;
  // Negated as unsigned so the most negative value has a magnitude too.
  uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  uint8_t bytes[4];
  putLE32(bytes, magnitude);
  return writeBits(bytes, n - 1 > 32 ? 32 : n - 1);
}

int32_t BitStream::readSigned(uint32_t n) {
  uint8_t sign = 0;
  if (!readBits(&sign, 1)) return 0;
  uint8_t bytes[4] = {};
  if (n > 1) readBits(bytes, n - 1 > 32 ? 32 : n - 1);
  uint32_t magnitude = getLE32(bytes);
  return static_cast<int32_t>(sign ? 0u - magnitude : magnitude);
}

bool BitStream::writeUnitFloat(float x, uint32_t n) {
  // Below 0 or NaN has no quantum either: refused like a value above 1.
  if (!(x <= 1.0f) || x < 0.0f) {
    fail(OutOfRange);
    return false;
  }
  double scale = n >= 32 ? 4294967295.0 : double((uint64_t{1} << n) - 1);
  uint8_t bytes[4];
  putLE32(bytes, static_cast<uint32_t>(double(x) * scale));
  return writeBits(bytes, n > 32 ? 32 : n);
}

float BitStream::readUnitFloat(uint32_t n) {
  if (n == 0) return 0.0f;
  uint8_t bytes[4] = {};
  if (!readBits(bytes, n > 32 ? 32 : n)) return 0.0f;
  double scale = n >= 32 ? 4294967295.0 : double((uint64_t{1} << n) - 1);
  return static_cast<float>(getLE32(bytes) / scale);
}

bool BitStream::writeRangedFloat(float value, uint32_t n, float range) {
  float unit = value / range;
  if (value < -range || value > range || !(unit >= -1.0f && unit <= 1.0f)) {
    fail(OutOfRange);
    return false;
  }
  return writeUnitFloat((unit + 1.0f) * 0.5f, n);
}

bool BitStream::writeSignedUnitFloat(float v, uint32_t n) {
  if (!(v >= -1.0f && v <= 1.0f)) {
    fail(OutOfRange);
    return false;
  }
  return writeUnitFloat((v + 1.0f) * 0.5f, n);
}

float BitStream::readSignedUnitFloat(uint32_t n) { return 2.0f * readUnitFloat(n) - 1.0f; }

bool BitStream::writeQuat(const Quat& rotation, uint32_t n) {
  Quat q = rotation;
  if (std::fabs(q.x) > 1.0f || std::fabs(q.y) > 1.0f || std::fabs(q.z) > 1.0f) {
    float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (!(length > 0.0f) || !std::isfinite(length)) {
      fail(OutOfRange);
      return false;
    }
    q = Quat(q.x / length, q.y / length, q.z / length, q.w / length);
  }
  return writeBool(q.w < 0.0f) && writeSignedUnitFloat(q.x, n) && writeSignedUnitFloat(q.y, n) &&
         writeSignedUnitFloat(q.z, n);
}

Quat BitStream::readQuat(uint32_t n) {
  bool negative = readBool();
  Quat q;
  q.x = readSignedUnitFloat(n);
  q.y = readSignedUnitFloat(n);
  q.z = readSignedUnitFloat(n);
  float w = std::sqrt(1.0f - std::fmin(1.0f, q.x * q.x + q.y * q.y + q.z * q.z));
  q.w = negative ? -w : w;
  return q;
}

bool BitStream::writeVec3(const Vec3& v) {
  uint8_t bytes[12];
  putLE32(bytes, floatBits(v.x));
  putLE32(bytes + 4, floatBits(v.y));
  putLE32(bytes + 8, floatBits(v.z));
  return writeBits(bytes, 96);
}

Vec3 BitStream::readVec3() {
  uint8_t bytes[12] = {};
  readBits(bytes, 96);
  return {bitsFloat(getLE32(bytes)), bitsFloat(getLE32(bytes + 4)), bitsFloat(getLE32(bytes + 8))};
}

bool BitStream::writeRelative(const Vec3& value, const Vec3& reference, float precision,
                              const uint32_t* widths) {
  float s = 1.0f / precision;
  Vec3 d = value - reference;
  float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) * s;
  uint8_t cls = 0;
  if (io::relativeCompressionEnabled) {
    for (uint8_t k = 3; k >= 1; --k) {
      if (float(1u << (widths[k] - 1)) > distance) {
        cls = k;
        break;
      }
    }
  }
  if (!writeBits(&cls, 2)) return false;
  if (cls == 0) return writeVec3(value);
  const float parts[3] = {d.x, d.y, d.z};
  for (float part : parts) {
    if (!writeSigned(static_cast<int32_t>(part * s), widths[cls])) return false;
  }
  return true;
}

Vec3 BitStream::readRelative(const Vec3& reference, float precision, const uint32_t* widths) {
  uint8_t cls = 0;
  readBits(&cls, 2);
  if (cls == 0) return readVec3();
  float x = float(readSigned(widths[cls])) * precision + reference.x;
  float y = float(readSigned(widths[cls])) * precision + reference.y;
  float z = float(readSigned(widths[cls])) * precision + reference.z;
  return {x, y, z};
}

bool BitStream::writeRelativeVec3(const Vec3& value, const Vec3& reference, float precision) {
  return writeRelative(value, reference, precision, c_positionWidths);
}

bool BitStream::writeSmallRelativeVec3(const Vec3& value, const Vec3& reference, float precision) {
  return writeRelative(value, reference, precision, c_smallWidths);
}

Vec3 BitStream::readRelativeVec3(const Vec3& reference, float precision) {
  return readRelative(reference, precision, c_positionWidths);
}

Vec3 BitStream::readSmallRelativeVec3(const Vec3& reference, float precision) {
  return readRelative(reference, precision, c_smallWidths);
}

bool BitStream::writeRelativeToReference(const Vec3& value, float precision) {
  if (m_referenceValid) return writeRelativeVec3(value, m_reference, precision);
  uint8_t cls = 0;
  return writeBits(&cls, 2) && writeVec3(value);
}

bool BitStream::loadForReading(const void* bytes, uint32_t length) {
  reset();
  if (length > m_capacity) return false;
  if (length) std::memcpy(m_data, bytes, length);
  setSize(length);
  m_readPosition = 0;
  m_writePosition = 0;
  m_mode = ReadMode;
  return true;
}

}  // namespace orka::tes2::net
