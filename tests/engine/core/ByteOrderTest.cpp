#include "engine/core/ByteOrder.h"

#include <gtest/gtest.h>

using namespace orka::tes2;

TEST(ByteOrder, LowByteFirstWhateverTheMachine) {
  const uint8_t bytes[4] = {0x78, 0x56, 0x34, 0xf2};
  EXPECT_EQ(getLE16(bytes), 0x5678u);
  EXPECT_EQ(getLE32(bytes), 0xf2345678u);
  uint8_t written[4] = {};
  putLE32(written, 0xf2345678u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(written[i], bytes[i]) << i;
}
