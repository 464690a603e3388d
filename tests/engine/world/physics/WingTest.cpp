#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/world/physics/OwnedNode.h"
#include "engine/world/physics/Wing.h"
#include "engine/world/physics/WingPhysicsNode.h"
#include "tests/engine/input/LogCapture.h"
#include "tests/engine/world/physics/SceneSupport.h"
#include "tests/engine/world/physics/VehiclePartsSupport.h"

namespace orka::tes2::world::test {
namespace {

constexpr float c_degToRad = 0.017453292f;
// (wing lift 1 + flap lift 0.1) at the default gravity.
constexpr float c_factor = 14.73f * 1.1f * 0.101833f;

Vec3 flowAt(float degrees, float speed) {
  return Vec3(0.0f, std::sin(degrees * c_degToRad), std::cos(degrees * c_degToRad)) * speed;
}

class WingTest : public ::testing::Test {
 protected:
  IObject* body(const Vec3& position, float radius = 1.0f) {
    float half = radius / std::sqrt(3.0f);
    return m_scene.box(position, {half, half, half});
  }
  Wing* wing(IObject* parent, const Vec3& offset = {}, float pitchOffset = 0.0f) {
    auto* t = new WingTemplate();
    t->pitchOffset = pitchOffset;
    auto* made = static_cast<Wing*>(t->createObject());
    t->release();  // the object keeps its template
    m_scene.keep(made);
    parent->addChild(made);
    made->setRelativePosition(offset);
    return made;
  }
  static WingPhysicsNode* nodeOf(IObject* object) { return dynamic_cast<WingPhysicsNode*>(physicsNodeOf(object)); }
  // The vertical push the wing gives its body at the body's velocity.
  static float push(IObject* body, Wing* w, const Vec3& velocity) {
    IPhysicsNode* bodyNode = physicsNodeOf(body);
    bodyNode->setForce(Vec3());
    bodyNode->setVelocity(velocity);
    nodeOf(w)->update(c_tick);
    return bodyNode->getForce().y;
  }

