// The landing craft in the running program: on the campaign's second level
// (the convoy) the Allied side has a landing craft on the basin south of the
// quay, whose water lies 8 units up. Spawned half a unit over the water, it
// settles on its buoyancy points with its bottom just under the water line
// and stays there: neither sunk to the basin's floor (under 5 units up where
// it lies) nor thrown out of the water.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/ReportedObjects.h"
#include "tests/app/SampleCoopServer.h"

namespace orka::ks::landingcraftrun {
namespace {

namespace test = orka::test;
using namespace std::chrono_literals;

constexpr float c_waterLevel = 8.0f;

TEST(LandingCraftRun, TheLandingCraftFloatsOnTheBasinAtItsWaterLine) {
  std::vector<float> heights;  // the craft's height in each report that has it
  std::ostringstream seen;
  std::string out;
  const bool done = test::watchSampleCoopServer(
      "run-landing-craft",
      [&](const std::vector<test::ReportedObject>& objects, const std::string&) {
        for (const test::ReportedObject& craft : test::objectsOf(objects, "LandingCraft")) {
          heights.push_back(craft.y);
          seen << craft.x << "/" << craft.y << "/" << craft.z << " ";
        }
        // Five reports in a row (ten seconds and more) at the water line.
        if (heights.size() < 5) return false;
        for (size_t i = heights.size() - 5; i < heights.size(); ++i)
          if (std::fabs(heights[i] - (c_waterLevel - 0.25f)) > 0.5f) return false;
        return true;
      },
      240s, out, "Harbour_Convoy");
  EXPECT_FALSE(heights.empty()) << "no landing craft in the reports\n" << out;
  EXPECT_TRUE(done) << "the craft's positions: " << seen.str() << "\n" << out;
}

}  // namespace
}  // namespace orka::ks::landingcraftrun
