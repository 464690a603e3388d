#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/world/physics/OwnedNode.h"
#include "engine/world/physics/PhysicsNodeManager.h"
#include "engine/world/physics/PointResponsePhysics.h"
#include "engine/world/physics/ResponsePhysics.h"
#include "engine/world/physics/ResponsePhysicsManager.h"
#include "tests/engine/world/physics/SceneSupport.h"

namespace orka::tes2::world::test {
namespace {

constexpr ClassId c_soldier = 38035;

float lowestCorner(IObject* object, const Vec3& half) {
  float lowest = 1e9f;
  for (const Vec3& corner : BoxGeometry::corners(half))
    lowest = std::min(lowest, object->getTransform().transformPoint(corner).y);
  return lowest;
}

TEST(CollisionPassTest, DroppedBoxLandsOnItsProbesAndComesToRest) {
  PhysicsScene scene;
  const Vec3 half(0.5f, 0.5f, 0.5f);
  IObject* box = scene.box({0.0f, 2.0f, 0.0f}, half);
  IPhysicsNode* node = physicsNodeOf(box);
  bool landed = false;
  int ticks = 0;
  for (; ticks < 150 && !node->isAtRest(); ++ticks) {
    scene.tick();
    Vec3 contact;
    landed = landed || responseOf(box)->getGroundContact(contact);
    // Once it touched, every pass ends with the lowest probes on the ground.
    if (landed) {
      ASSERT_NEAR(lowestCorner(box, half), 0.0f, 0.001f) << "tick " << ticks;
    }
  }
  EXPECT_TRUE(landed);
  EXPECT_TRUE(node->isAtRest()) << "still moving after 5 s";
  EXPECT_NEAR(lowestCorner(box, half), 0.0f, 0.001f);
}

// Friction of one contact on flat ground, friction 1 (no material entries).
TEST(CollisionPassTest, StickingKeepsTheWantedChangeSlidingIsCut) {
  struct Case {
    bool sticking;
    float expected;
  };
  for (Case c : {Case{true, 0.6f}, Case{false, 14.73f / 30.0f}}) {
    PhysicsScene scene;
    IObject* box = scene.box({0.0f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.5f});
    auto* response = static_cast<ResponsePhysics*>(responseOf(box));
    response->setContactGrip(c.sticking ? 0x80 : 0);
    response->addContact({{0.0f, -0.5f, 0.0f}, {0.6f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 0.0f, 2, 4});
    IPhysicsNode* node = physicsNodeOf(box);
    response->applyFriction(node);
    EXPECT_NEAR(node->getFrictionForce().x, -30.0f * c.expected, 1e-3f) << c.sticking;
    EXPECT_EQ(response->getContactGrip() & 0x80, c.sticking ? 0x80 : 0) << c.sticking;
  }
}

// The ground grips toward the owner's move velocity: a standing owner that
// asks to walk is pushed along, one already walking at it is left alone.
TEST(CollisionPassTest, GripDrivesTowardTheMoveVelocity) {
  struct Case {
    float contactSpeed;
    float moveSpeed;
    float force;
  };
  for (Case c : {Case{0.0f, 0.5f, 15.0f}, Case{0.5f, 0.5f, 0.0f}, Case{0.6f, 0.0f, -18.0f}}) {
    PhysicsScene scene;
    IObject* box = scene.box({0.0f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.5f});
    auto* response = static_cast<ResponsePhysics*>(responseOf(box));
    response->setContactGrip(0x80);
    response->setMoveVelocity({c.moveSpeed, 0.0f, 0.0f});
    response->addContact({{0.0f, -0.5f, 0.0f}, {c.contactSpeed, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 0.0f, 2, 4});
    IPhysicsNode* node = physicsNodeOf(box);
    response->applyFriction(node);
    EXPECT_NEAR(node->getFrictionForce().x, c.force, 1e-3f) << c.contactSpeed << " " << c.moveSpeed;
  }
}

// A resting contact leaves the body's rest count running: a body held up by
// its springs meets the ground with no velocity, a box lying on it with the
// one tick of gravity it carries; real motion wakes it.
TEST(CollisionPassTest, OnlyAMovingContactWakesItsBody) {
  struct Case {
    Vec3 contactVelocity;
    bool wakes;
  };
  for (Case c : {Case{{0.0f, 0.0f, 0.0f}, false}, Case{{0.0f, -14.73f / 30.0f, 0.0f}, false},
                 Case{{0.01f, -0.002f, 0.0f}, false}, Case{{0.6f, 0.0f, 0.0f}, true}, Case{{0.0f, -1.5f, 0.0f}, true},
                 Case{{0.0f, 0.5f, 0.0f}, true}}) {
    PhysicsScene scene;
    IObject* box = scene.box({0.0f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.5f});
    IPhysicsNode* node = physicsNodeOf(box);
    node->setRestCounter(50);
    IResponsePhysics* response = responseOf(box);
    response->addContact({{0.0f, -0.5f, 0.0f}, c.contactVelocity, {0.0f, 1.0f, 0.0f}, 0.0f, 2, 4});
    response->applyFriction(node);
    EXPECT_EQ(node->getRestCounter(), c.wakes ? 100 : 50)
        << c.contactVelocity.x << " " << c.contactVelocity.y << " " << c.contactVelocity.z;
  }
}

TEST(CollisionPassTest, WaterDepthOfTheLowestProbe) {
  PhysicsScene scene;
  scene.ground()->setWaterLevel(1.0f);
  IObject* box = scene.box({0.0f, 1.2f, 0.0f}, {0.5f, 0.5f, 0.5f});
  responseOf(box)->collideWithTerrain(c_tick);
  EXPECT_NEAR(physicsNodeOf(box)->getWaterDepth(), 0.3f, 1e-5f);
}

class BulletTest : public ::testing::Test {
 protected:
  // A bullet that has flown this tick from z = 5 to z = 15 at 300 m/s.
  IObject* fire() { return m_scene.pointBody({0.0f, 1.0f, 15.0f}, {0.0f, 0.0f, 300.0f}); }
  std::vector<HandledContact> hitsOf(IObject* bullet) {
    std::vector<HandledContact> hits;
    for (const HandledContact& h : handledContacts())
      if (h.self == bullet) hits.push_back(h);
    return hits;
  }
  void TearDown() override { g_projectileShooterObject = nullptr; }

  PhysicsScene m_scene;
};

TEST_F(BulletTest, HitsTheNearFaceOnceInTheTickItCrosses) {
  IObject* target = m_scene.box({0.0f, 1.0f, 10.0f}, {0.1f, 0.1f, 0.1f});
  IObject* bullet = fire();
  m_scene.responses().tick(c_tick);
  auto hits = hitsOf(bullet);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].other, target);
  EXPECT_NEAR(hits[0].contact.relativePosition.z, 9.9f - 15.0f, 1e-4f);
  EXPECT_EQ(hits[0].contact.normal, Vec3(0.0f, 0.0f, -1.0f));
  EXPECT_EQ(hits[0].contact.otherMaterial, 5);
}

TEST_F(BulletTest, PassesMaterialNinetyAndHitsTheSurfaceBehind) {
  m_scene.box({0.0f, 1.0f, 8.0f}, {0.1f, 0.1f, 0.1f}, 38014, 1.0f, 90);
  IObject* behind = m_scene.box({0.0f, 1.0f, 10.0f}, {0.1f, 0.1f, 0.1f});
  IObject* bullet = fire();
  m_scene.responses().tick(c_tick);
  auto hits = hitsOf(bullet);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].other, behind);
  EXPECT_NEAR(hits[0].contact.relativePosition.z, 9.9f - 15.0f, 1e-4f);
}