  PhysicsScene m_scene;
  ArmorPoolScope m_pool;  // needs the scene's class registry
};

TEST(LiftCurveTest, PeaksAtTwentyTwoAndAHalfDegreesAndGrowsWithSpeedSquared) {
  struct Case {
    float degrees;
    float m;
  };
  for (Case c : {Case{22.5f, 1.0f}, Case{-22.5f, -1.0f}, Case{45.0f, 0.0f}, Case{60.0f, 0.0f}, Case{10.0f, 0.691358f}}) {
    float s = std::sin(c.degrees * c_degToRad);
    float expected = (0.75f * c.m + 0.25f * s) * 100.0f * 2.0f * 0.0025f;
    EXPECT_NEAR(liftAgainstAxis(flowAt(c.degrees, 10.0f), {0.0f, 1.0f, 0.0f}, 2.0f), expected, 1e-4f) << c.degrees;
  }
  EXPECT_EQ(liftAgainstAxis(Vec3(), {0.0f, 1.0f, 0.0f}, 2.0f), 0.0f);
  EXPECT_EQ(liftAgainstAxis({3.0f, 0.0f, 4.0f}, {0.0f, 1.0f, 0.0f}, 2.0f), 0.0f);  // in the wing's plane
  float slow = liftAgainstAxis(flowAt(10.0f, 10.0f), {0.0f, 1.0f, 0.0f}, 1.0f);
  EXPECT_NEAR(liftAgainstAxis(flowAt(10.0f, 30.0f), {0.0f, 1.0f, 0.0f}, 1.0f), 9.0f * slow, 1e-4f);
}

TEST_F(WingTest, LiftDependsOnWaterAndAirDensityAndIsLimited) {
  float atGround = liftAgainstAxis(flowAt(22.5f, 10.0f), {0.0f, 1.0f, 0.0f}, c_factor);
  g_physicsSystem->setAirDensityZeroAtHeight(100.0f);
  struct Case {
    const char* name;
    float height, waterLevel, speed, push;
  };
  const Case cases[] = {
      {"air at height 0", 0.0f, -5.0f, 10.0f, -atGround},
      {"under water ten times as much", 0.0f, 5.0f, 10.0f, -10.0f * atGround},
      {"half way up the air is half as dense", 50.0f, -5.0f, 10.0f, -0.5f * atGround},
      {"no air at airDensityZeroAtHeight", 100.0f, -5.0f, 10.0f, 0.0f},
      {"a lift of about 870 is applied as 200", 0.0f, -5.0f, 500.0f, -200.0f},
  };
  for (const Case& c : cases) {
    m_scene.ground()->setWaterLevel(c.waterLevel);
    IObject* b = body({0.0f, c.height, 0.0f});
    EXPECT_NEAR(push(b, wing(b), flowAt(22.5f, c.speed)), c.push, 1e-4f) << c.name;
  }
}

TEST_F(WingTest, FlapTiltsTheLiftPlaneByItsShareOfThePitch) {
  for (auto [pitchOffset, flap] : {std::pair{0.0f, 1.0f}, {2.0f, -1.0f}}) {
    Wing* w = wing(body({}), {}, pitchOffset);
    w->rotation.y = 11.0f;
    EXPECT_NEAR(w->flapAngle(), flap, 1e-5f);
    w->update(c_tick, 0);
    Mat4 expected;
    expected.makeRotationX(flap);
    Vec3 up = nodeOf(w)->liftFrame.row(1);
    EXPECT_NEAR(up.y, expected.row(1).y, 1e-6f);
    EXPECT_NEAR(up.z, expected.row(1).z, 1e-6f);
    expected.makeRotationX(11.0f);
    EXPECT_NEAR(w->getRelativeTransform().row(1).z, expected.row(1).z, 1e-5f);  // drawn at the whole pitch
  }
}

// The lift plane turns with its body: on a body rolled onto its side the
// wing lifts sideways, and its drawn pitch stays its own.
TEST_F(WingTest, TheLiftPlaneTurnsWithItsBody) {
  IObject* b = body({});
  Mat4 rolled = Mat4::identity();
  rolled.rotateByAngles({0.0f, 0.0f, 90.0f});
  b->setTransform(rolled);
  Wing* w = wing(b);
  w->rotation.y = 11.0f;
  for (int tick = 0; tick < 2; ++tick) {  // the second places it where it stands
    w->update(c_tick, 0);
    Mat4 flap;
    flap.makeRotationX(w->flapAngle());
    Mat4 expected;
    expected.multiply(flap, rolled);
    for (int row = 0; row < 3; ++row) {
      const Vec3 got = nodeOf(w)->liftFrame.row(row), wanted = expected.row(row);
      EXPECT_NEAR(got.x, wanted.x, 1e-5f) << row;
      EXPECT_NEAR(got.y, wanted.y, 1e-5f) << row;
      EXPECT_NEAR(got.z, wanted.z, 1e-5f) << row;
    }
    EXPECT_NEAR(std::fabs(nodeOf(w)->liftFrame.row(1).y), 0.0f, 1e-5f);  // up is the body's side
  }
  Mat4 drawn;
  drawn.makeRotationX(11.0f);
  EXPECT_NEAR(w->getRelativeTransform().row(1).z, drawn.row(1).z, 1e-5f);
}

TEST_F(WingTest, DegenerateSettingsGiveFiniteResults) {
  IObject* b = body({});
  Wing* w = wing(b, {}, 2.0f);
  w->currentWingLift = w->currentFlapLift = 0.0f;
  w->rotation.y = 11.0f;
  EXPECT_EQ(w->flapAngle(), -2.0f);
  // With no air anywhere above 0, a wing at 0 lifts nothing and one below still does.
  g_physicsSystem->setAirDensityZeroAtHeight(0.0f);
  Wing* full = wing(b);
  EXPECT_EQ(push(b, full, flowAt(22.5f, 10.0f)), 0.0f);
  IObject* low = body({0.0f, -1.0f, 0.0f});
  EXPECT_LT(push(low, wing(low), flowAt(22.5f, 10.0f)), 0.0f);
}

TEST_F(WingTest, CriticalHitFromTheLeftCostsTheRightSideItsLift) {
  IObject* b = body({}, 4.0f);
  Wing* right = wing(b, {4.0f, 0.0f, 0.0f});
  Wing* left = wing(b, {-4.0f, 0.0f, 0.0f});
  BodyArmor armor(b, {right, left});
  armor->setLastHitVector({-1.0f, 0.0f, 0.0f});
  armor->setHitPoints(4.0f);
  EXPECT_NEAR(right->currentWingLift, 0.0f, 1e-6f);
  EXPECT_NEAR(left->currentWingLift, 0.9f, 1e-6f);
  EXPECT_NEAR(left->currentFlapLift, 0.09f, 1e-6f);
  EXPECT_EQ(push(b, right, flowAt(22.5f, 10.0f)), 0.0f);
  // Destruction changes no lift; a repair gives it back.
  armor->setHitPoints(0.0f);
  EXPECT_NEAR(left->currentWingLift, 0.9f, 1e-6f);
  EXPECT_TRUE(left->isDestroyed());
  armor->setHitPoints(8.0f);
  EXPECT_EQ(right->currentWingLift, 1.0f);
  EXPECT_EQ(right->currentFlapLift, 0.1f);
}

TEST_F(WingTest, RegulatorDrivesThePitchInputOneTickLater) {
  IObject* b = body({});
  auto* t = new WingTemplate();
  t->setRegulateToLift(4.91f);
  auto* w = static_cast<Wing*>(t->createObject());
  t->release();
  m_scene.keep(w);
  b->addChild(w);
  // At rest there is no lift to hold the target against: the flap goes full down.
  push(b, w, Vec3());
  EXPECT_EQ(w->regulatorOutput, -1.0f);
  EXPECT_EQ(w->input.y, 0.0f);
  w->update(c_tick, 0);
  EXPECT_EQ(w->input.y, -1.0f);
}

TEST_F(WingTest, WingWithoutParentNodeOrOwnNode) {
  auto* t = new FakeTemplate("frame");
  IObject* frame = new PlayerObject(t);
  m_scene.keep(frame);
  Wing* loose = wing(frame);
  nodeOf(loose)->update(c_tick);
  EXPECT_EQ(nodeOf(loose)->getForce(), Vec3());

  tes2::test::LogCapture log;
  loose->setComponent(CIPhysicsNode, nullptr);
  loose->update(c_tick, 0);
  loose->handleEvent(19, 0);
  EXPECT_EQ(log.texts(), (std::vector<std::string>{"No physicsNodeComp!", "no physicsNodeComp!"}));
  t->release();
}

}  // namespace
}  // namespace orka::tes2::world::test
