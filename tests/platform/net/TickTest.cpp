#include "platform/net/Tick.h"

#include <gtest/gtest.h>
#include <time.h>

using namespace orka::platform;

namespace {

uint32_t g_fixed = 0xfffffff0u;
uint32_t fixedTick() { return g_fixed; }
uint32_t otherTick() { return 7; }

uint32_t monotonicMs() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000 + static_cast<uint64_t>(now.tv_nsec) / 1000000);
}

}  // namespace

TEST(Tick, FollowsTheMonotonicClockInMilliseconds) {
  const uint32_t before = monotonicMs();
  const uint32_t tick = tickCount();
  const uint32_t after = monotonicMs();
  // Unsigned differences, so a wrap between the reads still compares.
  EXPECT_LE(tick - before, after - before);
}

TEST(Tick, ASourceStandsInUntilRemoved) {
  EXPECT_EQ(setTickSource(&fixedTick), nullptr);  // the monotonic clock was in place
  EXPECT_EQ(tickCount(), 0xfffffff0u);
  g_fixed += 0x20;  // wraps like the real tick
  EXPECT_EQ(tickCount(), 0x10u);
  EXPECT_EQ(setTickSource(&otherTick), &fixedTick);
  EXPECT_EQ(tickCount(), 7u);
  EXPECT_EQ(setTickSource(nullptr), &otherTick);
  const uint32_t now = monotonicMs();
  EXPECT_LT(tickCount() - now, 1000u);
}
