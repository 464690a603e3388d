#pragma once
// A bit-granular buffer: packet bodies are composed and parsed through it.
// Bits are packed least significant first with no alignment; every width here
// is part of the wire format.
#include <cstdint>

#include "engine/core/Quat.h"
#include "engine/core/Vec.h"

namespace orka::tes2::net {

struct BitStreamMark {
  uint32_t position = 0;
  int32_t mode = 0;
};

class BitStream {
 public:
  enum Error : int32_t { NoError = 0, WriteOverflow = 1, ReadPastEnd = 2, OutOfRange = 4 };
  static constexpr int32_t ReadMode = 1;

  explicit BitStream(uint32_t capacityBytes);
  ~BitStream();
  BitStream(const BitStream&) = delete;
  BitStream& operator=(const BitStream&) = delete;

  void reset();
  void setLimit(uint32_t bytes);
  void setSize(uint32_t bytes);
  int32_t clearError();
  uint32_t getPosition() const { return m_mode == ReadMode ? m_readPosition : m_writePosition; }
  void clearReference();

  bool savePosition(BitStreamMark& mark) const;
  bool restorePosition(const BitStreamMark& mark);
  bool setPosition(const BitStreamMark& mark);
  void resetWritePosition();
  void armRollback();
  bool rollback();

  bool writeBits(const void* source, uint32_t n);
  bool readBits(void* destination, uint32_t n);
  bool writeBool(bool value);
  // An unsigned value in its low `bits` bits (at most 32); 0 when the read fails.
  bool writeUInt(uint32_t value, uint32_t bits);
  uint32_t readUInt(uint32_t bits);
  bool readBool();
  static uint32_t bitsFor(uint32_t n);

  bool writeRanged(uint32_t value, uint32_t min, uint32_t max);
  uint32_t readRanged(uint32_t min, uint32_t max);
  bool writeSigned(int32_t value, uint32_t n);
  int32_t readSigned(uint32_t n);

  bool writeUnitFloat(float x, uint32_t n);
  float readUnitFloat(uint32_t n);
  bool writeRangedFloat(float value, uint32_t n, float range);
  // A value in [-1, 1]: trunc((v + 1) / 2 * (2^n - 1)) in n bits.
  bool writeSignedUnitFloat(float v, uint32_t n);
  float readSignedUnitFloat(uint32_t n);
  // A rotation: a bit for w < 0, then x, y, z as signed unit floats of n
  // bits; the reader rebuilds w. A rotation whose vector part leaves [-1, 1]
  // is normalised first.
  bool writeQuat(const Quat& q, uint32_t n);
  Quat readQuat(uint32_t n);

  bool writeVec3(const Vec3& v);
  Vec3 readVec3();
  bool writeRelativeVec3(const Vec3& value, const Vec3& reference, float precision);
  bool writeSmallRelativeVec3(const Vec3& value, const Vec3& reference, float precision);
  Vec3 readRelativeVec3(const Vec3& reference, float precision);
  Vec3 readSmallRelativeVec3(const Vec3& reference, float precision);
  bool writeRelativeToReference(const Vec3& value, float precision);

  // Fills the stream for reading: reset, copy, size, both positions 0, read
  // mode. False (stream left reset and empty) when the bytes exceed the capacity.
  bool loadForReading(const void* bytes, uint32_t length);

  uint8_t* data() { return m_data; }
  const uint8_t* data() const { return m_data; }
  uint32_t capacity() const { return m_capacity; }
  uint32_t byteLimit() const { return m_byteLimit; }
  uint32_t size() const { return m_size; }
  uint32_t sizeInBytes() const { return (m_size + 7) / 8; }
  uint32_t readPosition() const { return m_readPosition; }
  uint32_t writePosition() const { return m_writePosition; }
  // Room left for writing, within the capacity and the byte limit when one is set.
  uint32_t bitsLeftToWrite() const {
    uint32_t limit = m_capacity * 8;
    if (m_byteLimit != 0 && m_byteLimit * 8 < limit) limit = m_byteLimit * 8;
    return m_writePosition < limit ? limit - m_writePosition : 0;
  }
  uint32_t bitsLeftToRead() const { return m_readPosition < m_size ? m_size - m_readPosition : 0; }
  void setReadPosition(uint32_t bits) { m_readPosition = bits; }
  void setWritePosition(uint32_t bits) { m_writePosition = bits; }
  int32_t mode() const { return m_mode; }
  void setMode(int32_t mode) { m_mode = mode; }
  bool hasError() const { return m_errorFlag; }
  int32_t errorCode() const { return m_errorCode; }
  bool rollbackArmed() const { return m_rollbackArmed; }
  const Vec3& reference() const { return m_reference; }
  bool referenceValid() const { return m_referenceValid; }
  void setReference(const Vec3& reference);

 private:
  bool writeRelative(const Vec3& value, const Vec3& reference, float precision, const uint32_t* widths);
  Vec3 readRelative(const Vec3& reference, float precision, const uint32_t* widths);
  void fail(int32_t code);

  uint8_t* m_data = nullptr;
  uint32_t m_capacity = 0;
  uint32_t m_byteLimit = 0;
  uint32_t m_bitLimit = 0;
  bool m_ownsBuffer = false;
  uint32_t m_readPosition = 0;
  uint32_t m_writePosition = 0;
  uint32_t m_size = 0;
  bool m_errorFlag = false;
  int32_t m_errorCode = NoError;
  BitStreamMark m_positionMark;
  int32_t m_mode = 0;
  bool m_rollbackArmed = false;
  BitStreamMark m_rollbackMark;
  uint32_t m_rollbackSize = 0;
  bool m_positionMarkSet = false;
  Vec3 m_reference;
  bool m_referenceValid = false;
};

}  // namespace orka::tes2::net