IObject* s_shooter = nullptr;

TEST_F(BulletTest, NeverHitsItsShootersSoldier) {
  IObject* soldier = m_scene.box({0.0f, 1.0f, 10.0f}, {0.1f, 0.1f, 0.1f}, c_soldier);
  IObject* bullet = fire();
  s_shooter = soldier;
  g_projectileShooterObject = [](IObject*) { return s_shooter; };
  m_scene.responses().tick(c_tick);
  EXPECT_TRUE(hitsOf(bullet).empty());

  // Another shooter's bullet hits the same soldier.
  s_shooter = nullptr;
  physicsNodeOf(bullet)->setVelocity({0.0f, 0.0f, 300.0f});
  m_scene.responses().tick(c_tick);
  ASSERT_EQ(hitsOf(bullet).size(), 1u);
  EXPECT_EQ(hitsOf(bullet)[0].other, soldier);
}

// A soldier whose node is held (the AI places him at its lower levels of
// detail) still stands in the bullets' way.
TEST_F(BulletTest, HitsASoldierWhoseNodeIsHeld) {
  IObject* soldier = m_scene.box({0.0f, 1.0f, 10.0f}, {0.1f, 0.1f, 0.1f}, c_soldier);
  physicsNodeOf(soldier)->setHeld(true);
  IObject* bullet = fire();
  m_scene.responses().tick(c_tick);
  ASSERT_EQ(hitsOf(bullet).size(), 1u);
  EXPECT_EQ(hitsOf(bullet)[0].other, soldier);
}

