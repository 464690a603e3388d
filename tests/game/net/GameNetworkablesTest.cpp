// The networkables of the game's objects: control points, firearms and
// objectives, each written on a server object and read into a client copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/net/NetworkableModule.h"
#include "engine/net/NetworkableInfo.h"
#include "game/net/ControlPointNetworkable.h"
#include "game/net/FireArmsNetworkable.h"
#include "game/net/GameNetworkables.h"
#include "game/net/ObjectiveNetworkable.h"
#include "engine/world/BlockPool.h"
#include "game/objects/Objective.h"
#include "game/templates/ControlPoint.h"
#include "game/templates/GameObjectPools.h"
#include "tests/engine/input/LogCapture.h"
#include "tests/engine/net/ReplicationPair.h"
#include "tests/game/objects/firearms/FireArmsTestSupport.h"

namespace orka::ks::test {
namespace {

using namespace tes2::net::test;
using tes2::net::BitStream;
using tes2::net::Networkable;

// An objective whose progress the test sets.
class ProgressObjectiveImpl : public ObjectiveImpl {
 public:
  tes2::ClassId getObjectiveClassId() override { return 0; }
  bool checkCondition(float) override { return false; }
  void onConditionMet() override {}
  void onCompleted() override {}
  float getProgress() override { return m_progress = value; }
  float value = 0.0f;

 protected:
  explicit ProgressObjectiveImpl(tes2::world::IObjectTemplate* t) : ObjectiveImpl(t, nullptr) {}
  ~ProgressObjectiveImpl() override = default;
};
using ProgressObjective = tes2::world::ObjectShell<ProgressObjectiveImpl, tes2::world::CLSID_PlayerObject>;

class GameNetworkablesTest : public FireArmsWorld {
 protected:
  void SetUp() override {
    FireArmsWorld::SetUp();
    objectivePool().create();
  }
  void TearDown() override {
    for (Networkable* n : m_networkables) n->release();
    for (IObject* o : m_objects) o->release();
    objectivePool().release();
    FireArmsWorld::TearDown();
  }

  template <class Kind>
  Kind* networkable(IObject* o) {
    auto* n = static_cast<Kind*>(tes2::net::createNetworkable<Kind>(tes2::net::CINetworkable, nullptr));
    m_networkables.push_back(n);
    EXPECT_TRUE(n->attach(o));
    return n;
  }
  ControlPointImpl* point() {
    if (!find("cp")) run("ObjectTemplate.create ControlPoint cp\n");
    IObject* o = find("cp")->createObject();
    m_objects.push_back(o);
    return dynamic_cast<ControlPointImpl*>(o);
  }
  FireArmsImpl* rifle(int32_t magSize, int32_t numOfMag) {
    const std::string name = "rifle" + std::to_string(magSize) + "_" + std::to_string(numOfMag);
    if (!find(name))
      run("ObjectTemplate.create FireArms " + name + "\nObjectTemplate.magSize " + std::to_string(magSize) +
          "\nObjectTemplate.numOfMag " + std::to_string(numOfMag) + "\n");
    return make(name);
  }
  ProgressObjectiveImpl* objective() {
    auto* o = new ProgressObjective();
    m_objects.push_back(o);
    return o;
  }
  bool logged(const std::string& text) const {
    auto texts = m_log.texts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }

