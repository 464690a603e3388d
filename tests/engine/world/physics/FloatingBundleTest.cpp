#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/world/physics/FloatingBundle.h"
#include "engine/world/physics/FloatingBundlePhysicsNode.h"
#include "engine/world/physics/OwnedNode.h"
#include "tests/engine/input/LogCapture.h"
#include "tests/engine/world/physics/SceneSupport.h"
#include "tests/engine/world/physics/VehiclePartsSupport.h"

namespace orka::tes2::world::test {
namespace {

class FloatingBundleTest : public ::testing::Test {
 protected:
  // A hull of 2 x 0.6 x 4 (its box is the drag area) at the position.
  IObject* hull(const Vec3& position, float drag = 0.0f) {
    IObject* body = m_scene.box(position, {1.0f, 0.3f, 2.0f});
    physicsNodeOf(body)->setDrag(drag);
    return body;
  }
  FloatingBundle* part(IObject* parent, const Vec3& offset, float minLift = 10.0f, float maxLift = 10.0f) {
    auto* t = new FloatingBundleTemplate();
    t->floatMinLift = minLift;
    t->floatMaxLift = maxLift;
    t->maxRotation.y = 1.0f;
    t->minRotation.y = -1.0f;
    auto* made = static_cast<FloatingBundle*>(t->createObject());
    t->release();  // the object keeps its template
    m_scene.keep(made);
    parent->addChild(made);
    made->setRelativePosition(offset);
    return made;
  }
  static FloatingBundlePhysicsNode* nodeOf(IObject* object) {
    return dynamic_cast<FloatingBundlePhysicsNode*>(physicsNodeOf(object));
  }