// A point at rest (a mine on the ground) is hit by a body moving onto it:
// its own line has no length to find the body along.
TEST_F(BulletTest, AStillPointIsHitByABodyMovingOntoIt) {
  IObject* body = m_scene.box({0.0f, 1.0f, -0.05f}, {0.1f, 0.1f, 0.1f});
  physicsNodeOf(body)->setVelocity({0.0f, 0.0f, 3.0f});
  IObject* mine = m_scene.pointBody({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
  m_scene.responses().tick(c_tick);
  auto hits = hitsOf(mine);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].other, body);
  EXPECT_EQ(hits[0].contact.otherMaterial, 5);
}

// A moving body over a point at rest (a leg over a mine) meets it though it
// does not move onto it within the tick: within the plate round the point and
// the height of a shin, and only a body that can move.
TEST(CollisionPassTest, AStillPointIsMetByAMovingBodyStandingOverIt) {
  struct Case {
    Vec3 offset;  // of the body's centre from the point
    bool isStatic;
    bool met;
    float half = 0.1f;  // of the body's box
    float speed = 3.0f;
  };
  const Case cases[] = {
      {{0.0f, 0.3f, 0.0f}, false, true},     // straight above, the body's bottom at 0.2
      {{0.0f, 0.3f, 0.2f}, false, true},     // just off the point, over the plate's edge
      {{0.2f, 0.3f, 0.0f}, false, true},
      {{0.0f, 0.3f, 0.4f}, false, false},    // beside the plate
      {{0.0f, 0.75f, 0.0f}, false, false},   // above a shin's height
      {{0.0f, 0.3f, 0.0f}, true, false},     // a static body (a wall it was laid by)
      {{0.0f, -0.1f, 0.0f}, false, false},   // the body it lies on
      {{0.0f, 0.7f, 0.0f}, false, true, 0.5f},  // a hull whose floor is low over it and reaches past the columns
      {{0.0f, 0.7f, 0.0f}, false, false, 0.5f, 0.0f},  // the same hull standing still
  };
  for (const Case& c : cases) {
    PhysicsScene scene;
    const Vec3 at(0.0f, 1.0f, 0.0f);
    const Vec3 half(c.half, c.half, c.half);
    IObject* body = c.isStatic ? scene.staticBox(at + c.offset, half) : scene.box(at + c.offset, half);
    // Moving across, not onto it: the line of the tick's motion misses it.
    if (!c.isStatic) physicsNodeOf(body)->setVelocity({c.speed, 0.0f, 0.0f});
    IObject* mine = scene.pointBody(at, {0.0f, 0.0f, 0.0f});
    scene.responses().tick(c_tick);
    std::vector<HandledContact> hits;
    for (const HandledContact& h : handledContacts())
      if (h.self == mine) hits.push_back(h);
    EXPECT_EQ(hits.size(), c.met ? 1u : 0u) << c.offset.x << " " << c.offset.y << " " << c.offset.z;
    if (!hits.empty()) {
      EXPECT_EQ(hits[0].other, body);
    }
  }
}

