#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>

#include "app/CpuInfo.h"

namespace orka::ks {
namespace {

TEST(CpuSpeed, RoundsToTheNearestStepTiesGoingUp) {
  const struct {
    uint32_t measured, rounded;
  } cases[] = {{500, 500}, {519, 520},   {526, 520},   {527, 533}, {599, 600},
               {1993, 1990}, {1995, 2000}, {735, 733}, {1410, 1420}, {733, 733}};
  for (const auto& c : cases) EXPECT_EQ(roundCpuSpeed(c.measured), c.rounded) << c.measured;
}

TEST(CpuName, FollowsFamilyModelAndExtendedFamily) {
  const struct {
    uint32_t type, family, model, extended;
    const char* name;
  } cases[] = {
      {0, 15, 2, 0, "Pentium(R) 4"},      {0, 15, 0, 0, "Pentium(R) 4"},
      {0, 15, 2, 1, "Unknown processor"}, {0, 15, 1, 0, "Unknown processor"},
      {1, 5, 3, 0, "Pentium(R) OverDrive(R)"}, {0, 5, 3, 0, "Pentium(R)"},
      {0, 6, 10, 0, "Pentium(R) III Xeon"},   {0, 4, 8, 0, "DX4(TM)"},
      {0, 6, 9, 0, "Unknown processor"},
  };
  for (const auto& c : cases)
    EXPECT_STREQ(cpuNameFor(c.type, c.family, c.model, c.extended), c.name)
        << c.family << "/" << c.model << "/" << c.extended;
}

std::string procVendor() {
  std::ifstream in("/proc/cpuinfo");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("vendor_id", 0) != 0) continue;
    size_t colon = line.find(':');
    return colon == std::string::npos ? "" : line.substr(line.find_first_not_of(" \t", colon + 1));
  }
  return {};
}

TEST(CpuDetection, ReadsTheVendorOnceAndKeepsTheRecord) {
  ASSERT_TRUE(detectCpu());
  CpuInfo first = cpuInfo();
  EXPECT_TRUE(first.detected);
#if defined(__x86_64__) || defined(__i386__)
  EXPECT_EQ(std::string(first.vendor), procVendor());
  EXPECT_GT(first.mhz, 0u);
#endif
  // Detection busy-waits half a second; a second call must not run it again.
  auto before = std::chrono::steady_clock::now();
  ASSERT_TRUE(detectCpu());
  auto took = std::chrono::steady_clock::now() - before;
  EXPECT_LT(took, std::chrono::milliseconds(250));
  const CpuInfo& again = cpuInfo();
  EXPECT_STREQ(again.vendor, first.vendor);
  EXPECT_STREQ(again.name, first.name);
  EXPECT_EQ(again.features, first.features);
  EXPECT_EQ(again.family, first.family);
  EXPECT_EQ(again.model, first.model);
  EXPECT_EQ(again.mhz, first.mhz);
}

}  // namespace
}  // namespace orka::ks
