// The vehicle page's submarine and direction bar pages: depth gauge limits,
// the wanted depth, the periscope and depth display hysteresis, the dive
// angle, and the last-shot mark.
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "glyx/Data.h"
#include "menus/DirectionBarPage.h"
#include "menus/SubmarinePage.h"
#include "tests/menus/hudpages/HudPagesSupport.h"

namespace orka::ks::testing {
namespace {

using tes2::Vec3;

struct BoatDouble : IHudSubmarine {
  Vec3 getRightAxis() override { return right; }
  Vec3 getForwardAxis() override { return forward; }
  Vec3 getPosition() override { return position; }
  float getDepth() override { return depth; }
  float getOxygenLevel() override { return oxygen; }
  const SubmarineTemplateValues* getSubmarineValues() override { return hasTemplate ? &values : nullptr; }
  bool getDiveSetting(float& setting) override {
    setting = diveSetting;
    return hasFloatingBundle;
  }

  Vec3 right{1, 0, 0};
  Vec3 forward{0, 0, 1};
  Vec3 position{100, 0, 200};
  float depth = 5.0f;
  float oxygen = 1.0f;
  bool hasTemplate = true;
  SubmarineTemplateValues values{10.0f, -1.0f, 0.0f, 0.0f};
  bool hasFloatingBundle = false;
  float diveSetting = 0.0f;
};

// Water 40 deep everywhere; records the full-screen map requests.
struct SeaDouble : ISubmarinePageHost {
  float getGroundHeight(float, float) override { return ground; }
  float getWaterLevel(float, float) override { return water; }
  void setFullscreenMap(bool on) override { maps.push_back(on); }
  float ground = -40.0f;
  float water = 0.0f;
  std::vector<bool> maps;
};

class SubmarinePageTest : public HudPagesTest {
 protected:
  void SetUp() override {
    HudPagesTest::SetUp();
    page.setSystem(&system);
    ASSERT_TRUE(page.registerData());
    ASSERT_TRUE(page.registerFunctions());
  }
  void dive(float depth) {
    boat.depth = depth;
    page.updateFromVehicle(boat, boat.forward);
  }