  std::vector<IObject*> m_objects;
  std::vector<Networkable*> m_networkables;
  tes2::test::LogCapture m_log;
};

TEST_F(GameNetworkablesTest, ControlPointTeamGoldenBits) {
  struct Case {
    int32_t team;
    uint32_t bits;  // mask, sign and magnitude in stream order, first bit lowest
  };
  // 100010 and 101100 as written.
  const Case cases[] = {{2, 0b010001}, {-1, 0b001101}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.team);
    ControlPointImpl* server = point();
    auto* n = networkable<ControlPointNetworkable>(server);
    server->setOwner(c.team);
    Update u = captureAndWrite(*n);
    ASSERT_TRUE(u.written);
    ASSERT_EQ(u.bits, 6u);
    EXPECT_EQ(bitsAt(u, 0, 6), c.bits);
    ControlPointImpl* client = point();
    deliver(u, *networkable<ControlPointNetworkable>(client));
    EXPECT_EQ(client->getOwner(), c.team);
  }
}

TEST_F(GameNetworkablesTest, ControlPointTeamOutsideTheGameIsNotApplied) {
  ControlPointImpl* client = point();
  auto* n = networkable<ControlPointNetworkable>(client);
  BitStream stream(8);
  stream.writeUInt(ControlPointNetworkable::BTeam | ControlPointNetworkable::BHeld, 2);
  stream.writeSigned(5, 4);
  stream.writeBool(true);
  Update u;
  u.bytes.assign(stream.data(), stream.data() + stream.sizeInBytes());
  deliver(u, *n);
  EXPECT_EQ(client->getOwner(), 0);
  EXPECT_TRUE(client->isActive());  // the held flag still applies
  EXPECT_TRUE(logged("control point team out of range: 5"));

  u.bytes.clear();  // not even the mask
  ControlPointImpl* other = point();
  deliver(u, *networkable<ControlPointNetworkable>(other));
  EXPECT_TRUE(logged("read error"));
}

TEST_F(GameNetworkablesTest, AmmunitionWidthFollowsTheMagazineSize) {
  struct Case {
    int32_t rounds;
    bool written;
  };
  for (const Case& c : {Case{30, true}, Case{0, true}, Case{31, false}}) {
    SCOPED_TRACE(c.rounds);
    FireArmsImpl* server = rifle(30, 3);
    auto* n = networkable<FireArmsNetworkable>(server);
    settle(*n);
    server->getMagazines().front() = c.rounds;
    Update u = captureAndWrite(*n, FireArmsNetworkable::BAmmunition);
    ASSERT_EQ(u.written, c.written);
    if (!c.written) continue;
    EXPECT_EQ(u.bits, 2u + 6u);
    EXPECT_EQ(bitsAt(u, 2, 6), uint32_t(c.rounds + 1));
    FireArmsImpl* client = rifle(30, 3);
    deliver(u, *networkable<FireArmsNetworkable>(client));
    EXPECT_EQ(client->getMagazines().front(), c.rounds);
  }
}

TEST_F(GameNetworkablesTest, ReceivedMagazineCountResizesTheList) {
  struct Case {
    size_t count;
    std::vector<int32_t> expected;
  };
  const Case cases[] = {{3, {12, 30, 30}}, {7, {12, 30, 30, 30, 30, 30, 30}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    FireArmsImpl* server = rifle(30, 7);
    auto* n = networkable<FireArmsNetworkable>(server);
    settle(*n);
    server->getMagazines().assign(c.count, 30);
    server->getMagazines().front() = 12;
    Update u = captureAndWrite(*n, FireArmsNetworkable::BAmmunition | FireArmsNetworkable::BMagazines);
    ASSERT_TRUE(u.written);
    FireArmsImpl* client = rifle(30, 7);
    client->getMagazines().assign(5, 30);
    deliver(u, *networkable<FireArmsNetworkable>(client));
    EXPECT_EQ(client->getMagazines(), c.expected);
  }
}

TEST_F(GameNetworkablesTest, MagazineCountBeyondTheLimitIsRefused) {
  FireArmsImpl* client = rifle(30, 5);  // counts travel in bitsFor(7) = 3 bits
  auto* n = networkable<FireArmsNetworkable>(client);
  BitStream stream(8);
  stream.writeUInt(FireArmsNetworkable::BMagazines, 2);
  stream.writeUInt(7, 3);  // a count of 6
  Update u;
  u.bytes.assign(stream.data(), stream.data() + stream.sizeInBytes());
  deliver(u, *n);
  EXPECT_EQ(client->getMagazines().size(), 5u);
  EXPECT_TRUE(logged("magazine count out of range: 6"));
}

TEST_F(GameNetworkablesTest, UnlimitedMagazinesAreNeverResized) {
  FireArmsImpl* server = rifle(30, -1);
  auto* n = networkable<FireArmsNetworkable>(server);
  EXPECT_EQ(n->newest().magazines, -1);
  Update u = captureAndWrite(*n, FireArmsNetworkable::BMagazines);
  ASSERT_TRUE(u.written);
  EXPECT_EQ(u.bits, 2u + 1u);  // -1 + 1 in bitsFor(1) bits
  FireArmsImpl* client = rifle(30, -1);
  client->getMagazines().assign(2, 30);
  auto* c = networkable<FireArmsNetworkable>(client);
  deliver(u, *c);
  EXPECT_EQ(client->getMagazines().size(), 2u);
  EXPECT_EQ(c->newest().magazines, -1);
}

TEST_F(GameNetworkablesTest, LinkedFireArmsReplicateTheOwnersMagazines) {
  FireArmsImpl* owner = rifle(30, 3);
  FireArmsImpl* linked = rifle(30, 3);
  linked->setMagazineOwner(owner);
  owner->getMagazines().front() = 4;
  auto* n = networkable<FireArmsNetworkable>(linked);
  EXPECT_EQ(n->newest().ammunition, 4);
  linked->setMagazineOwner(nullptr);
}

TEST_F(GameNetworkablesTest, ObjectiveProgressGoldenValues) {
  struct Case {
    float progress;
    uint32_t sent;
    float arrives;
  };
  const Case cases[] = {{1.0f, 31, 1.0f}, {0.5f, 23, 23.0f / 31.0f * 2.0f - 1.0f}, {0.0f, 15, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progress);
    ProgressObjectiveImpl* server = objective();
    server->value = c.progress;
    auto* n = networkable<ObjectiveNetworkable>(server);
    Update u = captureAndWrite(*n, ObjectiveNetworkable::BProgress);
    ASSERT_TRUE(u.written);
    EXPECT_EQ(u.bits, 2u + 5u);
    EXPECT_EQ(bitsAt(u, 2, 5), c.sent);
    ProgressObjectiveImpl* client = objective();
    deliver(u, *networkable<ObjectiveNetworkable>(client));
    EXPECT_NEAR(client->progress(), c.arrives, 1e-6f);
  }
  EXPECT_NEAR(23.0f / 31.0f * 2.0f - 1.0f, 0.4839f, 1e-4f);

  ProgressObjectiveImpl* beyond = objective();
  beyond->value = 1.5f;
  auto* n = networkable<ObjectiveNetworkable>(beyond);
  EXPECT_FALSE(captureAndWrite(*n, ObjectiveNetworkable::BProgress).written);
}

TEST_F(GameNetworkablesTest, ObjectiveMovesWithoutTurning) {
  ProgressObjectiveImpl* server = objective();
  auto* n = networkable<ObjectiveNetworkable>(server);
  server->setPosition({5.0f, 6.0f, 7.0f});
  Update u = captureAndWrite(*n);
  ASSERT_TRUE(u.written);
  EXPECT_EQ(u.bits, 2u + 96u);

  ProgressObjectiveImpl* client = objective();
  tes2::Mat4 turned = tes2::Quat(0.0f, 0.7071068f, 0.0f, 0.7071068f).toMatrix();
  client->setTransform(turned);
  auto* c = networkable<ObjectiveNetworkable>(client);
  client->setReceivedProgress(0.25f);
  deliver(u, *c);
  EXPECT_EQ(client->getPosition().x, 5.0f);
  EXPECT_EQ(client->getPosition().z, 7.0f);
  EXPECT_NEAR(client->getTransform().row(0).z, turned.row(0).z, 1e-5f);
  EXPECT_EQ(client->progress(), 0.25f);

  // An empty mask adds a snapshot and changes nothing.
  Update empty = captureAndWrite(*n);
  EXPECT_EQ(empty.bits, 2u);
  client->setPosition({1.0f, 1.0f, 1.0f});
  deliver(empty, *c, 50.0f);
  EXPECT_EQ(c->snapshotCount(), 2);
  EXPECT_EQ(client->getPosition().x, 1.0f);
}

TEST_F(GameNetworkablesTest, GameKindsReachTheNetworkableModule) {
  registerGameNetworkables();
  tes2::IModule* module = tes2::net::createNetworkableModule();
  std::vector<tes2::ClassEntry> list;
  module->getClassList(list);
  module->release();
  for (tes2::ClassId id : {39009u, 39010u, 39012u, 39001u, 39002u, 39004u, 39011u}) {
    auto it = std::find_if(list.begin(), list.end(), [id](const tes2::ClassEntry& e) { return e.classId == id; });
    ASSERT_NE(it, list.end()) << id;
    tes2::IBase* made = it->factory(tes2::net::CINetworkable, nullptr);
    ASSERT_NE(made, nullptr) << id;
    made->release();
  }
  EXPECT_FALSE(tes2::net::setNetworkableFactory(12345, nullptr));
}

}  // namespace
}  // namespace orka::ks::test
