// The spring and engine networkables: the spring's narrow position coding and
// its driver-only state, the engine's gear and value ranges, the applied read
// and the per-frame re-application.
#include <gtest/gtest.h>

#include "KindFixture.h"
#include "ReplicationPair.h"
#include "engine/net/EngineNetworkable.h"
#include "engine/net/NetworkableInfo.h"
#include "engine/net/NetworkableModule.h"
#include "engine/net/SpringNetworkable.h"
#include "engine/world/physics/Engine.h"
#include "engine/world/physics/EnginePhysicsNode.h"
#include "engine/world/physics/EngineTemplate.h"
#include "engine/world/physics/OwnedNode.h"
#include "engine/world/physics/PhysicsNode.h"
#include "engine/world/physics/Spring.h"
#include "engine/world/physics/SpringPhysicsNode.h"

namespace orka::tes2::net::test {
namespace {

class VehiclePartTest : public KindTest {
 protected:
  // A vehicle body with a physics node, for parts to hang under.
  world::IObject* vehicle() {
    auto* o = new TestObject();
    auto* node = world::PhysicsNode::make<world::PhysicsNode>();
    node->setOwner(o);
    o->setComponent(world::CIPhysicsNode, node);
    node->release();
    return keep(o);
  }
  world::IObject* spring(const Vec3& at) {
    world::IObject* o = fromTemplate(new world::SpringTemplate(), vehicle());
    o->setRelativePosition(at);
    return o;
  }
  world::IObject* engine(int32_t gears) {
    auto* t = new world::EngineTemplate();
    t->numberOfGears = gears;
    t->maxRotation = Vec3(1.0f, 0.0f, 1.0f);
    t->maxSpeed = Vec3();
    return fromTemplate(t, vehicle());
  }
};

world::SpringPhysicsNode* springNode(world::IObject* o) {
  return dynamic_cast<world::SpringPhysicsNode*>(world::physicsNodeOf(o));
}
world::EnginePhysicsNode* engineNode(world::IObject* o) {
  return dynamic_cast<world::EnginePhysicsNode*>(world::physicsNodeOf(o));
}

TEST_F(VehiclePartTest, SpringGoldenBits) {
  world::IObject* server = spring({0.1f, -0.2f, 0.05f});
  auto* n = networkable<SpringNetworkable>(server);
  // The ghost update of a spring that did not move is the empty mask alone.
  Update ordinary = captureAndWrite(*n);
  ASSERT_TRUE(ordinary.written);
  EXPECT_EQ(ordinary.bits, 1u);
  EXPECT_EQ(bitAt(ordinary, 0), 0u);

  Update u = captureAndWrite(*n, SpringNetworkable::BPosition);
  ASSERT_TRUE(u.written);
  ASSERT_EQ(u.bits, 53u);
  struct Field {
    uint32_t first, count, value;
  };
  const Field fields[] = {
      {0, 1, 1},                                 // mask
      {1, 2, 3},                                 // position level
      {3, 1, 0},   {4, 7, 50},                   // x
      {11, 1, 1},  {12, 7, 100},                 // y
      {19, 1, 0},  {20, 7, 25},                  // z
      {27, 2, 3},                                // displacement level
      {29, 8, 0},  {37, 8, 0},  {45, 8, 0},      // three zero components
  };
  for (const Field& f : fields) EXPECT_EQ(bitsAt(u, f.first, f.count), f.value) << "bit " << f.first;
}

TEST_F(VehiclePartTest, SpringResetReadAppliesOnlyWithTheFix) {
  world::IObject* server = spring({0.1f, -0.2f, 0.05f});
  springNode(server)->displacement = Vec3(0.0f, 0.02f, 0.0f);
  auto* n = networkable<SpringNetworkable>(server);
  Update u = captureAndWrite(*n, SpringNetworkable::BPosition);
  ASSERT_TRUE(u.written);

  for (bool fix : {true, false}) {
    SCOPED_TRACE(fix);
    g_enableSpringFix = fix;
    world::IObject* client = spring({0.0f, 0.0f, 0.0f});
    auto* c = networkable<SpringNetworkable>(client);
    deliver(u, *c);
    EXPECT_NEAR(c->newest().position.x, 0.1f, 0.002f);
    EXPECT_NEAR(c->newest().displacement.y, 0.02f, 0.002f);
    EXPECT_NEAR(client->getRelativePosition().x, fix ? 0.1f : 0.0f, 0.002f);
    EXPECT_NEAR(springNode(client)->displacement.y, fix ? 0.02f : 0.0f, 0.002f);
  }
  g_enableSpringFix = true;
}

TEST_F(VehiclePartTest, EngineGearWidthFollowsTheTemplate) {
  struct Case {
    int32_t gears, gear;
    bool written;
    uint32_t gearBits;
  };
  const Case cases[] = {{4, 4, true, 3}, {4, 5, false, 0}, {1, 1, true, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gears * 10 + c.gear);
    world::IObject* e = engine(c.gears);
    auto* n = networkable<EngineNetworkable>(e);
    settle(*n);
    engineNode(e)->gear = c.gear;
    Update u = captureAndWrite(*n, EngineNetworkable::BGear);
    EXPECT_EQ(u.written, c.written);
    if (!c.written) {
      EXPECT_EQ(n->writeCount(), 0u);
      continue;
    }
    EXPECT_EQ(u.bits, 10u + c.gearBits + 32u);
    EXPECT_EQ(bitsAt(u, 10, c.gearBits), uint32_t(c.gear));
  }
}

TEST_F(VehiclePartTest, EngineOutputRange) {
  struct Case {
    float output;
    bool written;
  };
  for (const Case& c : {Case{1.25f, true}, Case{-1.25f, true}, Case{1.3f, false}}) {
    SCOPED_TRACE(c.output);
    world::IObject* e = engine(4);
    auto* n = networkable<EngineNetworkable>(e);
    settle(*n);
    engineNode(e)->engineSpeed = c.output;
    Update u = captureAndWrite(*n, EngineNetworkable::BOutput);
    ASSERT_EQ(u.written, c.written);
    if (!c.written) continue;
    EXPECT_EQ(bitsAt(u, 10, 12), c.output > 0 ? 4095u : 0u);
    world::IObject* client = engine(4);
    auto* r = networkable<EngineNetworkable>(client);
    deliver(u, *r);
    EXPECT_FLOAT_EQ(engineNode(client)->engineSpeed, c.output);
  }
}

TEST_F(VehiclePartTest, EngineStateIsAppliedAndReappliedEachFrame) {
  world::IObject* server = engine(4);
  auto* s = networkable<EngineNetworkable>(server);
  settle(*s);
  auto* se = dynamic_cast<world::EngineImpl*>(server);
  se->engineOn = true;
  se->rotation = Vec3(-0.5f, 0.0f, 0.75f);
  engineNode(server)->gear = 3;
  engineNode(server)->reversing = true;
  engineNode(server)->steering = -0.5f;
  engineNode(server)->previousLoad = 0.25f;
  Update u = captureAndWrite(*s);
  ASSERT_TRUE(u.written);
  EXPECT_EQ(bitsAt(u, 0, 10), 0x33Du);  // all but disabled and Z2
  EXPECT_EQ(bitsAt(u, u.bits - 32, 32), 0u);  // the count of earlier writes
  EXPECT_EQ(s->writeCount(), 1u);

  world::IObject* client = engine(4);
  auto* c = networkable<EngineNetworkable>(client);
  deliver(u, *c);
  auto* ce = dynamic_cast<world::EngineImpl*>(client);
  EXPECT_TRUE(ce->engineOn);
  EXPECT_EQ(engineNode(client)->gear, 3);
  EXPECT_TRUE(engineNode(client)->reversing);
  EXPECT_NEAR(ce->rotation.x, -0.5f, 1e-4f);
  EXPECT_NEAR(ce->rotation.z, 0.75f, 1e-4f);
  EXPECT_NEAR(engineNode(client)->steering, -0.5f, 1e-3f);
  EXPECT_NEAR(engineNode(client)->previousLoad, 0.25f, 1e-3f);

  // The local simulation drifts; the update puts the received state back, but value C.
  ce->engineOn = false;
  engineNode(client)->gear = 1;
  engineNode(client)->steering = 0.0f;
  engineNode(client)->previousLoad = 0.0f;
  c->predictor()->predict(0.0f);
  EXPECT_TRUE(ce->engineOn);
  EXPECT_EQ(engineNode(client)->gear, 3);
  EXPECT_NEAR(engineNode(client)->steering, -0.5f, 1e-3f);
  EXPECT_EQ(engineNode(client)->previousLoad, 0.0f);
}

TEST_F(VehiclePartTest, EngineWithoutNodeIsReportedAndTruncatedReadAppliesNothing) {
  world::IObject* plain = keep(new TestObject());
  auto* n = networkable<EngineNetworkable>(plain);
  uint32_t mask = 0;
  n->capture(mask);
  EXPECT_TRUE(logged("An engine must hava a physics Engine"));

  world::IObject* server = engine(4);
  auto* s = networkable<EngineNetworkable>(server);
  engineNode(server)->gear = 2;
  Update u = captureAndWrite(*s, EngineNetworkable::BGear);
  u.bytes.resize(2);  // the write count is cut off
  world::IObject* client = engine(4);
  auto* c = networkable<EngineNetworkable>(client);
  deliver(u, *c);
  EXPECT_TRUE(logged("error reading data"));
  EXPECT_EQ(engineNode(client)->gear, 1);
  // Neither does the client update: the failed first read left nothing to re-apply.
  c->predictor()->predict(0.0f);
  EXPECT_EQ(engineNode(client)->gear, 1);
  EXPECT_FALSE(c->hasRead());

  // After a good read, a cut-off one keeps the good state for the update.
  engineNode(server)->gear = 3;
  Update good = captureAndWrite(*s, EngineNetworkable::BGear);
  deliver(good, *c);
  engineNode(server)->gear = 4;
  Update cut = captureAndWrite(*s, EngineNetworkable::BGear);
  cut.bytes.resize(2);
  deliver(cut, *c, 33.0f);
  engineNode(client)->gear = 1;
  c->predictor()->predict(40.0f);
  EXPECT_EQ(engineNode(client)->gear, 3);
}

TEST_F(VehiclePartTest, EngineBaselineRoom) {
  auto* n = networkable<EngineNetworkable>(engine(1));
  BaselineBuffer b;
  b.cursor = 496;
  EXPECT_TRUE(n->saveBaseline(b));
  EXPECT_EQ(b.cursor, 512);
  b.cursor = 497;
  EXPECT_FALSE(n->saveBaseline(b));
}

}  // namespace
}  // namespace orka::tes2::net::test
