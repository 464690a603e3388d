#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/world/WorldFunctions.h"
#include "engine/world/physics/PhysicsNode.h"
#include "engine/world/physics/PhysicsSystem.h"
#include "engine/world/physics/PointPhysicsNode.h"
#include "engine/world/physics/StaticPhysicsNode.h"
#include "tests/engine/input/LogCapture.h"
#include "tests/engine/world/WorldTestSupport.h"

namespace orka::tes2::world::test {
namespace {

constexpr float c_dt = 1.0f / 30.0f;
constexpr float c_gravity = -14.73f;

// An owner object of the template class, with the node hung on it.
class NodeTest : public ::testing::Test {
 public:
  void SetUp() override {
    m_system = new PhysicsSystem();
    g_physicsSystem = m_system;
  }
  void TearDown() override {
    for (IObject* object : m_objects) object->release();
    for (FakeTemplate* t : m_templates) t->release();
    g_physicsSystem = nullptr;
    m_system->release();
  }
  IObject* owner(IPhysicsNode* node, ClassId templateClass = 38014, float geometryRadius = 0.0f) {
    auto* t = new FakeTemplate("body", templateClass);
    m_templates.push_back(t);
    IObject* object = t->createObject();
    m_objects.push_back(object);
    if (geometryRadius > 0.0f) {
      auto* geometry = new FakeGeometry(geometryRadius);
      object->setComponent(CIGeometry, geometry->base());
      geometry->release();
    }
    node->setOwner(object);
    object->setComponent(CIPhysicsNode, node);
    node->release();
    return object;
  }

