// The simple-object networkable: capture, the wire layout against and
// without a reference or baseline, the client's ring and its prediction modes.
#include <gtest/gtest.h>

#include <cmath>

#include "ReplicationFixture.h"
#include "engine/core/MathConst.h"
#include "engine/net/BitStream.h"
#include "engine/net/NetworkableInfo.h"
#include "engine/net/SimpleObjectNetworkable.h"
#include "engine/world/physics/Armor.h"
#include "engine/world/physics/PhysicsNode.h"

namespace orka::tes2::net::test {
namespace {

using Snapshot = SimpleObjectNetworkable::Snapshot;

Quat aboutZ(float degrees) {
  float half = degrees * 0.5f * c_degToRad;
  return {0.0f, 0.0f, std::sin(half), std::cos(half)};
}

Mat4 placement(const Quat& q, const Vec3& p) {
  Mat4 m = q.toMatrix();
  m.setRow(3, p, 1.0f);
  return m;
}

class SimpleNetworkableTest : public ReplicationTest {
 protected:
  void SetUp() override {
    ReplicationTest::SetUp();
    ASSERT_TRUE(world::createArmorPool());
  }
  void TearDown() override {
    for (Networkable* n : m_networkables) n->release();
    for (world::IObject* o : m_objects) o->release();
    for (NetworkableInfo* i : m_infos) i->release();
    world::releaseArmorPool();
    ReplicationTest::TearDown();
  }

  // An object with a mobile node and, when maxHitPoints > 0, an armor.
  world::IObject* object(float maxHitPoints = 0.0f) {
    auto* o = new TestObject();
    m_objects.push_back(o);
    auto* node = world::PhysicsNode::make<world::PhysicsNode>();
    node->setOwner(o);
    o->setComponent(world::CIPhysicsNode, node);
    node->release();
    if (maxHitPoints > 0.0f) {
      world::Armor* armor = world::Armor::create(nullptr);
      armor->setOwner(o);
      armor->setMaxHitPoints(maxHitPoints);
      armor->setHitPoints(maxHitPoints);
      o->setComponent(world::CIArmor, armor);
      armor->release();
    }
    return o;
  }
  SimpleObjectNetworkable* networkable(world::IObject* o, PredictionMode mode = PMLinear) {
    auto* n = static_cast<SimpleObjectNetworkable*>(createNetworkable<SimpleObjectNetworkable>(CINetworkable, nullptr));
    m_networkables.push_back(n);
    EXPECT_TRUE(n->attach(o));
    auto* info = new NetworkableInfo("test");
    info->setPredictionMode(mode);
    m_infos.push_back(info);
    n->setInfo(info);
    return n;
  }
  world::IPhysicsNode* nodeOf(world::IObject* o) {
    return static_cast<world::IPhysicsNode*>(o->getComponent(world::CIPhysicsNode, world::IID_IPhysicsNode));
  }
  world::IArmor* armorOf(world::IObject* o) {
    return static_cast<world::IArmor*>(o->getComponent(world::CIArmor, world::IID_IArmor));
  }

  // The server's state at a time, read into the client: position and rotation only.
  void feed(SimpleObjectNetworkable* client, float timeMs, const Vec3& position, const Quat& rotation = Quat()) {
    if (!m_server) {
      m_serverObject = object();
      m_server = networkable(m_serverObject);
    }
    m_serverObject->setTransform(placement(rotation, position));
    uint32_t mask = 0;
    m_server->capture(mask);
    BitStream stream(256);
    ASSERT_TRUE(m_server->write(stream, nullptr, 0x3, 2));
    stream.setMode(BitStream::ReadMode);
    client->read(stream, timeMs, false, nullptr);
  }

