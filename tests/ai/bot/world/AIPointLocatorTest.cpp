#include "ai/bot/world/AIPointLocator.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/geom/NullTerrain.h"

using namespace orka::ks::ai;
using orka::tes2::InterfaceId;
using orka::tes2::IBase;
using orka::tes2::geom::gTerrain;
using orka::tes2::geom::TerrainDefaults;

namespace {

// Flat ground at 10, water at 70; records every point whose ground it is asked for.
class FlatTerrain final : public TerrainDefaults {
 public:
  std::vector<Vec3> asked;

  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  IBase* queryInterface(InterfaceId) override { return nullptr; }
  float getHeight(float, float) override { return 10.0f; }
  float getHeightAbove(const Vec3& p) override {
    asked.push_back(p);
    return p.y - 10.0f;
  }
};

class AIPointLocatorTest : public ::testing::Test {
 protected:
  void SetUp() override { gTerrain = &terrain; }
  void TearDown() override { gTerrain = nullptr; }
  FlatTerrain terrain;
};

TEST_F(AIPointLocatorTest, ClearanceIsTheLowerOfWaterAndGround) {
  struct Case {
    float y, clearance;
  } cases[] = {{100.0f, 30.0f}, {50.0f, -20.0f}, {5.0f, -65.0f}};
  for (const Case& c : cases) {
    AIPointLocator locator(Vec3(3.0f, c.y, 4.0f), 0, 0);
    EXPECT_FLOAT_EQ(locator.getClearance(), c.clearance) << c.y;
    EXPECT_FLOAT_EQ(locator.getClearanceAlong(Vec3()), c.clearance) << c.y;
  }
}

TEST_F(AIPointLocatorTest, ClearanceAlongSamplesTheStartAndTwoSixthsToTheEnd) {
  AIPointLocator locator(Vec3(0.0f, 100.0f, 0.0f), 0, 0);
  EXPECT_FLOAT_EQ(locator.getClearanceAlong(Vec3(6.0f, 0.0f, 0.0f)), 30.0f);
  std::vector<float> xs;
  for (const Vec3& p : terrain.asked) xs.push_back(p.x);
  ASSERT_EQ(xs.size(), 6u);
  const float expected[] = {0, 2, 3, 4, 5, 6};
  for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], expected[i], 1e-4f) << i;

  // The lowest sample wins: the path dives to y 40 at its end.
  terrain.asked.clear();
  EXPECT_FLOAT_EQ(locator.getClearanceAlong(Vec3(0.0f, -60.0f, 0.0f)), -30.0f);
  EXPECT_EQ(terrain.asked.size(), 6u);

  // An offset too small for its step to register still ends.
  terrain.asked.clear();
  locator.getClearanceAlong(Vec3(1e-44f, 0.0f, 0.0f));
  EXPECT_LE(terrain.asked.size(), 6u);
}

TEST_F(AIPointLocatorTest, MovingThePositionLeavesTheTransform) {
  AIPointLocator locator(Vec3(1.0f, 2.0f, 3.0f), 7, 9);
  locator.getPosition() = Vec3(50.0f, 60.0f, 70.0f);
  EXPECT_EQ(locator.getPosition(), Vec3(50.0f, 60.0f, 70.0f));
  const Mat4& m = locator.getTransform();
  const float rows[4][4] = {{0, 0, 1, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}, {1, 2, 3, 1}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(m.at(r, c), rows[r][c]) << r << "," << c;
  EXPECT_EQ(locator.getFacing(), Vec3(1.0f, 0.0f, 0.0f));
  // The clearance follows the moved position.
  EXPECT_FLOAT_EQ(locator.getClearance(), -10.0f);
}

TEST_F(AIPointLocatorTest, FixedAnswers) {
  AIPointLocator locator(Vec3(), 7, 9);
  EXPECT_EQ(locator.getKind(), 2);
  for (float time : {-5.0f, 0.0f, 1e6f}) {
    locator.requestLevel(time, 0.5f);
    locator.update(time);
    EXPECT_EQ(locator.getLevel(), 1.0f);
    EXPECT_EQ(locator.getLevelAt(time), 1.0f);
  }
  EXPECT_EQ(locator.getValue(), 7);
  EXPECT_EQ(locator.getParameter(), 9);
  EXPECT_EQ(locator.getOwner(), nullptr);
  EXPECT_EQ(locator.getLastRefreshTime(), -1.0f);
  EXPECT_EQ(locator.getPartMask(), 64u);

  EXPECT_EQ(locator.getName(), "");
  EXPECT_EQ(&locator.getTemplateName(), &locator.getName());
  EXPECT_EQ(&locator.getAITemplateName(), &locator.getName());
  EXPECT_EQ(locator.getHandle(), -1);
  EXPECT_TRUE(locator.isPrimary());
  EXPECT_EQ(locator.getInformationHandle(3), -1);
  int32_t cursor = 5;
  EXPECT_EQ(locator.firstSecondary(cursor, 3), -1);
  EXPECT_EQ(cursor, -1);
  cursor = 5;
  EXPECT_EQ(locator.nextSecondary(cursor, 3), -1);
  EXPECT_EQ(cursor, -1);
  EXPECT_EQ(locator.getPrimaryCode(), -1);
  EXPECT_FALSE(locator.hasSecondaries());
  EXPECT_EQ(locator.findInformationHandle(3), -1);
}

TEST(AIPointLocatorNoTerrain, ClearanceIsZeroWithoutATerrain) {
  AIPointLocator locator(Vec3(0.0f, 100.0f, 0.0f), 0, 0);
  EXPECT_EQ(locator.getClearance(), 0.0f);
  EXPECT_EQ(locator.getClearanceAlong(Vec3(6.0f, 0.0f, 0.0f)), 0.0f);
}

// Counts its deletions so the test sees the locator delete what it owns.
class CountedPart final : public AILocatorPart {
 public:
  CountedPart(int kind, int& deleted) : m_kind(kind), m_deleted(deleted) {}
  ~CountedPart() override { ++m_deleted; }
  int getKind() const override { return m_kind; }

 private:
  int m_kind;
  int& m_deleted;
};

TEST(AILocatorTest, PartsGoToTheSlotOfTheirKindAndAreDeletedWithTheLocator) {
  int deleted = 0;
  CountedPart outside(6, deleted), negative(-1, deleted);
  {
    AIPointLocator locator(Vec3(), 0, 0);
    auto* first = new CountedPart(0, deleted);
    auto* fifth = new CountedPart(5, deleted);
    EXPECT_TRUE(locator.addPart(first));
    EXPECT_TRUE(locator.addPart(fifth));
    EXPECT_EQ(locator.getPartMask(), 64u | 1u | 32u);
    EXPECT_EQ(locator.getPart(0), first);
    EXPECT_EQ(locator.getPart(5), fifth);

    CountedPart again(0, deleted);
    EXPECT_FALSE(locator.addPart(&again));
    EXPECT_FALSE(locator.addPart(&outside));
    EXPECT_FALSE(locator.addPart(&negative));
    EXPECT_FALSE(locator.addPart(nullptr));
    EXPECT_EQ(locator.getPartMask(), 64u | 1u | 32u);
    EXPECT_EQ(locator.getPart(6), nullptr);
    EXPECT_EQ(deleted, 0);
  }
  // The two attached parts, then the refused one that lived on the stack.
  EXPECT_EQ(deleted, 3);
}

}  // namespace