  WorldEnvironment m_world;
  PhysicsSystem* m_system = nullptr;
  std::vector<IObject*> m_objects;
  std::vector<FakeTemplate*> m_templates;
};

TEST_F(NodeTest, FreeFallFeelsGravityOneTickLate) {
  auto* node = PhysicsNode::make<PhysicsNode>();
  IObject* body = owner(node);
  node->setDrag(0.0f);
  for (int i = 0; i < 30; ++i) node->update(c_dt);
  EXPECT_NEAR(node->getVelocity().y, -14.239f, 1e-3f);
  EXPECT_NEAR(body->getPosition().y, -7.1195f, 1e-3f);
  EXPECT_FALSE(node->isAtRest());  // gravity keeps waking it
}

TEST_F(NodeTest, StillNodeRestsAfterHundredTicksButNeverASoldier) {
  for (ClassId kind : {ClassId(38014), ClassId(38035)}) {
    auto* node = PhysicsNode::make<PhysicsNode>();
    owner(node, kind);
    node->setGravityModifier(0.0f);
    node->setVelocity({0.1f, 0.0f, 0.0f});
    for (int i = 0; i < 99; ++i) node->update(c_dt);
    EXPECT_FALSE(node->isAtRest()) << kind;
    node->update(c_dt);
    EXPECT_EQ(node->isAtRest(), kind != 38035) << kind;
    if (kind != 38035) {
      // At rest it keeps no motion; a force wakes it at the next test.
      EXPECT_EQ(node->getVelocity(), Vec3());
      node->setForce({0.0f, 2.0f, 0.0f});
      node->update(c_dt);
      EXPECT_EQ(node->getRestCounter(), c_restCount);
    }
  }
}

// The velocity one tick of drag takes off a box of the given water depth.
float dragLoss(NodeTest& test, float waterDepth) {
  auto* node = PhysicsNode::make<PhysicsNode>();
  test.owner(node, 38014, 1.0f);  // a 2 m cube
  node->setGravityModifier(0.0f);
  node->setDrag(0.01f);
  node->setWaterDepth(waterDepth);
  node->setVelocity({0.0f, 0.0f, 1.0f});
  node->update(c_dt);
  return 1.0f - node->getVelocity().z;
}

TEST_F(NodeTest, SubmergedBoxHas625TimesTheDryDrag) {
  float dry = dragLoss(*this, 0.0f);
  float wet = dragLoss(*this, 2.0f);
  ASSERT_GT(dry, 0.0f);
  // Quadratic drag area 2 x 2 x 0.785 at speed 1: drag 0.01 x 3.14.
  EXPECT_NEAR(dry, 0.01f * 3.14f * c_dt, 1e-6f);
  EXPECT_NEAR(wet / dry, 625.0f, 0.5f);
  EXPECT_NEAR(dragLoss(*this, 1.0f) / dry, 13.0f * 13.0f, 0.2f);  // half under: w = 13
}

TEST_F(NodeTest, DragKindsFollowTheShape) {
  auto* plain = PhysicsNode::make<PhysicsNode>();
  owner(plain);  // no geometry: no drag
  plain->setGravityModifier(0.0f);
  plain->setVelocity({0.0f, 0.0f, 2.0f});
  plain->update(c_dt);
  EXPECT_EQ(plain->getVelocity().z, 2.0f);

  auto* simple = PhysicsNode::make<PhysicsNode>();
  IObject* body = owner(simple, 38014, 1.0f);
  body->setFlags(OFSimpleShape, 0);
  simple->setGravityModifier(0.0f);
  simple->setVelocity({0.0f, 0.0f, 2.0f});
  m_system->setWind(0.0f, 0.0f, 1.0f);
  simple->update(c_dt);
  // Linear in the speed against the wind.
  EXPECT_NEAR(simple->getVelocity().z, 2.0f - 1.0f * 3.14f * 0.01f * 0.1f * c_dt, 1e-6f);
}

TEST_F(NodeTest, LimitsAndNonFiniteValues) {
  auto* node = PhysicsNode::make<PhysicsNode>();
  IObject* body = owner(node);
  node->setGravityModifier(0.0f);
  node->setDrag(0.0f);
  float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(node->setPosition({nan, 0.0f, 0.0f}));
  Mat4 broken;
  broken.m[5] = std::numeric_limits<float>::infinity();
  EXPECT_FALSE(node->setTransform(broken));
  EXPECT_EQ(body->getPosition(), Vec3());

  node->setForce({0.0f, 3000.0f, 0.0f});  // cut to 1000
  node->setFrictionForce({0.0f, 300.0f, 0.0f});  // above 250: dropped
  node->update(c_dt);
  EXPECT_NEAR(node->getVelocity().y, 1000.0f * c_dt, 1e-3f);
  node->setForce({nan, 1.0f, 0.0f});
  node->update(c_dt);
  EXPECT_NEAR(node->getVelocity().y, 1000.0f * c_dt, 1e-3f);
}

TEST_F(NodeTest, FrictionIsTheMeanAndOnlyForRoots) {
  auto* node = PhysicsNode::make<PhysicsNode>();
  owner(node);
  node->addFriction({0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f});
  node->addFriction({0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f});
  EXPECT_EQ(node->getFrictionForce(), Vec3(3.0f, 0.0f, 0.0f));

  // An attached node follows its parent: zero motion of its own, forces go up.
  auto* parentNode = PhysicsNode::make<PhysicsNode>();
  auto* childNode = PhysicsNode::make<PhysicsNode>();
  IObject* parent = owner(parentNode);
  IObject* child = owner(childNode);
  parent->addChild(child);
  childNode->setVelocity({1.0f, 0.0f, 0.0f});
  EXPECT_EQ(childNode->getVelocity(), Vec3());
  childNode->addImpulseAtOffset({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 2.0f});
  EXPECT_EQ(parentNode->getVelocity(), Vec3(0.0f, 0.0f, 2.0f));
  EXPECT_EQ(parentNode->getAngularVelocity(), Vec3(2.0f, 0.0f, 0.0f));
  tes2::test::LogCapture log;
  childNode->addFriction({}, {1.0f, 0.0f, 0.0f});
  EXPECT_EQ(log.texts(), std::vector<std::string>{"addFriction only works on rootParents."});
  parentNode->setRestCounter(7);
  childNode->update(c_dt);
  EXPECT_EQ(childNode->getRestCounter(), 7);
  EXPECT_EQ(childNode->getTopNode(), parentNode);
  parent->removeChild(child);
}

TEST_F(NodeTest, PointNodeFallsInQuarterSteps) {
  auto* node = new PointPhysicsNode();
  IObject* body = owner(node);
  node->update(c_dt);
  EXPECT_EQ(body->getPosition().y, 0.0f);
  node->update(c_dt);
  EXPECT_NEAR(body->getPosition().y, 0.625f * c_gravity * c_dt * c_dt, 1e-6f);
  EXPECT_NEAR(node->getVelocity().y, c_gravity * c_dt, 1e-5f);

  auto* coasting = new PointPhysicsNode();
  IObject* other = owner(coasting);
  coasting->setGravityModifier(0.0f);
  coasting->setVelocity({3.0f, 0.0f, 0.0f});
  coasting->update(c_dt);
  EXPECT_NEAR(other->getPosition().x, 3.0f * c_dt, 1e-6f);
}

TEST_F(NodeTest, PointNodeWithoutSizeOrMassStaysFinite) {
  auto* node = new PointPhysicsNode();
  IObject* body = owner(node);  // no geometry: radius 0
  ASSERT_EQ(body->getRadius(), 0.0f);
  node->setDrag(1.0f);
  node->setMass(0.0f);
  node->setWaterDepth(1.0f);
  node->setVelocity({1.0f, 0.0f, 0.0f});
  tes2::test::LogCapture log;
  for (int i = 0; i < 3; ++i) node->update(c_dt);
  Vec3 p = body->getPosition();
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  EXPECT_EQ(log.texts().size(), 3u);
  EXPECT_EQ(log.texts().front(), "Mass 0 when calculating drag.");
}

TEST_F(NodeTest, StaticNodeIsAnImmovableBody) {
  auto* node = new StaticPhysicsNode();
  IObject* body = owner(node);
  node->setVelocity({1.0f, 2.0f, 3.0f});
  node->setMass(5.0f);
  node->addImpulseAtOffset({}, {1.0f, 0.0f, 0.0f});
  node->update(c_dt);
  EXPECT_EQ(node->getVelocity(), Vec3());
  EXPECT_EQ(node->getMass(), 1e12f);
  EXPECT_FALSE(node->isMobile());
  EXPECT_FALSE(node->isAtRest());
  EXPECT_EQ(node->getRestCounter(), -1);
  EXPECT_EQ(node->getInertiaModifier(), Vec3(1.0f, 1.0f, 1.0f));
  EXPECT_EQ(body->getPosition(), Vec3());
}

}  // namespace
}  // namespace orka::tes2::world::test