  std::vector<world::IObject*> m_objects;
  std::vector<Networkable*> m_networkables;
  std::vector<NetworkableInfo*> m_infos;
  world::IObject* m_serverObject = nullptr;
  SimpleObjectNetworkable* m_server = nullptr;
};

// An armoured mobile object: the ordinary update's exact size, the position
// against the packet's reference, the hit points' width and the baseline room.
TEST_F(SimpleNetworkableTest, WireSizes) {
  struct Case {
    float maxHitPoints;
    bool reference;
    uint32_t bits;
  } cases[] = {
      {100.0f, false, 11 + 98 + 97 + 1 + 7 + 2},  // 216
      {100.0f, true, 11 + 38 + 97 + 1 + 7 + 2},
      {128.0f, false, 11 + 98 + 97 + 1 + 8 + 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    world::IObject* serverObject = object(c.maxHitPoints);
    const Vec3 position(120.0f, 7.5f, -40.25f);
    serverObject->setTransform(placement(aboutZ(30.0f), position));
    serverObject->setTeamByte(2);
    armorOf(serverObject)->setHitPoints(63.2f);
    SimpleObjectNetworkable* server = networkable(serverObject);
    uint32_t mask = 0;
    server->capture(mask);
    EXPECT_EQ(mask, 0x400u) << "only the team changed since attach";
    BitStream stream(256);
    if (c.reference) stream.setReference(position + Vec3(1.0f, 0.0f, 0.0f));
    ASSERT_TRUE(server->write(stream, nullptr, 0x493, 2));
    EXPECT_EQ(stream.writePosition(), c.bits);

    world::IObject* clientObject = object(c.maxHitPoints);
    SimpleObjectNetworkable* client = networkable(clientObject);
    client->setHoldLocalState(false);
    stream.setMode(BitStream::ReadMode);
    client->read(stream, 1000.0f, false, nullptr);
    EXPECT_EQ(stream.readPosition(), c.bits);
    const Snapshot& got = client->newest();
    EXPECT_NEAR(got.position.x, position.x, 0.001f);
    EXPECT_NEAR(got.position.z, position.z, 0.001f);
    EXPECT_NEAR(got.rotation.z, aboutZ(30.0f).z, 1e-6f);
    EXPECT_EQ(got.hitPoints, 64);
    EXPECT_EQ(got.time, 1000.0f);
    // The first read places the object and applies hit points and team.
    EXPECT_NEAR(clientObject->getTransform().row(3).y, position.y, 0.001f);
    EXPECT_FLOAT_EQ(armorOf(clientObject)->getHitPoints(), 64.0f);
    EXPECT_EQ(clientObject->getTeamByte(), 2);
  }
}

TEST_F(SimpleNetworkableTest, HitPointsAboveTheMaximumFailTheWrite) {
  world::IObject* o = object(100.0f);
  SimpleObjectNetworkable* n = networkable(o);
  armorOf(o)->setMaxHitPoints(200.0f);
  armorOf(o)->setHitPoints(150.0f);
  uint32_t mask = 0;
  n->capture(mask);
  armorOf(o)->setMaxHitPoints(100.0f);
  BitStream stream(256);
  EXPECT_FALSE(n->write(stream, nullptr, 0x10, 2));
  EXPECT_FALSE(stream.hasError()) << "the error is cleared";
}

TEST_F(SimpleNetworkableTest, SaveBaselineNeedsRoomForTheWholeRecord) {
  SimpleObjectNetworkable* n = networkable(object());
  BaselineBuffer buffer;
  buffer.cursor = 412;
  EXPECT_TRUE(n->saveBaseline(buffer));
  EXPECT_EQ(buffer.cursor, 512);
  buffer.cursor = 413;
  EXPECT_FALSE(n->saveBaseline(buffer));
  EXPECT_EQ(buffer.cursor, 413);
}

// The control-object state against a saved baseline reads back the same on
// a client that holds the same baseline, and costs less than without one.
TEST_F(SimpleNetworkableTest, ControlStateAgainstABaseline) {
  world::IObject* serverObject = object(100.0f);
  SimpleObjectNetworkable* server = networkable(serverObject);
  world::IPhysicsNode* node = nodeOf(serverObject);
  node->setVelocity({3.0f, 0.0f, -1.0f});
  node->setAngularVelocity({0.0f, 0.5f, 0.0f});
  serverObject->setTransform(placement(aboutZ(10.0f), {50.0f, 2.0f, 50.0f}));
  uint32_t mask = 0;
  server->capture(mask);
  BaselineBuffer serverBaseline;
  ASSERT_TRUE(server->saveBaseline(serverBaseline));
  BaselineBuffer clientBaseline = serverBaseline;

  node->setVelocity({3.5f, 0.0f, -1.0f});
  serverObject->setTransform(placement(aboutZ(12.0f), {50.5f, 2.0f, 50.0f}));
  server->capture(mask);
  BitStream plain(512), against(512);
  ASSERT_TRUE(server->write(plain, nullptr, ~0u, 3));
  serverBaseline.cursor = 0;
  ASSERT_TRUE(server->write(against, &serverBaseline, ~0u, 3));
  EXPECT_EQ(serverBaseline.cursor, 100);
  EXPECT_LT(against.writePosition(), plain.writePosition());

  world::IObject* clientObject = object(100.0f);
  SimpleObjectNetworkable* client = networkable(clientObject);
  clientBaseline.cursor = 0;
  against.setMode(BitStream::ReadMode);
  client->read(against, 10.0f, true, &clientBaseline);
  EXPECT_EQ(against.readPosition(), against.writePosition());
  EXPECT_EQ(clientBaseline.cursor, 100);
  EXPECT_NEAR(client->newest().position.x, 50.5f, 0.001f);
  EXPECT_NEAR(client->newest().velocity.x, 3.5f, 0.002f);
  EXPECT_NEAR(nodeOf(clientObject)->getVelocity().x, 3.5f, 0.002f) << "a reset read applies the motion";
}

TEST_F(SimpleNetworkableTest, TruncatedUpdateIsLoggedAndNotApplied) {
  world::IObject* serverObject = object();
  serverObject->setTransform(placement(Quat(), {9.0f, 9.0f, 9.0f}));
  SimpleObjectNetworkable* server = networkable(serverObject);
  BitStream full(256);
  ASSERT_TRUE(server->write(full, nullptr, 0x3, 2));
  BitStream cut(256);
  ASSERT_TRUE(cut.loadForReading(full.data(), 8));
  world::IObject* clientObject = object();
  SimpleObjectNetworkable* client = networkable(clientObject);
  client->read(cut, 5.0f, false, nullptr);
  EXPECT_TRUE(logged("error reading data"));
  EXPECT_FALSE(cut.hasError());
  EXPECT_EQ(clientObject->getTransform().row(3).x, 0.0f);
}

TEST_F(SimpleNetworkableTest, CaptureFollowsTheObject) {
  world::IObject* o = object();
  SimpleObjectNetworkable* n = networkable(o);
  EXPECT_EQ(n->isPooled(), sizeof(SimpleObjectNetworkable) <= c_networkableBlockSize);
  const Quat q(0.2f, -0.4f, 0.1f, 0.8888194f);
  o->setTransform(placement(q, {1.0f, 2.0f, 3.0f}));
  uint32_t mask = 0;
  n->capture(mask);
  EXPECT_EQ(n->newestIndex(), 1);
  EXPECT_EQ(mask, 0x3u);
  // The transform set back converts to the very same quaternion.
  Quat again;
  again.fromMatrix(o->getTransform());
  const Snapshot& s = n->newest();
  EXPECT_EQ(again.x, s.rotation.x);
  EXPECT_EQ(again.y, s.rotation.y);
  EXPECT_EQ(again.z, s.rotation.z);
  EXPECT_EQ(again.w, s.rotation.w);
  mask = 0;
  n->capture(mask);
  EXPECT_EQ(mask, 0u) << "nothing changed";
  o->setFlags(world::OFDisabled, 0);
  o->setTransform(placement(Quat(), {7.0f, 7.0f, 7.0f}));
  n->capture(mask);
  EXPECT_EQ(mask, 0u);
  EXPECT_EQ(n->newestIndex(), 2) << "a disabled object's ring does not move";
}

TEST_F(SimpleNetworkableTest, ClientRing) {
  SimpleObjectNetworkable* client = networkable(object());
  for (int i = 0; i < 17; ++i) feed(client, float(10 * i), {float(i), 0.0f, 0.0f});
  EXPECT_EQ(client->snapshotCount(), 16);
  EXPECT_EQ(client->oldestIndex(), 1);
  EXPECT_EQ(client->newestIndex(), 0);
  EXPECT_EQ(client->newest().time, 160.0f);

  // A mask of 0 still appends a copy with the new time.
  BitStream empty(16);
  empty.writeUInt(0, 11);
  empty.setMode(BitStream::ReadMode);
  client->read(empty, 170.0f, false, nullptr);
  EXPECT_EQ(client->newest().time, 170.0f);
  EXPECT_EQ(client->newest().position.x, 16.0f);
  EXPECT_EQ(client->oldestIndex(), 2);

  feed(client, 180.0f, {1.0f, 0.0f, 0.0f});
  BitStream again(256);
  m_server->write(again, nullptr, 0x3, 2);
  again.setMode(BitStream::ReadMode);
  client->read(again, 190.0f, true, nullptr);
  EXPECT_EQ(client->snapshotCount(), 1);
  EXPECT_EQ(client->newestIndex(), 0);
  EXPECT_EQ(client->predictionState(), -1);

  SimpleObjectNetworkable* physics = networkable(object(), PMUsePhysics);
  for (int i = 0; i < 3; ++i) feed(physics, float(i), {float(i), 0.0f, 0.0f});
  EXPECT_EQ(physics->snapshotCount(), 1);
}

// Snapshots 100 ms apart; the interpolation delay is 100 ms and the
// extrapolation limit 1200 ms.
TEST_F(SimpleNetworkableTest, LinearPrediction) {
  struct Case {
    const char* name;
    std::vector<std::pair<float, float>> snapshots;  // time, x
    float now;
    float x;
    int32_t state;
  } cases[] = {
      {"mid-gap", {{0.0f, 0.0f}, {100.0f, 10.0f}}, 150.0f, 5.0f, 2},
      {"gap of 600 ms", {{0.0f, 0.0f}, {600.0f, 10.0f}}, 400.0f, 10.0f, 0},
      {"beyond the limit", {{0.0f, 0.0f}, {100.0f, 10.0f}}, 100.0f + 1201.0f + 100.0f, 10.0f, 0},
      {"gap of 0.5 ms", {{0.0f, 0.0f}, {0.5f, 10.0f}}, 100.25f, 10.0f, 2},
      {"50 ms past the newest", {{0.0f, 0.0f}, {100.0f, 1.0f}}, 250.0f, 1.5f, 1},
      {"one snapshot", {{100.0f, 4.0f}}, 300.0f, 4.0f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world::IObject* o = object();
    SimpleObjectNetworkable* client = networkable(o);
    float degrees = 0.0f;
    for (auto [time, x] : c.snapshots) {
      feed(client, time, {x, 0.0f, 0.0f}, aboutZ(degrees));
      degrees += 90.0f;
    }
    client->predict(c.now);
    EXPECT_NEAR(o->getTransform().row(3).x, c.x, 0.002f);
    EXPECT_EQ(client->predictionState(), c.state);
    if (std::string(c.name) == "mid-gap") {
      Quat halfway;
      halfway.fromMatrix(o->getTransform());
      EXPECT_NEAR(halfway.z, aboutZ(45.0f).z, 1e-4f);
    }
  }
}

TEST_F(SimpleNetworkableTest, CubicPrediction) {
  // x = 0, 1, 2, 5 at 0, 100, 200, 300 ms: between the middle pair at f = 0.5
  // the Hermite curve gives 0.5 + 0.125 * 1 + 0.5 * 2 - 0.125 * 3 = 1.25.
  world::IObject* o = object();
  SimpleObjectNetworkable* client = networkable(o, PMCubic);
  const float xs[] = {0.0f, 1.0f, 2.0f, 5.0f};
  for (int i = 0; i < 4; ++i) feed(client, 100.0f * float(i), {xs[i], 0.0f, 0.0f});
  client->predict(250.0f);
  EXPECT_NEAR(o->getTransform().row(3).x, 1.25f, 0.002f);
  EXPECT_EQ(client->predictionState(), -1) << "cubic mode leaves the state alone";

  // Three snapshots fall back to the newest.
  world::IObject* three = object();
  SimpleObjectNetworkable* short3 = networkable(three, PMCubic);
  for (int i = 0; i < 3; ++i) feed(short3, 100.0f * float(i), {xs[i], 0.0f, 0.0f});
  short3->predict(250.0f);
  EXPECT_NEAR(three->getTransform().row(3).x, 2.0f, 0.002f);
}

TEST_F(SimpleNetworkableTest, NothingIsPredictedBeforeTheFirstRead) {
  world::IObject* o = object();
  o->setTransform(placement(Quat(), {3.0f, 0.0f, 0.0f}));
  SimpleObjectNetworkable* client = networkable(o, PMNone);
  client->predict(5000.0f);
  EXPECT_EQ(o->getTransform().row(3).x, 3.0f);
  EXPECT_EQ(client->predictionState(), -1);
}

}  // namespace
}  // namespace orka::tes2::net::test
