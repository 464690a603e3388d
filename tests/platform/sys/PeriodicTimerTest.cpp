// The periodic timer: pulses its event until stopped, and may be re-armed.
#include <gtest/gtest.h>

#include "platform/sys/Event.h"
#include "platform/sys/PeriodicTimer.h"

namespace orka::platform {
namespace {

TEST(PeriodicTimerTest, PulsesUntilStoppedAndCanBeReArmed) {
  Event event(true, false);
  PeriodicTimer timer;
  timer.stop();  // nothing runs yet
  EXPECT_FALSE(timer.running());
  ASSERT_TRUE(timer.start(5, event));
  EXPECT_TRUE(timer.running());
  for (int pulse = 0; pulse < 3; ++pulse) {
    EXPECT_TRUE(event.wait(5000)) << "pulse " << pulse;
    event.reset();
  }
  ASSERT_TRUE(timer.start(0, event)) << "re-armed at the shortest period";
  EXPECT_TRUE(event.wait(5000));
  timer.stop();
  EXPECT_FALSE(timer.running());
  event.reset();
  EXPECT_FALSE(event.wait(30)) << "no pulse after stop";
}

}  // namespace
}  // namespace orka::platform