// A point at rest was not aimed: a soldier meets it where he stands, not
// where its owner saw him.
TEST_F(BulletTest, AStillPointMeetsASoldierWhereHeStands) {
  IObject* soldier = m_scene.box({0.0f, 1.3f, 0.0f}, {0.1f, 0.1f, 0.1f}, c_soldier);
  physicsNodeOf(soldier)->setVelocity({3.0f, 0.0f, 0.0f});
  IObject* mine = m_scene.pointBody({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
  g_soldierPositionForShooter = [](IObject*, IObject*, Vec3& out) {
    out = Vec3(50.0f, 1.3f, 0.0f);
    return true;
  };
  m_scene.responses().tick(c_tick);
  g_soldierPositionForShooter = nullptr;
  ASSERT_EQ(hitsOf(mine).size(), 1u);
  EXPECT_EQ(hitsOf(mine)[0].other, soldier);
}

TEST_F(BulletTest, WaterCrossingIsRecordedWithMaterialOne) {
  m_scene.ground()->setWaterLevel(0.5f);
  IObject* bullet = m_scene.pointBody({0.0f, 0.0f, 0.0f}, {0.0f, -30.0f, 0.0f});
  m_scene.responses().tick(c_tick);
  auto hits = hitsOf(bullet);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].contact.otherMaterial, 1);
  EXPECT_NEAR(hits[0].contact.relativePosition.y, 0.5f, 1e-5f);
}

// Records who responds to whom, and with which weight.
struct Response {
  IObject* self;
  IObject* other;
  float weight;
};
std::vector<Response> s_responses;

class SpyResponse final : public ResponsePhysics {
 public:
  void respond(IObject* self, IObject* other, float, float weight) override {
    s_responses.push_back({self, other, weight});
  }
};

TEST(CollisionPassTest, WhoRespondsByRadiusAndKind) {
  struct Case {
    float radiusA;
    float radiusB;
    ClassId kindA;
    ClassId kindB;
    std::vector<float> weights;
    bool firstIsA;  // the first response is A's
  };
  const Case cases[] = {
      {2.0f, 10.0f, 38014, 38014, {1.0f}, true},         // the much smaller body alone
      {4.0f, 10.0f, 38014, 38014, {0.5f, 0.5f}, true},   // comparable bodies share
      {0.4f, 0.4f, 38014, 38014, {}, true},              // tiny pairs never collide
      {10.0f, 1.0f, 38014, c_soldier, {1.0f}, false},    // a soldier takes it alone
      {1.0f, 10.0f, c_soldier, 38014, {1.0f}, true},
  };
  for (const Case& c : cases) {
    PhysicsScene scene;
    s_responses.clear();
    IObject* a = scene.box({0.0f, 20.0f, 0.0f}, {0.1f, 0.1f, 0.1f}, c.kindA);
    IObject* b = scene.box({0.5f, 20.0f, 0.0f}, {0.1f, 0.1f, 0.1f}, c.kindB);
    for (auto [object, radius] : {std::pair{a, c.radiusA}, std::pair{b, c.radiusB}}) {
      scene.responses().removeResponse(object);
      auto* spy = new SpyResponse();
      spy->setOwner(object);
      object->setComponent(CIResponse, spy);
      spy->release();
      PhysicsScene::attach(object, BoxGeometry::cube(radius));
      scene.responses().addResponse(object);
    }
    g_objectManager->updateGrid();
    scene.responses().tick(c_tick);
    std::vector<float> weights;
    for (const Response& r : s_responses) weights.push_back(r.weight);
    EXPECT_EQ(weights, c.weights) << c.radiusA << " and " << c.radiusB;
    if (!s_responses.empty()) {
      EXPECT_EQ(s_responses[0].self, c.firstIsA ? a : b) << c.radiusA << " and " << c.radiusB;
    }
  }
}

TEST(CollisionPassTest, RestingBodiesSkipTheGroundUntilWoken) {
  PhysicsScene scene;
  IObject* box = scene.box({0.0f, 0.3f, 0.0f}, {0.5f, 0.5f, 0.5f});
  physicsNodeOf(box)->sleep();
  scene.responses().tick(c_tick);
  Vec3 contact;
  EXPECT_FALSE(responseOf(box)->getGroundContact(contact));  // not tested while at rest
  EXPECT_NEAR(box->getPosition().y, 0.3f, 1e-6f);
  physicsNodeOf(box)->wake();
  scene.responses().tick(c_tick);
  EXPECT_TRUE(responseOf(box)->getGroundContact(contact));
  EXPECT_NEAR(box->getPosition().y, 0.5f, 1e-5f);
}

}  // namespace
}  // namespace orka::tes2::world::test