  PhysicsScene m_scene;
  ArmorPoolScope m_pool;  // needs the scene's class registry
};

TEST_F(FloatingBundleTest, LiftFollowsImmersionControlAndVerticalSpeed) {
  struct Case {
    const char* name;
    float belowWater;  // of the part
    float minLift, maxLift, pitch;
    float drag, verticalSpeed;
    float force;
  };
  const Case cases[] = {
      {"half a unit under: h -1.5 limited to -1", 0.5f, 10.0f, 10.0f, 0.0f, 0.0f, 0.0f, 15.0f},
      {"one hull height above: no force", -1.0f, 10.0f, 10.0f, 0.0f, 0.0f, 0.0f, 0.0f},
      {"control 0.5 at h -0.2 blends to 12", -0.8f, 5.0f, 15.0f, -0.5f, 0.0f, 0.0f, 14.73f * 12.0f * 0.2f * 0.101833f},
      // k = 0.001 * 8 * (1 - 12) * 100 = -8.8: the water brakes the fall.
      {"deep: the drag opposes the motion", -0.5f, 10.0f, 10.0f, 0.0f, 0.001f, -1.0f, 7.5f + 8.8f},
      // k = 0.001 * 8 * 0.52 * 100 = 0.416: barely wet, it adds to the motion.
      {"shallow: the drag adds to the motion", -0.98f, 10.0f, 10.0f, 0.0f, 0.001f, -1.0f, 0.3f - 0.416f},
  };
  m_scene.ground()->setWaterLevel(5.0f);
  for (const Case& c : cases) {
    IObject* body = hull({0.0f, 5.0f - c.belowWater, 0.0f}, c.drag);
    FloatingBundle* floater = part(body, {}, c.minLift, c.maxLift);
    floater->rotation.y = c.pitch;
    floater->update(c_tick, 0);
    IPhysicsNode* bodyNode = physicsNodeOf(body);
    bodyNode->setVelocity({0.0f, c.verticalSpeed, 0.0f});
    nodeOf(floater)->update(c_tick);
    EXPECT_NEAR(bodyNode->getForce().y, c.force, 1e-3f) << c.name;
  }
}

TEST_F(FloatingBundleTest, CriticalDamageSetsTheSinkSpeedByPlace) {
  float half = 4.0f / std::sqrt(3.0f);  // a root of radius 4
  IObject* body = m_scene.box({0.0f, 5.0f, 0.0f}, {half, half, half});
  FloatingBundle* middle = part(body, {});
  FloatingBundle* corner = part(body, {2.0f, 0.0f, 2.0f});
  BodyArmor armor(body, {middle, corner});
  // A change that is not the armor's own does nothing.
  middle->handleEvent(19, 0);
  EXPECT_EQ(nodeOf(middle)->sinkSpeed, 0.0f);
  armor->setHitPoints(4.0f);
  EXPECT_NEAR(nodeOf(middle)->sinkSpeed, 0.03f, 1e-6f);
  EXPECT_NEAR(nodeOf(corner)->sinkSpeed, 0.85f * 0.05f, 1e-6f);  // s = (8 + 4) / 16
  EXPECT_TRUE(middle->isCriticallyDamaged());
  armor->setHitPoints(8.0f);
  EXPECT_FALSE(middle->isCriticallyDamaged());
  EXPECT_NEAR(nodeOf(middle)->sinkSpeed, 0.03f, 1e-6f);  // a repair does not stop the sinking
}

TEST_F(FloatingBundleTest, EventsStopAtThePart) {
  FloatingBundle* floater = part(hull({0.0f, 5.0f, 0.0f}), {});
  auto* t = new FakeTemplate("child");
  auto* child = new EventObject(t);
  floater->addChild(child);
  floater->handleEvent(2, 0);
  floater->handleEvent(4, 0);
  EXPECT_TRUE(child->events.empty());
  floater->removeChild(child);
  child->release();
  t->release();
}

TEST_F(FloatingBundleTest, MissingNodeOrGeometryIsReported) {
  tes2::test::LogCapture log;
  m_scene.ground()->setWaterLevel(5.0f);
  auto* t = new FakeTemplate("plain");
  IObject* plainBody = new PlayerObject(t);
  m_scene.keep(plainBody);
  IPhysicsNode* bodyNode = PhysicsNode::make<PhysicsNode>();
  bodyNode->setOwner(plainBody);
  plainBody->setComponent(CIPhysicsNode, bodyNode);
  bodyNode->release();
  plainBody->setPosition({0.0f, 4.0f, 0.0f});
  FloatingBundle* floater = part(plainBody, {});
  nodeOf(floater)->update(c_tick);
  EXPECT_EQ(bodyNode->getForce(), Vec3());
  EXPECT_EQ(log.texts(), std::vector<std::string>{"No geometry for parent in floatingBundle."});

  log.clear();
  floater->setComponent(CIPhysicsNode, nullptr);
  floater->update(c_tick, 0);
  floater->handleEvent(19, 0);
  EXPECT_EQ(log.texts(), (std::vector<std::string>{"No physicsNodeComp!", "No pshyicsNodeComp!"}));
  t->release();
}

// A flat hull or a root of no size must not put a division by zero into the vehicle's motion.
TEST_F(FloatingBundleTest, DegenerateSizesGiveFiniteResults) {
  m_scene.ground()->setWaterLevel(5.0f);
  IObject* body = hull({0.0f, 4.0f, 0.0f});
  FloatingBundle* flat = part(body, {});
  static_cast<FloatingBundleTemplate*>(flat->getTemplate())->hullHeight = 0.0f;
  nodeOf(flat)->update(c_tick);
  EXPECT_EQ(physicsNodeOf(body)->getForce(), Vec3());

  auto* t = new FakeTemplate("point");
  IObject* point = new PlayerObject(t);
  m_scene.keep(point);
  FloatingBundle* floater = part(point, {});
  BodyArmor armor(point, {floater});
  armor->setHitPoints(4.0f);
  EXPECT_NEAR(nodeOf(floater)->sinkSpeed, 0.03f, 1e-6f);  // counted as the middle
  t->release();
}

// A hull on four floats settles at one depth; critical damage makes it settle lower, tick by tick.
TEST_F(FloatingBundleTest, HullFloatsSteadilyAndSinksAfterCriticalDamage) {
  m_scene.ground()->setWaterLevel(5.0f);
  IObject* body = hull({0.0f, 6.0f, 0.0f}, 0.002f);
  std::vector<IObject*> floats;
  for (float x : {-1.0f, 1.0f})
    for (float z : {-2.0f, 2.0f}) floats.push_back(part(body, {x, -0.3f, z}));
  auto run = [&](int ticks) {
    for (int i = 0; i < ticks; ++i) {
      for (IObject* f : floats) f->update(c_tick, 0);
      m_scene.tick();
    }
  };
  run(300);
  float settled = body->getPosition().y;
  // Four lifts of 60 |h| hold 14.73: the floats sit 0.2455 deep in their hull height.
  EXPECT_NEAR(settled, 5.0f + 1.0f - 14.73f / 60.0f + 0.3f, 0.01f);
  run(30);
  EXPECT_NEAR(body->getPosition().y, settled, 1e-3f);
  EXPECT_LT(std::fabs(physicsNodeOf(body)->getVelocity().y), 0.01f);

  BodyArmor armor(body, floats);
  armor->setHitPoints(4.0f);
  run(10);
  float previous = body->getPosition().y;
  for (int i = 0; i < 30; ++i) {
    run(1);
    float now = body->getPosition().y;
    EXPECT_LT(now, previous) << i;
    previous = now;
  }
  EXPECT_LT(previous, settled - 0.05f);
}

}  // namespace
}  // namespace orka::tes2::world::test
