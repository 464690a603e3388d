// The quantising coders of the networkables: vector levels, truncation,
// unit floats and rotations.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/iofile/BitStreamSettings.h"
#include "engine/net/BitStream.h"

namespace orka::tes2::net {
namespace {

void startReading(BitStream& s) {
  s.setReadPosition(0);
  s.setMode(BitStream::ReadMode);
}

TEST(Coders, VectorLevelsAndTruncation) {
  struct Case {
    const char* name;
    Vec3 difference;  // in steps of the precision
    bool compression;
    uint32_t level, bits;
    int32_t firstSign, firstMagnitude;
  } cases[] = {
      {"exactly 2048 steps", {2048.0f, 0.0f, 0.0f}, true, 2, 2 + 3 * 16, 0, 2048},
      {"2047.9 steps", {2047.9f, 0.0f, 0.0f}, true, 3, 2 + 3 * 12, 0, 2047},
      {"-0.4 steps", {-0.4f, 0.0f, 0.0f}, true, 3, 38, 0, 0},
      {"-1.6 steps", {-1.6f, 0.0f, 0.0f}, true, 3, 38, 1, 1},
      {"zero", {0.0f, 0.0f, 0.0f}, true, 3, 38, 0, 0},
      {"compression off", {5.0f, 0.0f, 0.0f}, false, 0, 98, -1, -1},
  };
  const Vec3 reference(10.0f, 20.0f, 30.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    io::relativeCompressionEnabled = c.compression;
    BitStream s(64);
    // A precision of 1 keeps the steps exact in float.
    Vec3 value = reference + c.difference;
    ASSERT_TRUE(s.writeRelativeVec3(value, reference, 1.0f));
    EXPECT_EQ(s.writePosition(), c.bits);
    startReading(s);
    EXPECT_EQ(s.readUInt(2), c.level);
    if (c.firstSign >= 0) {
      EXPECT_EQ(int32_t(s.readUInt(1)), c.firstSign);
      EXPECT_EQ(int32_t(s.readUInt(c.level == 3 ? 11 : 15)), c.firstMagnitude);
    }
    if (c.level == 0) {
      // The raw value needs no reference.
      startReading(s);
      Vec3 back = s.readRelativeVec3(Vec3(999.0f, 999.0f, 999.0f), 1.0f);
      EXPECT_EQ(back.x, value.x);
      EXPECT_EQ(back.z, value.z);
    }
  }
  io::relativeCompressionEnabled = true;
}

TEST(Coders, SignedUnitFloat) {
  struct Case {
    float value;
    bool ok;
    uint32_t written;
  } cases[] = {{1.0f, true, 4095}, {-1.0f, true, 0}, {0.0f, true, 2047}, {1.5f, false, 0}, {NAN, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    BitStream s(8);
    EXPECT_EQ(s.writeSignedUnitFloat(c.value, 12), c.ok);
    if (!c.ok) {
      EXPECT_EQ(s.errorCode(), BitStream::OutOfRange);
      EXPECT_EQ(s.writePosition(), 0u) << "nothing is written";
      continue;
    }
    startReading(s);
    EXPECT_EQ(s.readUInt(12), c.written);
  }
  BitStream wide(8);
  ASSERT_TRUE(wide.writeSignedUnitFloat(1.0f, 32));
  startReading(wide);
  EXPECT_EQ(wide.readUInt(32), 4294967295u);
}

TEST(Coders, Rotations) {
  struct Case {
    Quat q;
    uint32_t sign;
    float w;  // rebuilt by the reader
  } cases[] = {
      {{0.0f, 0.0f, 0.0f, -0.0f}, 0, 1.0f},  // the test is w < 0
      {{0.5f, -0.5f, 0.5f, -0.5f}, 1, -0.5f},
      {{0.1f, 0.2f, -0.3f, 0.9273618f}, 0, 0.9273618f},
      {{4.0f, 0.0f, 0.0f, 3.0f}, 0, 0.6f},  // not unit: normalised to (0.8, 0, 0, 0.6)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.q.x);
    BitStream s(32);
    ASSERT_TRUE(s.writeQuat(c.q, 32));
    EXPECT_EQ(s.writePosition(), 97u);
    startReading(s);
    EXPECT_EQ(s.readUInt(1), c.sign);
    s.setReadPosition(0);
    Quat back = s.readQuat(32);
    float length = std::sqrt(c.q.x * c.q.x + c.q.y * c.q.y + c.q.z * c.q.z + c.q.w * c.q.w);
    float scale = length > 1.0f ? 1.0f / length : 1.0f;
    EXPECT_NEAR(back.x, c.q.x * scale, 1e-6f);
    EXPECT_NEAR(back.z, c.q.z * scale, 1e-6f);
    EXPECT_NEAR(back.w, c.w, 1e-3f);
  }
  BitStream bad(32);
  EXPECT_FALSE(bad.writeQuat(Quat(NAN, 2.0f, 0.0f, 0.0f), 32));
  EXPECT_EQ(bad.errorCode(), BitStream::OutOfRange);
}

}  // namespace
}  // namespace orka::tes2::net
