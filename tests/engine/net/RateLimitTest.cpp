// The limits every flood meets: events per window with a count of what was
// refused, log lines a peer can repeat, and failed logins per address with a
// lockout.
#include <gtest/gtest.h>

#include <vector>

#include "engine/net/AddressLockout.h"
#include "engine/net/AddressLogLimit.h"
#include "engine/net/RateLimit.h"
#include "engine/net/RepeatedLog.h"

namespace orka::tes2::net {
namespace {

TEST(RateLimit, AdmitsTheCountInEachWindowAndCountsTheRest) {
  struct Step {
    double at;
    bool admitted;
    uint32_t refusedInWindow;
  };
  RateLimit limit(2, 1.0);
  const std::vector<Step> steps = {
      {10.0, true, 0}, {10.1, true, 0}, {10.2, false, 1}, {10.9, false, 2},
      // A new window at 11.0; a clock that steps back starts one too.
      {11.0, true, 0}, {11.5, true, 0}, {11.6, false, 1}, {5.0, true, 0},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(limit.allow(s.at), s.admitted) << s.at;
    EXPECT_EQ(limit.refusedInWindow(), s.refusedInWindow) << s.at;
  }
  EXPECT_EQ(limit.refused(), 3u);
  EXPECT_EQ(limit.takeUnreported(), 3u);
  EXPECT_EQ(limit.takeUnreported(), 0u) << "taken once";
}

// The first line is said, then one an interval, which tells how many were left out.
TEST(RepeatedLog, SaysTheFirstThenOneAnIntervalWithTheCountLeftOut) {
  struct Step {
    double at;
    bool said;
    std::string note;
  };
  RepeatedLog log(10.0);
  const std::vector<Step> steps = {
      {100.0, true, ""},   {100.1, false, ""}, {105.0, false, ""}, {109.9, false, ""},
      {110.0, true, " (3 more not shown)"}, {125.0, true, ""},
  };
  for (const Step& s : steps) {
    std::string note = "unchanged";
    EXPECT_EQ(log.take(s.at, note), s.said) << s.at;
    EXPECT_EQ(note, s.said ? s.note : "unchanged") << s.at;
  }
  EXPECT_EQ(log.leftOut(), 3u);
}

// Each address says a few lines a window, whatever its connections; the next
// line after a quiet spell counts what was left out; all addresses together
// stay under their own limit.
TEST(AddressLogLimit, AFewLinesPerAddressThenTheCountLeftOut) {
  struct Step {
    uint32_t ip;
    double at;
    bool due;
    const char* note;
  };
  AddressLogLimit limit(2, 5, 10.0);
  const std::vector<Step> steps = {
      {1, 0.0, true, ""}, {1, 1.0, true, ""}, {1, 2.0, false, ""}, {1, 3.0, false, ""},
      // Another address is not blinded by the first.
      {2, 3.0, true, ""}, {2, 3.5, true, ""}, {3, 4.0, true, ""},
      // Five lines in the window for all of them: the sixth waits.
      {4, 4.5, false, ""},
      {1, 10.5, true, " (2 more not shown)"}, {1, 11.0, true, ""}, {4, 11.0, true, " (1 more not shown)"},
  };
  for (const Step& s : steps) {
    std::string note = "unchanged";
    EXPECT_EQ(limit.due(s.ip, s.at, note), s.due) << s.ip << " at " << s.at;
    if (s.due) {
      EXPECT_EQ(note, s.note) << s.ip << " at " << s.at;
    }
  }
  EXPECT_EQ(limit.leftOut(), 3u);
}

TEST(AddressLockout, StrikesBelongToTheAddressNotTheConnection) {
  AddressLockout lockout(3, 60);
  const uint32_t guesser = 0x7f000001u, other = 0x7f000002u;
  EXPECT_FALSE(lockout.fail(guesser));
  EXPECT_FALSE(lockout.fail(guesser));
  EXPECT_FALSE(lockout.lockedOut(guesser));
  EXPECT_TRUE(lockout.fail(guesser)) << "the third strike locks";
  EXPECT_TRUE(lockout.lockedOut(guesser));
  EXPECT_FALSE(lockout.lockedOut(other));

  // A lockout of no time ends at once; the count starts again.
  AddressLockout brief(1, 0);
  EXPECT_TRUE(brief.fail(other));
  EXPECT_FALSE(brief.lockedOut(other));
}

TEST(AddressLockout, ManyAddressesKeepTheLockedOnesAndBoundedMemory) {
  AddressLockout lockout(2, 60);
  lockout.fail(1);
  ASSERT_TRUE(lockout.fail(1));
  for (uint32_t ip = 2; ip < 3 * AddressLockout::c_maxAddresses; ++ip) lockout.fail(ip);
  EXPECT_TRUE(lockout.lockedOut(1)) << "a locked address is never forgotten for room";
  EXPECT_LE(lockout.size(), AddressLockout::c_maxAddresses);
}

}  // namespace
}  // namespace orka::tes2::net
