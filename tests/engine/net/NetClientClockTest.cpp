#include <gtest/gtest.h>

#include "engine/net/NetClient.h"

namespace orka::tes2::net {
namespace {

TEST(NetClientClock, SamplesMoveTheClockOnlyWhenFastAndOutsideTheDeadBand) {
  auto* client = new NetClient();
  const uint32_t s = 100000;
  client->clockSample(0, s, s);
  client->clockSample(1000, s, s);
  EXPECT_EQ(client->rttSampleCount(), 0u) << "0 ms and 1000 ms are not samples";
  for (int i = 0; i < 31; ++i) client->clockSample(10, s - 5, s);  // d = 0
  EXPECT_FALSE(client->synced());
  client->clockSample(10, s - 5 + 40, s);
  EXPECT_TRUE(client->synced()) << "the 32nd sample";
  EXPECT_EQ(client->clockOffset(), 40);

  struct Case {
    uint32_t roundTrip;
    int32_t serverMinusSync;
    int32_t moved;
  } cases[] = {
      {10, -2, 0},     // a correction of 3 ms lies in the dead band
      {10, -8, -3},    // -3 ms is applied
      {900, 500, 0},   // out of range as a sample, and slower than the 11th smallest
      {20, 500, 0},    // slower than the 11th smallest
      {10, 0, 0},      // 5 ms: the band's upper edge
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.roundTrip * 1000 + c.serverMinusSync);
    int32_t before = client->clockOffset();
    client->clockSample(c.roundTrip, uint32_t(int64_t(s) + c.serverMinusSync), s);
    EXPECT_EQ(client->clockOffset() - before, c.moved);
  }
  client->release();
}

}  // namespace
}  // namespace orka::tes2::net
