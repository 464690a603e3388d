#include "engine/io/Crc32.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace orka::tes2::io;

namespace {

TEST(Crc32Test, CheckValueAndContinuation) {
  const char* text = "123456789";
  uint32_t whole = 0;
  Crc32::update(whole, text, 9);
  EXPECT_EQ(whole, 0xFC891918u);
  uint32_t pieces = 0;
  Crc32::update(pieces, text, 4);
  Crc32::update(pieces, text + 4, 5);
  EXPECT_EQ(pieces, whole);
  Crc32::update(pieces, text, 0);
  Crc32::update(pieces, text, -3);
  EXPECT_EQ(pieces, whole);
}

TEST(Crc32Test, PairIsTheChecksumOfEightLittleEndianBytes) {
  const uint8_t bytes[8] = {0x78, 0x56, 0x34, 0x12, 0x01, 0x00, 0x00, 0x00};
  uint32_t expected = 0;
  Crc32::update(expected, bytes, 8);
  EXPECT_EQ(crc32OfPair(0x12345678u, 1u), expected);
}

}  // namespace