  SeaDouble sea;
  SubmarinePage page{&sea};
  BoatDouble boat;
};

TEST_F(SubmarinePageTest, GaugeLimitsAndDepth) {
  struct Case {
    float maxDepth, modifier, depth, shownMax, shownDepth;
  };
  const Case cases[] = {
      {-1, 0, 5, 40, 5},        // no limit of its own: the water depth
      {-1, 3, 5, 37, 2},        //
      {60, 3, 5, 9996, 2},      // the sea floor comes first
      {30, 0, 5, 30, 5},        //
      {-1, 3, 2, 37, 0},        // above the modifier: never below 0
  };
  for (const Case& c : cases) {
    boat.values.maxDepth = c.maxDepth;
    boat.values.hudDepthModifier = c.modifier;
    dive(c.depth);
    EXPECT_FLOAT_EQ(value("Submarine/MaxDepth"), c.shownMax) << c.maxDepth << " " << c.modifier;
    EXPECT_FLOAT_EQ(value("Submarine/Depth"), c.shownDepth) << c.maxDepth << " " << c.modifier;
    EXPECT_FLOAT_EQ(value("Submarine/WaterDepth"), 40);
    EXPECT_EQ(value("Submarine/MaximumDepth"), 40);
  }
  EXPECT_EQ(value("Submarine/ShowSubmarine"), 1);
}

TEST_F(SubmarinePageTest, WantedDepthStaysAboveTheSeaFloor) {
  boat.hasFloatingBundle = true;
  boat.diveSetting = -20;
  dive(5);
  EXPECT_FLOAT_EQ(value("Submarine/WantedDepth"), 20);
  boat.diveSetting = -35;
  dive(5);
  EXPECT_FLOAT_EQ(value("Submarine/WantedDepth"), 30);  // 0.75 of 40
  boat.hasFloatingBundle = false;
  dive(5);
  EXPECT_FLOAT_EQ(value("Submarine/WantedDepth"), 0);
}

TEST_F(SubmarinePageTest, DepthDisplayHasHysteresis) {
  struct Step {
    float depth;
    bool periscope, depthHud;
    std::vector<bool> maps;
  };
  const Step steps[] = {
      {9.0f, true, false, {}},     {10.2f, false, true, {}},     {10.0f, true, true, {}},
      {9.8f, true, true, {}},      {9.6f, true, false, {false}}, {9.0f, true, false, {false}},
  };
  for (const Step& s : steps) {
    dive(s.depth);
    EXPECT_EQ(value("Submarine/ShowPeriscope"), s.periscope ? 1 : 0) << s.depth;
    EXPECT_EQ(value("Submarine/ShowDepthHud"), s.depthHud ? 1 : 0) << s.depth;
    EXPECT_EQ(sea.maps, s.maps) << s.depth;
  }

  // The menu file's call once the display is up opens the map.
  auto* done = dynamic_cast<glyx::Function*>(system.find("Submarine/ShowDepthHudDone"));
  ASSERT_NE(done, nullptr);
  EXPECT_TRUE(done->call(system));
  EXPECT_EQ(sea.maps, (std::vector<bool>{false, true}));

  dive(12.0f);
  page.hide();
  EXPECT_EQ(value("Submarine/ShowSubmarine"), 0);
  EXPECT_EQ(value("Submarine/ShowPeriscope"), 0);
  EXPECT_EQ(value("Submarine/ShowDepthHud"), 0);
}

TEST_F(SubmarinePageTest, AnglesAndOxygen) {
  const float pitch = 30.0f * static_cast<float>(M_PI) / 180.0f;
  boat.forward = Vec3(0, std::sin(pitch), std::cos(pitch));
  boat.oxygen = 0.456f;
  boat.values.hudDirModifier = 0.25f;
  // Looking along the right axis: a quarter turn to starboard.
  page.updateFromVehicle(boat, boat.right);
  EXPECT_NEAR(value("Submarine/DiveAngle"), 0.5236f, 1e-4f);
  EXPECT_NEAR(value("Submarine/DirectionAngle"), static_cast<float>(M_PI) / 2 - 0.25f, 1e-5f);
  EXPECT_EQ(value("Submarine/Oxygen"), 45);

  // A steep bow stays within a quarter turn.
  boat.forward = Vec3(0, 1, 0);
  page.updateFromVehicle(boat, boat.right);
  EXPECT_NEAR(value("Submarine/DiveAngle"), static_cast<float>(M_PI) / 2, 1e-5f);
}

// Terrain heights and oxygen past the int range, or not numbers at all.
TEST_F(SubmarinePageTest, HugeAndNanReadingsStayInTheIntRange) {
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  constexpr float inf = std::numeric_limits<float>::infinity();
  constexpr int32_t most = std::numeric_limits<int32_t>::max();
  constexpr int32_t least = std::numeric_limits<int32_t>::min();
  struct Case {
    float ground, water, oxygen;
    int32_t maximumDepth, shownOxygen;
  };
  const Case cases[] = {
      {-1e20f, 0, 1e20f, most, most},
      {1e20f, 0, -1e20f, least, least},
      {nan, 0, nan, 0, 0},
      {0, inf, inf, 0, 0},
  };
  for (const Case& c : cases) {
    sea.ground = c.ground;
    sea.water = c.water;
    boat.oxygen = c.oxygen;
    dive(5);
    EXPECT_EQ(page.getMaximumDepth(), c.maximumDepth) << c.ground << " " << c.water;
    EXPECT_EQ(page.getOxygen(), c.shownOxygen) << c.oxygen;
  }
}

TEST_F(SubmarinePageTest, BoatWithoutTemplateKeepsItsReadings) {
  boat.hasTemplate = false;
  dive(3);
  EXPECT_FLOAT_EQ(value("Submarine/Depth"), 3);
  EXPECT_FLOAT_EQ(value("Submarine/MaxDepth"), 40);
  EXPECT_EQ(value("Submarine/ShowPeriscope"), 0);
}

TEST_F(HudPagesTest, DirectionBarMarksTheLastShot) {
  DirectionBarPage bar;
  bar.setSystem(&system);
  ASSERT_TRUE(bar.registerData());
  EXPECT_EQ(value("DirectionBar/ShowDirectionBar"), 0);
  bar.show();
  bar.setBar(100, 50, 64);
  bar.markLastShot();
  bar.setBar(120, 70, 64);
  bar.setAngles(0.5f, -1.0f);
  EXPECT_EQ(value("DirectionBar/ShowDirectionBar"), 1);
  EXPECT_EQ(value("DirectionBar/DirectionBarX"), 120);
  EXPECT_EQ(value("DirectionBar/DirectionBarY"), 70);
  EXPECT_EQ(value("DirectionBar/DirectionBarYNormal"), 64);
  EXPECT_EQ(value("DirectionBar/OldDirectionBarX"), 100);
  EXPECT_EQ(value("DirectionBar/OldDirectionBarY"), 50);
  EXPECT_FLOAT_EQ(value("DirectionBar/ArtDofAngle"), 0.5f);
  EXPECT_FLOAT_EQ(value("DirectionBar/ArtPosAngle"), -1.0f);

  // Leaving the gun.
  bar.hide();
  bar.clearLastShot();
  EXPECT_EQ(value("DirectionBar/ShowDirectionBar"), 0);
  EXPECT_EQ(value("DirectionBar/OldDirectionBarX"), 999);
  EXPECT_EQ(value("DirectionBar/OldDirectionBarY"), 999);
}

}  // namespace
}  // namespace orka::ks::testing
