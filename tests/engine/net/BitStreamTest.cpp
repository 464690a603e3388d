#include <gtest/gtest.h>

#include <cstring>

#include "NetTestSupport.h"
#include "engine/iofile/BitStreamSettings.h"
#include "engine/net/BitStream.h"

namespace orka::tes2::net {
namespace {

uint32_t readValue(BitStream& s, uint32_t bits) {
  uint8_t bytes[4] = {};
  s.readBits(bytes, bits);
  return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

void startReading(BitStream& s) {
  s.setReadPosition(0);
  s.setMode(BitStream::ReadMode);
}

TEST(BitStream, WriteInPlaceKeepsNeighbouringBits) {
  BitStream s(4);
  s.data()[0] = 0xff;
  s.data()[1] = 0xff;
  s.setWritePosition(3);
  uint8_t zero = 0;
  ASSERT_TRUE(s.writeBits(&zero, 6));
  EXPECT_EQ(s.data()[0], 0x07);  // bits 0..2 kept, 3..7 written
  EXPECT_EQ(s.data()[1], 0xfe);  // bit 8 written, 9..15 kept
  EXPECT_EQ(s.writePosition(), 9u);
}

TEST(BitStream, CapacityAndLimitOverflow) {
  struct Case {
    uint32_t capacity, limit, fitBits;
  } cases[] = {{4, 0, 32}, {2000, 1400, 11200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fitBits);
    BitStream s(c.capacity);
    s.setLimit(c.limit);
    uint8_t ones[2000];
    std::memset(ones, 0xff, sizeof ones);
    ASSERT_TRUE(s.writeBits(ones, c.fitBits - 1));
    BitStreamMark beforeLast;
    s.savePosition(beforeLast);
    ASSERT_TRUE(s.writeBits(ones, 1));  // ends exactly at the bound
    EXPECT_FALSE(s.writeBits(ones, 1));
    EXPECT_EQ(s.errorCode(), BitStream::WriteOverflow);
    EXPECT_EQ(s.writePosition(), c.fitBits);
    EXPECT_FALSE(s.writeBool(true)) << "writes stay refused until clearError";
    EXPECT_EQ(s.clearError(), BitStream::WriteOverflow);
    EXPECT_FALSE(s.hasError());
    ASSERT_TRUE(s.restorePosition(beforeLast));
    EXPECT_TRUE(s.writeBits(ones, 1));
  }
}

TEST(BitStream, RangedSignedAndUnitFloatWidths) {
  struct Case {
    uint32_t value, min, max, bits;
    int32_t error;
  } cases[] = {{5, 0, 255, 9, 0}, {5, 0, 254, 8, 0}, {256, 0, 255, 0, BitStream::OutOfRange}, {7, 7, 7, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.max);
    BitStream s(8);
    s.writeRanged(c.value, c.min, c.max);
    EXPECT_EQ(s.writePosition(), c.bits);
    EXPECT_EQ(s.errorCode(), c.error);
    if (c.error == 0) {
      startReading(s);
      EXPECT_EQ(s.readRanged(c.min, c.max), c.value);
    }
  }

  BitStream s(16);
  s.writeSigned(-3, 4);
  s.writeSigned(9, 4);
  ASSERT_TRUE(s.writeUnitFloat(1.0f, 32));
  startReading(s);
  EXPECT_EQ(readValue(s, 4), 0x7u);  // sign 1, magnitude 3
  s.setReadPosition(0);
  EXPECT_EQ(s.readSigned(4), -3);
  EXPECT_EQ(s.readSigned(4), 1);  // only the magnitude's low three bits travel
  EXPECT_EQ(readValue(s, 32), 0xffffffffu);

  BitStream f(4);
  EXPECT_FALSE(f.writeUnitFloat(1.01f, 8));
  EXPECT_EQ(f.errorCode(), BitStream::OutOfRange);
  EXPECT_EQ(f.writePosition(), 0u);
}

TEST(BitStream, ReadsPastTheEndAndRollback) {
  BitStream s(4);
  uint8_t nibble = 0x0a;
  s.writeBits(&nibble, 4);
  startReading(s);
  uint8_t out = 0x55;
  EXPECT_FALSE(s.readBits(&out, 5));
  EXPECT_EQ(out, 0x55);
  EXPECT_EQ(s.readPosition(), 0u);
  EXPECT_EQ(s.errorCode(), BitStream::ReadPastEnd);
  EXPECT_FALSE(s.readBool()) << "bit 0 of 0x0a";
  EXPECT_EQ(s.readPosition(), 1u) << "reads go on after an error";

  BitStream w(4);
  w.writeBits(&nibble, 4);
  BitStreamMark far{20, 0};
  EXPECT_FALSE(w.restorePosition(far));
  EXPECT_EQ(w.writePosition(), 4u);
  w.armRollback();
  uint8_t bytes[4] = {1, 2, 3, 4};
  w.writeBits(bytes, 24);
  EXPECT_FALSE(w.writeBits(bytes, 8));
  EXPECT_TRUE(w.rollback());
  EXPECT_EQ(w.writePosition(), 4u);
  EXPECT_EQ(w.size(), 4u);
  EXPECT_FALSE(w.hasError());
}

class BitStreamLog : public test::NetTest {};

TEST_F(BitStreamLog, MisuseIsLogged) {
  BitStream s(4);
  s.setSize(5);
  s.resetWritePosition();
  auto log = errorLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0], "Invalid size set");
  EXPECT_EQ(log[1], "Call to resetWritePosition without prior call to setPosition");
  EXPECT_EQ(s.size(), 0u);
}

TEST(BitStream, RelativePositionClasses) {
  struct Case {
    float offset;
    bool compression;
    uint32_t cls, bits;
  } cases[] = {
      {3000.0f, true, 2, 2 + 3 * 16},
      {600000.0f, true, 0, 2 + 96},
      {10.0f, true, 3, 2 + 3 * 12},
      {3000.0f, false, 0, 2 + 96},
  };
  const Vec3 reference(100.0f, -50.0f, 7.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    io::relativeCompressionEnabled = c.compression;
    BitStream s(64);
    Vec3 value(reference.x + c.offset, reference.y, reference.z - 1.0f);
    ASSERT_TRUE(s.writeRelativeVec3(value, reference, 1.0f));
    EXPECT_EQ(s.writePosition(), c.bits);
    startReading(s);
    EXPECT_EQ(readValue(s, 2), c.cls);
    s.setReadPosition(0);
    Vec3 back = s.readRelativeVec3(reference, 1.0f);
    EXPECT_FLOAT_EQ(back.x, value.x);
    EXPECT_FLOAT_EQ(back.z, value.z);
    if (c.cls == 0) {
      s.setReadPosition(2);
      EXPECT_FLOAT_EQ(s.readVec3().x, value.x) << "class 0 carries the absolute value";
    }
  }
  io::relativeCompressionEnabled = true;
}

}  // namespace
}  // namespace orka::tes2::net
